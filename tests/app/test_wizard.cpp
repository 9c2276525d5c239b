// The setup wizard as a person runs it against a simulated access point on loopback: the device's
// own configuration and channels come in, the pages are filled in and Finish writes the text the
// device then fetches, keeps and answers to with its new password.
#include "ApConfig.h"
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
        "VNX-7350AP\r\nUSEASCII\r\n80211g_channel =11\r\n80211g_ssid =\"076 111 098 098 121 \"\r\n"
        "80211g_wep_status =Enable\r\n80211g_wep64_key =0x00 0x00 0x00 0x00\r\npassword =\"110 051 119 \"\r\n"
        "80211g_passphrase =\"097 098 099 100 101 102 103 104 \"\r\n80211g_group_key_update_interval =3600\r\n"
        "80211g_channel_scan =disable\r\n80211g_auth_type = wpa-psk\r\n80211g_cipher_type = tkip\r\n"
        "80211g_ap_mode =normal\r\n";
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
