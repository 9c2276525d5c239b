// The setup wizard as a person runs it against a simulated access point on loopback: the device's
// own configuration and channels come in, the pages are filled in and Finish writes the text the
// device then fetches, keeps and answers to with its new password.
#include <map>

#include "ApConfig.h"
#include "ApStore.h"
#include "DeviceConfigText.h"
#include "OfferNames.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

class WizardRun : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->AccessPassword = "old";
    }

    // A device of firmware 2.50 with its whole configuration (quoted texts as character codes
    // when ascii), its row selected.
    apsim::Device& AddAp(int host, bool ascii, const std::string& country) {
        apsim::DeviceSettings s;
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Password = "old";
        s.Country = country;
        s.UseAscii = ascii;
        s.Config = apsim::WholeConfiguration(s);
        apsim::Device& device = Sim->AddDevice(s);
        SetDeviceField(ListRow(s.Mac, s.Ip), "F/W Version", "V2.50");
        return device;
    }

    // A device of firmware 2.50 (or of 2.45 when older) with its whole configuration as the given
    // settings make it and with the lines given in place of its own, its row selected.
    apsim::Device& AddWholeAp(int host, bool older, apsim::DeviceSettings s,
                              const std::vector<std::pair<std::string, std::string>>& lines) {
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Password = "old";
        s.Firmware = older ? "V2.45us" : "V2.50us";
        s.Config =
            apsim::WithKeyValues(older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s), lines);
        apsim::Device& device = Sim->AddDevice(s);
        SetDeviceField(ListRow(s.Mac, s.Ip), "F/W Version", s.Firmware.substr(0, 5));
        return device;
    }

    // Runs the wizard as a person does: once the device's channels have come, the new password
    // "n3w", the SSID, the channel (none: the one shown), the security page, Finish.
    void RunWizard(const std::string& ssid, const std::string& channel,
                   const std::function<void(TWizardForm7350*)>& security) {
        TWizardForm7350* w = WizardForm7350;
        ScriptedDialogs().QueueModal([=, this](TForm&) {
            ASSERT_TRUE(PumpUntil([this] { return GetDeviceStatus(Row(0)) == "OK"; }, 3000));
            w->btNext->UserClick();
            Retype(w->EdPassword, "n3w");
            Retype(w->EdVfPassword, "n3w");
            w->btNext->UserClick();
            Retype(w->EdSSID, ssid);
            if (!channel.empty()) {
                w->CBoxChannel->SetFocus();
                w->CBoxChannel->UserSelectText(channel);
            }
            w->btNext->UserClick();
            security(w);
            w->btNext->UserClick();
            ASSERT_EQ(w->btNext->Caption(), "&Finish");
            w->btNext->UserClick();
        });
        Main->TB_Wizard->UserClick();
    }

    // The settings of a device's configuration by name; the WEP keys of a radio (or of a
    // secondary SSID) by their number, as the device counts them, whatever size their names give;
    // a name that repeats (a list) as "name (2)" and on.
    static std::map<std::string, std::string> SettingsOf(const apsim::Device& device) {
        std::string text;
        EXPECT_TRUE(apsim::ConfigurationText(device.Settings().Config, text));
        TStringList lines;
        lines.SetText(text);
        std::map<std::string, int> seen;
        std::map<std::string, std::string> settings;
        for (int i = 1; i < lines.Count(); ++i) {
            const ConfigLine line = SplitConfigLine(lines[i]);
            if (line.Name.empty()) continue;
            std::string name = line.Name;
            if (WepKeyKindOf(name) != WepKeyKind::None) name = name.substr(0, name.find("_wep")) + " WEP key";
            const int n = ++seen[name];
            if (n > 1 || name.find("WEP key") != std::string::npos) name += " (" + std::to_string(n) + ")";
            settings[name] = line.Value;
        }
        return settings;
    }

    // Types into an edit as a person does: into it, everything selected, the new text.
    static void Retype(TCustomEdit* edit, const std::string& text) {
        edit->SetFocus();
        edit->SelectAll();
        edit->UserType("\b" + text);
    }
};

TEST_F(WizardRun, TheDeviceFetchesWhatTheWizardWroteAndAnswersToItsNewPassword) {
    apsim::Device& device = AddAp(11, true, "eu");  // channels 1 to 13
    TWizardForm7350* w = WizardForm7350;
    std::vector<int> pages;
    ScriptedDialogs().QueueModal([&](TForm&) {
        // The channel list comes while the first page shows.
        ASSERT_TRUE(PumpUntil([w] { return w->CBoxChannel->Items()->Count() == 13; }, 3000));
        EXPECT_EQ(w->CBoxChannel->Text(), "6");
        w->btNext->UserClick();
        pages.push_back(w->WizardControl->ActivePageIndex());
        Retype(w->EdPassword, "n3w");
        Retype(w->EdVfPassword, "n3w");
        w->btNext->UserClick();
        pages.push_back(w->WizardControl->ActivePageIndex());
        Retype(w->EdSSID, "Lobby");
        w->CBoxChannel->SetFocus();
        w->CBoxChannel->UserSelectText("11");
        w->btNext->UserClick();
        pages.push_back(w->WizardControl->ActivePageIndex());
        w->RB_wpapsk->UserClick();
        Retype(w->EdPassPhrase, "abcdefgh");
        Retype(w->Edupdateinterval, "3600");
        w->btNext->UserClick();
        pages.push_back(w->WizardControl->ActivePageIndex());
        EXPECT_EQ(w->btNext->Caption(), "&Finish");
        w->btNext->UserClick();
    });
    Main->TB_Wizard->UserClick();

    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"warning|After AP reboot, please input new password in system setting!"});
    const std::string written =
        "VNX-7350AP\r\nUSEASCII\r\n80211g_channel =11\r\n80211g_channel_scan =disable\r\n80211g_ssid =\"076 111 098 "
        "098 121 \"\r\n"
        "80211g_wep_status =Enable\r\npassword =\"110 051 119 \"\r\n"
        "80211g_passphrase =\"097 098 099 100 101 102 103 104 \"\r\n80211g_group_key_update_interval =3600\r\n"
        "80211g_auth_type = wpa-psk\r\n80211g_cipher_type = tkip\r\n80211g_ap_mode =normal\r\n";
    EXPECT_TRUE(OfferedUnder(device.State().FetchedName, MacOf(11) + ".WR")) << device.State().FetchedName;
    EXPECT_EQ(std::string(device.State().Fetched.begin(), device.State().Fetched.end()), written);
    EXPECT_TRUE(Holds(device, written));
    EXPECT_EQ(device.Settings().Password, "n3w");
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(device.State().Reboots, 1);
    EXPECT_EQ(Main->AccessPassword, "old");

    // The next run with the old password is refused; with the new one it reads what was written.
    ScriptedDialogs().Reset();
    Main->TB_Wizard->UserClick();
    EXPECT_NE(GetDeviceStatus(Row(0)), "OK");
    EXPECT_TRUE(ScriptedDialogs().ModalForms().empty());
    Main->AccessPassword = "n3w";
    ScriptedDialogs().QueueModal([](TForm& form) { form.Close(); });
    Main->TB_Wizard->UserClick();
    EXPECT_EQ(ScriptedDialogs().ModalForms(), std::vector<std::string>{"WizardForm7350"});
    EXPECT_EQ(Dir.Read("Config/Temp/" + MacOf(11) + ".RD"), EncipherConfigText(device.Settings().Config));
}

// Each security choice writes what it sets and nothing else: the device keeps every setting the
// wizard does not show (the other choices' fields, its WEP keys, its channel while it scans for
// one or when none was chosen), for both firmware generations, with and without character codes.
TEST_F(WizardRun, TheDeviceKeepsEverySettingTheWizardDoesNotSet) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const auto settings = [](const std::string& country, bool ascii, bool enciphered) {
        apsim::DeviceSettings s;
        s.Country = country;
        s.UseAscii = ascii;
        s.Enciphered = enciphered;
        return s;
    };
    const struct {
        const char* what;
        bool older;  // firmware below 2.50
        apsim::DeviceSettings device;
        Lines own;                                       // the device's lines in place of its own
        std::string channel;                             // picked; none: the one shown
        std::function<void(TWizardForm7350*)> security;  // on the security page
        Lines set;  // what the device holds after, by the security page (and by the channel chosen)
    } cases[] = {
        {"no security over WPA-PSK",
         false,
         settings("eu", true, false),
         {{"80211g_auth_type", "wpa-psk"}, {"80211g_wep_status", "enable"}},
         "11",
         [](TWizardForm7350* w) { w->RB_nosecurity->UserClick(); },
         {{"80211g_channel", "11"}, {"80211g_wep_status", "Disable"}, {"80211g_auth_type", "open"}}},
        {"WEP with a key typed",
         true,
         settings("us", false, true),
         {},
         "3",
         [](TWizardForm7350* w) {
             w->RB_wep->UserClick();
             w->EdFirstKey->SetFocus();
             w->EdFirstKey->UserType("a1b2c3d4e5");
         },
         {{"80211g_channel", "3"},
          {"80211g_wep_status", "Enable"},
          {"80211g WEP key (1)", "0xA1 0xB2 0xC3 0xD4 0xE5"},
          {"80211g_auth_type", "open"},
          {"80211g_active_key_index", "1"}}},
        {"WEP with the key left empty, the device scanning for its channel",
         false,
         settings("us", false, false),
         {{"80211g_channel_scan", "enable"}},
         "",
         [](TWizardForm7350* w) { w->RB_wep->UserClick(); },
         {{"80211g_wep_status", "Enable"}, {"80211g_auth_type", "open"}, {"80211g_active_key_index", "1"}}},
        {"WPA-PSK without channel 6 and none chosen",
         true,
         settings("fr", true, false),
         {},
         "",
         [](TWizardForm7350* w) {
             w->RB_wpapsk->UserClick();
             Retype(w->EdPassPhrase, "abcdefgh");
             Retype(w->Edupdateinterval, "3600");
         },
         {{"80211g_wep_status", "Enable"},
          {"80211g_passphrase", QuotedDeviceText("abcdefgh", true)},
          {"80211g_group_key_update_interval", "3600"},
          {"80211g_auth_type", "wpa-psk"},
          {"80211g_cipher_type", "tkip"}}},
    };
    int host = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Main->DeviceListView->Items()->Clear();
        apsim::Device& device = AddWholeAp(++host, c.older, c.device, c.own);
        const std::map<std::string, std::string> before = SettingsOf(device);
        RunWizard("Lobby", c.channel, c.security);
        ASSERT_EQ(GetDeviceStatus(Row(0)), "OK");
        ASSERT_EQ(device.Settings().Password, "n3w");

        // Every run sets the SSID and the password and sets the device up as an access point.
        std::map<std::string, std::string> expected = before;
        expected["80211g_ssid"] = QuotedDeviceText("Lobby", c.device.UseAscii);
        expected["password"] = QuotedDeviceText("n3w", c.device.UseAscii);
        expected["80211g_ap_mode"] = "normal";
        for (const auto& [name, value] : c.set) expected[name] = value;
        const std::map<std::string, std::string> after = SettingsOf(device);
        for (const auto& [name, value] : expected) {
            const auto held = after.find(name);
            EXPECT_TRUE(held != after.end() && held->second == value)
                << name << ": " << (held == after.end() ? "<none>" : held->second) << ", not " << value;
        }
        for (const auto& [name, value] : after) EXPECT_TRUE(expected.count(name)) << name << " added: " << value;
        ScriptedDialogs().Reset();
    }
}

TEST_F(WizardRun, ExitWritesAndSendsNothing) {
    apsim::Device& device = AddAp(11, false, "us");
    TWizardForm7350* w = WizardForm7350;
    ScriptedDialogs().QueueModal([w](TForm&) {
        w->btNext->UserClick();
        Retype(w->EdPassword, "n3w");
        Retype(w->EdVfPassword, "n3w");
        w->btNext->UserClick();
        w->btExit->UserClick();
    });
    const size_t runs = Runs.size();
    Main->TB_Wizard->UserClick();
    EXPECT_EQ(Runs.size(), runs + 2);  // the read and the channel request, nothing after
    EXPECT_EQ(device.State().Fetches, 0);
    EXPECT_FALSE(FileExists(Temp(MacOf(11) + ".WR")));
    EXPECT_EQ(device.Settings().Password, "old");
}

// A device that answers every request 1.5 s late (within every time-out of the write): Finish is
// pressed before its channel list has come. The late answer ends no step of the write: the device
// fetches the wizard's text, keeps it and restarts, and the row ends as a write does.
TEST_F(WizardRun, FinishBeforeTheChannelListHasComeStillWritesTheDevice) {
    apsim::Device& device = AddAp(11, false, "us");
    device.Settings().Mode = apsim::Behaviour::Late;
    device.Settings().LateMs = 1500;
    // The pause that lets a single device take its new address outlasts the late answer.
    AtRun = [] {
        for (int i = 0; i < CommandQueue1->Count(); ++i) {
            Command* step = CommandQueue1->Items(i);
            if (step->Type == CmdDelay && step->Ticks == 500) step->Ticks = 250;
        }
    };
    TWizardForm7350* w = WizardForm7350;
    std::string statusAtFinish;
    ScriptedDialogs().QueueModal([&](TForm&) {
        statusAtFinish = GetDeviceStatus(Row(0)) + " " + GetDeviceAction(Row(0));
        w->btNext->UserClick();
        Retype(w->EdPassword, "old");
        Retype(w->EdVfPassword, "old");
        w->btNext->UserClick();
        Retype(w->EdSSID, "Porch");
        w->btNext->UserClick();
        w->btNext->UserClick();
        ASSERT_EQ(w->btNext->Caption(), "&Finish");
        w->btNext->UserClick();
    });
    Main->TB_Wizard->UserClick();

    EXPECT_EQ(statusAtFinish, ".. Get ChannelList");  // the list was still on its way
    EXPECT_TRUE(OfferedUnder(device.State().FetchedName, MacOf(11) + ".WR")) << device.State().FetchedName;
    const std::string written(device.State().Fetched.begin(), device.State().Fetched.end());
    EXPECT_EQ(LineValue(written, "80211g_ssid"), "\"Porch\"");
    EXPECT_TRUE(Holds(device, written));
    EXPECT_GE(device.State().Reboots, 1);
    EXPECT_EQ(GetDeviceAction(Row(0)), "Config");
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

// A run whose read fails shows no wizard and keeps nothing of the run before it.
TEST_F(WizardRun, AFailedReadShowsNoWizard) {
    AddAp(11, true, "us");
    TWizardForm7350* w = WizardForm7350;
    ScriptedDialogs().QueueModal([](TForm& form) { form.Close(); });
    Main->TB_Wizard->UserClick();
    ASSERT_TRUE(w->WriteCharCodes);
    // The channel list of that run has come.
    ASSERT_TRUE(PumpUntil([this] { return GetDeviceStatus(Row(0)) == "OK"; }, 3000));

    Main->AccessPassword = "wrong";
    Main->TB_Wizard->UserClick();
    EXPECT_EQ(ScriptedDialogs().ModalForms(), std::vector<std::string>{"WizardForm7350"});  // the first run only
    EXPECT_NE(GetDeviceStatus(Row(0)), "OK");
    EXPECT_FALSE(w->WriteCharCodes);
    EXPECT_EQ(w->LBoxCfgFile->Items()->Count(), 0);
}

}  // namespace
