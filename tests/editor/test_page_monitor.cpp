// The monitor pages: what each button hands the command queue (the queue is held back here; the
// program's tests run it against simulated devices), the rogue-AP filters and lists, the site
// survey's row choice, and the load operations with the system log's line format.
#include "Mask.h"
#include "PageFixture.h"
#include "SystemLog.h"

using namespace vantrel::test;

namespace {

// The tests click buttons and then read what was left behind: Batches holds one list of steps per
// queued request, Windows the title and text of each progress window, and DeviceRow the row whose
// selection and status the buttons use. No step is carried out, so a requested file does not
// arrive.
class MonitorTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The fractions show whether a time is cut or rounded. 500.7 has to count as 500 in the
        // waits expected below; rounding would give 501.
        Main->TimingTolerance = 500.7f;
        Main->SiteSurveyTime = 1000.9f;
        DeviceRow = Device();
        // The pages of a device that has them all.
        for (TTabSheet* page : {Form->TabShtAPMode, Form->TabShtClientInfo, Form->TabShtLog, Form->TabShtRogueAP})
            page->SetTabVisible(true);
        Form->GBox11gSiteSurvey->SetVisible(true);
        Reveal(Form->BtnRogueAPDel);
    }

    // Gives rows with distinct captions and addresses: Fill(view, 30) makes AP0 to AP29 with
    // addresses ending in 10 to 39. The last part stays two digits long for up to 90 rows.
    static void Fill(TListView* view, int rows) {
        for (int i = 0; i < rows; ++i) {
            TListItem* r = view->Items()->Add();
            r->SetCaption("AP" + std::to_string(i));
            r->SubItems()->Add("00:00:00:00:00:" + std::to_string(10 + i));
        }
    }
};

TEST_F(MonitorTest, EachButtonQueuesItsSequenceForTheSelectedDeviceInItsOwnWindow) {
    // Both lists get rows first, so that a list emptied by a click can be told from one that was
    // empty anyway.
    Fill(Form->LVSiteSurvey, 2);
    Fill(Form->LVLog, 2);
    // The three choices become the three arguments after the password in the log request: Enable
    // gives "1", while Disable and no choice both give "0".
    Form->CBoxSystem->SetItemIndex(0);    // Enable
    Form->CBoxWireless->SetItemIndex(1);  // Disable
    Form->CBoxNotice->SetItemIndex(-1);   // none
    const int up = 3500;                  // upload time and tolerance, each cut
    // A request is a pair of steps in a fixed order: the first has the device deliver a file, the
    // second loads it from the same path. Clearing the log has no file to load, so its second step
    // waits instead and its Failure text is empty.
    struct Case {
        TButton* Button;
        std::vector<QueuedStep> Steps;
        std::string Window;
        std::string Failure;  // what the page says when the file does not arrive
    };
    const Case cases[] = {
        {Form->BT_SitSurvey,
         {{CmdPutSiteSurvey, "device", up, {"pw", "sitesurvey"}},
          {CmdLoadSiteSurvey, "device", 0, {Temp("sitesurvey")}}},
         "Get site survey|Get sitesurvey...",
         "The site survey"},
        {Form->BT_Client,
         {{CmdPutClientInfo, "device", up, {"pw", "clientinfo"}},
          {CmdLoadClientInfo, "device", 0, {Temp("clientinfo")}}},
         "Get Client Info|Get Client Info...",
         "The client list"},
        {Form->BtnRogueAPDetect,
         {{CmdDetectRogue, "device", up, {"pw", "3", "0", "0", Temp("rogueAP")}},
          {CmdLoadDetect, "device", 0, {Temp("rogueAP")}}},
         "Rogue AP|Rogue AP...",
         "The rogue AP list"},
        {Form->BT_Log,
         {{CmdPutSystemLog, "device", 0, {"pw", "1", "0", "0", Temp("Log")}}, {CmdLoadLog, "device", 0, {Temp("Log")}}},
         "Log|Logging ...",
         "The system log"},
        // The clear's answer is awaited for as long as the request may take (set time-out, 5 s and
        // the tolerance).
        {Form->BT_LogClear,
         {{CmdDeleteSystemLog, "device", 0, {"pw", "1"}}, {CmdWaitAll, "", 1500, {".."}}},
         "Delect SysLog|Delect SysLog ...",
         ""},
    };
    for (const Case& c : cases) {
        // Batches and windows add up over clicks, so they are emptied for each button; index 0
        // below is then this button's request.
        Batches.clear();
        Main->Windows.clear();
        // A status left from an earlier request must be overwritten by the click, which puts
        // "....." in its place.
        SetDeviceStatus(DeviceRow, "No Response!");
        Reveal(c.Button);
        c.Button->UserClick();
        // This has to be an assertion that stops the test, because the next line reads Batches[0],
        // which must not be touched when nothing was queued.
        ASSERT_EQ(Batches.size(), 1u) << c.Button->Name();
        EXPECT_EQ(Batches[0], c.Steps) << c.Button->Name();
        EXPECT_EQ(Main->Windows, std::vector<std::string>{c.Window});
        EXPECT_EQ(GetDeviceStatus(DeviceRow), ".....") << c.Button->Name();
        // Nothing came back: the page says so; the site survey and the rogue AP list were emptied
        // before the device was asked, the other lists stay.
        const bool emptied = c.Button == Form->BT_SitSurvey || c.Button == Form->BtnRogueAPDetect;
        const std::string list = emptied ? "empty." : "unchanged.";
        EXPECT_EQ(Shown(), c.Failure.empty()
                               ? Texts{}
                               : Texts{c.Failure + " did not arrive from the device; the list is " + list});
    }
    EXPECT_EQ(Form->LVSiteSurvey->Items()->Count(), 0);
    // The held-back queue leaves the row "....." as a device's acknowledgement does: cleared.
    EXPECT_EQ(Form->LVLog->Items()->Count(), 0);

    // Without a selected device nothing is queued.
    DeviceRow->SetSelected(false);
    Batches.clear();
    for (const Case& c : cases) c.Button->UserClick();
    EXPECT_TRUE(Batches.empty());
}

TEST_F(MonitorTest, DetectSendsTheFiltersAsTheDeviceTakesThem) {
    struct Case {
        TRadioButton* Type;
        std::vector<TCheckBox*> Ticked;
        const char* Bss;
        const char* Security;
        const char* Band;
    };
    auto& f = *Form;
    // The filters are sent as sums of bits. For the bands, 11a is 1, 11b is 4 and 11g is 8, so b
    // and g give 12 and the three together 13. For security, off and WEP make 3, WPA2-PSK alone is
    // 32 and the eight boxes together 255. The types are 1 for AP, 2 for ad hoc and 3 for both;
    // with no type chosen, 3 is sent as well.
    const Case cases[] = {
        {nullptr, {}, "3", "0", "0"},
        {f.RBtnAPBss, {f.ChkBand11b, f.ChkBand11g}, "1", "0", "12"},
        {f.RBtnBoth, {f.ChkBand11a, f.ChkBand11b, f.ChkBand11g}, "3", "0", "13"},
        {f.RBtnAPHoc, {f.ChkSecurityOff, f.ChkSecurityWep}, "2", "3", "0"},
        {f.RBtnAPBss,
         {f.ChkSecurityOff, f.ChkSecurityWep, f.ChkSecurityWPAenter, f.ChkSecurityWPAperson, f.ChkSecuritywpa2eap,
          f.ChkSecuritywpa2psk, f.ChkSecuritywpaautoeap, f.ChkSecuritywpaautopsk},
         "1",
         "255",
         "0"},
        {f.RBtnBoth, {f.ChkSecuritywpa2psk, f.ChkBand11g}, "3", "32", "8"},
    };
    for (const Case& c : cases) {
        // The radio buttons are cleared one by one because the first case needs a state in which
        // none of them is chosen.
        for (TRadioButton* r : {f.RBtnAPBss, f.RBtnAPHoc, f.RBtnBoth}) r->SetChecked(false);
        for (TCheckBox* box : {f.ChkBand11a, f.ChkBand11b, f.ChkBand11g, f.ChkSecurityOff, f.ChkSecurityWep,
                               f.ChkSecurityWPAenter, f.ChkSecurityWPAperson, f.ChkSecuritywpa2eap,
                               f.ChkSecuritywpa2psk, f.ChkSecuritywpaautoeap, f.ChkSecuritywpaautopsk}) {
            box->SetChecked(false);
        }
        if (c.Type) c.Type->SetChecked(true);
        for (TCheckBox* box : c.Ticked) box->SetChecked(true);
        Batches.clear();
        f.BtnRogueAPDetect->UserClick();
        // Drops the message that the list did not arrive, which the held-back queue causes on each
        // click and which is checked elsewhere.
        Shown();
        ASSERT_EQ(Batches.size(), 1u);
        // Step 0 is the request itself and carries the filters; the load step after it holds just
        // the path.
        EXPECT_EQ(Batches[0][0].Args, (std::vector<std::string>{"pw", c.Bss, c.Security, c.Band, Temp("rogueAP")}))
            << c.Bss << " " << c.Security << " " << c.Band;
    }
}

TEST_F(MonitorTest, AdHocShutsTheWpaFiltersAndTheOtherTypesOpenThem) {
    auto& f = *Form;
    const std::vector<TCheckBox*> wpa = {f.ChkSecurityWPAenter, f.ChkSecurityWPAperson,  f.ChkSecuritywpa2eap,
                                         f.ChkSecuritywpa2psk,  f.ChkSecuritywpaautoeap, f.ChkSecuritywpaautopsk};
    // The boxes are ticked beforehand so that the test can see ad hoc clear them as well as
    // disable them.
    for (TCheckBox* box : wpa) box->SetChecked(true);
    f.ChkSecurityWep->SetChecked(true);
    Reveal(f.RBtnAPHoc);
    f.RBtnAPHoc->UserClick();
    for (TCheckBox* box : wpa) {
        EXPECT_FALSE(box->Checked()) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    EXPECT_TRUE(f.ChkSecurityWep->Checked());
    EXPECT_TRUE(f.ChkSecurityWep->Enabled());
    for (TRadioButton* other : {f.RBtnBoth, f.RBtnAPBss}) {
        // Each round returns to ad hoc first. Without that, the boxes would still be open from the
        // previous type and the second round would prove nothing.
        f.RBtnAPHoc->UserClick();
        other->UserClick();
        for (TCheckBox* box : wpa) EXPECT_TRUE(box->Enabled()) << other->Name() << " " << box->Name();
    }
}

TEST_F(MonitorTest, AddTakesTheSelectedRogueRowWhileTheApListHasRoom) {
    auto& f = *Form;
    f.BtnRogueAPAdd->UserClick();  // no rogue row selected
    EXPECT_TRUE(Batches.empty());
    Fill(f.LVRogueAPList, 3);
    f.LVRogueAPList->SetSelected(f.LVRogueAPList->Items()->Item(2));
    // Thirty rows fill the AP list to its limit. Removing the last one, at index 29, leaves 29,
    // and the same click is then accepted.
    Fill(f.LVAPList, 30);
    f.BtnRogueAPAdd->UserClick();
    EXPECT_EQ(Shown(), Texts{"Maximum number of AP List is 30 !"});
    EXPECT_TRUE(Batches.empty());
    f.LVAPList->Items()->Delete(29);
    f.BtnRogueAPAdd->UserClick();
    ASSERT_EQ(Batches.size(), 1u);
    // Rows are numbered from 1 for the device, so Item(2) is sent as "3". The request names two
    // files because adding changes both lists, and the load step takes both in the same order.
    EXPECT_EQ(Batches[0], (std::vector<QueuedStep>{
                              {CmdAddRogueAP, "device", 0, {"pw", "3", Temp("addfromrougeap"), Temp("addtoroguelist")}},
                              {CmdLoadRogueAndAPList, "device", 0, {Temp("addfromrougeap"), Temp("addtoroguelist")}},
                          }));
    EXPECT_EQ(Main->Windows, std::vector<std::string>{"Add to Rogue AP|Add to Rogue AP..."});
    // Emptied before the device was asked; the AP list keeps its rows until the device's arrives.
    EXPECT_EQ(f.LVRogueAPList->Items()->Count(), 0);
    EXPECT_EQ(f.LVAPList->Items()->Count(), 29);
}

TEST_F(MonitorTest, DelActsOnTheListSelectedLastAndOnlyOnce) {
    auto& f = *Form;
    Fill(f.LVRogueAPList, 4);
    Fill(f.LVAPList, 5);
    // Del starts out enabled although no row is chosen, so the click handler itself has to cope
    // with an empty choice.
    EXPECT_TRUE(f.BtnRogueAPDel->Enabled());
    f.BtnRogueAPDel->UserClick();  // nothing selected
    EXPECT_TRUE(Batches.empty());

    // Selecting a row records which list Del is to act on: 1 for the rogue list, 2 for the AP
    // list. The later selection replaces the earlier one.
    f.LVRogueAPList->SetSelected(f.LVRogueAPList->Items()->Item(1));
    EXPECT_EQ(f.DeleteListChoice, 1);
    f.LVAPList->SetSelected(f.LVAPList->Items()->Item(4));
    EXPECT_EQ(f.DeleteListChoice, 2);
    f.BtnRogueAPDel->UserClick();
    ASSERT_EQ(Batches.size(), 1u);
    // Item(4) goes out as "5", counted from 1. The rogue row selected earlier plays no part.
    EXPECT_EQ(Batches[0],
              (std::vector<QueuedStep>{{CmdDeleteAPListEntry, "device", 0, {"pw", "5", Temp("delfromaplist")}},
                                       {CmdLoadAPList, "device", 0, {Temp("delfromaplist")}}}));
    // Using the choice resets it to 0, and this is what makes a second click harmless; the button
    // itself stays enabled.
    EXPECT_EQ(f.DeleteListChoice, 0);
    EXPECT_TRUE(f.BtnRogueAPDel->Enabled());
    EXPECT_EQ(f.LVAPList->Items()->Count(), 0);  // emptied before the device was asked
    EXPECT_EQ(f.LVRogueAPList->Items()->Count(), 4);
    Shown();
    // A second Del does nothing until a row is chosen again.
    f.BtnRogueAPDel->UserClick();
    EXPECT_EQ(Batches.size(), 1u);

    // Clearing the selection resets the choice too, but unlike a finished Del it also disables the
    // button until a row is selected again.
    f.LVRogueAPList->ClearSelection();
    EXPECT_EQ(f.DeleteListChoice, 0);
    EXPECT_FALSE(f.BtnRogueAPDel->Enabled());
    f.LVRogueAPList->SetSelected(f.LVRogueAPList->Items()->Item(0));
    EXPECT_TRUE(f.BtnRogueAPDel->Enabled());
    f.BtnRogueAPDel->UserClick();
    // Batches was not emptied in this test, so the new request is the second one, at index 1.
    ASSERT_EQ(Batches.size(), 2u);
    EXPECT_EQ(Batches[1], (std::vector<QueuedStep>{{CmdDeleteRogueAP, "device", 0, {"pw", "1", Temp("delfromrogueap")}},
                                                   {CmdLoadRogueList, "device", 0, {Temp("delfromrogueap")}}}));
    EXPECT_EQ(Main->Windows.back(), "Delect from Rogue AP|Delect from Rogue AP...");
}

TEST_F(MonitorTest, ChoosingASiteSurveyRowSetsTheRootApAndTheSsid) {
    // The SSID arrives as decimal character codes of three digits and a space each: 076 097 098 is
    // "Lab". Without decoding, the edits below would show the digits.
    Dir.Write("Config/Temp/sitesurvey", " 1 \"076 097 098 \" 00:A0:C5:12:34:56 70 5 6 1\r\n");
    ASSERT_EQ(Form->LoadSiteSurveyFile(Temp("sitesurvey")), 0);
    TListItem* row = Form->LVSiteSurvey->Items()->Item(0);
    Form->LVSiteSurvey->SetSelected(row);
    // One selection fills both the root access point's fields and the page's own SSID edit.
    EXPECT_EQ(Form->Ed11gRootMac->RawText(), "00:A0:C5:12:34:56");
    EXPECT_EQ(Form->Ed11gRootSSID->Text(), "Lab");
    EXPECT_EQ(Form->Ed11bSSid->Text(), "Lab");
    EXPECT_EQ(Key("80211g_root_mac_set"), "80211g_root_mac_set=" + Form->Ed11gRootMac->Text());
    // Only the MAC edit's line follows at once.
    EXPECT_NE(Key("80211g_ssid"), "80211g_ssid=Lab");
}

// The text before the first '[' is the time, trimmed of blanks and control characters at both
// ends. The text up to the next ']' is the type, and the rest is the message with its leading
// blank kept. Later brackets are plain text. With just ']' the part before it is the type; with
// just '[' the part after it is the message. Bytes above 0x7F must survive the trimming.
TEST(SystemLogLine, ATimeATypeAndTheMessageAsFarAsTheLineGoes) {
    struct Case {
        const char* Line;
        const char* Time;
        const char* Type;
        const char* Message;
    };
    const Case cases[] = {
        {"12:00:01 [SYS] boot", "12:00:01", "SYS", " boot"},
        {"\t Jan  1 00:00:05 \x01[WLAN]assoc 00:11:22:33:44:55", "Jan  1 00:00:05", "WLAN", "assoc 00:11:22:33:44:55"},
        {"notice] link up", "", "notice", " link up"},
        {"12:00 [SYS boot", "12:00", "", "SYS boot"},
        {"just text", "", "", "just text"},
        {"", "", "", ""},
        {"[", "", "", ""},
        {"]", "", "", ""},
        {"[]", "", "", ""},
        {"a [b] c ] d [e]", "a", "b", " c ] d [e]"},
        {"\xE9t\xE9 [X] \xFF", "\xE9t\xE9", "X", " \xFF"},
    };
    for (const Case& c : cases) {
        const SystemLogEntry e = SplitLogLine(c.Line);
        EXPECT_EQ(e.Time, c.Time) << c.Line;
        EXPECT_EQ(e.Type, c.Type) << c.Line;
        EXPECT_EQ(e.Message, c.Message) << c.Line;
    }
}

TEST_F(MonitorTest, TheLoadsFillTheListsAndAFileThatDidNotArriveLeavesThem) {
    auto& f = *Form;
    // The lines end in CR LF and in LF alone, and both endings must separate rows without leaving
    // a CR in the message. The last line has no brackets and lands whole in the message column.
    Dir.Write("Config/Temp/Log", "12:00:01 [SYS] boot\r\n12:00:02 [WLAN] assoc\nno brackets\r\n");
    ASSERT_EQ(f.LoadLogFile(Temp("Log")), 0);
    EXPECT_EQ(RowsOf(f.LVLog),
              (std::vector<std::string>{"12:00:01|SYS| boot", "12:00:02|WLAN| assoc", "||no brackets"}));

    Dir.Write("Config/Temp/clientinfo",
              "MAC Band 802.11\r\n00:11:22:33:44:55 2 6 55 1 Lab Net\r\n00:11:22:33:44:66 0 0 10 0 x\r\n");
    ASSERT_EQ(f.LoadClientInfoFile(Temp("clientinfo")), 0);
    // The heading line gives no row. Band 2 shows as 802.11g and 0 as 802.11a, security 6 as
    // WPA2-PSK and 0 as Open. The blank in "Lab Net" is lost.
    EXPECT_EQ(RowsOf(f.LVClientInfo), (std::vector<std::string>{"00:11:22:33:44:55|802.11g|WPA2-PSK|55%|On|LabNet",
                                                                "00:11:22:33:44:66|802.11a|Open|10%|OFF|x"}));

    Dir.Write("Config/Temp/rogueAP", "1 \"065 \" 00:A0:C5:00:00:01 3 11 1 3 5\r\n");
    ASSERT_EQ(f.LoadRogueApListFile(Temp("rogueAP")), 0);
    // The numbers are coded differently from the client list: 802.11g is 3 here and 2 there. The
    // address column keeps a trailing blank.
    EXPECT_EQ(RowsOf(f.LVRogueAPList),
              (std::vector<std::string>{"A|00:A0:C5:00:00:01 |WPA-PSK|11|AP-BSS|802.11g|WPA2-PSK"}));
    Dir.Write("Config/Temp/APlist", "");
    // An empty file counts as a list that arrived with no entries, so the load succeeds; a missing
    // file gives -1 below.
    ASSERT_EQ(f.LoadApListFile(Temp("APlist")), 0);
    EXPECT_TRUE(RowsOf(f.LVAPList).empty());

    // Files that are not there: -1; the lists are emptied, the log shows the lines read last.
    for (const char* name : {"sitesurvey", "clientinfo", "rogueAP", "APlist", "Log"}) DeleteFile(Temp(name));
    EXPECT_EQ(f.LoadLogFile(Temp("Log")), -1);
    EXPECT_EQ(f.LoadClientInfoFile(Temp("clientinfo")), -1);
    EXPECT_EQ(f.LoadRogueApListFile(Temp("rogueAP")), -1);
    EXPECT_EQ(f.LoadSiteSurveyFile(Temp("sitesurvey")), -1);
    EXPECT_EQ(f.LVLog->Items()->Count(), 3);
    EXPECT_EQ(f.LVClientInfo->Items()->Count(), 0);
    EXPECT_EQ(f.LVRogueAPList->Items()->Count(), 0);

    // A file far larger than any list a device keeps is not read: -1, the list emptied, the log
    // as it was.
    const std::string row = "00:11:22:33:44:77 2 6 55 1 Lab Net\r\n";
    // The loop stops with the first row that takes the text past 4 MiB, which is 4194304 bytes, so
    // the file is just over that size.
    std::string huge;
    while (huge.size() <= (4u << 20)) huge += row;
    // One valid row is loaded first. The list is empty after the earlier failure, and without a
    // row the emptying could not be seen.
    Dir.Write("Config/Temp/clientinfo", "00:11:22:33:44:55 2 6 55 1 Lab Net\r\n");
    ASSERT_EQ(f.LoadClientInfoFile(Temp("clientinfo")), 0);
    for (const char* name : {"clientinfo", "Log"}) Dir.Write(std::string("Config/Temp/") + name, huge);
    EXPECT_EQ(f.LoadClientInfoFile(Temp("clientinfo")), -1);
    EXPECT_EQ(f.LoadLogFile(Temp("Log")), -1);
    EXPECT_EQ(f.LVClientInfo->Items()->Count(), 0);
    EXPECT_EQ(f.LVLog->Items()->Count(), 3);
}

}  // namespace
