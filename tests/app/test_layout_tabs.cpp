// The page controls of both editors and of the wizard as a person uses them on the screen. For
// every set of tabs that the view after loading leaves shown (by the device's multi-SSID support
// and version and its client list, log and rogue AP capabilities; on the Security page by the
// authentication of either radio): each shown tab is drawn, can be scrolled into view with the
// arrows and, clicked where it is drawn, shows its own page; a page whose tab goes does not stay
// shown; closing and reopening the editor changes none of it.
#include <QAbstractButton>
#include <QStackedWidget>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "Config_VNX_7350.h"
#include "LayoutSupport.h"
#include "MainFormBase.h"
#include "QtWidgets.h"
#include "Startup.h"
#include "VNX_7350V240.h"
#include "WizardForm7350.h"

using namespace vantrel::test;

namespace {

// The row of tabs of a realised page control, as drawn.
class DrawnTabs {
public:
    explicit DrawnTabs(QWidget* pageControl)
        : FRow(pageControl ? pageControl->findChild<vantrel::qt::TabRowWidget*>() : nullptr) {}
    bool Exists() const { return FRow != nullptr; }
    QWidget* Row() const { return FRow; }
    // The row holds the page's tab (maybe scrolled out of view).
    bool Offered(int page) const { return FRow->IsTabVisible(page); }
    QRect Rect(int page) const { return FRow->TabRect(page); }
    int Current() const { return FRow->Current(); }
    // Where tabs show: the row less its arrows.
    QRect Area() const { return FRow->TabArea(); }
    QAbstractButton* Arrow(bool forward) const {
        QToolButton* arrow = FRow->ScrollButton(forward);
        return arrow->isVisible() ? arrow : nullptr;
    }

private:
    vantrel::qt::TabRowWidget* FRow;
};

// The main window as far as the editors' readers reach it: the selected device row.
class TabsMain : public TMainFormBase {
public:
    TabsMain() : TMainFormBase(nullptr) {
        DeviceListView = new TListView(this);
        DeviceListView->SetViewStyle(vsReport);
        MO_ActionMessage = new TListBox(this);
    }
    void Device(const std::string& firmware) {
        DeviceListView->Items()->Clear();
        TListItem* row = DeviceListView->Items()->Add();
        row->SetCaption("29520");
        for (const std::string& text :
             {std::string("VNX-7350AP"), std::string("00A0C5000001"), std::string("192.168.1.2"),
              std::string("255.255.255.0"), firmware, std::string("AP")}) {
            row->SubItems()->Add(text);
        }
        row->SetSelected(true);
    }
};

// What the view after loading decides the main page control's tabs by.
struct Capabilities {
    int Mssid = 0;  // 0: not supported, else the multi-SSID version
    bool ClientInfo = false, Log = false, RogueAp = false;

    std::vector<std::string> Lines() const {
        const auto flag = [](bool on) { return std::string(on ? "enable" : "disable"); };
        return {"VNX-7350AP",
                "80211g_MSSID_supported=" + flag(Mssid != 0),
                "80211g_mssid_version=" + std::to_string(Mssid == 0 ? 1 : Mssid),
                "80211g_client_info=" + flag(ClientInfo),
                "sys_log_supported=" + flag(Log),
                "rogue_ap_supported=" + flag(RogueAp)};
    }
    std::string Name() const {
        return "mssid" + std::to_string(Mssid) + (ClientInfo ? "+clients" : "") + (Log ? "+log" : "") +
               (RogueAp ? "+rogue" : "");
    }
};

// Every combination, each next one differing from the one before.
std::vector<Capabilities> EveryCombination() {
    std::vector<Capabilities> all;
    for (int mssid : {0, 1, 2}) {
        for (int bits = 0; bits < 8; ++bits) {
            const int gray = bits ^ (bits >> 1);
            all.push_back({mssid, (gray & 1) != 0, (gray & 2) != 0, (gray & 4) != 0});
        }
    }
    return all;
}

class PageTabsTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        [[maybe_unused]] volatile auto linksTheProgram = &CreateStartupForms;
        Application->OnShowException = [](const std::string& message) { ADD_FAILURE() << message; };
    }
    void TearDown() override {
        Application->OnShowException = nullptr;
        LayoutTest::TearDown();
    }

    QWidget* ShowWindow(TForm* form) {
        form->Show();
        QWidget* window = Qt->Widget(form);
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        QCoreApplication::processEvents();
        return window;
    }

    int Load(TConfig_Form* editor, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Dir.Write("device.RD", text);
        return editor->LoadConfigFile(Dir.File("device.RD"));
    }

    static std::string Caption(TTabSheet* page) { return page ? page->Caption() : std::string("<none>"); }

    // The page shown is the active page, its tab is shown, drawn as the current one and in view.
    void ExpectShownPageHasItsTab(TPageControl* pages) {
        QCoreApplication::processEvents();
        TTabSheet* active = pages->ActivePage();
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(active->TabVisible()) << "shown without its tab: " << Caption(active);
        const DrawnTabs row(Qt->Widget(pages));
        ASSERT_TRUE(row.Exists());
        EXPECT_EQ(row.Current(), active->PageIndex()) << Caption(active);
        EXPECT_TRUE(InView(row, active->PageIndex())) << "the tab of " << Caption(active) << " is out of view";
        auto* stack = Qt->Widget(pages)->findChild<QStackedWidget*>();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->currentWidget(), Qt->Widget(active)) << Caption(active);
    }

    static bool InView(const DrawnTabs& row, int page) {
        const QRect r = row.Rect(page);
        // Along the row: the whole tab between the row's start and its arrows.
        return row.Offered(page) && !r.isEmpty() && r.left() >= row.Area().left() && r.right() <= row.Area().right();
    }

    // Brings the tab into view with the arrows, as a person does.
    void ScrollIntoView(TPageControl* pages, int page) {
        const DrawnTabs row(Qt->Widget(pages));
        for (int clicks = 0; clicks <= pages->PageCount() && !InView(row, page); ++clicks) {
            const QRect r = row.Rect(page);
            const bool forward = !r.isEmpty() && r.left() >= row.Area().left();
            QAbstractButton* arrow = row.Arrow(forward);
            ASSERT_NE(arrow, nullptr) << "no arrow to bring " << Caption(pages->Pages(page)) << " into view";
            ASSERT_TRUE(arrow->isEnabled()) << "the arrow towards " << Caption(pages->Pages(page)) << " is greyed";
            QTest::mouseClick(arrow, Qt::LeftButton);
        }
        ASSERT_TRUE(InView(row, page)) << Caption(pages->Pages(page)) << " cannot be scrolled into view";
    }

    // Clicks the tab where it is drawn: its page is the one shown.
    void ClickTab(TPageControl* pages, int page) {
        ScrollIntoView(pages, page);
        if (HasFatalFailure()) return;
        const DrawnTabs row(Qt->Widget(pages));
        QTest::mouseClick(row.Row(), Qt::LeftButton, {}, row.Rect(page).center());
        EXPECT_EQ(Caption(pages->ActivePage()), Caption(pages->Pages(page))) << "clicked where it is drawn";
        ExpectShownPageHasItsTab(pages);
    }

    // The drawn tabs are the shown ones; each, brought into view and clicked, shows its page,
    // going along the row and back.
    void ClickEveryTab(TPageControl* pages) {
        ExpectShownPageHasItsTab(pages);
        const DrawnTabs row(Qt->Widget(pages));
        ASSERT_TRUE(row.Exists());
        std::vector<int> shown;
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* page = pages->Pages(i);
            if (page->TabVisible()) shown.push_back(i);
            EXPECT_EQ(row.Offered(i), page->TabVisible()) << Caption(page);
        }
        for (int i : shown) {
            SCOPED_TRACE("forth to " + Caption(pages->Pages(i)));
            ClickTab(pages, i);
            if (HasFatalFailure()) return;
        }
        for (auto i = shown.rbegin(); i != shown.rend(); ++i) {
            SCOPED_TRACE("back to " + Caption(pages->Pages(*i)));
            ClickTab(pages, *i);
            if (HasFatalFailure()) return;
        }
    }

    // For each combination of the capabilities: load, reopen, check the opening page, click every
    // tab, and leave the last shown tab active (the next combination may take it away).
    template <class Editor>
    void EveryCapabilityCombination(Editor* editor, const std::string& firmware) {
        Main.Device(firmware);
        bool first = true;
        for (const Capabilities& caps : EveryCombination()) {
            SCOPED_TRACE(caps.Name());
            editor->Hide();
            ASSERT_EQ(Load(editor, caps.Lines()), 0);
            QWidget* window = ShowWindow(editor);
            ASSERT_NE(window, nullptr);
            TPageControl* pages = editor->PageConfig;
            if (first) {
                // A first opening shows the first page with its tab at the start of the row.
                EXPECT_EQ(pages->ActivePage(), editor->TabShtComm);
                EXPECT_FALSE(DrawnTabs(Qt->Widget(pages)).Arrow(false) &&
                             DrawnTabs(Qt->Widget(pages)).Arrow(false)->isEnabled());
                Save(window, editor->Name() + "-tabs");
                first = false;
            }
            EXPECT_EQ(editor->TabShtClientInfo->TabVisible(), caps.ClientInfo);
            EXPECT_EQ(editor->TabShtLog->TabVisible(), caps.Log);
            EXPECT_EQ(editor->TabShtRogueAP->TabVisible(), caps.RogueAp);
            EXPECT_EQ(editor->TabShtMultiSSID->TabVisible(), caps.Mssid == 1);
            EXPECT_EQ(editor->TabShtMultiSSIDver->TabVisible(), caps.Mssid == 2);
            ClickEveryTab(pages);
            if (HasFatalFailure()) return;
            int last = -1;
            for (int i = 0; i < pages->PageCount(); ++i) {
                if (pages->Pages(i)->TabVisible()) last = i;
            }
            ClickTab(pages, last);
            if (HasFatalFailure()) return;
        }
    }

    // The Security page's own tabs: the WPA pages of either radio come and go with its
    // authentication; the one clicked last goes first.
    template <class Editor>
    void SecurityTabs(Editor* editor) {
        editor->Chk11aAuthType->SetChecked(true);
        editor->Chk11gAuthType->SetChecked(true);
        TPageControl* security = editor->TabShtAuthWepKey->PageControl();
        ClickTab(editor->PageConfig, editor->TabShtSecurity->PageIndex());
        struct Case {
            const char* Auth11g;
            const char* Auth11a;
            bool Wpa11g, Wpa11a;
        };
        const Case cases[] = {{"WPA-PSK", "open", true, false},   {"WPA-PSK", "wpa-psk", true, true},
                              {"Open", "wpa-psk", false, true},   {"Open", "open", false, false},
                              {"WPA-PSK", "wpa-eap", true, true}, {"Shared", "shared", false, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Auth11g) + "/" + c.Auth11a);
            if (editor->CBox11gAuthType->Items()->IndexOf(c.Auth11g) < 0)
                editor->CBox11gAuthType->Items()->Add(c.Auth11g);
            Pick(editor->CBox11gAuthType, c.Auth11g);
            Pick(editor->CBox11aAuthType, c.Auth11a);
            EXPECT_EQ(editor->TabShtWPA11g->TabVisible(), c.Wpa11g);
            EXPECT_EQ(editor->TabShtWPA11a->TabVisible(), c.Wpa11a);
            ClickEveryTab(security);
            if (HasFatalFailure()) return;
            // The WPA page clicked last: the next case may hide it.
            for (TTabSheet* wpa : {editor->TabShtWPA11g, editor->TabShtWPA11a}) {
                if (wpa->TabVisible()) ClickTab(security, wpa->PageIndex());
            }
        }
    }

    TabsMain Main;
    TempDir Dir;
};

TEST_F(PageTabsTest, TheEditorsTabsShowThePageClickedForEveryCapabilityCombination) {
    auto* editor = MakeForm<TConfig_VNX_7350>(nullptr);
    EveryCapabilityCombination(editor, "V2.50us");
    editor->Hide();
    editor->Free();
}

TEST_F(PageTabsTest, TheOlderEditorsTabsShowThePageClickedForEveryCapabilityCombination) {
    auto* editor = MakeForm<TVNX_7350V240>(nullptr);
    EveryCapabilityCombination(editor, "V2.40us");
    editor->Hide();
    editor->Free();
}

TEST_F(PageTabsTest, TheSecurityPagesWpaTabsComeAndGoWithTheAuthentication) {
    Main.Device("V2.50us");
    auto* editor = MakeForm<TConfig_VNX_7350>(nullptr);
    ASSERT_EQ(Load(editor, Capabilities{2, true, true, true}.Lines()), 0);
    ShowWindow(editor);
    SecurityTabs(editor);
    editor->Hide();
    editor->Free();

    auto* older = MakeForm<TVNX_7350V240>(nullptr);
    Main.Device("V2.40us");
    ASSERT_EQ(Load(older, Capabilities{1, true, true, true}.Lines()), 0);
    ShowWindow(older);
    SecurityTabs(older);
    older->Hide();
    older->Free();
}

// The wizard's pages change only through its buttons: no tab is drawn, the page keys turn
// nothing, and Escape does what Exit does.
TEST_F(PageTabsTest, TheWizardShowsNoTabsAndItsKeysFollowItsButtons) {
    auto* wizard = MakeForm<TWizardForm7350>(nullptr);
    wizard->WizardControl->SetActivePageIndex(0);
    QWidget* window = ShowWindow(wizard);
    ASSERT_NE(window, nullptr);
    TPageControl* pages = wizard->WizardControl;
    const DrawnTabs row(Qt->Widget(pages));
    ASSERT_TRUE(row.Exists());
    for (int i = 0; i < pages->PageCount(); ++i) EXPECT_FALSE(row.Offered(i)) << i;
    QTest::mouseClick(Qt->Widget(wizard->btNext), Qt::LeftButton);
    ASSERT_EQ(pages->ActivePageIndex(), 1);
    auto* stack = Qt->Widget(pages)->findChild<QStackedWidget*>();
    EXPECT_EQ(stack->currentWidget(), Qt->Widget(pages->Pages(1)));
    ASSERT_TRUE(wizard->EdPassword->CanFocus());
    wizard->EdPassword->SetFocus();
    QCoreApplication::processEvents();
    QWidget* field = Qt->Widget(wizard->EdPassword);
    QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(wizard->Visible());
    wizard->Free();
}

}  // namespace
