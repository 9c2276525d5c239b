// The monitor pages: the site survey (its list on the AP Mode page), the client list, rogue-AP
// detection with the device's AP list, and the system log. Each button queues its commands for the
// device row selected in the main window and runs them in a progress window of the editor's own
// (MonitorFetch); the device uploads its list into the program's Config/Temp/ folder and the
// engine's load step hands the file to one of the load operations, which fill the page's list. A
// list that did not arrive stays as it was, and the page says so.
#include <array>

#include "CmdQueue.h"
#include "DeviceConfigText.h"
#include "MainFormBase.h"
#include "MonitorFetch.h"
#include "StdCtrls.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace {

std::string Password() { return MainForm->AccessPassword; }

std::string Number(int n) { return std::to_string(n); }

}  // namespace

// ---- The load operations the engine's load steps call ----

int TVNX_7350V240::LoadSiteSurveyFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseSiteSurveyFile, LBSiteSurey, LVSiteSurvey);
}

int TVNX_7350V240::LoadClientInfoFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseClientInfoFile, LBClientInfo, LVClientInfo);
}

int TVNX_7350V240::LoadLogFile(const std::string& fileName) { return LoadMonitorLog(fileName, LBLog, LVLog); }

// ---- Site survey and client information ----

void TVNX_7350V240::BT_SitSurveyClick(TObject*) {
    FetchMonitorList(this, CmdPutSiteSurvey, CmdLoadSiteSurvey, "sitesurvey", MainForm->SiteSurveyTime,
                     "Get site survey", "Get sitesurvey...", "The site survey");
}

void TVNX_7350V240::BT_ClientClick(TObject*) {
    FetchMonitorList(this, CmdPutClientInfo, CmdLoadClientInfo, "clientinfo", MainForm->ClientInfoTime,
                     "Get Client Info", "Get Client Info...", "The client list");
}

// A network picked from the site survey becomes the root AP (its BSSID) and the SSID.
void TVNX_7350V240::LVSiteSurveySelectItem(TObject*, TListItem* Item, bool) {
    if (!Item) return;
    TStrings* sub = Item->SubItems();
    Ed11gRootMac->SetText(sub->Count() > 0 ? sub->Strings(0) : std::string());
    Ed11gRootSSID->SetText(Item->Caption());
    Ed11bSSid->SetText(Item->Caption());
    ExitControl(Ed11gRootMac);
}

// ---- Rogue AP detection and the AP list ----

namespace {

// The security kinds in the order of their bits (OFF 1, WEP 2, ... WPA-Auto-Personal 128).
std::array<TCheckBox*, 8> SecurityKinds(TVNX_7350V240& f) {
    return {f.ChkSecurityOff,     f.ChkSecurityWep,     f.ChkSecurityWPAenter,   f.ChkSecurityWPAperson,
            f.ChkSecuritywpa2eap, f.ChkSecuritywpa2psk, f.ChkSecuritywpaautoeap, f.ChkSecuritywpaautopsk};
}

// The six WPA kinds: an ad-hoc network has none.
void EnableWpaFilters(TVNX_7350V240& f, bool enabled) {
    const std::array<TCheckBox*, 8> kinds = SecurityKinds(f);
    for (size_t i = 2; i < kinds.size(); ++i) {
        if (!enabled) kinds[i]->SetChecked(false);
        kinds[i]->SetEnabled(enabled);
    }
}

}  // namespace

std::string TVNX_7350V240::RogueBssTypeCode() {
    if (RBtnAPBss->Checked()) return "1";
    if (RBtnAPHoc->Checked()) return "2";
    return "3";
}

std::string TVNX_7350V240::RogueSecurityCode() {
    int sum = 0;
    int bit = 1;
    for (const TCheckBox* box : SecurityKinds(*this)) {
        if (box->Checked()) sum += bit;
        bit <<= 1;
    }
    return Number(sum);
}

std::string TVNX_7350V240::RogueBandCode() {
    return Number(RogueBandMask(ChkBand11a->Checked(), ChkBand11b->Checked(), ChkBand11g->Checked()));
}

void TVNX_7350V240::BtnRogueAPDetectClick(TObject*) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    const std::string file = MonitorFile("rogueAP");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdDetectRogue, row, MonitorUploadTicks(), Password(), RogueBssTypeCode(),
                              RogueSecurityCode(), RogueBandCode(), file);
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
    CommandQueue1->AddCommand(CmdLoadDetect, row, 0, file);
    RunMonitorQueue(this, row, "Rogue AP", "Rogue AP...", {file}, "The rogue AP list");
}

void TVNX_7350V240::BtnRogueAPAddClick(TObject*) {
    CommandQueue1->CheckIdle();
    const int n = SelectedPosition(LVRogueAPList);
    TListItem* row = MonitoredDevice();
    if (n == 0 || !row) return;
    // The device writes the AP list it has added to under the first name and its rogue-AP list
    // under the second.
    const std::string apList = MonitorFile("addfromrougeap");
    const std::string rogueList = MonitorFile("addtoroguelist");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdAddRogueAP, row, 0, Password(), Number(n), apList, rogueList);
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 2000, "..");
    CommandQueue1->AddCommand(CmdLoadRogueAndAPList, row, 0, rogueList, apList);
    RunMonitorQueue(this, row, "Add to Rogue AP", "Add to Rogue AP...", {apList, rogueList},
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
        CommandQueue1->AddCommand(CmdDeleteRogueAP, row, 0, Password(), Number(SelectedPosition(LVRogueAPList)),
                                  file);
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadRogueList, row, 0, file);
        RunMonitorQueue(this, row, "Delect from Rogue AP", "Delect from Rogue AP...", {file}, "The rogue AP list");
    } else if (State.LastRogueList == 2 && LVAPList->Selected()) {
        const std::string file = MonitorFile("delfromaplist");
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdDeleteAPListEntry, row, 0, Password(), Number(SelectedPosition(LVAPList)), file);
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

void TVNX_7350V240::RBtnAPHocClick(TObject*) { EnableWpaFilters(*this, !RBtnAPHoc->Checked()); }

void TVNX_7350V240::RBtnAPBssClick(TObject*) {
    if (RBtnAPBss->Checked()) EnableWpaFilters(*this, true);
}

void TVNX_7350V240::RBtnBothClick(TObject*) {
    if (RBtnBoth->Checked()) EnableWpaFilters(*this, true);
}

void TVNX_7350V240::ShowRogueApFilters(const std::string& bssType, const std::string& band,
                                       const std::string& security) {
    for (TRadioButton* type : {RBtnAPBss, RBtnAPHoc, RBtnBoth}) type->SetChecked(false);
    for (TCheckBox* box : {ChkBand11a, ChkBand11b, ChkBand11g}) box->SetChecked(false);
    const std::array<TCheckBox*, 8> kinds = SecurityKinds(*this);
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

// ---- System log ----

void TVNX_7350V240::BT_LogClick(TObject*) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    const auto level = [](const TComboBox* box) { return std::string(box->Text() == "Enable" ? "1" : "0"); };
    const std::string file = MonitorFile("Log");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdPutSystemLog, row, 0, Password(), level(CBoxSystem), level(CBoxWireless),
                              level(CBoxNotice), file);
    CommandQueue1->AddCommand(CmdDelay, nullptr, 1500);
    CommandQueue1->AddCommand(CmdLoadLog, row, 0, file);
    RunMonitorQueue(this, row, "Log", "Logging ...", {file}, "The system log");
}

void TVNX_7350V240::BT_LogClearClick(TObject*) { ClearDeviceLog(this, LVLog); }

// The filters as the last configuration read left them.
void TVNX_7350V240::ApplyRogueApSettings() {
    ShowRogueApFilters(State.RogueApBssType, State.RogueApBand, State.RogueApSecurity);
}
