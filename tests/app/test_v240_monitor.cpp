// The monitor pages of the editor for firmware below 2.50 against simulated devices on loopback,
// as a person uses them: the editor opened on a device through the main window (Configure), each
// page's button pressed, and every row compared with the file the device uploaded; rogue-AP
// detection with filters, accepting and deleting entries, fetching and clearing the system log,
// and a fetch that fails.
#include "MonitorSupport.h"
#include "V240State.h"

using namespace vantrel::test;

namespace {

class V240MonitorTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->SiteSurveyTime = 5;
        Main->ClientInfoTime = 5;
        Row = OlderDevice(12);
    }

    // Opens the editor for older firmware on the device through the main window; the person's work
    // runs while it is open, on the pages of a device that has every monitor function.
    void WhileOpen(const std::function<void(TVNX_7350V240&)>& work) {
        ScriptedDialogs().QueueModal([work](TForm& form) {
            auto& editor = dynamic_cast<TVNX_7350V240&>(form);
            // The device reports every monitor function.
            for (TTabSheet* page : {editor.TabShtClientInfo, editor.TabShtLog, editor.TabShtRogueAP})
                EXPECT_TRUE(page->TabVisible()) << page->Name();
            // Where the AP mode shows the site survey is the AP Mode page's business.
            editor.GBox11gSiteSurvey->SetVisible(true);
            work(editor);
            form.SetModalResult(mrCancel);
        });
        Main->TB_ConfigUpdate->UserClick();
        ASSERT_EQ(ScriptedDialogs().ModalForms(), std::vector<std::string>{"VNX_7350V240"});
    }
    static void Press(TButton* button) {
        for (TControl* c = button; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl())
                sheet->PageControl()->SetActivePage(sheet);
        }
        button->UserClick();
    }
    // A person clicks a row of the list (the list takes the focus) and then the button.
    static void PickAndPress(TListView* list, int row, TButton* button) {
        for (TControl* c = list; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl())
                sheet->PageControl()->SetActivePage(sheet);
        }
        list->SetFocus();
        list->SetSelected(list->Items()->Item(row));
        Press(button);
    }

    apsim::Device& Ap() const { return DeviceOf(12); }
    TListItem* Row = nullptr;
};

TEST_F(V240MonitorTest, SiteSurveyAndClientListShowEveryRowTheDeviceUploaded) {
    std::vector<TWinControl*> inside;  // the window each run's progress window sits in
    AtRun = [&] { inside.push_back(ProgressForm ? ProgressForm->Parent() : nullptr); };
    TVNX_7350V240* opened = nullptr;
    WhileOpen([&](TVNX_7350V240& e) {
        opened = &e;
        Press(e.BT_SitSurvey);
        Press(e.BT_Client);
    });
    ASSERT_NE(opened, nullptr);
    const apsim::DeviceSettings& s = Ap().Settings();
    EXPECT_EQ(RowsOf(opened->LVSiteSurvey), Expected(s.SiteSurvey, IsQuotedDataLine, ParseSiteSurveyLine));
    EXPECT_EQ(opened->LVSiteSurvey->Items()->Count(), 40);
    EXPECT_EQ(RowsOf(opened->LVClientInfo), Expected(s.ClientInfo, IsClientDataLine, ParseClientInfoLine));
    EXPECT_EQ(opened->LVClientInfo->Items()->Count(), 24);
    const std::vector<std::string> windows = Windows();
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(windows.end() - 2, windows.end()),
              (std::vector<std::string>{"Get site survey|Get sitesurvey...", "Get Client Info|Get Client Info..."}));
    ASSERT_GE(inside.size(), 2u);
    EXPECT_EQ(std::vector<TWinControl*>(inside.end() - 2, inside.end()),
              (std::vector<TWinControl*>{opened, opened}));
    EXPECT_EQ(GetDeviceStatus(Row), "OK");
    const std::vector<std::string> uploaded = Ap().State().Uploaded;
    ASSERT_GE(uploaded.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(uploaded.end() - 2, uploaded.end()),
              (std::vector<std::string>{"sitesurvey", "clientinfo"}));
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(V240MonitorTest, RogueApsAreDetectedWithTheFiltersAcceptedAndDeleted) {
    WhileOpen([&](TVNX_7350V240& e) {
        // The person sets the filters anew: AP BSS, 802.11g, WEP and WPA2-Personal.
        e.ShowRogueApFilters("", "", "");
        e.RBtnAPBss->SetChecked(true);
        e.ChkBand11g->SetChecked(true);
        e.ChkSecurityWep->SetChecked(true);
        e.ChkSecuritywpa2psk->SetChecked(true);
        Press(e.BtnRogueAPDetect);
        EXPECT_EQ(LastSetValue(Ap(), 18), 1);   // BSS type
        EXPECT_EQ(LastSetValue(Ap(), 19), 34);  // WEP and WPA2-Personal
        EXPECT_EQ(LastSetValue(Ap(), 20), 8);   // 802.11g
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        ASSERT_EQ(e.LVRogueAPList->Items()->Count(), 20);

        // The second rogue AP joins the AP list.
        e.LVRogueAPList->SetSelected(e.LVRogueAPList->Items()->Item(1));
        const std::string accepted = RowsOf(e.LVRogueAPList)[1];
        Press(e.BtnRogueAPAdd);
        EXPECT_EQ(LastSetValue(Ap(), 15), 2);
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(RowsOf(e.LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
        ASSERT_FALSE(RowsOf(e.LVAPList).empty());
        EXPECT_EQ(RowsOf(e.LVAPList).back(), accepted);
        EXPECT_EQ(e.LVRogueAPList->Items()->Count(), 19);

        // The first entry of the AP list goes: the person picks it there and presses Del.
        const int apRows = e.LVAPList->Items()->Count();
        PickAndPress(e.LVAPList, 0, e.BtnRogueAPDel);
        EXPECT_EQ(LastSetValue(Ap(), 17), 1);
        EXPECT_EQ(RowsOf(e.LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(e.LVAPList->Items()->Count(), apRows - 1);

        // And the third rogue AP.
        PickAndPress(e.LVRogueAPList, 2, e.BtnRogueAPDel);
        EXPECT_EQ(LastSetValue(Ap(), 16), 3);
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(e.LVRogueAPList->Items()->Count(), 18);
    });
    const std::vector<std::string> windows = Windows();
    ASSERT_GE(windows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(windows.end() - 4, windows.end()),
              (std::vector<std::string>{"Rogue AP|Rogue AP...", "Add to Rogue AP|Add to Rogue AP...",
                                        "Delect form AP List|Delect form AP List...",
                                        "Delect from Rogue AP|Delect from Rogue AP..."}));
    EXPECT_EQ(GetDeviceStatus(Row), "OK");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(V240MonitorTest, TheSystemLogIsFetchedAndCleared) {
    const std::string log = Ap().Settings().SystemLog;
    TVNX_7350V240* opened = nullptr;
    WhileOpen([&](TVNX_7350V240& e) {
        opened = &e;
        e.CBoxSystem->SetItemIndex(0);
        e.CBoxWireless->SetItemIndex(1);
        e.CBoxNotice->SetItemIndex(0);
        Press(e.BT_Log);
        std::vector<std::string> expected;
        for (const std::string& line : LinesOf(log)) {
            const SystemLogEntry entry = SplitLogLine(line);
            expected.push_back(Joined(entry.Time, {entry.Type, entry.Message}));
        }
        EXPECT_EQ(RowsOf(e.LVLog), expected);
        EXPECT_EQ(e.LVLog->Items()->Count(), 36);
        EXPECT_EQ((std::vector<int>{LastSetValue(Ap(), 21), LastSetValue(Ap(), 22), LastSetValue(Ap(), 23)}),
                  (std::vector<int>{1, 0, 1}));
        Press(e.BT_LogClear);
        EXPECT_EQ(e.LVLog->Items()->Count(), 0);
    });
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->LBLog->Items()->Count(), 36);  // the raw lines stay
    ASSERT_TRUE(PumpUntil([this] { return Ap().Settings().SystemLog.empty(); }, 5000));
    EXPECT_EQ(LastSetValue(Ap(), 24), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(V240MonitorTest, AFetchThatFailsLeavesTheListAndSaysSo) {
    std::vector<std::string> before;
    WhileOpen([&](TVNX_7350V240& e) {
        Press(e.BT_Client);
        before = RowsOf(e.LVClientInfo);
        Ap().Settings().Mode = apsim::Behaviour::Silent;
        Press(e.BT_Client);
        EXPECT_EQ(RowsOf(e.LVClientInfo), before);
    });
    EXPECT_EQ(before.size(), 24u);
    EXPECT_EQ(GetDeviceStatus(Row), "No Response!");
    EXPECT_EQ(Boxes(), std::vector<std::string>{Plain(
                           "The client list did not arrive from the device (No Response!); the list is unchanged.")});
    EXPECT_EQ(ProgressForm, nullptr);
}

}  // namespace
