// The two Multi-SSID pages of the editor for older firmware in every state that shows other
// controls: each entry security, the primary entry, VLAN on and off, Multi-SSID off, guests on and
// off. Each state is checked and its picture saved for a person to look at.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <set>
#include <sstream>

#include "FormLayout.h"
#include "LayoutSupport.h"
#include "QtRenderer.h"
#include "Startup.h"
#include "V240State.h"
#include "VNX_7350V240.h"

using vantrel::test::LayoutProblems;
using vantrel::test::LayoutTest;
using vantrel::test::Pick;
using vantrel::test::ResourceOf;

namespace {

TEST_F(LayoutTest, TheOlderEditorsMultiSsidPagesAreLaidOutCleanlyInEveryState) {
    [[maybe_unused]] volatile auto linksTheProgram = &CreateStartupForms;
    const TResObject root = ResourceOf("TVNX_7350V240");
    ASSERT_FALSE(root.ClassName.empty());
    auto* f = MakeForm<TVNX_7350V240>(nullptr);
    f->TabShtMultiSSIDver->SetTabVisible(true);
    f->TabShtMultiSSID->SetTabVisible(true);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The problems of these two pages; the others' pages have tests of their own.
    std::set<std::string> ours;
    std::function<void(TWinControl*)> collect = [&](TWinControl* parent) {
        ours.insert(parent->Name());
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            ours.insert(c->Name());
            if (auto* w = dynamic_cast<TWinControl*>(c)) collect(w);
        }
    };
    collect(f->TabShtMultiSSID);
    collect(f->TabShtMultiSSIDver);
    auto ofOurs = [&](const std::string& problem) {
        std::istringstream words(problem);
        std::string word;
        while (words >> word) {
            if (ours.count(word)) return true;
        }
        return false;
    };

    auto state = [&](TTabSheet* page, const std::string& name) {
        f->PageConfig->SetActivePage(page);
        SCOPED_TRACE(name);
        for (const std::string& problem : LayoutProblems(f, root)) {
            if (ofOurs(problem)) ADD_FAILURE() << problem;
        }
        Save(window, "TVNX_7350V240-" + page->Name() + "-" + name);
    };

    f->ChkMultiSSIDver->SetChecked(false);
    state(f->TabShtMultiSSIDver, "MultiSsidOff");
    f->ChkMultiSSIDver->SetChecked(true);
    Pick(f->CBoxMIndex, "MSSID1");
    state(f->TabShtMultiSSIDver, "VlanOff");
    f->ChkVLANState->SetChecked(true);
    // Entries may use EAP while the primary SSID does.
    Pick(f->CBox11gAuthType, "WPA-EAP");
    Pick(f->CBoxMIndex, "MSSID1");
    for (const char* security :
         {"None", "Open", "Shared", "WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK", "WPA-EAP", "WPA2-EAP", "WPA-Auto-EAP"}) {
        Pick(f->CBoxMSecru, security);
        state(f->TabShtMultiSSIDver, std::string("VlanOn-") + security);
    }
    f->EdSSID->SetText("guest");
    Pick(f->CBoxMSecru, "None");
    f->BtnAddMSSID->Click();
    Pick(f->CBoxMIndex, "Primary-SSID");
    state(f->TabShtMultiSSIDver, "Primary");

    f->ChkMultiSSID->SetChecked(true);
    state(f->TabShtMultiSSID, "GuestsOn");
    f->ChkMultiSSID->SetChecked(false);
    state(f->TabShtMultiSSID, "GuestsOff");
    f->Hide();
    f->Free();
}

}  // namespace
