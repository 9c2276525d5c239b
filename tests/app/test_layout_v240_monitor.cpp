// The Filters, DHCP Server and monitor pages of the editor for older firmware laid out in each of
// their states: the access-control lists shown and hidden, the DHCP server on and off, and every
// monitor list with rows as a device fills them. Pictures go to <build>/layout/.
#include <cctype>
#include <functional>
#include <set>

#include "ApLists.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "LayoutSupport.h"
#include "VNX_7350V240.h"

using namespace vantrel::test;

namespace {

// A single form goes through all the states in turn: its pages are made visible, the window is
// exposed, the names of the controls under test are gathered, and then each state is set up,
// checked and saved. Nothing is reset in between, so a later state starts from whatever the
// earlier steps left in the controls.
TEST_F(LayoutTest, TheOlderEditorsFiltersDhcpAndMonitorPagesInEveryState) {
    const TResObject root = ResourceOf("TVNX_7350V240");
    ASSERT_FALSE(root.ClassName.empty());
    auto* f = MakeForm<TVNX_7350V240>(nullptr);
    for (TTabSheet* page :
         {f->TabShtFilters, f->TabShtAPMode, f->TabShtDHCP, f->TabShtClientInfo, f->TabShtLog, f->TabShtRogueAP})
        page->SetTabVisible(true);
    f->GBox11gSiteSurvey->SetVisible(true);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The controls of these pages (the other pages have layout tests of their own).
    std::set<std::string> ours;
    // Only a TWinControl can hold children, so the cast decides where the recursion goes on. The
    // lambda calls itself through the captured variable, which is why it needs a named
    // std::function type.
    const std::function<void(TWinControl*)> collect = [&](TWinControl* parent) {
        ours.insert(parent->Name());
        for (int i = 0; i < parent->ControlCount(); ++i) {
            ours.insert(parent->Controls(i)->Name());
            if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) collect(w);
        }
    };
    // Of the AP Mode page only the site survey box is gathered, so problems with the rest of that
    // page are not reported here.
    for (TWinControl* page : std::initializer_list<TWinControl*>{f->TabShtFilters, f->TabShtDHCP, f->TabShtClientInfo,
                                                                 f->TabShtLog, f->TabShtRogueAP, f->GBox11gSiteSurvey})
        collect(page);
    // A problem counts when one of its whole words is a gathered name: "LVAPList:" matches
    // LVAPList, while "LVAPList2" does not.
    const auto concernsOurs = [&](const std::string& problem) {
        std::string word;
        // The added space ends the last word, which would otherwise never be looked up.
        for (char c : problem + " ") {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                word += c;
            } else {
                if (!word.empty() && ours.count(word)) return true;
                word.clear();
            }
        }
        return false;
    };
    // The page must be active before the check and the picture. Failures are added without
    // stopping, so the picture is still saved and the remaining states still run.
    const auto state = [&](TTabSheet* page, const std::string& name) {
        f->PageConfig->SetActivePage(page);
        SCOPED_TRACE(name);
        for (const std::string& problem : LayoutProblems(f, root))
            if (concernsOurs(problem)) ADD_FAILURE() << problem;
        Save(window, "VNX_7350V240-" + page->Name() + "-" + name);
    };

    for (const auto& [a, g] : {std::pair{"accept", "Accept"}, {"disable", "Disable"}, {"reject", "Disable"}}) {
        Pick(f->CBox11aAclMode, a);
        Pick(f->CBox11bAclMode, g);
        // Each pass adds the same twenty addresses, ending in 10 to 29, without clearing the list
        // here.
        for (int i = 0; i < 20; ++i) f->LB11aAclMac->Items()->Add("00:A0:C5:00:00:" + std::to_string(10 + i));
        state(f->TabShtFilters, std::string("Acl-") + a + "-" + g);
    }

    KsEditConstraintExt::SetPanelText(f->DynaIP, "192.168.1.100");
    KsEditConstraintExt::SetPanelText(f->DynaSubMask, "255.255.255.0");
    KsEditConstraintExt::SetPanelText(f->DynaGateway, "192.168.1.254");
    KsEditConstraintExt::SetPanelText(f->DynaDNS, "192.168.1.253");
    KsEditConstraintExt::SetPanelText(f->DynaWins, "0.0.0.0");
    f->EdDynaRange->SetText("50");
    f->EdDynaDomainName->SetText("lab.example");
    f->CBoxDynaStatus->SetItemIndex(0);
    for (int i = 0; i < 12; ++i) {
        TListItem* row = f->LVStaticPool->Items()->Add();
        row->SetCaption("00:A0:C5:00:00:" + std::to_string(10 + i));
        row->SubItems()->Add("192.168.1." + std::to_string(20 + i));
        // Rows 0, 3, 6 and 9 get "OFF", the other eight "ON", so both texts appear in the column.
        row->SubItems()->Add(i % 3 ? "ON" : "OFF");
        row->SubItems()->Add("");
    }
    Pick(f->CBoxDHCPSvrControl, "Enable");
    state(f->TabShtDHCP, "ServerOn");
    Pick(f->CBoxDHCPSvrControl, "Disable");
    state(f->TabShtDHCP, "ServerOff");

    TempDir files;
    const std::string mac = "0200000000AB";
    files.Write("sitesurvey", apsim::SiteSurveyList(mac));
    files.Write("clientinfo", apsim::ClientList(mac));
    files.Write("rogueAP", apsim::RogueApList(mac));
    files.Write("APlist", apsim::AcceptedApList(mac));
    files.Write("Log", apsim::SystemLogText(mac));
    // A failed load ends the test, since the "rows" states would otherwise be checked without
    // their rows.
    ASSERT_EQ(f->LoadSiteSurveyFile(files.File("sitesurvey")), 0);
    ASSERT_EQ(f->LoadClientInfoFile(files.File("clientinfo")), 0);
    ASSERT_EQ(TConfig_Form::ParseApListFile(f->LBSiteSurey, f->LVRogueAPList, files.File("rogueAP")), 0);
    ASSERT_EQ(TConfig_Form::ParseApListFile(f->LBSiteSurey, f->LVAPList, files.File("APlist")), 0);
    ASSERT_EQ(f->LoadLogFile(files.File("Log")), 0);
    for (TComboBox* level : {f->CBoxSystem, f->CBoxWireless, f->CBoxNotice}) level->SetItemIndex(0);
    f->ShowRogueApFilters("ad_hoc", "12", "3");
    state(f->TabShtRogueAP, "AdHoc-rows");
    f->ShowRogueApFilters("any_bss", "12", "255");
    state(f->TabShtRogueAP, "Both-rows");
    // The page's name is part of the picture's name, so the shared "rows" does not make the three
    // pictures overwrite each other.
    for (TTabSheet* page : {f->TabShtAPMode, f->TabShtClientInfo, f->TabShtLog}) state(page, "rows");
    f->Hide();
    f->Free();
}

}  // namespace
