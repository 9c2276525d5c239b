// The monitor pages of the editor for older firmware: what each button hands the command queue
// (held back here; the program's tests run it against simulated devices) and the window it runs
// in, the rogue-AP filters both ways, which list Del acts on, and the load operations with what a
// run says when its list did not arrive.
#include "V240PageFixture.h"

using namespace vantrel::test;

namespace {

class V240MonitorTest : public V240PageTest {
protected:
    void SetUp() override {
        V240PageTest::SetUp();
        Form->GBox11gSiteSurvey->SetVisible(true);  // as the repeater and client modes show it
    }
    static void Fill(TListView* view, int rows) {
        for (int i = 0; i < rows; ++i) {
            TListItem* r = view->Items()->Add();
            r->SetCaption("AP" + std::to_string(i));
            r->SubItems()->Add("00:00:00:00:00:" + std::to_string(10 + i));
        }
    }
    std::vector<TCheckBox*> SecurityBoxes() const {
        TVNX_7350V240& f = *Form;
        return {f.ChkSecurityOff,     f.ChkSecurityWep,     f.ChkSecurityWPAenter,   f.ChkSecurityWPAperson,
                f.ChkSecuritywpa2eap, f.ChkSecuritywpa2psk, f.ChkSecuritywpaautoeap, f.ChkSecuritywpaautopsk};
    }
    // The list is left (its exit handler runs) after a row was selected in it.
    void SelectAndLeave(TListView* view, int row) const {
        view->SetSelected(row < 0 ? nullptr : view->Items()->Item(row));
        ASSERT_TRUE(view->OnExit) << view->Name();
        view->OnExit(view);
    }
    // The device "uploads" the file while the batch runs and the engine's load step reads it.
    void DeviceUploads(const std::string& name, const std::string& text,
                       int (TVNX_7350V240::*load)(const std::string&)) {
        AtRun = [this, name, text, load] {
            Dir.Write("Config/Temp/" + name, text);
            (Form.get()->*load)(Temp(name));
        };
    }
};

const int Upload = 3500;  // upload time and tolerance, each cut to whole ticks

TEST_F(V240MonitorTest, EachButtonQueuesItsStepsForTheSelectedDeviceInTheEditorsWindow) {
    TVNX_7350V240& f = *Form;
    Fill(f.LVSiteSurvey, 2);
    Fill(f.LVClientInfo, 2);
    Fill(f.LVRogueAPList, 2);
    Fill(f.LVLog, 2);
    f.LBLog->Items()->Add("12:00:00 [SYS] kept");
    f.CBoxSystem->SetItemIndex(0);    // Enable
    f.CBoxWireless->SetItemIndex(1);  // Disable
    f.CBoxNotice->SetItemIndex(-1);   // none
    struct Case {
        std::function<void()> Press;
        std::vector<QueuedStep> Steps;
        std::string Window;
        std::string Failure;  // what the page says when nothing arrives
    };
    const Case cases[] = {
        {[&] { Press(f.BT_SitSurvey); },
         {{CmdPutSiteSurvey, "device", Upload, {"pw", "sitesurvey"}},
          {CmdLoadSiteSurvey, "device", 0, {Temp("sitesurvey")}}},
         "Get site survey|Get sitesurvey...",
         "The site survey"},
        {[&] { Press(f.BT_Client); },
         {{CmdPutClientInfo, "device", Upload, {"pw", "clientinfo"}},
          {CmdLoadClientInfo, "device", 0, {Temp("clientinfo")}}},
         "Get Client Info|Get Client Info...",
         "The client list"},
        {[&] { Press(f.BtnRogueAPDetect); },
         {{CmdDetectRogue, "device", Upload, {"pw", "3", "0", "0", Temp("rogueAP")}},
          {CmdWaitAll, "", 1500, {".."}},
          {CmdLoadDetect, "device", 0, {Temp("rogueAP")}}},
         "Rogue AP|Rogue AP...",
         "The rogue AP list"},
        {[&] { Press(f.BT_Log); },
         {{CmdPutSystemLog, "device", 0, {"pw", "1", "0", "0", Temp("Log")}}, {CmdLoadLog, "device", 0, {Temp("Log")}}},
         "Log|Logging ...",
         "The system log"},
    };
    for (const Case& c : cases) {
        Batches.clear();
        Main->Windows.clear();
        Main->Parents.clear();
        SetDeviceStatus(DeviceRow, "No Response!");
        c.Press();
        ASSERT_EQ(Batches.size(), 1u) << c.Window;
        EXPECT_EQ(Batches[0], c.Steps) << c.Window;
        EXPECT_EQ(Main->Windows, Texts{c.Window});
        EXPECT_EQ(Main->Parents, std::vector<TWinControl*>{Form.get()});
        EXPECT_EQ(GetDeviceStatus(DeviceRow), ".....");
        // Nothing came back: the page says so; the site survey and the rogue AP list were emptied
        // before the device was asked, the other lists stay (the log's raw lines go, its table
        // stays).
        const bool emptied = c.Window == "Get site survey|Get sitesurvey..." || c.Window == "Rogue AP|Rogue AP...";
        const std::string list = emptied ? "empty." : "unchanged.";
        EXPECT_EQ(Shown(), Texts{c.Failure + " did not arrive from the device; the list is " + list});
    }
    for (TListView* view : {f.LVSiteSurvey, f.LVRogueAPList}) EXPECT_EQ(view->Items()->Count(), 0) << view->Name();
    for (TListView* view : {f.LVClientInfo, f.LVLog}) EXPECT_EQ(view->Items()->Count(), 2) << view->Name();
    EXPECT_EQ(Lines(f.LBLog), Texts{});
    f.LBLog->Items()->Add("12:00:00 [SYS] kept");

    // Clear asks the device to clear its log and awaits its answer (set time-out, 5 s and the
    // tolerance); the held-back queue leaves the row "....." as an acknowledgement does: cleared.
    Batches.clear();
    Press(f.BT_LogClear);
    ASSERT_EQ(Batches.size(), 1u);
    EXPECT_EQ(Batches[0], (std::vector<QueuedStep>{{CmdDeleteSystemLog, "device", 0, {"pw", "1"}},
                                                   {CmdWaitAll, "", 1500, {".."}}}));
    EXPECT_EQ(Main->Windows.back(), "Delect SysLog|Delect SysLog ...");
    EXPECT_EQ(f.LVLog->Items()->Count(), 0);
    EXPECT_EQ(Lines(f.LBLog), Texts{"12:00:00 [SYS] kept"});
    EXPECT_TRUE(Shown().empty());

    // Without a selected device nothing is queued.
    DeviceRow->SetSelected(false);
    Batches.clear();
    for (TButton* b : {f.BT_SitSurvey, f.BT_Client, f.BtnRogueAPDetect, f.BT_Log, f.BT_LogClear}) Press(b);
    EXPECT_TRUE(Batches.empty());
}

TEST_F(V240MonitorTest, AListThatArrivesFillsItsViewAndAnOversizedOneEmptiesItAndSaysSo) {
    TVNX_7350V240& f = *Form;
    DeviceUploads("clientinfo",
                  "MAC Band 802.11\r\n00:11:22:33:44:55 2 6 55 1 Lab Net\r\n00:11:22:33:44:66 0 0 10 0 x\r\n",
                  &TVNX_7350V240::LoadClientInfoFile);
    Press(f.BT_Client);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(RowsOf(f.LVClientInfo),
              (Texts{"00:11:22:33:44:55|802.11g|WPA2-PSK|55%|On|LabNet", "00:11:22:33:44:66|802.11a|Open|10%|OFF|x"}));
    DeviceUploads("sitesurvey", "1 \"065 \" 00:A0:C5:00:00:01 40 3 6 1\r\n", &TVNX_7350V240::LoadSiteSurveyFile);
    Press(f.BT_SitSurvey);
    EXPECT_EQ(RowsOf(f.LVSiteSurvey), Texts{"A|00:A0:C5:00:00:01 |40%|WPA-PSK|6|Infrastructure"});

    // A file far larger than any list a device keeps is not read.
    const std::string row = "00:11:22:33:44:77 2 6 55 1 Lab Net\r\n";
    std::string huge;
    while (huge.size() <= (4u << 20)) huge += row;
    DeviceUploads("clientinfo", huge, &TVNX_7350V240::LoadClientInfoFile);
    Press(f.BT_Client);
    EXPECT_EQ(Shown(), Texts{"The file \"clientinfo\" from the device is larger than 4 MB; the list is empty."});
    EXPECT_EQ(f.LVClientInfo->Items()->Count(), 0);
    EXPECT_EQ(f.LoadClientInfoFile(Temp("clientinfo")), -1);
    // A file that is not there: -1, and the list is emptied.
    for (const char* name : {"clientinfo", "sitesurvey", "Log"}) DeleteFile(Temp(name));
    EXPECT_EQ(f.LoadSiteSurveyFile(Temp("sitesurvey")), -1);
    EXPECT_EQ(f.LVSiteSurvey->Items()->Count(), 0);
}

TEST_F(V240MonitorTest, TheLogIsReadAsTimeTypeAndMessageAndAMissingFileLeavesBothLists) {
    TVNX_7350V240& f = *Form;
    DeviceUploads("Log", "12:00:01 [SYS] boot\r\nno brackets\r\n12:00:03 [open only\r\n12:00:04 [WLAN] a [b] c]\r\n",
                  &TVNX_7350V240::LoadLogFile);
    Press(f.BT_Log);
    EXPECT_TRUE(Shown().empty());
    const Texts rows{"12:00:01|SYS| boot", "||no brackets", "12:00:03||open only", "12:00:04|WLAN| a [b] c]"};
    EXPECT_EQ(RowsOf(f.LVLog), rows);
    EXPECT_EQ(Lines(f.LBLog).size(), 4u);
    // A second log replaces the first.
    DeviceUploads("Log", "13:00:00 [SYS] again\r\n", &TVNX_7350V240::LoadLogFile);
    Press(f.BT_Log);
    EXPECT_EQ(RowsOf(f.LVLog), Texts{"13:00:00|SYS| again"});
    AtRun = nullptr;
    Press(f.BT_Log);
    EXPECT_EQ(Shown(), Texts{"The system log did not arrive from the device; the list is unchanged."});
    // The raw lines went before the device was asked; the table stays until a log is loaded.
    EXPECT_EQ(RowsOf(f.LVLog), Texts{"13:00:00|SYS| again"});
    EXPECT_EQ(Lines(f.LBLog), Texts{});
    // A load that finds no file shows the lines still held again.
    f.LBLog->Items()->Add("13:00:00 [SYS] again");
    EXPECT_EQ(f.LoadLogFile(Temp("Log")), -1);
    EXPECT_EQ(RowsOf(f.LVLog), Texts{"13:00:00|SYS| again"});
    EXPECT_EQ(Lines(f.LBLog), Texts{"13:00:00 [SYS] again"});
}

// The table goes only with the device's log: a clear the device refused, did not answer or that
// was aborted leaves the entries shown. A log file that then does not come shows the lines read
// last again.
TEST_F(V240MonitorTest, ClearEmptiesTheTableOnlyWhenTheDeviceClearedItsLog) {
    TVNX_7350V240& f = *Form;
    const struct {
        const char* Answer;  // the row's Status once the device's answer was awaited
        bool Emptied;
    } cases[] = {{"Password Error!", false}, {"No Response!", false}, {"Aborted!", false}, {".....", true}};
    f.LBLog->Items()->Add("12:00:01 [SYS] boot");
    f.LBLog->Items()->Add("12:00:02 [WLAN] assoc");
    ASSERT_EQ(f.LoadLogFile(Temp("no such log")), -1);
    for (const auto& c : cases) {
        ASSERT_EQ(f.LVLog->Items()->Count(), 2);
        AtRun = [this, &c] { SetDeviceStatus(DeviceRow, c.Answer); };
        Press(f.BT_LogClear);
        EXPECT_EQ(f.LVLog->Items()->Count(), c.Emptied ? 0 : 2) << c.Answer;
        EXPECT_EQ(Lines(f.LBLog).size(), 2u) << c.Answer;
    }
    // After a clear, a log that did not arrive shows the lines read last again.
    EXPECT_EQ(f.LoadLogFile(Temp("no such log")), -1);
    EXPECT_EQ(RowsOf(f.LVLog), (Texts{"12:00:01|SYS| boot", "12:00:02|WLAN| assoc"}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(V240MonitorTest, DetectSendsThePagesFilters) {
    TVNX_7350V240& f = *Form;
    struct Case {
        TRadioButton* Type;
        std::vector<TCheckBox*> Ticked;
        std::vector<std::string> Codes;  // BSS type, security, band
    };
    const Case cases[] = {
        {nullptr, {}, {"3", "0", "0"}},
        {f.RBtnAPBss, {f.ChkBand11g, f.ChkSecurityWep, f.ChkSecuritywpa2psk}, {"1", "34", "8"}},
        {f.RBtnAPHoc, {f.ChkBand11b, f.ChkBand11a, f.ChkSecurityOff}, {"2", "1", "5"}},
        {f.RBtnBoth,
         {f.ChkBand11a, f.ChkBand11b, f.ChkBand11g, f.ChkSecurityOff, f.ChkSecurityWep, f.ChkSecurityWPAenter,
          f.ChkSecurityWPAperson, f.ChkSecuritywpa2eap, f.ChkSecuritywpa2psk, f.ChkSecuritywpaautoeap,
          f.ChkSecuritywpaautopsk},
         {"3", "255", "13"}},
    };
    for (const Case& c : cases) {
        f.ShowRogueApFilters("", "", "");
        if (c.Type) c.Type->SetChecked(true);
        for (TCheckBox* box : c.Ticked) box->SetChecked(true);
        Batches.clear();
        Press(f.BtnRogueAPDetect);
        ASSERT_EQ(Batches.size(), 1u);
        const std::vector<std::string>& args = Batches[0][0].Args;
        EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.begin() + 4), c.Codes);
    }
}

TEST_F(V240MonitorTest, TheBssTypeGovernsTheWpaKindsAndAConfigurationSetsTheFilters) {
    TVNX_7350V240& f = *Form;
    for (TCheckBox* box : SecurityBoxes()) box->SetChecked(true);
    f.RBtnAPHoc->SetChecked(true);
    f.RBtnAPHocClick(f.RBtnAPHoc);
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(SecurityBoxes()[k]->Checked(), k < 2) << k;
        EXPECT_EQ(SecurityBoxes()[k]->Enabled(), k < 2) << k;
    }
    for (TRadioButton* other : {f.RBtnBoth, f.RBtnAPBss}) {
        f.ShowRogueApFilters("ad_hoc", "", "");
        other->SetChecked(true);
        ASSERT_TRUE(other->OnClick);
        other->OnClick(other);
        for (TCheckBox* box : SecurityBoxes()) {
            EXPECT_TRUE(box->Enabled()) << other->Name() << " " << box->Name();
            EXPECT_FALSE(box->Checked()) << other->Name() << " " << box->Name();
        }
    }

    struct Case {
        const char* BssType;
        const char* Band;
        const char* Security;
        TRadioButton* Type;  // the one selected, or none
        const char* Bands;   // a, b, g: "1" checked
        const char* Kinds;   // OFF first: "1" checked, "-" cleared and disabled
    };
    const Case cases[] = {
        {"infrastructure", "12", "3", f.RBtnAPBss, "011", "11000000"},
        {"ad_hoc", "13", "255", f.RBtnAPHoc, "111", "11------"},
        {"any_bss", "9", "48", f.RBtnBoth, "101", "00001100"},
        {"Infrastructure", "2", "x", nullptr, "000", "00000000"},
        {"", "", "", nullptr, "000", "00000000"},
        {"infrastructure", "5", "65664", f.RBtnAPBss, "110", "00000001"},  // bits above the eighth ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.BssType) + " " + c.Band + " " + c.Security);
        for (TCheckBox* box : SecurityBoxes()) box->SetChecked(true);
        f.ShowRogueApFilters(c.BssType, c.Band, c.Security);
        for (TRadioButton* type : {f.RBtnAPBss, f.RBtnAPHoc, f.RBtnBoth}) EXPECT_EQ(type->Checked(), type == c.Type);
        const std::string bands = std::string(f.ChkBand11a->Checked() ? "1" : "0") +
                                  (f.ChkBand11b->Checked() ? "1" : "0") + (f.ChkBand11g->Checked() ? "1" : "0");
        EXPECT_EQ(bands, c.Bands);
        std::string kinds;
        for (TCheckBox* box : SecurityBoxes())
            kinds += !box->Enabled() ? (box->Checked() ? "?" : "-") : box->Checked() ? "1" : "0";
        EXPECT_EQ(kinds, c.Kinds);
    }
}

TEST_F(V240MonitorTest, AddSendsTheRowsPositionAndDelActsOnTheListLastLeft) {
    TVNX_7350V240& f = *Form;
    Fill(f.LVRogueAPList, 4);
    Fill(f.LVAPList, 3);
    Press(f.BtnRogueAPAdd);  // no rogue row selected
    EXPECT_TRUE(Batches.empty());

    f.LVRogueAPList->SetSelected(f.LVRogueAPList->Items()->Item(2));
    Press(f.BtnRogueAPAdd);
    ASSERT_EQ(Batches.size(), 1u);
    // The device writes its rogue list under the first name, its AP list under the second.
    EXPECT_EQ(Batches[0], (std::vector<QueuedStep>{
                              {CmdAddRogueAP, "device", 0, {"pw", "3", Temp("addfromrougeap"), Temp("addtoroguelist")}},
                              {CmdLoadRogueAndAPList, "device", 0, {Temp("addfromrougeap"), Temp("addtoroguelist")}}}));
    EXPECT_EQ(Main->Windows.back(), "Add to Rogue AP|Add to Rogue AP...");
    EXPECT_EQ(Shown(), Texts{"The rogue AP and AP lists did not arrive from the device; the rogue AP list is empty."});
    EXPECT_EQ(f.LVRogueAPList->Items()->Count(), 0);
    EXPECT_EQ(f.LVAPList->Items()->Count(), 3);

    struct Case {
        int RogueRow;  // selected and left in this order (-1: none)
        int ApRow;
        bool ApLast;  // the AP list was left last
        std::vector<QueuedStep> Steps;
    };
    const Case cases[] = {
        {-1, -1, false, {}},
        {1, 0, true, {}},  // both lists hold a selection: not clear which is meant
        {-1,
         2,
         true,
         {{CmdDeleteAPListEntry, "device", 0, {"pw", "3", Temp("delfromaplist")}},
          {CmdLoadAPList, "device", 0, {Temp("delfromaplist")}}}},
        {0,
         -1,
         false,
         {{CmdDeleteRogueAP, "device", 0, {"pw", "1", Temp("delfromrogueap")}},
          {CmdLoadRogueList, "device", 0, {Temp("delfromrogueap")}}}},
    };
    for (const Case& c : cases) {
        Batches.clear();
        // The lists as the device last gave them (a Del empties the one it changes).
        for (TListView* view : {f.LVRogueAPList, f.LVAPList}) view->Items()->Clear();
        Fill(f.LVRogueAPList, 4);
        Fill(f.LVAPList, 3);
        if (c.ApLast) {
            SelectAndLeave(f.LVRogueAPList, c.RogueRow);
            SelectAndLeave(f.LVAPList, c.ApRow);
        } else {
            SelectAndLeave(f.LVAPList, c.ApRow);
            SelectAndLeave(f.LVRogueAPList, c.RogueRow);
        }
        Press(f.BtnRogueAPDel);
        EXPECT_EQ(Batches.size(), c.Steps.empty() ? 0u : 1u) << c.RogueRow << " " << c.ApRow;
        if (!Batches.empty()) {
            EXPECT_EQ(Batches[0], c.Steps);
        }
        Shown();
    }
    EXPECT_EQ(Main->Windows.back(), "Delect from Rogue AP|Delect from Rogue AP...");
    // Leaving a list without a selection keeps the list Del acts on.
    SelectAndLeave(f.LVAPList, -1);
    EXPECT_EQ(Form->State.LastRogueList, 1);
}

}  // namespace
