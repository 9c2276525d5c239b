// The monitor lists of both editors: a scan empties the site survey before the device is asked,
// and Detect, Add, Del and Log the list they change; a list file that is missing, too large or no
// regular file leaves its view empty, and what the page says afterwards tells whether the list is
// empty or as it was; an entry number a request cannot carry is not sent.
#include <filesystem>
#include <functional>

#include "BothEditors.h"

using namespace vantrel::test;

namespace {

template <class Editor>
class MonitorListTest : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        this->F()->GBox11gSiteSurvey->SetVisible(true);  // as the repeater and client modes show it
        // The pages of a device that has them.
        for (TTabSheet* page : {this->F()->TabShtRogueAP, this->F()->TabShtLog}) page->SetTabVisible(true);
    }
    static void Fill(TListView* view, int rows) {
        for (int i = 0; i < rows; ++i) {
            TListItem* r = view->Items()->Add();
            r->SetCaption("AP" + std::to_string(i));
            r->SubItems()->Add("00:A0:C5:00:00:1" + std::to_string(i));
        }
    }
    void Press(TButton* button) {
        this->Reveal(button);
        button->UserClick();
    }
    // A person picks the row (-1: none) and leaves the list.
    static void PickRow(TListView* view, int row) {
        view->SetSelected(row < 0 ? nullptr : view->Items()->Item(row));
        if (view->OnExit) view->OnExit(view);
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(MonitorListTest, Editors);

TYPED_TEST(MonitorListTest, AScanEmptiesTheSiteSurveyBeforeTheDeviceIsAsked) {
    using Texts = std::vector<std::string>;
    auto* f = this->F();
    this->AtRun = [this, f] {
        this->Dir.Write("Config/Temp/sitesurvey",
                        "1 \"065 \" 00:A0:C5:00:00:01 40 3 6 1\r\n"
                        "2 \"066 \" 00:A0:C5:00:00:02 30 0 1 1\r\n");
        f->LoadSiteSurveyFile(this->Temp("sitesurvey"));
    };
    this->Press(f->BT_SitSurvey);
    ASSERT_EQ(f->LVSiteSurvey->Items()->Count(), 2);
    EXPECT_EQ(this->Shown(), Texts{});

    // The device goes silent: the old rows are gone while it is asked, and stay gone.
    int rowsWhileAsked = -1;
    this->AtRun = [&rowsWhileAsked, f] { rowsWhileAsked = f->LVSiteSurvey->Items()->Count(); };
    this->Press(f->BT_SitSurvey);
    EXPECT_EQ(rowsWhileAsked, 0);
    EXPECT_EQ(f->LVSiteSurvey->Items()->Count(), 0);
    EXPECT_EQ(this->Shown(), Texts{"The site survey did not arrive from the device; the list is empty."});
}

TYPED_TEST(MonitorListTest, AListFileThatCannotBeReadLeavesItsViewEmpty) {
    using Texts = std::vector<std::string>;
    auto* f = this->F();
    std::string huge;
    while (huge.size() <= (4u << 20)) huge += "00:11:22:33:44:77 2 6 55 1 Lab Net\r\n";
    this->Dir.Write("Config/Temp/huge", huge);
    std::filesystem::create_directory(this->Temp("folder"));
    const struct {
        const char* Name;
        int (TConfig_Form::*Load)(const std::string&);
        TListView* View;
    } loads[] = {
        {"site survey", &TConfig_Form::LoadSiteSurveyFile, f->LVSiteSurvey},
        {"client list", &TConfig_Form::LoadClientInfoFile, f->LVClientInfo},
        {"rogue AP list", &TConfig_Form::LoadRogueApListFile, f->LVRogueAPList},
        {"AP list", &TConfig_Form::LoadApListFile, f->LVAPList},
    };
    for (const auto& load : loads) {
        for (const char* file : {"missing", "huge", "folder"}) {
            this->Fill(load.View, 2);
            EXPECT_EQ((f->*load.Load)(this->Temp(file)), -1) << load.Name << ", " << file;
            EXPECT_EQ(load.View->Items()->Count(), 0) << load.Name << ", " << file;
        }
    }
    // The system log shows the lines read last again.
    f->LBLog->Items()->Add("12:00:01 [SYS] boot");
    EXPECT_EQ(f->LoadLogFile(this->Temp("missing")), -1);
    EXPECT_EQ(f->LVLog->Items()->Count(), 1);

    // A load that found no file says the list is empty; a fetch that failed before its load left
    // the list as it was.
    this->Fill(f->LVClientInfo, 2);
    this->AtRun = [this, f] { f->LoadClientInfoFile(this->Temp("clientinfo")); };
    this->Press(f->BT_Client);
    EXPECT_EQ(f->LVClientInfo->Items()->Count(), 0);
    EXPECT_EQ(this->Shown(), Texts{"The client list did not arrive from the device; the list is empty."});
    this->Fill(f->LVClientInfo, 2);
    this->AtRun = nullptr;
    this->Press(f->BT_Client);
    EXPECT_EQ(f->LVClientInfo->Items()->Count(), 2);
    EXPECT_EQ(this->Shown(), Texts{"The client list did not arrive from the device; the list is unchanged."});
    // A file larger than any device's list is not read, and the page says so.
    this->AtRun = [this, f, &huge] {
        this->Dir.Write("Config/Temp/clientinfo", huge);
        f->LoadClientInfoFile(this->Temp("clientinfo"));
    };
    this->Press(f->BT_Client);
    EXPECT_EQ(f->LVClientInfo->Items()->Count(), 0);
    EXPECT_EQ(this->Shown(), Texts{"The file \"clientinfo\" from the device is larger than 4 MB; the list is empty."});
}

// Detect, Add, Del and Log empty the list they change before the device is asked; when the device
// does not answer, that list stays empty: no row is left that a second Del could send as the
// number of another entry.
TYPED_TEST(MonitorListTest, DetectAddDelAndLogEmptyTheListTheyChangeBeforeTheDeviceIsAsked) {
    using Texts = std::vector<std::string>;
    auto* f = this->F();
    struct Case {
        const char* What;
        std::function<void()> Press;
        // Rogue-AP list, AP list, log lines, log rows: while the device is asked and afterwards.
        Texts Asked;
        Texts After;
        std::string Says;
    };
    const Case cases[] = {
        {"Detect",
         [&] { this->Press(f->BtnRogueAPDetect); },
         {"0", "3", "2", "2"},
         {"0", "3", "2", "2"},
         "The rogue AP list did not arrive from the device; the list is empty."},
        {"Add",
         [&] {
             this->PickRow(f->LVRogueAPList, 1);
             this->Press(f->BtnRogueAPAdd);
         },
         {"0", "3", "2", "2"},
         {"0", "3", "2", "2"},
         "The rogue AP and AP lists did not arrive from the device; the rogue AP list is empty."},
        {"Del from the rogue AP list",
         [&] {
             this->PickRow(f->LVRogueAPList, 2);
             this->Press(f->BtnRogueAPDel);
         },
         {"0", "3", "2", "2"},
         {"0", "3", "2", "2"},
         "The rogue AP list did not arrive from the device; the list is empty."},
        {"Del from the AP list",
         [&] {
             this->PickRow(f->LVAPList, 0);
             this->Press(f->BtnRogueAPDel);
         },
         {"3", "0", "2", "2"},
         {"3", "0", "2", "2"},
         "The AP list did not arrive from the device; the list is empty."},
        // The table keeps its rows until a log is loaded.
        {"Log",
         [&] { this->Press(f->BT_Log); },
         {"3", "3", "0", "2"},
         {"3", "3", "0", "2"},
         "The system log did not arrive from the device; the list is unchanged."},
    };
    const auto counts = [f] {
        return Texts{std::to_string(f->LVRogueAPList->Items()->Count()), std::to_string(f->LVAPList->Items()->Count()),
                     std::to_string(f->LBLog->Items()->Count()), std::to_string(f->LVLog->Items()->Count())};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        for (TListView* view : {f->LVRogueAPList, f->LVAPList, f->LVLog}) {
            view->Items()->Clear();
            this->Fill(view, 3);
        }
        f->LVLog->Items()->Delete(2);
        f->LBLog->Items()->Clear();
        f->LBLog->Items()->Add("Jan  1 00:00:00 [SYS] boot");
        f->LBLog->Items()->Add("Jan  1 00:00:01 [SYS] up");
        Texts asked;
        int runs = 0;
        this->AtRun = [&] {
            ++runs;
            asked = counts();
        };  // the device does not answer
        c.Press();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(asked, c.Asked);
        EXPECT_EQ(counts(), c.After);
        EXPECT_EQ(this->Shown(), Texts{c.Says});
        // Del once more: nothing is left to send.
        this->Press(f->BtnRogueAPDel);
        EXPECT_EQ(runs, 1);
        this->Shown();
    }
}

// The entry number travels in one signed byte: a row past 127 would reach the device as another
// entry (257 as 1) or as a negative number. Add and Del send such a row not at all, say so and
// leave the list as it is; up to 127 the row's position is sent.
TYPED_TEST(MonitorListTest, AnEntryNumberARequestCannotCarryIsNotSent) {
    using Texts = std::vector<std::string>;
    auto* f = this->F();
    struct Case {
        TListView* List;
        int Row;  // 1-based
        TButton* Button;
        int Rows;  // of the list picked from
        Texts Sent;
        std::string Says;
    };
    const Case cases[] = {
        {f->LVRogueAPList, 127, f->BtnRogueAPAdd, 300, {"33 127"}, ""},
        {f->LVRogueAPList,
         128,
         f->BtnRogueAPAdd,
         300,
         {},
         "Entry 128 cannot be added: a request to the device names the entries 1 to 127 only."},
        {f->LVRogueAPList,
         257,
         f->BtnRogueAPAdd,
         300,
         {},
         "Entry 257 cannot be added: a request to the device names the entries 1 to 127 only."},
        {f->LVRogueAPList, 127, f->BtnRogueAPDel, 300, {"34 127"}, ""},
        {f->LVRogueAPList,
         128,
         f->BtnRogueAPDel,
         300,
         {},
         "Entry 128 cannot be deleted: a request to the device names the entries 1 to 127 only."},
        {f->LVRogueAPList,
         257,
         f->BtnRogueAPDel,
         300,
         {},
         "Entry 257 cannot be deleted: a request to the device names the entries 1 to 127 only."},
        {f->LVAPList,
         200,
         f->BtnRogueAPDel,
         200,
         {},
         "Entry 200 cannot be deleted: a request to the device names the entries 1 to 127 only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List->Name() + " " + c.Button->Name() + " " + std::to_string(c.Row));
        for (TListView* view : {f->LVRogueAPList, f->LVAPList}) view->Items()->Clear();
        this->Fill(c.List, c.Rows);
        Texts sent;
        this->AtRun = [&] {
            // The request's type and the entry number it carries.
            const Command* request = CommandQueue1->Items(0);
            sent.push_back(std::to_string(request->Type) + " " + request->Args->Strings(1));
        };
        this->PickRow(c.List, c.Row - 1);
        this->Press(c.Button);
        EXPECT_EQ(sent, c.Sent);
        EXPECT_EQ(CommandQueue1->Count(), 0);
        if (c.Says.empty()) {
            EXPECT_EQ(this->Shown().size(), 1u);  // the list did not arrive: the device was silent
        } else {
            EXPECT_EQ(this->Shown(), Texts{c.Says});
            EXPECT_EQ(c.List->Items()->Count(), c.Rows);
            EXPECT_EQ(c.List->Selected(), c.List->Items()->Item(c.Row - 1));
        }
    }
}

}  // namespace
