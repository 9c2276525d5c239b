// The Security page of the editor for firmware below 2.50 in every state its controls come and go
// in: each authentication of both radios on its WPA page, and the WEP keys in each key size.
#include <algorithm>

#include "LayoutSupport.h"
#include "Startup.h"
#include "VNX_7350V240.h"

using namespace vantrel::test;

namespace {

TEST_F(LayoutTest, TheOlderEditorsSecurityPageIsLaidOutCleanlyInEveryState) {
    [[maybe_unused]] volatile auto linksTheProgram = &CreateStartupForms;
    const TResObject root = ResourceOf("TVNX_7350V240");
    ASSERT_FALSE(root.ClassName.empty());
    auto* f = MakeForm<TVNX_7350V240>(nullptr);
    f->Chk11aAuthType->SetChecked(true);
    f->Chk11gAuthType->SetChecked(true);
    f->PageConfig->SetActivePage(f->TabShtSecurity);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto state = [&](TTabSheet* sheet, std::string name) {
        sheet->PageControl()->SetActivePage(sheet);
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '/', '_');
        SCOPED_TRACE(name);
        for (const std::string& problem : LayoutProblems(f, root)) ADD_FAILURE() << problem;
        Save(window, "VNX_7350V240-TabShtSecurity-" + sheet->Name() + "-" + name);
    };

    // Every 802.11g type an AP mode can offer, on its WPA page or the WEP page.
    TStrings* types = f->CBox11gAuthType->Items();
    types->Clear();
    for (const char* type : {"Open", "Shared", "Open System/Shared Key", "WPA-EAP", "WPA-PSK", "WPA2-EAP", "WPA2-PSK",
                             "WPA-Auto-EAP", "WPA-Auto-PSK"}) {
        types->Add(type);
    }
    for (int i = 0; i < types->Count(); ++i) {
        const std::string type = types->Strings(i);
        Pick(f->CBox11gAuthType, type);
        state(f->TabShtWPA11g->TabVisible() ? f->TabShtWPA11g : f->TabShtAuthWepKey, "11g-" + type);
    }
    for (const char* type : {"open", "shared", "both", "wpa-eap", "wpa-psk"}) {
        Pick(f->CBox11aAuthType, type);
        state(f->TabShtWPA11a->TabVisible() ? f->TabShtWPA11a : f->TabShtAuthWepKey, std::string("11a-") + type);
    }

    // The keys in each size, 802.11a "NULL" too, with keys in them.
    Pick(f->CBox11aAuthType, "open");
    Pick(f->CBox11gAuthType, "Open");
    Pick(f->CBox11gWepStatus, "Enable");
    for (const char* size : {"64", "128", "152", "NULL"}) {
        for (TComboBox* c : {f->CBox11aWepKeyLen1, f->CBox11aWepKeyLen2, f->CBox11aWepKeyLen3, f->CBox11aWepKeyLen4,
                             f->CBox11gWepKeyLen1, f->CBox11gWepKeyLen2, f->CBox11gWepKeyLen3, f->CBox11gWepKeyLen4}) {
            if (c->Items()->IndexOf(size) >= 0) Pick(c, size);
        }
        f->Ed11aWepKey2->SetText(std::string(40, '1'));
        f->Ed11gWepKey2->SetText(std::string(40, 'A'));
        state(f->TabShtAuthWepKey, std::string("Keys-") + size);
    }
    f->Hide();
    f->Free();
}

}  // namespace
