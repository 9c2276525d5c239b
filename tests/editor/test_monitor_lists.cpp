// The monitor lists of both editors: a scan empties the site survey before the device is asked,
// a list file that is missing, too large or no regular file leaves its view empty, and what the
// page says afterwards tells whether the list is empty or as it was.
#include <filesystem>

#include "BothEditors.h"

using namespace vantrel::test;

namespace {

template <class Editor>
class MonitorListTest : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        this->F()->GBox11gSiteSurvey->SetVisible(true);  // as the repeater and client modes show it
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
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(MonitorListTest, Editors);

TYPED_TEST(MonitorListTest, AScanEmptiesTheSiteSurveyBeforeTheDeviceIsAsked) {
    using Texts = std::vector<std::string>;
    auto* f = this->F();
    this->AtRun = [this, f] {
        this->Dir.Write("Config/Temp/sitesurvey", "1 \"065 \" 00:A0:C5:00:00:01 40 3 6 1\r\n"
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
    EXPECT_EQ(this->Shown(), Texts{"The site survey did not arrive from the device (.....); the list is empty."});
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
    EXPECT_EQ(this->Shown(), Texts{"The client list did not arrive from the device (.....); the list is empty."});
    this->Fill(f->LVClientInfo, 2);
    this->AtRun = nullptr;
    this->Press(f->BT_Client);
    EXPECT_EQ(f->LVClientInfo->Items()->Count(), 2);
    EXPECT_EQ(this->Shown(), Texts{"The client list did not arrive from the device (.....); the list is unchanged."});
    // A file larger than any device's list is not read, and the page says so.
    this->AtRun = [this, f, &huge] {
        this->Dir.Write("Config/Temp/clientinfo", huge);
        f->LoadClientInfoFile(this->Temp("clientinfo"));
    };
    this->Press(f->BT_Client);
    EXPECT_EQ(f->LVClientInfo->Items()->Count(), 0);
    EXPECT_EQ(this->Shown(), Texts{"The file \"clientinfo\" from the device is larger than 4 MB; the list is empty."});
}

}  // namespace
