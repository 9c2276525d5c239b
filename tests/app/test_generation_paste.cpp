// A configuration of an older device (firmware below 2.50) pasted onto a newer one: what the older
// configuration does not hold, the newer device keeps as it was. The newer editor's form holds
// values for the settings only newer firmware has (the secondary RADIUS and accounting servers,
// the secondary SSIDs' accounting); none of them was read, so none is written, none is checked by
// Apply, and no line goes out with empty fields. The data rates read stay as they were while the
// user chooses the AP mode or presses Check All.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ApConfig.h"
#include "ApStore.h"
#include "Config_VNX_7350.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

std::vector<std::string> RateTexts(const TConfig_VNX_7350& f) {
    std::vector<std::string> texts;
    for (const TComboBox* combo :
         {f.CBox11gRate1M, f.CBox11gRate2M, f.CBox11gRate5M, f.CBox11gRate11M, f.CBox11gRate6M, f.CBox11gRate9M,
          f.CBox11gRate12M, f.CBox11gRate18M, f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M}) {
        texts.push_back(combo->Text());
    }
    return texts;
}

// The rates the older configuration holds, as the newer editor shows them.
const std::vector<std::string> HeldRates = {"Basic",  "Basic",  "Enable", "Enable", "Enable", "Enable",
                                            "Enable", "Enable", "Enable", "Enable", "Enable", "Enable"};

class GenerationPasteTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }
};

// Pasted with no edit: every key the older configuration lacks keeps the newer device's value, and
// Apply neither refuses nor writes a line with empty fields; the rates read survive the AP mode's
// choice and Check All. Plain, character-coded, and with WPA-EAP (where the newer editor's own
// secondary RADIUS box would be checked against a server nobody gave).
TEST_F(GenerationPasteTest, APasteFromAnOlderDeviceLeavesTheNewerDevicesOwnSettingsAlone) {
    struct Case {
        const char* Name;
        bool UseAscii;
        std::vector<std::pair<std::string, std::string>> SourceValues;
    };
    const Case cases[] = {
        {"open", false, {}},
        {"open, USEASCII", true, {}},
        {"WPA-EAP", false, {{"80211g_auth_type", "WPA-EAP"}, {"80211g_radius_server", "192.168.1.20"}}},
    };
    int host = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int i = 0; i < Main->DeviceListView->Items()->Count(); ++i) Row(i)->SetSelected(false);
        apsim::DeviceSettings older = SettingsOf(host++);
        older.UseAscii = c.UseAscii;
        older.Firmware = "V2.45";
        older.Config = apsim::WithKeyValues(apsim::OlderWholeConfiguration(older), c.SourceValues);
        const std::string sourceConfig = older.Config;
        TListItem* source = AddSimulated(older, older.Firmware, false);
        apsim::DeviceSettings newer = SettingsOf(host++);
        newer.Config = apsim::WholeConfiguration(newer);
        TListItem* target = AddSimulated(newer, newer.Firmware, false);
        const std::string targetBefore = DeviceOf(host - 1).Settings().Config;

        Main->DeviceListView->SetSelected(source);
        Main->CopyCFG1->UserClick();
        Main->DeviceListView->SetSelected(target);
        // The AP mode chosen again, then Apply.
        std::vector<std::string> ratesRead, ratesAfterApMode;
        ApplyWhenOpened(Newer->BtnWriteConfig, [&] {
            ratesRead = RateTexts(*Newer);
            Reveal(Newer->CBox11gAPMode);
            Newer->CBox11gAPMode->UserSelectText("Access Point");
            ratesAfterApMode = RateTexts(*Newer);
        });
        Main->PasteCFG1->UserClick();
        EXPECT_EQ(ratesRead, HeldRates);
        EXPECT_EQ(ratesAfterApMode, HeldRates);
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        EXPECT_EQ(GetDeviceStatus(target), "OK");
        EXPECT_EQ(DeviceOf(host - 1).Actions(), (std::vector<int>{13, 10, 4, 1}));  // read first

        const auto held = KeyValuesOf(sourceConfig);
        const auto before = KeyValuesOf(targetBefore);
        const auto after = KeyValuesOf(DeviceOf(host - 1).Settings().Config);
        for (const auto& [key, values] : before) {
            if (held.count(key)) continue;
            const auto now = after.find(key);
            ASSERT_NE(now, after.end()) << key;
            EXPECT_EQ(now->second, values) << key;
        }
        // No line with an empty field: no doubled or trailing blank in a value.
        TStringList written;
        written.SetText(WrittenText(host - 1));
        for (int i = 0; i < written.Count(); ++i) {
            const std::string& line = written[i];
            const std::string value =
                line.substr(line.find('=') == std::string::npos ? line.size() : line.find('=') + 1);
            EXPECT_EQ(value.find("  "), std::string::npos) << line;
            EXPECT_TRUE(value.empty() || value.back() != ' ') << line;
        }
    }
}

// Check All runs the view again: the rates read stay (the editor is then left without Apply, as
// the boxes Check All ticks have fields to fill).
TEST_F(GenerationPasteTest, CheckAllKeepsTheRatesOfAnOlderConfiguration) {
    apsim::DeviceSettings older = SettingsOf(30);
    older.Firmware = "V2.45";
    older.Config = apsim::OlderWholeConfiguration(older);
    TListItem* source = AddSimulated(older, older.Firmware, false);
    apsim::DeviceSettings newer = SettingsOf(31);
    newer.Config = apsim::WholeConfiguration(newer);
    TListItem* target = AddSimulated(newer, newer.Firmware, false);
    Main->DeviceListView->SetSelected(source);
    Main->CopyCFG1->UserClick();
    Main->DeviceListView->SetSelected(target);
    std::vector<std::string> ratesRead, ratesAfterCheckAll;
    ScriptedDialogs().QueueModal([&](TForm& form) {
        Application->ProcessMessages();
        ratesRead = RateTexts(*Newer);
        Newer->Button1->UserClick();  // Check All
        ratesAfterCheckAll = RateTexts(*Newer);
        form.SetModalResult(mrCancel);
    });
    Main->PasteCFG1->UserClick();
    EXPECT_EQ(ratesRead, HeldRates);
    EXPECT_EQ(ratesAfterCheckAll, HeldRates);
}

}  // namespace
