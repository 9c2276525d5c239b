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

    // A device of the generation and country at 127.0.0.<host>, its row not selected, holding
    // these values besides its whole configuration.
    TListItem* Make(int host, bool older, const char* country, apsim::DeviceSettings& s,
                    const std::vector<std::pair<std::string, std::string>>& values = {}) {
        s = SettingsOf(host);
        s.Country = country;
        s.Firmware = std::string(older ? "V2.45" : "V2.50") + country;
        s.Config =
            apsim::WithKeyValues(older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s), values);
        return AddSimulated(s, s.Firmware, false);
    }

    // The channel lines a device holds: its 802.11g channel, then its 802.11a channel.
    std::vector<std::string> ChannelsOf(int host) const {
        const std::string& config = DeviceOf(host).Settings().Config;
        return {Trim(LineValue(config, "80211g_channel")), Trim(LineValue(config, "80211a_channel"))};
    }

    // No dialog queued and an empty log.
    void FreshRun() const {
        ScriptedDialogs().Reset();
        Main->MO_ActionMessage->Items()->Clear();
    }

    // The lines of the main window's log that hold the text.
    std::vector<std::string> LogLinesWith(const std::string& text) const {
        std::vector<std::string> lines;
        TStrings* log = Main->MO_ActionMessage->Items();
        for (int i = 0; i < log->Count(); ++i) {
            if (log->Strings(i).find(text) != std::string::npos) lines.push_back(log->Strings(i));
        }
        return lines;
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

// A channel of another device (a paste, an opened file) that the target's country does not allow
// is not taken: the channel boxes offer the target's own lists and show its own channel, nothing is
// written for it, and the log says which channel the device kept and why. A channel the person
// picks from the target's list is written.
TEST_F(PasteChannelListsTest, AChannelTheTargetsListLacksIsNeverWritten) {
    struct Case {
        const char* Name;
        bool Paste;  // else an Open of the source's file in the target's editor
        const char* SourceCountry;
        std::vector<std::string> SourceChannels;  // 802.11g, 802.11a
        const char* TargetCountry;
        std::vector<std::string> TargetChannels;
        const char* Pick;  // an 802.11g channel the person picks ("": no edit)
        std::vector<std::string> Expected;
        size_t Items11g;  // the 802.11g channels the box offers
    };
    const Case cases[] = {
        {"paste from eu onto us", true, "eu", {"13", "140"}, "us", {"6", "36"}, "", {"6", "36"}, 11},
        {"paste from us onto fr", true, "us", {"6", "36"}, "fr", {"11", "40"}, "", {"11", "36"}, 4},
        {"Open of an eu file on us", false, "eu", {"13", "140"}, "us", {"6", "36"}, "", {"6", "36"}, 11},
        {"paste from eu onto us, 9 picked", true, "eu", {"13", "140"}, "us", {"6", "36"}, "9", {"9", "36"}, 11},
    };
    int host = 40;
    for (const bool older : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(older ? "older editor: " : "newer editor: ") + c.Name);
            FreshRun();
            apsim::DeviceSettings source, target;
            const int sourceHost = host++;
            const int targetHost = host++;
            TListItem* sourceRow =
                Make(sourceHost, older, c.SourceCountry, source,
                     {{"80211g_channel", c.SourceChannels[0]}, {"80211a_channel", c.SourceChannels[1]}});
            TListItem* targetRow =
                Make(targetHost, older, c.TargetCountry, target,
                     {{"80211g_channel", c.TargetChannels[0]}, {"80211a_channel", c.TargetChannels[1]}});
            TEditorFormBase* editor = older ? static_cast<TEditorFormBase*>(Older) : Newer;
            std::string shown11g;
            int items11g = -1;
            const auto edit = [&] {
                shown11g = editor->CBox11bChannel->Text();
                items11g = editor->CBox11bChannel->Items()->Count();
                if (*c.Pick) ChooseIn(editor->CBox11bChannel, c.Pick, editor->BtnWriteConfig);
            };
            if (c.Paste) {
                SelectOnly(sourceRow);
                Main->CopyCFG1->UserClick();
                SelectOnly(targetRow);
                ApplyWhenOpened(editor->BtnWriteConfig, edit);
                Main->PasteCFG1->UserClick();
            } else {
                std::string text;
                ASSERT_TRUE(apsim::ConfigurationText(DeviceOf(sourceHost).Settings().Config, text));
                Dir.Write("source.dcf", text);
                const std::string file = Dir.File("source.dcf");
                SelectOnly(targetRow);
                ApplyWhenOpened(editor->BtnWriteConfig, [&] {
                    ScriptedDialogs().QueueFile(file);
                    editor->BtnOpenConfig->UserClick();
                    ASSERT_TRUE(editor->LoadedContent);
                    edit();
                });
                Main->TB_ConfigUpdate->UserClick();
            }
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            ASSERT_EQ(GetDeviceStatus(targetRow), "OK");
            EXPECT_EQ(shown11g, c.TargetChannels[0]);
            EXPECT_EQ(items11g, static_cast<int>(c.Items11g));
            EXPECT_EQ(ChannelsOf(targetHost), c.Expected);
            // The log names the 802.11g channel not taken and the one kept.
            if (c.SourceChannels[0] != c.TargetChannels[0] && !*c.Pick) {
                EXPECT_EQ(LogLinesWith("802.11g channel " + c.SourceChannels[0]).size(), 1u);
                EXPECT_EQ(LogLinesWith("keeps its channel " + c.TargetChannels[0]).size(), 1u);
            }
        }
    }
}

// A write to several devices of different countries: each channel goes only to the devices
// whose list holds it; the others keep theirs, and the log names them.
TEST_F(PasteChannelListsTest, SeveralDevicesTakeAChannelOnlyWhereTheirListHoldsIt) {
    struct Case {
        const char* Name;
        const char* Pick;                     // an 802.11g channel the person picks ("": no edit)
        std::vector<std::string> ExpectedEu;  // 802.11g, 802.11a of the device read (eu)
        std::vector<std::string> ExpectedUs;  // of the other (us)
        const char* Refused;                  // the 802.11g channel the us device did not take
    };
    const Case cases[] = {
        {"no edit", "", {"13", "140"}, {"6", "36"}, "13"},
        {"12 picked", "12", {"12", "140"}, {"6", "36"}, "12"},
        {"11 picked", "11", {"11", "140"}, {"11", "36"}, ""},
    };
    int host = 80;
    for (const bool older : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(older ? "older editor: " : "newer editor: ") + c.Name);
            FreshRun();
            apsim::DeviceSettings eu, us;
            const int euHost = host++;
            const int usHost = host++;
            TListItem* euRow = Make(euHost, older, "eu", eu, {{"80211g_channel", "13"}, {"80211a_channel", "140"}});
            TListItem* usRow = Make(usHost, older, "us", us, {{"80211g_channel", "6"}, {"80211a_channel", "36"}});
            SelectOnly(euRow);
            usRow->SetSelected(true);
            TEditorFormBase* editor = older ? static_cast<TEditorFormBase*>(Older) : Newer;
            ApplyWhenOpened(editor->BtnWriteConfig, [&] {
                if (*c.Pick) ChooseIn(editor->CBox11bChannel, c.Pick, editor->BtnWriteConfig);
            });
            Main->TB_ConfigUpdate->UserClick();
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            ASSERT_EQ(GetDeviceStatus(euRow), "OK");
            ASSERT_EQ(GetDeviceStatus(usRow), "OK");
            EXPECT_EQ(ChannelsOf(euHost), c.ExpectedEu);
            EXPECT_EQ(ChannelsOf(usHost), c.ExpectedUs);
            EXPECT_TRUE(LogLinesWith(MacOf(euHost) + " keeps").empty());
            const std::string refused = MacOf(usHost) + " keeps its 802.11g channel";
            if (*c.Refused) {
                EXPECT_EQ(LogLinesWith(refused + ": channel " + c.Refused + " ").size(), 1u);
            } else {
                EXPECT_TRUE(LogLinesWith(refused).empty());
            }
            EXPECT_EQ(LogLinesWith(MacOf(usHost) + " keeps its 802.11a channel: channel 140 ").size(), 1u);
        }
    }
}

}  // namespace
