// The editors and the wizard opened through the main window on a simulated device and used from
// the keyboard alone: Ctrl+Tab walks through every page whose tab the view shows and back with
// Ctrl+Shift+Tab, each page shown with its tab; Escape leaves the wizard without writing. Through
// the real window (the Qt renderer, offscreen, keys sent to the focused widget): the main window's
// keys, each editor's every page walked with Tab through every control, and a full edit and
// Apply by keys in both editors and the wizard, the simulated device holding what was written.

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <set>

#include "ApConfig.h"
#include "ApStore.h"
#include "KsEditConstraintExt.h"
#include "QtRenderer.h"
#include "WidgetApplication.h"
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

// The program in its real windows, driven by keys alone. Message boxes and modal forms go
// through the scripted service (a test cannot answer a real one), the windows and every key
// through the renderer.
class KeyboardInTheWindowTest : public KeyboardWorkflowTest {
protected:
    void SetUp() override {
        KeyboardWorkflowTest::SetUp();
        // A loaded machine answers late: the devices get the program's own times (a device that
        // answers makes no step wait them out), the wait after a reset stays short.
        Main->QumpSetTimeout = 500;
        Main->TimingTolerance = 500;
        for (float* time : {&Main->ConfigUploadTime, &Main->ConfigDownloadTime, &Main->ConfigFlashUpdateTime})
            *time = 3000;
        ASSERT_FALSE(QFontDatabase::families().isEmpty()) << "offscreen rendering needs a font (fonts-dejavu-core)";
        Renderer = std::make_unique<vantrel::qt::TQtRenderer>();
        SetDialogService(nullptr);  // the scripted one
        Main->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Renderer->Widget(Main)));
    }
    void TearDown() override {
        DestroyStartupForms();  // while the renderer still shows them
        Renderer.reset();
        KeyboardWorkflowTest::TearDown();
    }

    // The widget the keys of the form go to: its focused control's.
    QWidget* KeysOf(TForm* form) const {
        TWinControl* c = form->ActiveControl();
        QWidget* w = c ? Renderer->Widget(c) : nullptr;
        return w ? w : Renderer->Widget(form);
    }
    void Press(TForm* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(KeysOf(form), key, modifiers);
    }
    void Type(TForm* form, const std::string& text) const {
        QTest::keyClicks(KeysOf(form), QString::fromStdString(text));
    }
    // Tab until the control has the focus: whether it got it.
    bool TabTo(TForm* form, TWinControl* control) const {
        for (int i = 0; i < 400 && !control->Focused(); ++i) Press(form, Qt::Key_Tab);
        return control->Focused();
    }

    static TWinControl* FirstOctet(TPanel* panel) {
        for (int i = 0; i < panel->ControlCount(); ++i) {
            if (auto* octet = dynamic_cast<TEdit*>(panel->Controls(i)); octet && octet->Tag() == 0) return octet;
        }
        return panel;
    }

    // The controls on the active page that take the focus from Tab: of a group of radio buttons
    // (one parent's) only the checked one, or the first when none is.
    static void TabStops(TWinControl* parent, std::set<TWinControl*>& into) {
        TWinControl* firstRadio = nullptr;
        bool radioChecked = false;
        for (TWinControl* c : parent->TabList()) {
            auto* radio = dynamic_cast<TRadioButton*>(c);
            if (!radio || !radio->CanFocus()) continue;
            if (!firstRadio) firstRadio = radio;
            radioChecked = radioChecked || radio->Checked();
        }
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* c = dynamic_cast<TWinControl*>(parent->Controls(i));
            if (!c) continue;
            if (auto* radio = dynamic_cast<TRadioButton*>(c);
                radio && !(radioChecked ? radio->Checked() : radio == firstRadio))
                continue;
            if (c->TabStop() && c->CanFocus() && !dynamic_cast<TTabSheet*>(c)) into.insert(c);
            TabStops(c, into);
        }
    }

    // Each page whose tab shows, reached by Ctrl+Tab: Tab goes through every control of the page
    // and comes round, each press moving the focus, and no check says a word on the way.
    void WalkEveryPage(TForm* form, TPageControl* pages) const {
        int shown = 0;
        for (int i = 0; i < pages->PageCount(); ++i) shown += pages->Pages(i)->TabVisible() ? 1 : 0;
        for (int p = 0; p < shown; ++p) {
            const std::string page = pages->ActivePage()->Caption();
            std::set<TWinControl*> met;
            for (int i = 0; i < 400; ++i) {
                TWinControl* before = form->ActiveControl();
                Press(form, Qt::Key_Tab);
                TWinControl* now = form->ActiveControl();
                ASSERT_NE(now, before) << page << ": Tab stays in " << (now ? now->Name() : "nothing");
                if (!met.insert(now).second) break;
            }
            std::set<TWinControl*> stops;
            TabStops(pages->ActivePage(), stops);
            for (TWinControl* c : stops) EXPECT_TRUE(met.count(c)) << page << ": Tab never reaches " << c->Name();
            EXPECT_TRUE(Boxes().empty()) << page << ": " << Boxes()[0];
            Press(form, Qt::Key_Tab, Qt::ControlModifier);
        }
    }

    // The device list has the focus, its first row selected, by keys.
    void FocusTheList() const {
        ASSERT_TRUE(TabTo(Main, Main->DeviceListView));
        Press(Main, Qt::Key_Home);
        ASSERT_EQ(Main->DeviceListView->Selected(), Row(0));
    }

    // An editor opened by Enter on the row: every page walked, the device's name typed on the
    // General page and Apply pressed with Space.
    void EditByKeys(TForm* editor, TPageControl* pages, TEdit* name, TButton* apply, const std::string& newName) {
        ScriptedDialogs().QueueModal([=, this](TForm& form) {
            ASSERT_EQ(&form, editor);
            Application->ProcessMessages();
            ASSERT_EQ(pages->ActivePage()->Caption(), "General");
            WalkEveryPage(editor, pages);
            ASSERT_EQ(pages->ActivePage()->Caption(), "General");
            ASSERT_TRUE(TabTo(editor, name));
            Type(editor, newName);  // the keys' focus selected the whole name
            ASSERT_TRUE(TabTo(editor, apply));
            Press(editor, Qt::Key_Space);
            if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
        });
        FocusTheList();
        Press(Main, Qt::Key_Return);
    }

    std::unique_ptr<vantrel::qt::TQtRenderer> Renderer;
};

TEST_F(KeyboardInTheWindowTest, BothEditorsAreWalkedEditedAndAppliedByKeys) {
    const struct {
        const char* Firmware;
        bool Older;
    } cases[] = {{"V2.50us", false}, {"V2.45", true}};
    int host = 21;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Firmware);
        Main->DeviceListView->Items()->Clear();
        Runs.clear();
        ScriptedDialogs().Reset();
        AddDevice(host, c.Firmware, c.Older);
        const std::string name = "Keys " + std::to_string(host);
        if (c.Older)
            EditByKeys(Older, Older->PageConfig, Older->EdDeviceName, Older->BtnWriteConfig, name);
        else
            EditByKeys(Newer, Newer->PageConfig, Newer->EdDeviceName, Newer->BtnWriteConfig, name);
        EXPECT_EQ(Modals(), std::vector<std::string>{c.Older ? "VNX_7350V240" : "Config_VNX_7350"});
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
        const std::string written = WrittenText(host);
        EXPECT_TRUE(Holds(DeviceOf(host), written));
        EXPECT_EQ(LineValue(written, "device_name"), "\"" + name + "\"");
        ++host;
    }
}

// The General page's administrator addresses show each device's first range (the empty address
// without one), never the previous device's; ticked and empty, they let Tab through.
TEST_F(KeyboardInTheWindowTest, TheAdministratorAddressesFollowEachDeviceRead) {
    AddDevice(31, "V2.50us", false);
    std::vector<std::string> shown;
    const auto readAndLook = [&] {
        ScriptedDialogs().QueueModal([&](TForm& form) {
            Application->ProcessMessages();
            shown.push_back(Newer->PanelAdminIP1->Caption() + " " + Newer->PanelAdminIP2->Caption());
            Newer->ChkAdminIP->SetChecked(true);
            KsEditConstraintExt::SetPanelText(Newer->PanelAdminIP1, "");
            EXPECT_TRUE(TabTo(Newer, FirstOctet(Newer->PanelAdminIP2)));
            EXPECT_TRUE(TabTo(Newer, Newer->BtnWriteConfig));
            form.SetModalResult(mrCancel);
        });
        FocusTheList();
        Press(Main, Qt::Key_Return);
    };
    readAndLook();
    // A device without administrator ranges.
    DeviceOf(31).Settings().Config = apsim::WithKeyValues(DeviceOf(31).Settings().Config, {{"ip_filter_admin_ip", ""}});
    readAndLook();
    EXPECT_EQ(shown, (std::vector<std::string>{"127.0.0.1 127.0.0.9", "0.0.0.0 0.0.0.0"}));
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

// The main window: each tool bar command has a key named in its tooltip, and the device list's
// popup menu opens by the Menu key and Shift+F10 at the selected row.
TEST_F(KeyboardInTheWindowTest, TheMainWindowsCommandsHaveKeys) {
    const struct {
        TToolButton* Button;
        const char* Tip;
    } tips[] = {{Main->TB_Discover, "Discover devices (Ctrl+D)"},
                {Main->TB_SetIP, "Set IP (Ctrl+I)"},
                {Main->TB_ConfigUpdate, "Devices configure (Ctrl+E)"},
                {Main->TB_FWUpdate, "Upgrade firmware (Ctrl+U)"},
                {Main->TB_System, "System setting (Ctrl+T)"},
                {Main->TB_Wizard, "Wizard (Ctrl+W)"},
                {Main->Refresh, "Refresh (F5)"},
                {Main->TB_About, "About (F1)"}};
    for (const auto& t : tips) EXPECT_EQ(Renderer->Widget(t.Button)->toolTip().toStdString(), t.Tip);

    AddDevice(41, "V2.50us", false);
    FocusTheList();
    // Ctrl+E reads the device and opens its editor; Escape leaves it.
    ScriptedDialogs().QueueModal([this](TForm& form) {
        Application->ProcessMessages();
        Press(&form, Qt::Key_Escape);
    });
    Press(Main, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Modals(), std::vector<std::string>{"Config_VNX_7350"});
    EXPECT_FALSE(Newer->Visible());

    // The popup menu: Escape closes it, Enter on its first item copies the row.
    std::vector<QPoint> at;
    for (const auto& [key, modifiers, choose] :
         {std::tuple{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier), false},
          std::tuple{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier), true}}) {
        bool opened = false;
        QTimer::singleShot(0, qApp, [&, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            opened = menu != nullptr;
            if (!menu) return;
            at.push_back(menu->pos());
            if (choose) {
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        Press(Main, key, modifiers);
        EXPECT_TRUE(opened) << key;
    }
    EXPECT_TRUE(Main->PasteCFG1->Enabled());  // CopyCFG was chosen
    EXPECT_EQ(Main->SourceItem, Row(0));
    ASSERT_EQ(at.size(), 2u);
    QWidget* list = Renderer->Widget(Main->DeviceListView);
    const QRect onScreen(list->mapToGlobal(QPoint(0, 0)), list->size());
    for (const QPoint& p : at)
        EXPECT_TRUE(onScreen.contains(p)) << "the menu opens at the row, not where the mouse was";
}

// Ctrl+C and Ctrl+V on the device list copy and paste as the popup menu's items do, and the menu
// shows the keys beside the items.
TEST_F(KeyboardInTheWindowTest, CopyAndPasteHaveKeysThatTheMenuShows) {
    AddDevice(61, "V2.50us", false);
    AddDevice(62, "V2.50us", false);
    FocusTheList();
    Press(Main, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Main->SourceItem, Row(0));
    EXPECT_TRUE(Main->PasteCFG1->Enabled());

    QStringList texts;
    QTimer::singleShot(0, qApp, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) texts.push_back(action->text());
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    Press(Main, Qt::Key_Menu);
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0].toStdString(), "CopyCFG\tCtrl+C");
    EXPECT_EQ(texts[1].toStdString(), "PasteCFG\tCtrl+V");

    // Ctrl+V on the other row reads the source for it into the editor.
    Press(Main, Qt::Key_Down);
    ASSERT_EQ(Main->DeviceListView->Selected(), Row(1));
    ScriptedDialogs().QueueModal([](TForm& form) { form.SetModalResult(mrCancel); });
    Press(Main, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Modals(), std::vector<std::string>{"Config_VNX_7350"});
    EXPECT_EQ(Main->TargetItem, Row(1));
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

// The wizard from the main window's key to its Finish, by keys: the new SSID reaches the device.
TEST_F(KeyboardInTheWindowTest, TheWizardRunsByKeys) {
    AddDevice(51, "V2.50us", false);
    TWizardForm7350* w = WizardForm7350;
    ScriptedDialogs().QueueModal([&](TForm& form) {
        // The channel list comes while the first page shows: the row says so.
        ASSERT_TRUE(PumpUntil([this] { return GetDeviceStatus(Row(0)) == "OK"; }, 30000));
        for (int step = 0; step < 10 && form.Visible() && form.ModalResult() == mrNone; ++step) {
            if (w->WizardControl->ActivePage() == w->TabSheet3) {
                ASSERT_TRUE(TabTo(w, w->EdSSID));
                Type(w, "Typed SSID");
            }
            ASSERT_TRUE(TabTo(w, w->btNext));
            Press(w, Qt::Key_Space);
        }
        if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
    });
    FocusTheList();
    Press(Main, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Modals(), std::vector<std::string>{"WizardForm7350"});
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    const std::string written = WrittenText(51);
    EXPECT_TRUE(Holds(DeviceOf(51), written));
    EXPECT_EQ(LineValue(written, "80211g_ssid"), "\"Typed SSID\"");
}

// Each page of the wizard shows with the focus in its first field: Next pressed, the new
// password typed at once (and again after Tab) is the password the device is given.
TEST_F(KeyboardInTheWindowTest, TheWizardsPagesShowWithTheFocusInTheirFirstField) {
    AddDevice(52, "V2.50us", false);
    TWizardForm7350* w = WizardForm7350;
    std::vector<std::string> focused;  // per page shown by Next: the control with the focus
    ScriptedDialogs().QueueModal([&](TForm& form) {
        ASSERT_TRUE(PumpUntil([this] { return GetDeviceStatus(Row(0)) == "OK"; }, 30000));
        const auto next = [&] {
            ASSERT_TRUE(TabTo(w, w->btNext));
            Press(w, Qt::Key_Space);
            TWinControl* now = w->ActiveControl();
            focused.push_back(now ? now->Name() : "nothing");
        };
        next();  // the password page
        Type(w, "n3wpass");
        Press(w, Qt::Key_Tab);
        Type(w, "n3wpass");
        next();  // the network page
        Type(w, "Typed SSID");
        next();  // the security page
        next();  // the last page
        ASSERT_TRUE(TabTo(w, w->btNext));
        Press(w, Qt::Key_Space);  // Finish
        if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
    });
    FocusTheList();
    Press(Main, Qt::Key_W, Qt::ControlModifier);
    // The one word of the write: the device now asks for the new password.
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"warning|After AP reboot, please input new password in system setting!"});
    EXPECT_EQ(focused, (std::vector<std::string>{"EdPassword", "EdSSID", "RB_nosecurity", "btNext"}));
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    const std::string written = WrittenText(52);
    EXPECT_TRUE(Holds(DeviceOf(52), written));
    EXPECT_EQ(DeviceOf(52).Settings().Password, "n3wpass");
    EXPECT_EQ(LineValue(written, "80211g_ssid"), "\"Typed SSID\"");
}

}  // namespace
