// A device whose configuration is cut short (it holds only its first lines) is refused as an opened
// file would be: the read fails its row, the log names a line the text lacks (and says nothing of a
// file that did not arrive), no editor opens on it and the device is left as it was, whether the
// configuration is read to edit it or to paste it onto another device, in the editors of both
// firmware generations.
#include <string>
#include <vector>

#include "ApConfig.h"
#include "Config_VNX_7350.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

// The first `count` lines of a configuration text.
std::string FirstLines(const std::string& text, int count) {
    size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i) {
        end = text.find('\n', end);
        if (end != std::string::npos) ++end;
    }
    return text.substr(0, end);
}

// The name in the log's `lacks the line "<name>"`, or "" when no line of the log says so.
std::string NamedMissingLine(const std::vector<std::string>& log) {
    const std::string mark = "lacks the line \"";
    for (const std::string& line : log) {
        const size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        const size_t start = at + mark.size();
        return line.substr(start, line.find('"', start) - start);
    }
    return "";
}

class WholeReadTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
    }

    // A simulated device of that firmware generation holding its whole configuration, or only the
    // first `lines` of it, and its row (not selected).
    TListItem* Simulated(int host, bool older, int lines = 0) {
        apsim::DeviceSettings s = SettingsOf(host);
        s.Firmware = older ? "V2.45" : "V2.50";
        const std::string whole = older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s);
        s.Config = lines > 0 ? FirstLines(whole, lines) : whole;
        return AddSimulated(s, s.Firmware, false);
    }
};

TEST_F(WholeReadTest, ACutConfigurationFailsTheReadAndOpensNoEditor) {
    int host = 20;
    for (const bool older : {false, true}) {
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(std::string(older ? "older" : "newer") + (paste ? ", paste" : ", configure"));
            ScriptedDialogs().Reset();
            Main->MO_ActionMessage->Items()->Clear();
            Main->DeviceListView->ClearSelection();
            const int cutHost = host++;
            TListItem* cut = Simulated(cutHost, older, 20);
            const std::string cutText = DeviceOf(cutHost).Settings().Config;
            TListItem* failed = cut;
            int targetHost = 0;
            if (paste) {
                targetHost = host++;
                TListItem* target = Simulated(targetHost, older);
                Main->DeviceListView->SetSelected(cut);
                Main->CopyCFG1->UserClick();
                Main->DeviceListView->SetSelected(target);
                Main->PasteCFG1->UserClick();
                failed = target;
            } else {
                Main->DeviceListView->SetSelected(cut);
                Main->TB_ConfigUpdate->UserClick();
            }

            EXPECT_EQ(GetDeviceStatus(failed), "Unsuccess!");
            EXPECT_TRUE(Modals().empty());
            EXPECT_TRUE(Boxes().empty());
            const std::string missing = NamedMissingLine(LogLines());
            ASSERT_FALSE(missing.empty());
            EXPECT_EQ(LineValue(cutText, missing), "<none>") << missing;
            // The file arrived: the refusal is the one line that says why the read failed.
            int refusals = 0;
            for (const std::string& line : LogLines()) {
                refusals += line.find("was refused: it lacks the line") != std::string::npos;
                EXPECT_EQ(line.find("not exist"), std::string::npos) << line;
            }
            EXPECT_EQ(refusals, 1);
            // The devices uploaded what they were asked for and were given nothing.
            for (const int h : {cutHost, targetHost}) {
                if (h == 0) continue;
                const apsim::DeviceState& state = DeviceOf(h).State();
                EXPECT_EQ(state.Fetches + state.Saves + state.Reboots, 0) << h;
            }
            EXPECT_EQ(DeviceOf(cutHost).Settings().Config, cutText);
            if (paste) {
                EXPECT_TRUE(Main->PasteCFG1->Enabled());
            }
        }
    }
}

// A paste onto a device whose own configuration lacks a line: the target's read is only the origin
// of what the source lacks, so the paste goes on, the factory's value standing in for the line, and
// the log names the target's file and the line. Apply gives the target the source's settings.
TEST_F(WholeReadTest, APasteOntoADeviceThatLacksALineGoesOn) {
    int host = 40;
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older" : "newer");
        ScriptedDialogs().Reset();
        Main->MO_ActionMessage->Items()->Clear();
        Main->DeviceListView->ClearSelection();
        const int sourceHost = host++;
        const int targetHost = host++;
        TListItem* source = Simulated(sourceHost, older);
        TListItem* target = Simulated(targetHost, older);
        // The target lacks a line every configuration holds.
        std::string& targetConfig = DeviceOf(targetHost).Settings().Config;
        const std::string lacking = "snmp_status_notification";
        const size_t at = targetConfig.find(lacking + "=");
        ASSERT_NE(at, std::string::npos);
        targetConfig.erase(at, targetConfig.find('\n', at) + 1 - at);
        Main->DeviceListView->SetSelected(source);
        Main->CopyCFG1->UserClick();
        Main->DeviceListView->SetSelected(target);
        bool opened = false;
        ApplyWhenOpened(older ? Older->BtnWriteConfig : Newer->BtnWriteConfig, [&] { opened = true; });
        Main->PasteCFG1->UserClick();

        EXPECT_TRUE(opened);
        EXPECT_EQ(GetDeviceStatus(target), "OK");
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        EXPECT_EQ(NamedMissingLine(LogLines()), lacking);
        const std::string targetFile = Temp(MacOf(targetHost) + ".RD");
        int named = 0;
        for (const std::string& line : LogLines()) {
            if (line.find("lacks the line") == std::string::npos) continue;
            ++named;
            EXPECT_NE(line.find(targetFile), std::string::npos) << line;
            EXPECT_EQ(line.find(MacOf(sourceHost)), std::string::npos) << line;
            EXPECT_EQ(line.find("refused"), std::string::npos) << line;
        }
        EXPECT_EQ(named, 1);
        // The target now holds the source's line, and the name and address it had.
        const std::string& after = DeviceOf(targetHost).Settings().Config;
        EXPECT_EQ(Trim(LineValue(after, lacking)), LineValue(DeviceOf(sourceHost).Settings().Config, lacking));
        EXPECT_EQ(Trim(LineValue(after, "ip")), "127.0.0." + std::to_string(targetHost));
    }
}

}  // namespace
