// The layout of every form resource in the program, realised offscreen through the Qt renderer:
// controls inside their parent, no overlapping siblings (unless they take turns), captions that fit.
// A picture of every form and of every page of its page controls goes to <build>/layout/ for a
// person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "About.h"
#include "ApConfig.h"
#include "ApLists.h"
#include "Config_VNX_7350.h"
#include "FormLayout.h"
#include "FormLoader.h"
#include "KsEditConstraintExt.h"
#include "LayoutSupport.h"
#include "Pictures.h"
#include "Progress.h"
#include "QtRenderer.h"
#include "SetIP.h"
#include "Startup.h"
#include "StaticPool.h"
#include "SystemForm.h"
#include "TestSupport.h"
#include "VNX_7350V240.h"
#include "WizardForm7350.h"

using namespace vantrel::test;

namespace {

// The program's forms that can be made on their own: made through their own constructors and
// creation handlers, so the pictures show what their code adds (the address fields). Any other
// resource is realised from its resource alone.
const std::map<std::string, std::function<TForm*()>>& OwnForms() {
    static const std::map<std::string, std::function<TForm*()>> forms = {
        {"TSystemForm", [] { return MakeForm<TSystemForm>(nullptr); }},
        {"TSetIPForm",
         [] {
             // Filled as the Set IP workflow opens it: every field holds three digits.
             auto* setIp = MakeForm<TSetIPForm>(nullptr);
             setIp->SetIP("192.168.100.200");
             setIp->SetMask("255.255.255.128");
             return setIp;
         }},
        {"TAboutForm", [] { return MakeForm<TAboutForm>(nullptr); }},
        {"TProgressForm", [] { return MakeForm<TProgressForm>(nullptr, nullptr); }},
        {"TStaticPoolForm", [] { return MakeForm<TStaticPoolForm>(nullptr, "", false); }},
        {"TConfig_VNX_7350", [] { return MakeForm<TConfig_VNX_7350>(nullptr); }},
        {"TVNX_7350V240", [] { return MakeForm<TVNX_7350V240>(nullptr); }},
        {"TWizardForm7350",
         [] {
             auto* wizard = MakeForm<TWizardForm7350>(nullptr);
             // The banner of its pages, as the program's picture folder holds it.
             static TempDir folder;
             if (WriteProgramPictures(folder.Path() + "bmp")) {
                 for (TImage* image : {wizard->Image1, wizard->Image2, wizard->Image3, wizard->Image4, wizard->Image5})
                     image->Picture()->LoadFromFile(folder.Path() + "bmp/WizardBanner.bmp");
             }
             return wizard;
         }},
    };
    return forms;
}

TEST_F(LayoutTest, EveryFormResourceIsLaidOutCleanly) {
    // The program's start-up makes every form, so linking it brings in every resource.
    [[maybe_unused]] volatile auto linksTheProgram = &CreateStartupForms;
    ASSERT_FALSE(FormResources().empty());
    std::set<std::string> seen;
    for (const TFormResource* resource : FormResources()) {
        SCOPED_TRACE(resource->FileName);
        const TResObject root = FormResourceTree(*resource);
        seen.insert(root.ClassName);
        TForm* form = nullptr;
        const auto own = OwnForms().find(root.ClassName);
        if (own != OwnForms().end()) {
            form = own->second();
        } else {
            form = new TForm(nullptr);
            LoadFormResource(form, root, resource->FileName, TFormBindings{}, TLoadMode::Design);
        }
        for (const std::string& problem : LayoutProblems(form, root)) ADD_FAILURE() << problem;
        Pictures(form);
        form->Free();
    }
    // The program's forms are all among them.
    for (const char* form : {"TMainForm", "TSystemForm", "TSetIPForm", "TAboutForm", "TProgressForm", "TStaticPoolForm",
                             "TCheckForm", "TWizardForm7350", "TConfig_VNX_7350", "TVNX_7350V240"})
        EXPECT_TRUE(seen.count(form)) << form;
}

// The editor's pages whose controls come and go with a choice, in each state that shows other
// controls: the Multi-SSID page by profile security and VLAN state, the guest SSIDs, the Filters
// page by access-control mode, the Admin page by management VLAN, the Security page by
// authentication and the AP Mode page by mode.
TEST_F(LayoutTest, TheEditorsChangingPagesAreLaidOutCleanlyInEveryState) {
    [[maybe_unused]] volatile auto linksTheProgram = &CreateStartupForms;
    const TFormResource* editorResource = nullptr;
    for (const TFormResource* resource : FormResources()) {
        if (FormResourceTree(*resource).ClassName == "TConfig_VNX_7350") editorResource = resource;
    }
    ASSERT_NE(editorResource, nullptr);
    const TResObject root = FormResourceTree(*editorResource);
    auto* f = MakeForm<TConfig_VNX_7350>(nullptr);
    // The walk sets states as a load does: no warning for the user stops it.
    f->State.ConfigLoaded = false;
    f->TabShtMultiSSIDver->SetTabVisible(true);
    f->TabShtMultiSSID->SetTabVisible(true);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto pick = [](TComboBox* combo, const std::string& text) {
        combo->SetItemIndex(combo->Items()->IndexOf(text));
        ASSERT_GE(combo->ItemIndex(), 0) << combo->Name() << ": " << text;
        if (combo->OnChange) combo->OnChange(combo);
    };
    auto state = [&](TTabSheet* page, const std::string& name) {
        f->PageConfig->SetActivePage(page);
        SCOPED_TRACE(name);
        for (const std::string& problem : LayoutProblems(f, root)) ADD_FAILURE() << problem;
        Save(window, "TConfig_VNX_7350-" + page->Name() + "-" + name);
    };

    state(f->TabShtMultiSSIDver, "ProfilesOff");
    f->ChkMultiSSIDver->SetChecked(true);
    pick(f->CBoxMIndex, "MSSID1");
    state(f->TabShtMultiSSIDver, "VlanOff");
    f->ChkVLANState->SetChecked(true);
    // Profiles may use EAP while the primary SSID does.
    pick(f->CBox11gAuthType, "WPA-EAP");
    pick(f->CBoxMIndex, "MSSID1");
    for (const char* security : {"None", "Open", "Shared", "WPA-PSK", "WPA-Auto-PSK", "WPA-EAP"}) {
        pick(f->CBoxMSecru, security);
        state(f->TabShtMultiSSIDver, std::string("VlanOn-") + security);
    }
    pick(f->CBoxMIndex, "Primary-SSID");
    state(f->TabShtMultiSSIDver, "Primary");

    f->ChkMultiSSID->SetChecked(true);
    state(f->TabShtMultiSSID, "GuestsOn");
    f->ChkMultiSSID->SetChecked(false);
    state(f->TabShtMultiSSID, "GuestsOff");

    for (const char* mode : {"Accept", "Disable"}) {
        pick(f->CBox11bAclMode, mode);
        pick(f->CBox11aAclMode, mode == std::string("Accept") ? "accept" : "disable");
        state(f->TabShtFilters, std::string("Acl") + mode);
    }
    f->ChkLimitIp->SetChecked(true);
    pick(f->CbxAdminVID, "Enable");
    state(f->TabShtAdmin, "VidEnabled");
    f->ChkAdminVIDtoUser->SetChecked(false);
    state(f->TabShtAdmin, "VidOff");

    // The Security page by authentication: the WPA pages with a pass phrase, with RADIUS.
    for (const auto& [g, a] :
         std::vector<std::pair<std::string, std::string>>{{"WPA-PSK", "wpa-psk"}, {"WPA-EAP", "wpa-eap"}}) {
        pick(f->CBox11gAuthType, g);
        pick(f->CBox11aAuthType, a);
        for (TTabSheet* radio : {f->TabShtWPA11g, f->TabShtWPA11a}) {
            radio->PageControl()->SetActivePage(radio);
            state(f->TabShtSecurity, radio->Name() + "-" + g);
        }
    }
    // The General page of a device without grouping.
    f->GBoxGroup->SetVisible(false);
    state(f->TabShtComm, "NoGrouping");
    f->GBoxGroup->SetVisible(true);

    // The Wireless page with its data-rate lists showing each choice.
    f->GBox11gDateRate->SetVisible(true);
    for (const std::string& problem : DataRateProblems(*f)) ADD_FAILURE() << problem;
    state(f->TabShtWireless, "DataRates");

    // The AP Mode page in each mode of both radios, side by side.
    for (int i = 0; i < f->CBox11gAPMode->Items()->Count() && i < f->CBox11aAPMode->Items()->Count(); ++i) {
        const std::string mode = f->CBox11gAPMode->Items()->Strings(i);
        pick(f->CBox11gAPMode, mode);
        pick(f->CBox11aAPMode, f->CBox11aAPMode->Items()->Strings(i));
        std::string name = mode;
        std::replace(name.begin(), name.end(), ' ', '_');
        state(f->TabShtAPMode, name);
    }
    f->Hide();
    f->Free();
}

// The device list shows its rows' texts whole: the model, the addresses of a LAN, every action a
// step writes, and every status a workflow writes (a device's own error text, such as
// "Password Error!", included).
TEST_F(LayoutTest, TheDeviceListShowsItsRowsWhole) {
    const TResObject root = ResourceOf("TMainForm");
    ASSERT_FALSE(root.ClassName.empty());
    auto* form = new TForm(nullptr);
    LoadFormResource(form, root, "Main.form", TFormBindings{}, TLoadMode::Design);
    auto* list = dynamic_cast<TListView*>(form->FindComponent("DeviceListView"));
    ASSERT_NE(list, nullptr);
    const std::map<int, std::vector<std::string>> texts = {
        {1, {"VNX-7350AP"}},
        {2, {"00A0C5FEDCBA"}},
        {3, {"192.168.1.254"}},
        {4, {"255.255.255.0"}},
        // Every Action text a step writes.
        {7, {"Set IP",         "Write Config:1",       "Update F/W:1",
             "Read Config",    "Put SitSurvey",        "Put Client Info",
             "Write Config:2", "Update F/W:2",         "Save Config",
             "Reset",          "Factory Reset",        "Get ChannelList",
             "Config",         "Update F/W",           "Detect",
             "Add Rogue AP",   "Delect form Rogue AP", "Delect form AP List",
             "Put System Log", "Delect syslog"}},
        {8, {"OK", "Password Error!", "No Response!", "Unsuccess!", "Invalid IP!", "Aborted!", "Not Done!"}},
    };
    std::vector<std::string> problems;
    for (int k = 0; k < list->Columns()->Count(); ++k) {
        const TListColumn* column = list->Columns()->Items(k);
        const auto it = texts.find(k);
        if (it == texts.end()) continue;
        for (const std::string& text : it->second)
            CheckFits("MainForm", list, "in the column " + column->Caption() + " the text", text, CellRoom,
                      column->Width(), problems);
    }
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    form->Free();
}

// The General page of a device without SNMP, as the editor shows it after a read: the groups
// under the console close up, no gap where SNMP's would stand.
TEST_F(LayoutTest, TheGeneralPageClosesUpWithoutSnmp) {
    TempDir files;
    apsim::DeviceSettings device;
    device.Mac = "0200000000AB";
    device.Ip = "192.168.1.10";
    device.Name = "AP";
    std::string text = apsim::WholeConfiguration(device);
    const size_t snmp = text.find("snmp_supported=enable");
    ASSERT_NE(snmp, std::string::npos);
    text.replace(snmp, std::string("snmp_supported=enable").size(), "snmp_supported=disable");
    files.Write("nosnmp.dcf", text);
    auto* f = MakeForm<TConfig_VNX_7350>(nullptr);
    ASSERT_EQ(f->LoadConfigFile(files.File("nosnmp.dcf")), 0);
    EXPECT_FALSE(f->GBsnmp->Visible());
    EXPECT_EQ(f->GroupAdminIP->Top(), f->GBoxTelnet->Top() + f->GBoxTelnet->Height() + 5);
    for (const std::string& problem : LayoutProblems(f, ResourceOf("TConfig_VNX_7350"))) ADD_FAILURE() << problem;
    f->PageConfig->SetActivePage(f->TabShtComm);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Save(window, "TConfig_VNX_7350-TabShtComm-NoSnmp");
    f->Hide();
    f->Free();
}

// Tab marks the focus on a check box, a radio button and a button of the editor as the desktop
// does: each looks otherwise with the focus than without; one picture shows the three marked.
TEST_F(LayoutTest, TheKeysMarkTheFocusOnBoxesRadioButtonsAndButtons) {
    auto* f = MakeForm<TConfig_VNX_7350>(nullptr);
    f->TabShtRogueAP->SetTabVisible(true);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const struct {
        const char* Kind;
        TTabSheet* Page;
        TWinControl* Control;
    } kinds[] = {{"check box", f->TabShtComm, f->ChkDeviceName},
                 {"radio button", f->TabShtRogueAP, f->RBtnAPBss},
                 {"button", f->TabShtComm, f->BtnWriteConfig}};
    std::vector<QImage> marked;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Kind);
        f->PageConfig->SetActivePage(k.Page);
        TWinControl* before = f->FindNextControl(k.Control, false, true);
        ASSERT_NE(before, nullptr);
        before->SetFocus();
        QWidget* w = Qt->Widget(k.Control);
        const QRect area = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(-4, -4, 4, 4);
        QCoreApplication::processEvents();
        const QImage plain = window->grab(area).toImage();
        QTest::keyClick(Qt->Widget(before), Qt::Key_Tab);
        ASSERT_TRUE(k.Control->Focused());
        QCoreApplication::processEvents();
        marked.push_back(window->grab(area).toImage());
        EXPECT_NE(marked.back(), plain) << "no focus mark";
    }
    int width = 0;
    int height = 0;
    for (const QImage& m : marked) {
        width += m.width() + 8;
        height = std::max(height, m.height());
    }
    QImage picture(width + 8, height + 16, QImage::Format_RGB32);
    picture.fill(window->palette().color(QPalette::Window));
    QPainter painter(&picture);
    int x = 8;
    for (const QImage& m : marked) {
        painter.drawImage(x, 8, m);
        x += m.width() + 8;
    }
    painter.end();
    EXPECT_TRUE(picture.save(QString::fromStdString(Folder + "/Focus-CheckBox-RadioButton-Button.png")));
    f->Hide();
    f->Free();
}

TEST_F(LayoutTest, TheCheckFindsWhatIsBrokenAndLetsControlsTakeTurns) {
    const std::string resource = R"(object Broken: TForm
  ClientWidth = 200
  ClientHeight = 100
  object EdA: TEdit
    Left = 8
    Top = 8
    Width = 100
  end
  object EdB: TEdit
    Left = 60
    Top = 12
    Width = 100
  end
  object EdOut: TEdit
    Left = 150
    Top = 90
    Width = 60
  end
  object Narrow: TButton
    Left = 8
    Top = 36
    Width = 20
    Caption = 'A long caption'
  end
  object PanelOne: TPanel
    Left = 8
    Top = 64
    Width = 40
    Height = 20
    turns Pages
  end
  object PanelTwo: TPanel
    Left = 8
    Top = 64
    Width = 40
    Height = 20
    turns Pages
  end
  object Hidden: TEdit
    Left = 8
    Top = 8
    Visible = False
  end
end
)";
    auto* form = new TForm(nullptr);
    const TResObject root = ParseFormResource(resource, "broken.form");
    LoadFormResource(form, root, "broken.form", TFormBindings{}, TLoadMode::Design);
    const std::vector<std::string> problems = CheckFormLayout(form, root);
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind("Broken: EdOut (150,90)-(210,111) lies outside the client area of Broken", 0), 0u);
    EXPECT_EQ(problems[1].rfind("Broken: the caption of Narrow needs", 0), 0u);
    EXPECT_EQ(problems[2], "Broken: EdA (8,8)-(108,29) overlaps EdB (60,12)-(160,33) on Broken");
    form->Free();
}

// A list's texts that do not fit: a column caption, an address in its column, a combo box item.
TEST_F(LayoutTest, TheCheckFindsListTextsThatDoNotFit) {
    const std::string resource = R"(object Lists: TForm
  ClientWidth = 400
  ClientHeight = 200
  object Rates: TComboBox
    Left = 8
    Top = 8
    Width = 50
    Items.Strings = ('Disable' 'On')
  end
  object Wide: TComboBox
    Left = 8
    Top = 40
    Width = 150
    Items.Strings = ('Disable' 'Enable')
  end
  object Aps: TListView
    Left = 8
    Top = 72
    Width = 380
    Height = 100
    ViewStyle = vsReport
    Columns = < item Caption = 'Encryption' Width = 20 end item Caption = 'BSSID' Width = 60 end item Caption = 'SSID' Width = 200 end >
  end
end
)";
    auto* form = new TForm(nullptr);
    const TResObject root = ParseFormResource(resource, "lists.form");
    LoadFormResource(form, root, "lists.form", TFormBindings{}, TLoadMode::Design);
    const std::vector<std::string> problems = LayoutProblems(form, root);
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind("Lists: the column \"Encryption\" of Aps needs", 0), 0u);
    EXPECT_EQ(problems[1].rfind("Lists: an address in the column BSSID, \"00:11:22:33:44:55\" of Aps needs", 0), 0u);
    const auto combo = [&](const char* name) { return dynamic_cast<TComboBox*>(form->FindComponent(name)); };
    const std::vector<std::string> items = ComboItemProblems("Lists", {combo("Rates"), combo("Wide")});
    ASSERT_EQ(items.size(), 1u) << ::testing::PrintToString(items);
    EXPECT_EQ(items[0].rfind("Lists: the item \"Disable\" of Rates needs", 0), 0u);
    form->Free();
}

}  // namespace

namespace {

// The DHCP Server page and the monitor pages with rows in their lists, as a device fills them.
TEST_F(LayoutTest, TheDhcpAndMonitorPagesWithRowsInTheirLists) {
    TempDir files;
    const std::string mac = "0200000000AB";
    files.Write("sitesurvey", apsim::SiteSurveyList(mac));
    files.Write("clientinfo", apsim::ClientList(mac));
    files.Write("rogueAP", apsim::RogueApList(mac));
    files.Write("APlist", apsim::AcceptedApList(mac));
    files.Write("Log", apsim::SystemLogText(mac));
    auto* editor = MakeForm<TConfig_VNX_7350>(nullptr);
    for (TTabSheet* page :
         {editor->TabShtAPMode, editor->TabShtDHCP, editor->TabShtClientInfo, editor->TabShtLog, editor->TabShtRogueAP})
        page->SetTabVisible(true);
    editor->GBox11gSiteSurvey->SetVisible(true);
    ASSERT_EQ(editor->LoadSiteSurveyFile(files.File("sitesurvey")), 0);
    ASSERT_EQ(editor->LoadClientInfoFile(files.File("clientinfo")), 0);
    ASSERT_EQ(editor->LoadRogueApListFile(files.File("rogueAP")), 0);
    ASSERT_EQ(editor->LoadApListFile(files.File("APlist")), 0);
    ASSERT_EQ(editor->LoadLogFile(files.File("Log")), 0);
    KsEditConstraintExt::SetPanelText(editor->DynaIP, "192.168.1.100");
    KsEditConstraintExt::SetPanelText(editor->DynaSubMask, "255.255.255.0");
    KsEditConstraintExt::SetPanelText(editor->DynaGateway, "192.168.1.254");
    KsEditConstraintExt::SetPanelText(editor->DynaDNS, "192.168.1.253");
    KsEditConstraintExt::SetPanelText(editor->DynaWins, "0.0.0.0");
    editor->EdDynaRange->SetText("50");
    editor->EdDynaDomainName->SetText("lab.example");
    editor->CBoxDHCPSvrControl->SetItemIndex(0);
    editor->CBoxDynaStatus->SetItemIndex(0);
    for (TComboBox* level : {editor->CBoxSystem, editor->CBoxWireless, editor->CBoxNotice}) level->SetItemIndex(0);
    for (int i = 0; i < 12; ++i) {
        TListItem* row = editor->LVStaticPool->Items()->Add();
        row->SetCaption("00:A0:C5:00:00:" + std::to_string(10 + i));
        row->SubItems()->Add("192.168.1." + std::to_string(20 + i));
        row->SubItems()->Add(i % 3 ? "ON" : "OFF");
        row->SubItems()->Add("");
    }
    for (const TFormResource* resource : FormResources()) {
        const TResObject root = FormResourceTree(*resource);
        if (root.ClassName != "TConfig_VNX_7350") continue;
        for (const std::string& problem : LayoutProblems(editor, root)) ADD_FAILURE() << problem;
    }
    editor->Show();
    QWidget* window = Qt->Widget(editor);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (TTabSheet* page : {editor->TabShtAPMode, editor->TabShtDHCP, editor->TabShtClientInfo, editor->TabShtLog,
                            editor->TabShtRogueAP}) {
        editor->PageConfig->SetActivePage(page);
        Save(window, "Config_VNX_7350-" + page->Name() + "-rows");
    }
    editor->Hide();
    editor->Free();
}

}  // namespace
