// The editor's monitor pages against simulated devices on loopback, as a person uses them: the
// editor opened on a device through the main window, each page's button pressed, and every row
// compared with the file the device uploaded; rogue-AP detection with filters, accepting and
// deleting entries, fetching and clearing the system log, and a fetch that fails.
#include "ApConfig.h"
#include "MonitorSupport.h"

using namespace vantrel::test;

namespace {

class MonitorTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->SiteSurveyTime = 5;
        Main->ClientInfoTime = 5;
        Row = AddDevice(11);
        apsim::DeviceSettings s = Ap().Settings();
        s.Ip = "127.0.0.11";
        Ap().Settings().Config = apsim::WholeConfiguration(s);
    }

    // Opens the editor on the device through the main window; the person's work runs while it is
    // open, on the pages a device with every monitor function shows.
    void WhileOpen(const std::function<void(TConfig_VNX_7350&)>& work) {
        ScriptedDialogs().QueueModal([this, work](TForm& form) {
            // The device reports every monitor function; the read brought its AP list along.
            for (TTabSheet* page :
                 {Newer->TabShtAPMode, Newer->TabShtClientInfo, Newer->TabShtLog, Newer->TabShtRogueAP})
                EXPECT_TRUE(page->TabVisible()) << page->Name();
            EXPECT_EQ(RowsOf(Newer->LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
            // Where the AP mode shows the site survey is the AP Mode page's business.
            Newer->GBox11gSiteSurvey->SetVisible(true);
            work(*Newer);
            form.SetModalResult(mrCancel);
        });
        Main->TB_ConfigUpdate->UserClick();
        ASSERT_EQ(ScriptedDialogs().ModalForms(), std::vector<std::string>{"Config_VNX_7350"});
    }
    static void Press(TButton* button) {
        for (TControl* c = button; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl())
                sheet->PageControl()->SetActivePage(sheet);
        }
        button->UserClick();
    }

    apsim::Device& Ap() const { return DeviceOf(11); }
    TListItem* Row = nullptr;
};

TEST_F(MonitorTest, SiteSurveyAndClientListShowEveryRowTheDeviceUploaded) {
    std::vector<TWinControl*> inside;  // the window each run's progress window sits in
    AtRun = [&] { inside.push_back(ProgressForm ? ProgressForm->Parent() : nullptr); };
    WhileOpen([this](TConfig_VNX_7350& e) {
        Press(e.BT_SitSurvey);
        Press(e.BT_Client);
    });
    const apsim::DeviceSettings& s = Ap().Settings();
    EXPECT_EQ(RowsOf(Newer->LVSiteSurvey), Expected(s.SiteSurvey, IsQuotedDataLine, ParseSiteSurveyLine));
    EXPECT_EQ(Newer->LVSiteSurvey->Items()->Count(), 40);
    EXPECT_EQ(RowsOf(Newer->LVClientInfo), Expected(s.ClientInfo, IsClientDataLine, ParseClientInfoLine));
    EXPECT_EQ(Newer->LVClientInfo->Items()->Count(), 24);
    EXPECT_EQ(Windows(), (std::vector<std::string>{"Get config|Get config...", "Get site survey|Get sitesurvey...",
                                                   "Get Client Info|Get Client Info..."}));
    EXPECT_EQ(inside, (std::vector<TWinControl*>{Main, Newer, Newer}));
    EXPECT_EQ(GetDeviceStatus(Row), "OK");
    EXPECT_EQ(Ap().State().Uploaded,
              (std::vector<std::string>{MacOf(11) + ".RD", "APlist", "sitesurvey", "clientinfo"}));
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MonitorTest, RogueApsAreDetectedWithTheFiltersAcceptedAndDeleted) {
    std::string rogueBefore, acceptedLine;
    WhileOpen([&](TConfig_VNX_7350& e) {
        // The device's configuration ticked its own filters: the person sets them anew.
        for (TCheckBox* box : {e.ChkBand11a, e.ChkBand11b, e.ChkBand11g, e.ChkSecurityOff, e.ChkSecurityWep,
                               e.ChkSecurityWPAenter, e.ChkSecurityWPAperson, e.ChkSecuritywpa2eap,
                               e.ChkSecuritywpa2psk, e.ChkSecuritywpaautoeap, e.ChkSecuritywpaautopsk}) {
            box->SetChecked(false);
        }
        e.RBtnAPBss->SetChecked(true);
        e.ChkBand11g->SetChecked(true);
        e.ChkSecurityWep->SetChecked(true);
        e.ChkSecuritywpa2psk->SetChecked(true);
        Press(e.BtnRogueAPDetect);
        EXPECT_EQ(LastSetValue(Ap(), 18), 1);   // BSS type
        EXPECT_EQ(LastSetValue(Ap(), 19), 34);  // WEP and WPA2-Personal
        EXPECT_EQ(LastSetValue(Ap(), 20), 8);   // 802.11g
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        rogueBefore = Ap().Settings().RogueList;

        // The second rogue AP joins the AP list.
        e.LVRogueAPList->SetSelected(e.LVRogueAPList->Items()->Item(1));
        acceptedLine = RowsOf(e.LVRogueAPList)[1];
        Press(e.BtnRogueAPAdd);
        EXPECT_EQ(LastSetValue(Ap(), 15), 2);
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(RowsOf(e.LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(RowsOf(e.LVAPList).back(), acceptedLine);
        EXPECT_EQ(e.LVRogueAPList->Items()->Count(), 19);

        // The first entry of the AP list goes.
        e.LVAPList->SetSelected(e.LVAPList->Items()->Item(0));
        Press(e.BtnRogueAPDel);
        EXPECT_EQ(LastSetValue(Ap(), 17), 1);
        EXPECT_EQ(RowsOf(e.LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(e.LVAPList->Items()->Count(), 8);

        // And the first rogue AP.
        e.LVRogueAPList->SetSelected(e.LVRogueAPList->Items()->Item(0));
        Press(e.BtnRogueAPDel);
        EXPECT_EQ(LastSetValue(Ap(), 16), 1);
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(e.LVRogueAPList->Items()->Count(), 18);
    });
    EXPECT_EQ(Windows(),
              (std::vector<std::string>{
                  "Get config|Get config...", "Rogue AP|Rogue AP...", "Add to Rogue AP|Add to Rogue AP...",
                  "Delect form AP List|Delect form AP List...", "Delect from Rogue AP|Delect from Rogue AP..."}));
    EXPECT_EQ(Ap().Actions(), (std::vector<int>{13, 20, 18, 19, 19, 20, 20, 19}));
    EXPECT_EQ(GetDeviceStatus(Row), "OK");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MonitorTest, TheSystemLogIsFetchedAndCleared) {
    WhileOpen([this](TConfig_VNX_7350& e) {
        e.CBoxSystem->SetItemIndex(0);
        e.CBoxWireless->SetItemIndex(1);
        e.CBoxNotice->SetItemIndex(0);
        Press(e.BT_Log);
        EXPECT_EQ(RowsOf(e.LVLog), ExpectedLog(Ap().Settings().SystemLog));
        EXPECT_EQ(e.LVLog->Items()->Count(), 36);
        EXPECT_EQ((std::vector<int>{LastSetValue(Ap(), 21), LastSetValue(Ap(), 22), LastSetValue(Ap(), 23)}),
                  (std::vector<int>{1, 0, 1}));
        // A clear the device refuses leaves the entries shown, and the row says why.
        const std::string password = Main->AccessPassword;
        Main->AccessPassword = "not the device's";
        Press(e.BT_LogClear);
        Main->AccessPassword = password;
        EXPECT_EQ(e.LVLog->Items()->Count(), 36);
        EXPECT_EQ(GetDeviceStatus(Row), "Password Error!");
        EXPECT_FALSE(Ap().Settings().SystemLog.empty());
        // The device's log cleared: the table goes with it.
        Press(e.BT_LogClear);
        EXPECT_TRUE(Ap().Settings().SystemLog.empty());
        EXPECT_EQ(e.LVLog->Items()->Count(), 0);
    });
    EXPECT_EQ(LastSetValue(Ap(), 24), 1);
    EXPECT_EQ(Windows(), (std::vector<std::string>{"Get config|Get config...", "Log|Logging ...",
                                                   "Delect SysLog|Delect SysLog ...",
                                                   "Delect SysLog|Delect SysLog ..."}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MonitorTest, AFetchThatFailsLeavesTheListAndSaysSo) {
    std::vector<std::string> before;
    WhileOpen([&](TConfig_VNX_7350& e) {
        Press(e.BT_SitSurvey);
        before = RowsOf(e.LVSiteSurvey);
        Ap().Settings().Mode = apsim::Behaviour::Silent;
        Press(e.BT_SitSurvey);
        EXPECT_EQ(RowsOf(e.LVSiteSurvey), before);
    });
    EXPECT_EQ(before.size(), 40u);
    EXPECT_EQ(GetDeviceStatus(Row), "No Response!");
    EXPECT_EQ(Boxes(), std::vector<std::string>{Plain(
                           "The site survey did not arrive from the device (No Response!); the list is unchanged.")});
    EXPECT_EQ(ProgressForm, nullptr);
}

}  // namespace
