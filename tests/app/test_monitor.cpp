// The editors' monitor pages against simulated devices on loopback, as a person uses them: the
// editor opened on a device through the main window, each page's button pressed, and every row
// compared with the file the device uploaded. The site survey, the client list, a fetch that
// fails, uploads that come late or never (each step ends when its file lands or at its time), the
// two lists an Add brings, a rogue-AP run the device does not answer and an entry a
// request cannot name run over both editors; rogue-AP detection with filters, accepting and
// deleting entries, and fetching and clearing the system log are the newer editor's here
// (test_v240_monitor.cpp: the older one's).
#include <algorithm>
#include <chrono>
#include <map>

#include "ApConfig.h"
#include "ApLists.h"
#include "MonitorSupport.h"
#include "OfferNames.h"

using namespace vantrel::test;

namespace {

// Seconds since it was made.
class Stopwatch {
public:
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count(); }

private:
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

using MonitorTest = MonitorWorkflowTest<NewerMonitor>;

template <class Editor>
class BothMonitorsTest : public MonitorWorkflowTest<Editor> {};
using Editors = ::testing::Types<NewerMonitor, OlderMonitor>;
TYPED_TEST_SUITE(BothMonitorsTest, Editors);

TYPED_TEST(BothMonitorsTest, SiteSurveyAndClientListShowEveryRowTheDeviceUploaded) {
    using Form = typename TypeParam::Form;
    std::vector<TWinControl*> inside;  // the window each run's progress window sits in
    this->AtRun = [&] { inside.push_back(ProgressForm ? ProgressForm->Parent() : nullptr); };
    Form* opened = nullptr;
    this->WhileOpen([&](Form& e) {
        opened = &e;
        this->Press(e.BT_SitSurvey);
        this->Press(e.BT_Client);
    });
    ASSERT_NE(opened, nullptr);
    const apsim::DeviceSettings& s = this->Ap().Settings();
    EXPECT_EQ(RowsOf(opened->LVSiteSurvey), Expected(s.SiteSurvey, IsQuotedDataLine, ParseSiteSurveyLine));
    EXPECT_EQ(opened->LVSiteSurvey->Items()->Count(), 40);
    EXPECT_EQ(RowsOf(opened->LVClientInfo), Expected(s.ClientInfo, IsClientDataLine, ParseClientInfoLine));
    EXPECT_EQ(opened->LVClientInfo->Items()->Count(), 24);
    // The last two runs are the fetches, in the editor's own progress window.
    const std::vector<std::string> windows = this->Windows();
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(windows.end() - 2, windows.end()),
              (std::vector<std::string>{"Get site survey|Get sitesurvey...", "Get Client Info|Get Client Info..."}));
    ASSERT_GE(inside.size(), 2u);
    EXPECT_EQ(std::vector<TWinControl*>(inside.end() - 2, inside.end()), (std::vector<TWinControl*>{opened, opened}));
    const std::vector<std::string> uploaded = this->Ap().State().Uploaded;
    ASSERT_GE(uploaded.size(), 2u);
    // Each under the name its offer gave.
    EXPECT_TRUE(OfferedUnder(uploaded.end()[-2], "sitesurvey")) << uploaded.end()[-2];
    EXPECT_TRUE(OfferedUnder(uploaded.end()[-1], "clientinfo")) << uploaded.end()[-1];
    if constexpr (TestFixture::IsNewer) {
        // This editor's read is one run in the main window: the configuration and the AP list.
        EXPECT_EQ(windows, (std::vector<std::string>{"Get config|Get config...", "Get site survey|Get sitesurvey...",
                                                     "Get Client Info|Get Client Info..."}));
        EXPECT_EQ(inside, (std::vector<TWinControl*>{this->Main, opened, opened}));
        ASSERT_EQ(uploaded.size(), 4u);
        const std::string files[] = {MacOf(TypeParam::Host) + ".RD", "APlist", "sitesurvey", "clientinfo"};
        for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(OfferedUnder(uploaded[i], files[i])) << uploaded[i];
    }
    EXPECT_EQ(GetDeviceStatus(this->Row), "OK");
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_TRUE(this->Boxes().empty());
}

// A fetch that fails says so: the site survey was emptied before the device was asked, the client
// list stays as it was; the next one that arrives fills it.
TYPED_TEST(BothMonitorsTest, AFetchThatFailsSaysSo) {
    using Form = typename TypeParam::Form;
    struct Case {
        TButton* Form::*Button;
        TListView* Form::*List;
        size_t Rows;
        const char* What;
        bool Emptied;
    };
    const Case cases[] = {
        {&Form::BT_SitSurvey, &Form::LVSiteSurvey, 40, "site survey", true},
        {&Form::BT_Client, &Form::LVClientInfo, 24, "client list", false},
    };
    std::vector<std::string> statuses;
    this->WhileOpen([&](Form& e) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            this->Ap().Settings().Mode = apsim::Behaviour::Normal;
            this->Press(e.*c.Button);
            const std::vector<std::string> before = RowsOf(e.*c.List);
            EXPECT_EQ(before.size(), c.Rows);
            this->Ap().Settings().Mode = apsim::Behaviour::Silent;
            this->Press(e.*c.Button);
            EXPECT_EQ(RowsOf(e.*c.List), c.Emptied ? std::vector<std::string>{} : before);
            statuses.push_back(GetDeviceStatus(this->Row));
        }
    });
    EXPECT_EQ(statuses, (std::vector<std::string>{"No Response!", "No Response!"}));
    EXPECT_EQ(
        this->Boxes(),
        (std::vector<std::string>{
            this->Plain("The site survey did not arrive from the device (No Response!); the list is empty."),
            this->Plain("The client list did not arrive from the device (No Response!); the list is unchanged.")}));
    EXPECT_EQ(ProgressForm, nullptr);
}

// A device that answers at once and uploads a second later: every upload step (the read's
// configuration and, in the newer editor, its AP list; the site survey, the client list, the
// rogue-AP scan, the system log, an Add and a Delete) ends when its files have landed: not at the answer, and without a
// wait of its own after the landing (4 s for the site survey and the client list, the log's 15 s).
TYPED_TEST(BothMonitorsTest, EachUploadStepEndsWhenItsFileHasLanded) {
    using Form = typename TypeParam::Form;
    this->Main->SiteSurveyTime = 400;
    this->Main->ClientInfoTime = 400;
    const apsim::DeviceSettings& s = this->Ap().Settings();
    this->Ap().Settings().UploadAfterMs = 1000;
    const struct {
        const char* What;
        TButton* Form::*Button;
        TListView* Form::*List;
        std::vector<std::string> Rows;
    } cases[] = {
        {"site survey", &Form::BT_SitSurvey, &Form::LVSiteSurvey,
         Expected(s.SiteSurvey, IsQuotedDataLine, ParseSiteSurveyLine)},
        {"client list", &Form::BT_Client, &Form::LVClientInfo,
         Expected(s.ClientInfo, IsClientDataLine, ParseClientInfoLine)},
        {"rogue APs", &Form::BtnRogueAPDetect, &Form::LVRogueAPList,
         Expected(s.RogueList, IsQuotedDataLine, ParseApListLine)},
        {"system log", &Form::BT_Log, &Form::LVLog, ExpectedLog(s.SystemLog)},
    };
    const Stopwatch read;
    double readTook = 0;
    this->WhileOpen([&](Form& e) {
        readTook = read.Seconds();
        for (const auto& c : cases) {
            const Stopwatch step;
            this->Press(e.*c.Button);
            EXPECT_EQ(RowsOf(e.*c.List), c.Rows) << c.What;
            EXPECT_GE(step.Seconds(), 0.9) << c.What;
            EXPECT_LT(step.Seconds(), 3.0) << c.What;
            EXPECT_EQ(GetDeviceStatus(this->Row), "OK") << c.What;
        }
        // An Add and a Delete: the AP list they change comes a second after the answer.
        for (TButton* button : {e.BtnRogueAPAdd, e.BtnRogueAPDel}) {
            const Stopwatch step;
            this->PickAndPress(button == e.BtnRogueAPAdd ? e.LVRogueAPList : e.LVAPList, 0, button);
            EXPECT_EQ(RowsOf(e.LVAPList), Expected(s.ApList, IsQuotedDataLine, ParseApListLine)) << button->Name();
            EXPECT_GE(step.Seconds(), 0.9) << button->Name();
            EXPECT_LT(step.Seconds(), 3.0) << button->Name();
            EXPECT_EQ(GetDeviceStatus(this->Row), "OK") << button->Name();
        }
    });
    // One upload or, in the newer editor, two, each a second after the answer.
    EXPECT_GE(readTook, TestFixture::IsNewer ? 1.9 : 0.9);
    EXPECT_LT(readTook, 5.0);
    EXPECT_TRUE(this->Boxes().empty());
}

// A device that answers at once and never uploads: each step ends at its own time (the site
// survey's and the client list's settings counted from the answer, the rogue-AP scan's step time),
// the log names the step and the page says what did not arrive.
TYPED_TEST(BothMonitorsTest, AnUploadThatNeverComesEndsItsStepAtItsTime) {
    using Form = typename TypeParam::Form;
    this->Main->SiteSurveyTime = 200;
    this->Main->ClientInfoTime = 150;
    const struct {
        const char* Step;
        TButton* Form::*Button;
        double Time;  // seconds
        const char* Box;
    } cases[] = {
        {"Put SitSurvey", &Form::BT_SitSurvey, 2.0,
         "The site survey did not arrive from the device (No Response!); the list is empty."},
        {"Put Client Info", &Form::BT_Client, 1.5,
         "The client list did not arrive from the device (No Response!); the list is unchanged."},
        {"Detect", &Form::BtnRogueAPDetect, 3.5,
         "The rogue AP list did not arrive from the device (No Response!); the list is empty."},
    };
    std::vector<std::string> boxes;
    this->WhileOpen([&](Form& e) {
        this->Ap().Settings().UploadAfterMs = 600000;
        for (const auto& c : cases) {
            const Stopwatch step;
            this->Press(e.*c.Button);
            EXPECT_GE(step.Seconds(), c.Time - 0.05) << c.Step;
            EXPECT_LT(step.Seconds(), c.Time + 1.5) << c.Step;
            EXPECT_EQ(GetDeviceStatus(this->Row), "No Response!") << c.Step;
            const std::vector<std::string> lines = this->LogLines();
            const std::string line =
                MacOf(TypeParam::Host) + " " + c.Step + " failed: the device's upload did not arrive.";
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.ends_with(line);
            })) << line;
            boxes.push_back(this->Plain(c.Box));
        }
    });
    EXPECT_EQ(this->Boxes(), boxes);
}

// Add: the device uploads its rogue-AP list (Action 19) under the request's first name and its AP
// list (Action 20) under the second; each list reaches its own view. The simulated lists have no
// row in common, so a list shown in the other's view would show.
TYPED_TEST(BothMonitorsTest, AddShowsEachListTheDeviceUploadedInItsOwnView) {
    using Form = typename TypeParam::Form;
    this->WhileOpen([&](Form& e) {
        this->Press(e.BtnRogueAPDetect);
        ASSERT_EQ(e.LVRogueAPList->Items()->Count(), 20);
        this->PickAndPress(e.LVRogueAPList, 4, e.BtnRogueAPAdd);
        EXPECT_EQ(LastSetValue(this->Ap(), 15), 5);
        const apsim::DeviceSettings& s = this->Ap().Settings();
        const std::vector<std::string> rogue = Expected(s.RogueList, IsQuotedDataLine, ParseApListLine);
        const std::vector<std::string> accepted = Expected(s.ApList, IsQuotedDataLine, ParseApListLine);
        ASSERT_EQ(rogue.size(), 19u);
        ASSERT_EQ(accepted.size(), 9u);
        for (const std::string& row : rogue) EXPECT_EQ(std::count(accepted.begin(), accepted.end(), row), 0) << row;
        const std::vector<std::string> uploaded = this->Ap().State().Uploaded;
        ASSERT_GE(uploaded.size(), 2u);
        EXPECT_TRUE(OfferedUnder(uploaded[uploaded.size() - 2], "addfromrougeap")) << uploaded[uploaded.size() - 2];
        EXPECT_TRUE(OfferedUnder(uploaded.back(), "addtoroguelist")) << uploaded.back();
        EXPECT_EQ(this->Dir.Read("Config/Temp/addfromrougeap"), s.RogueList);
        EXPECT_EQ(this->Dir.Read("Config/Temp/addtoroguelist"), s.ApList);
        EXPECT_EQ(RowsOf(e.LVRogueAPList), rogue);
        EXPECT_EQ(RowsOf(e.LVAPList), accepted);
    });
    EXPECT_EQ(GetDeviceStatus(this->Row), "OK");
    EXPECT_TRUE(this->Boxes().empty());
}

// A rogue-AP or log run the device does not answer leaves the list it changes empty: no row of an
// earlier answer stays, which a second Del could send as the number of another entry.
TYPED_TEST(BothMonitorsTest, ARunTheDeviceDoesNotAnswerLeavesTheListItChangesEmpty) {
    using Form = typename TypeParam::Form;
    using Texts = std::vector<std::string>;
    Texts says;
    this->WhileOpen([&](Form& e) {
        const auto answers = [this](bool yes) {
            this->Ap().Settings().Mode = yes ? apsim::Behaviour::Normal : apsim::Behaviour::Silent;
        };
        const auto counts = [&e] {
            return Texts{std::to_string(e.LVRogueAPList->Items()->Count()),
                         std::to_string(e.LVAPList->Items()->Count()), std::to_string(e.LBLog->Items()->Count()),
                         std::to_string(e.LVLog->Items()->Count())};
        };
        this->Press(e.BtnRogueAPDetect);
        this->PickAndPress(e.LVRogueAPList, 0, e.BtnRogueAPAdd);
        // The lines of an earlier log (a fetch takes its fixed 15 s; the table is not looked at here).
        e.LBLog->Items()->Add("Jan  1 00:00:00 [SYS] boot");
        e.LBLog->Items()->Add("Jan  1 00:00:01 [SYS] up");
        ASSERT_EQ(counts(), (Texts{"19", "9", "2", "0"}));

        answers(false);
        this->Press(e.BtnRogueAPDetect);
        EXPECT_EQ(counts(), (Texts{"0", "9", "2", "0"})) << "Detect";
        answers(true);
        this->Press(e.BtnRogueAPDetect);
        answers(false);
        this->PickAndPress(e.LVRogueAPList, 2, e.BtnRogueAPAdd);
        EXPECT_EQ(counts(), (Texts{"0", "9", "2", "0"})) << "Add";
        answers(true);
        this->Press(e.BtnRogueAPDetect);
        answers(false);
        this->PickAndPress(e.LVRogueAPList, 2, e.BtnRogueAPDel);
        EXPECT_EQ(counts(), (Texts{"0", "9", "2", "0"})) << "Del from the rogue AP list";
        this->PickAndPress(e.LVAPList, 3, e.BtnRogueAPDel);
        EXPECT_EQ(counts(), (Texts{"0", "0", "2", "0"})) << "Del from the AP list";
        this->Press(e.BT_Log);
        EXPECT_EQ(counts(), (Texts{"0", "0", "0", "0"})) << "Log";
        // Nothing is left for Del to send.
        const size_t runs = this->Windows().size();
        this->Press(e.BtnRogueAPDel);
        EXPECT_EQ(this->Windows().size(), runs);
        answers(true);
    });
    // The device's lists as the answered runs left them.
    EXPECT_EQ(apsim::ListEntryCount(this->Ap().Settings().RogueList), 19);
    EXPECT_EQ(apsim::ListEntryCount(this->Ap().Settings().ApList), 9);
    const Texts boxes = this->Boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(Texts(boxes.begin(), boxes.begin() + 4),
              (Texts{this->Plain("The rogue AP list did not arrive from the device (No Response!); the list is empty."),
                     this->Plain("The rogue AP and AP lists did not arrive from the device (No Response!); the rogue "
                                 "AP list is empty."),
                     this->Plain("The rogue AP list did not arrive from the device (No Response!); the list is empty."),
                     this->Plain("The AP list did not arrive from the device (No Response!); the list is empty.")}));
    EXPECT_EQ(boxes[4].rfind(this->Plain("The system log did not arrive from the device"), 0), 0u) << boxes[4];
}

// An editor shows its device's lists or none: opened for a second device after the first one's
// lists were fetched, it shows none of them, and a fetch the second device does not answer leaves
// its list empty.
TYPED_TEST(BothMonitorsTest, AnEditorNeverShowsAnotherDevicesLists) {
    using Form = typename TypeParam::Form;
    using Texts = std::vector<std::string>;
    this->WhileOpen([&](Form& e) {
        this->Press(e.BT_SitSurvey);
        this->Press(e.BT_Client);
        this->Press(e.BtnRogueAPDetect);
        this->Press(e.BT_Log);
        EXPECT_EQ(e.LVClientInfo->Items()->Count(), 24);
        EXPECT_GT(e.LVLog->Items()->Count(), 0);
    });
    const int host = TypeParam::Host + 20;
    TListItem* second = nullptr;
    if constexpr (TestFixture::IsNewer) {
        second = this->AddDevice(host);
        apsim::DeviceSettings s = this->DeviceOf(host).Settings();
        this->DeviceOf(host).Settings().Config = apsim::WholeConfiguration(s);
    } else {
        second = this->OlderDevice(host);
    }
    this->Main->DeviceListView->ClearSelection();
    this->Main->DeviceListView->SetSelected(second);
    apsim::Device& other = this->DeviceOf(host);
    // Each list at the second device's opening, then after a client list and a log it did not send.
    std::map<std::string, Texts> opened;
    std::map<std::string, Texts> after;
    const auto lists = [](Form& e) {
        return std::map<std::string, TListView*>{{"site survey", e.LVSiteSurvey},
                                                 {"clients", e.LVClientInfo},
                                                 {"rogue APs", e.LVRogueAPList},
                                                 {"AP list", e.LVAPList},
                                                 {"log", e.LVLog}};
    };
    ScriptedDialogs().QueueModal([&](TForm& form) {
        auto& e = dynamic_cast<Form&>(form);
        Application->ProcessMessages();
        for (const auto& [name, view] : lists(e)) opened[name] = RowsOf(view);
        opened["log lines"] = LinesOf(e.LBLog->Items()->Text());
        other.Settings().Mode = apsim::Behaviour::Silent;
        this->Press(e.BT_Client);
        this->Press(e.BT_Log);
        for (const auto& [name, view] : lists(e)) after[name] = RowsOf(view);
        form.SetModalResult(mrCancel);
    });
    this->Main->TB_ConfigUpdate->UserClick();
    ASSERT_FALSE(opened.empty());
    // The newer editor's read brings the device's own AP list.
    const Texts ownApList =
        TestFixture::IsNewer ? Expected(other.Settings().ApList, IsQuotedDataLine, ParseApListLine) : Texts{};
    for (auto* seen : {&opened, &after}) {
        for (const auto& [name, rows] : *seen) {
            EXPECT_EQ(rows, name == "AP list" ? ownApList : Texts{}) << name << (seen == &opened ? "" : ", after");
        }
    }
}

// An entry number travels in one signed byte: entry 257 would reach the device as 1, 128 as -128.
// Del and Add of such a row say so and send nothing, and the device's list stays whole; entry 127
// is sent as it is.
TYPED_TEST(BothMonitorsTest, AnEntryARequestCannotNameIsNotSent) {
    using Form = typename TypeParam::Form;
    apsim::DeviceSettings& s = this->Ap().Settings();
    s.RogueList = apsim::RogueApList(s.Mac, 257);
    this->WhileOpen([&](Form& e) {
        this->Press(e.BtnRogueAPDetect);
        ASSERT_EQ(e.LVRogueAPList->Items()->Count(), 257);
        const std::string whole = s.RogueList;
        const size_t runs = this->Windows().size();
        this->PickAndPress(e.LVRogueAPList, 256, e.BtnRogueAPDel);
        this->PickAndPress(e.LVRogueAPList, 127, e.BtnRogueAPAdd);
        EXPECT_TRUE(s.RogueList == whole) << apsim::ListEntryCount(s.RogueList) << " entries";
        EXPECT_EQ(this->Windows().size(), runs);
        ASSERT_EQ(e.LVRogueAPList->Items()->Count(), 257);

        const std::string last = RowsOf(e.LVRogueAPList)[126];
        this->PickAndPress(e.LVRogueAPList, 126, e.BtnRogueAPDel);
        EXPECT_EQ(LastSetValue(this->Ap(), 16), 127);
        const std::vector<std::string> rows = RowsOf(e.LVRogueAPList);
        EXPECT_TRUE(rows == Expected(s.RogueList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(rows.size(), 256u);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), last), 0);
    });
    EXPECT_EQ(this->Boxes(),
              (std::vector<std::string>{
                  this->Plain("Entry 257 cannot be deleted: a request to the device names the entries 1 to 127 only."),
                  this->Plain("Entry 128 cannot be added: a request to the device names the entries 1 to 127 only.")}));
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

// A device that runs every datagram it receives, a repeat as a new request, and answers each
// request a second after it has done it: each request runs once. One that starts an upload goes
// again only until the device has asked to upload; an add or a delete (by entry number: a
// second one would take the next entry) goes once.
TEST_F(MonitorTest, ADeviceThatRemembersNothingRunsEachRequestOnce) {
    Ap().Settings().RemembersRequests = false;
    Ap().Settings().Mode = apsim::Behaviour::Late;
    Ap().Settings().LateMs = 1000;
    WhileOpen([this](TConfig_VNX_7350& e) {
        Press(e.BtnRogueAPDetect);
        PickAndPress(e.LVRogueAPList, 1, e.BtnRogueAPAdd);
        PickAndPress(e.LVAPList, 0, e.BtnRogueAPDel);
        PickAndPress(e.LVRogueAPList, 0, e.BtnRogueAPDel);
        EXPECT_EQ(e.LVRogueAPList->Items()->Count(), 18);
        EXPECT_EQ(e.LVAPList->Items()->Count(), 8);
        for (TButton* button : {e.BT_SitSurvey, e.BT_Client, e.BT_Log}) {
            Press(button);
            EXPECT_EQ(GetDeviceStatus(Row), "OK") << button->Name();
        }
    });
    EXPECT_EQ(apsim::ListEntryCount(Ap().Settings().RogueList), 18);
    EXPECT_EQ(apsim::ListEntryCount(Ap().Settings().ApList), 8);
    EXPECT_EQ(Ap().Actions(), (std::vector<int>{13, 20, 18, 19, 19, 20, 20, 19, 16, 17, 21}));
    EXPECT_EQ(Ap().State().Uploaded.size(), 10u) << ::testing::PrintToString(Ap().State().Uploaded);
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
    EXPECT_EQ(Windows(),
              (std::vector<std::string>{"Get config|Get config...", "Log|Logging ...",
                                        "Delect SysLog|Delect SysLog ...", "Delect SysLog|Delect SysLog ..."}));
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
