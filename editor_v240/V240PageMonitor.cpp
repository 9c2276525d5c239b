// The rogue-AP page of this generation: adding to and deleting from the rogue-AP list and the
// device's AP list, the Del button acting on the list last left with a row selected, and the
// filters a configuration gives. Each button queues its commands for the device row selected in
// the main window and runs them in a progress window of the editor's own (MonitorFetch); a list
// that did not arrive stays as it was, and the page says so. Detection and the other monitor pages
// are both editors' (TEditorFormBase).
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
    const int n = SelectedPosition(LVRogueAPList);
    TListItem* row = MonitoredDevice();
    if (n == 0 || !row) return;
    // The device uploads its rogue-AP list under the first name and its AP list under the second.
    const std::string rogueList = MonitorFile("addfromrougeap");
    const std::string apList = MonitorFile("addtoroguelist");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdAddRogueAP, row, 0, MainForm->AccessPassword, std::to_string(n), rogueList, apList);
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 2000, "..");
    CommandQueue1->AddCommand(CmdLoadRogueAndAPList, row, 0, rogueList, apList);
    RunMonitorQueue(this, row, "Add to Rogue AP", "Add to Rogue AP...", {rogueList, apList},
                    "The rogue AP and AP lists");
}

void TVNX_7350V240::BtnRogueAPDelClick(TObject*) {
    CommandQueue1->CheckIdle();
    // With a row selected in both lists it is not clear which one is meant.
    if (LVRogueAPList->Selected() && LVAPList->Selected()) return;
    TListItem* row = MonitoredDevice();
    if (!row) return;
    if (State.LastRogueList == 1 && LVRogueAPList->Selected()) {
        const std::string file = MonitorFile("delfromrogueap");
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdDeleteRogueAP, row, 0, MainForm->AccessPassword, std::to_string(SelectedPosition(LVRogueAPList)),
                                  file);
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadRogueList, row, 0, file);
        RunMonitorQueue(this, row, "Delect from Rogue AP", "Delect from Rogue AP...", {file}, "The rogue AP list");
    } else if (State.LastRogueList == 2 && LVAPList->Selected()) {
        const std::string file = MonitorFile("delfromaplist");
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdDeleteAPListEntry, row, 0, MainForm->AccessPassword, std::to_string(SelectedPosition(LVAPList)), file);
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadAPList, row, 0, file);
        RunMonitorQueue(this, row, "Delect form AP List", "Delect form AP List...", {file}, "The AP list");
    }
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
