// A configuration that came from another device written to one device, through the main window
// against simulated devices on loopback: a paste, or an Open of the other device's file and Apply.
// The channel and turbo option lists describe one device alone (they follow its country): the
// target keeps its own, and takes the other settings it was given.
#include <string>
#include <vector>

#include "ApConfig.h"
#include "ApStore.h"
#include "Config_VNX_7350.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

// The lines a device holds about its own channels.
const char* const OwnListKeys[] = {"80211a_channel_option", "80211a_static_turbo_option", "80211a_dynamic_turbo_option",
                                   "80211g_channel_option", "80211g_channellist",         "Country"};

// Settings of the source that differ from the target's, which the write must bring.
const std::vector<std::pair<std::string, std::string>> SourceValues = {
    {"80211g_beacon_interval", "250"},
    {"80211a_dtim", "3"},
};

class PasteChannelListsTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }

    void SelectOnly(TListItem* row) const {
        Main->DeviceListView->ClearSelection();
        Main->DeviceListView->SetSelected(row);
    }

    // A device of the generation and country at 127.0.0.<host>, its row not selected.
    TListItem* Make(int host, bool older, const char* country, apsim::DeviceSettings& s) {
        s = SettingsOf(host);
        s.Country = country;
        s.Firmware = std::string(older ? "V2.45" : "V2.50") + country;
        s.Config = older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s);
        return AddSimulated(s, s.Firmware, false);
    }
};

TEST_F(PasteChannelListsTest, TheTargetKeepsItsOwnChannelAndTurboLists) {
    struct Case {
        const char* Name;
        bool Older;
        bool Paste;  // else an Open of the source's file in the target's editor
    };
    const Case cases[] = {
        {"paste, firmware 2.50", false, true},
        {"paste, older firmware", true, true},
        {"Open of another device's file, firmware 2.50", false, false},
        {"Open of another device's file, older firmware", true, false},
    };
    int host = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedDialogs().Reset();
        // The source of the country with turbo lists, the target of one with other channels and none.
        apsim::DeviceSettings source, target;
        const int sourceHost = host++;
        const int targetHost = host++;
        TListItem* sourceRow = Make(sourceHost, c.Older, "us", source);
        TListItem* targetRow = Make(targetHost, c.Older, "eu", target);
        std::string& sourceConfig = DeviceOf(sourceHost).Settings().Config;
        sourceConfig = apsim::WithKeyValues(sourceConfig, SourceValues);
        for (const char* key : OwnListKeys)
            ASSERT_NE(LineValue(sourceConfig, key), LineValue(target.Config, key)) << key;

        TEditorFormBase* editor = c.Older ? static_cast<TEditorFormBase*>(Older) : Newer;
        if (c.Paste) {
            SelectOnly(sourceRow);
            Main->CopyCFG1->UserClick();
            SelectOnly(targetRow);
            ApplyWhenOpened(editor->BtnWriteConfig, {});
            Main->PasteCFG1->UserClick();
        } else {
            std::string text;
            ASSERT_TRUE(apsim::ConfigurationText(sourceConfig, text));
            Dir.Write("source.dcf", text);
            const std::string file = Dir.File("source.dcf");
            SelectOnly(targetRow);
            ApplyWhenOpened(editor->BtnWriteConfig, [&] {
                ScriptedDialogs().QueueFile(file);
                editor->BtnOpenConfig->UserClick();
                ASSERT_TRUE(editor->LoadedContent);
            });
            Main->TB_ConfigUpdate->UserClick();
        }
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        ASSERT_EQ(GetDeviceStatus(targetRow), "OK");

        const std::string written = WrittenText(targetHost);
        const std::string& after = DeviceOf(targetHost).Settings().Config;
        EXPECT_TRUE(Holds(DeviceOf(targetHost), written));
        for (const char* key : OwnListKeys) {
            EXPECT_EQ(LineValue(after, key), LineValue(target.Config, key)) << key;
            EXPECT_EQ(LineValue(written, key), "<none>") << key;
        }
        // What the source gave arrived.
        for (const auto& [key, value] : SourceValues) EXPECT_EQ(Trim(LineValue(after, key)), value) << key;
        EXPECT_EQ(Trim(LineValue(after, "80211g_ssid")), Trim(LineValue(sourceConfig, "80211g_ssid")));
    }
}

}  // namespace
