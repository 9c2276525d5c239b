// The editors and the wizard opened through the main window on a simulated device and used from
// the keyboard alone: Ctrl+Tab walks through every page whose tab the view shows and back with
// Ctrl+Shift+Tab, each page shown with its tab; Escape leaves the wizard without writing.
#include "ApConfig.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

class KeyboardWorkflowTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->AccessPassword = "";
    }

    // A simulated device with its whole configuration, its row selected with the firmware text.
    void AddDevice(int host, const std::string& firmware, bool older) {
        apsim::DeviceSettings s;
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Name = "AP " + std::to_string(host);
        s.Config = older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s);
        Sim->AddDevice(s);
        SetDeviceField(ListRow(s.Mac, s.Ip), "F/W Version", firmware);
    }

    struct Walk {
        std::vector<std::string> Shown, Forth, Back;
        bool Hidden = false;  // a page shown without its tab on the way
    };

    // Once the editor opens: the captions of the shown tabs, then the pages met pressing
    // Ctrl+Tab once for each, then Ctrl+Shift+Tab; the editor then ends as Exit would.
    static void WalkWhenOpened(TPageControl* pages, Walk& walk) {
        ScriptedDialogs().QueueModal([pages, &walk](TForm& form) {
            Application->ProcessMessages();
            for (int i = 0; i < pages->PageCount(); ++i) {
                if (pages->Pages(i)->TabVisible()) walk.Shown.push_back(pages->Pages(i)->Caption());
            }
            for (auto* into : {&walk.Forth, &walk.Back}) {
                const TShiftState keys = into == &walk.Forth ? TShiftState(ssCtrl) : TShiftState(ssCtrl | ssShift);
                for (size_t i = 0; i < walk.Shown.size(); ++i) {
                    into->push_back(pages->ActivePage()->Caption());
                    walk.Hidden = walk.Hidden || !pages->ActivePage()->TabVisible();
                    form.UserPressKey(VK_TAB, keys);
                }
            }
            form.SetModalResult(mrCancel);
        });
    }

    static void ExpectWalk(const Walk& walk, const std::string& first) {
        ASSERT_GE(walk.Shown.size(), 2u);
        EXPECT_EQ(walk.Shown.front(), first);
        EXPECT_EQ(walk.Forth, walk.Shown);
        std::vector<std::string> back = {walk.Shown.front()};
        back.insert(back.end(), walk.Shown.rbegin(), walk.Shown.rend() - 1);
        EXPECT_EQ(walk.Back, back);
        EXPECT_FALSE(walk.Hidden);
    }
};

TEST_F(KeyboardWorkflowTest, CtrlTabWalksTheShownPagesOfTheEditorForTheNewerFirmware) {
    AddDevice(11, "V2.50us", false);
    Walk walk;
    WalkWhenOpened(Newer->PageConfig, walk);
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(Modals(), std::vector<std::string>{"Config_VNX_7350"});
    ExpectWalk(walk, "General");
    EXPECT_NE(std::find(walk.Shown.begin(), walk.Shown.end(), "Admin"), walk.Shown.end());
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(KeyboardWorkflowTest, CtrlTabWalksTheShownPagesOfTheEditorForOlderFirmware) {
    AddDevice(12, "V2.45", true);
    Walk walk;
    WalkWhenOpened(Older->PageConfig, walk);
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(Modals(), std::vector<std::string>{"VNX_7350V240"});
    ExpectWalk(walk, "General");
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(KeyboardWorkflowTest, EscapeLeavesTheWizardAndNothingIsWritten) {
    AddDevice(13, "V2.50us", false);
    TWizardForm7350* w = WizardForm7350;
    int page = -1;
    ScriptedDialogs().QueueModal([&](TForm& form) {
        Application->ProcessMessages();
        w->btNext->UserClick();
        w->EdPassword->SetFocus();
        form.UserPressKey(VK_TAB, ssCtrl);  // the pages follow the buttons only
        page = w->WizardControl->ActivePageIndex();
        form.UserPressKey(VK_ESCAPE);
    });
    Main->TB_Wizard->UserClick();
    EXPECT_EQ(page, 1);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(DeviceOf(13).State().FetchedName, "");
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

}  // namespace
