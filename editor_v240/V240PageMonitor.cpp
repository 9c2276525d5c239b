// The rogue-AP page of this generation: adding to and deleting from the rogue-AP list and the
// device's AP list, the Del button acting on the list last left with a row selected, and the
// filters a configuration gives. Which row Add and Del act on is this generation's; the requests,
// the emptied list and the loads are both editors' (TEditorFormBase), as are detection and the
// other monitor pages.
#include <array>

#include "CmdQueue.h"
#include "DeviceConfigText.h"
#include "MainFormBase.h"
#include "MonitorFetch.h"
#include "StdCtrls.h"
#include "V240State.h"
#include "VNX_7350V240.h"

// ---- The rogue-AP list and the AP list (detection: TEditorFormBase) ----

void TVNX_7350V240::BtnRogueAPAddClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (LVRogueAPList->Selected()) AddSelectedRogueAp();
}

void TVNX_7350V240::BtnRogueAPDelClick(TObject*) {
    CommandQueue1->CheckIdle();
    // With a row selected in both lists it is not clear which one is meant.
    if (LVRogueAPList->Selected() && LVAPList->Selected()) return;
    if (State.LastRogueList == 1 && LVRogueAPList->Selected())
        DeleteSelectedEntry(LVRogueAPList);
    else if (State.LastRogueList == 2 && LVAPList->Selected())
        DeleteSelectedEntry(LVAPList);
}

// Del acts on the list last left with a row selected.
void TVNX_7350V240::LVRogueAPListExit(TObject* Sender) {
    if (Sender == LVRogueAPList && LVRogueAPList->Selected()) State.LastRogueList = 1;
    if (Sender == LVAPList && LVAPList->Selected()) State.LastRogueList = 2;
}

void TVNX_7350V240::ShowRogueApFilters(const std::string& bssType, const std::string& band,
                                       const std::string& security) {
    for (TRadioButton* type : {RBtnAPBss, RBtnAPHoc, RBtnBoth}) type->SetChecked(false);
    for (TCheckBox* box : {ChkBand11a, ChkBand11b, ChkBand11g}) box->SetChecked(false);
    const std::array<TCheckBox*, 8> kinds = SecurityKinds();
    for (TCheckBox* box : kinds) box->SetChecked(false);
    if (bssType == "infrastructure") RBtnAPBss->SetChecked(true);
    if (bssType == "ad_hoc") RBtnAPHoc->SetChecked(true);
    if (bssType == "any_bss") RBtnBoth->SetChecked(true);
    bool band11a = false, band11b = false, band11g = false;
    if (RogueBandsOf(band, band11a, band11b, band11g)) {
        ChkBand11a->SetChecked(band11a);
        ChkBand11b->SetChecked(band11b);
        ChkBand11g->SetChecked(band11g);
    }
    // A value that is no decimal number checks no security kind.
    int bits = 0;
    if (RogueSecurityBitsOf(security, bits)) {
        for (size_t k = 0; k < kinds.size(); ++k) kinds[k]->SetChecked((bits >> k) & 1);
    }
    RBtnAPHocClick(RBtnAPHoc);
    RBtnBothClick(RBtnBoth);
    RBtnAPBssClick(RBtnAPBss);
}

// The filters as the last configuration read left them.
void TVNX_7350V240::ApplyRogueApSettings() {
    ShowRogueApFilters(State.RogueApBssType, State.RogueApBand, State.RogueApSecurity);
}
