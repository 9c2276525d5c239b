// The monitor pages: the site survey, the client list, rogue-AP detection with the device's AP
// list, and the system log. Each button queues its commands for the device row selected in the
// main window and runs them in a progress window of the editor's own; the device uploads its list
// into the program's Config/Temp/ folder and the engine's load step hands the file to one of the
// load operations here, which fill the page's list.
#include <utility>

#include "CmdQueue.h"
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "MainFormBase.h"
#include "MonitorFetch.h"
#include "StdCtrls.h"

namespace {

const int MaxApListRows = 30;

std::string Password() { return MainForm->AccessPassword; }

std::string Number(int n) { return std::to_string(n); }

}  // namespace

// ---- The load operations the engine's load steps call ----

int TConfig_VNX_7350::LoadSiteSurveyFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseSiteSurveyFile, LBSiteSurey, LVSiteSurvey);
}

int TConfig_VNX_7350::LoadRogueApListFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVRogueAPList);
}

int TConfig_VNX_7350::LoadApListFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVAPList);
}

int TConfig_VNX_7350::LoadClientInfoFile(const std::string& fileName) {
    return LoadMonitorList(fileName, &TConfig_Form::ParseClientInfoFile, LBClientInfo, LVClientInfo);
}

int TConfig_VNX_7350::LoadLogFile(const std::string& fileName) { return LoadMonitorLog(fileName, LBLog, LVLog); }

// ---- Site survey and client information ----

void TConfig_VNX_7350::BT_SitSurveyClick(TObject*) {
    FetchMonitorList(this, CmdPutSiteSurvey, CmdLoadSiteSurvey, "sitesurvey", MainForm->SiteSurveyTime, "Get site survey",
                     "Get sitesurvey...", "The site survey");
}

void TConfig_VNX_7350::BT_ClientClick(TObject*) {
    FetchMonitorList(this, CmdPutClientInfo, CmdLoadClientInfo, "clientinfo", MainForm->ClientInfoTime, "Get Client Info",
                     "Get Client Info...", "The client list");
}

void TConfig_VNX_7350::LVSiteSurveySelectItem(TObject*, TListItem* Item, bool) {
    if (!Item) return;
    TStrings* sub = Item->SubItems();
    Ed11gRootMac->SetText(sub->Count() > 0 ? sub->Strings(0) : std::string());
    Ed11gRootSSID->SetText(Item->Caption());
    Ed11bSSid->SetText(Item->Caption());
    ExitControl(Ed11gRootMac);
}

// ---- Rogue AP detection and the AP list ----

std::string TConfig_VNX_7350::RogueBssTypeFilter() const {
    if (RBtnAPBss->Checked()) return "1";
    if (RBtnAPHoc->Checked()) return "2";
    return "3";
}

std::string TConfig_VNX_7350::RogueSecurityFilter() const {
    const std::pair<const TCheckBox*, int> kinds[] = {
        {ChkSecurityOff, 1},      {ChkSecurityWep, 2},      {ChkSecurityWPAenter, 4},    {ChkSecurityWPAperson, 8},
        {ChkSecuritywpa2eap, 16}, {ChkSecuritywpa2psk, 32}, {ChkSecuritywpaautoeap, 64}, {ChkSecuritywpaautopsk, 128},
    };
    int sum = 0;
    for (const auto& [box, bit] : kinds) sum += box->Checked() ? bit : 0;
    return Number(sum);
}

std::string TConfig_VNX_7350::RogueBandFilter() const {
    return Number(RogueBandMask(ChkBand11a->Checked(), ChkBand11b->Checked(), ChkBand11g->Checked()));
}

void TConfig_VNX_7350::BtnRogueAPDetectClick(TObject*) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdDetectRogue, row, MonitorUploadTicks(), Password(), RogueBssTypeFilter(),
                              RogueSecurityFilter(), RogueBandFilter(), MonitorFile("rogueAP"));
    CommandQueue1->AddCommand(CmdLoadDetect, row, 0, MonitorFile("rogueAP"));
    RunMonitorQueue(this, row, "Rogue AP", "Rogue AP...", {MonitorFile("rogueAP")}, "The rogue AP list");
}

void TConfig_VNX_7350::BtnRogueAPAddClick(TObject*) {
    CommandQueue1->CheckIdle();
    const int n = SelectedPosition(LVRogueAPList);
    if (n == 0) return;
    if (LVAPList->Items()->Count() >= MaxApListRows) {
        ShowMessage("Maximum number of AP List is 30 !");
        return;
    }
    TListItem* row = MonitoredDevice();
    if (!row) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdAddRogueAP, row, 0, Password(), Number(n), MonitorFile("addfromrougeap"),
                              MonitorFile("addtoroguelist"));
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 2000, "..");
    CommandQueue1->AddCommand(CmdLoadRogueAndAPList, row, 0, MonitorFile("addtoroguelist"),
                              MonitorFile("addfromrougeap"));
    RunMonitorQueue(this, row, "Add to Rogue AP", "Add to Rogue AP...",
                    {MonitorFile("addfromrougeap"), MonitorFile("addtoroguelist")}, "The rogue AP and AP lists");
}

void TConfig_VNX_7350::BtnRogueAPDelClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (!LVRogueAPList->Selected() && !LVAPList->Selected()) return;
    const int choice = DeleteListChoice;
    DeleteListChoice = 0;
    TListView* list = choice == 1 ? LVRogueAPList : choice == 2 ? LVAPList : nullptr;
    const int n = list ? SelectedPosition(list) : 0;
    TListItem* row = MonitoredDevice();
    if (n == 0 || !row) return;
    SetDeviceStatus(row, ".....");
    if (choice == 1) {
        CommandQueue1->AddCommand(CmdDeleteRogueAP, row, 0, Password(), Number(n), MonitorFile("delfromrogueap"));
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadRogueList, row, 0, MonitorFile("delfromrogueap"));
        RunMonitorQueue(this, row, "Delect from Rogue AP", "Delect from Rogue AP...", {MonitorFile("delfromrogueap")}, "The rogue AP list");
    } else {
        CommandQueue1->AddCommand(CmdDeleteAPListEntry, row, 0, Password(), Number(n), MonitorFile("delfromaplist"));
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadAPList, row, 0, MonitorFile("delfromaplist"));
        RunMonitorQueue(this, row, "Delect form AP List", "Delect form AP List...", {MonitorFile("delfromaplist")}, "The AP list");
    }
}

void TConfig_VNX_7350::LVRogueAPListSelectItem(TObject* Sender, TListItem*, bool) {
    if (Sender == LVRogueAPList && LVRogueAPList->Selected()) DeleteListChoice = 1;
    if (Sender == LVAPList && LVAPList->Selected()) DeleteListChoice = 2;
    BtnRogueAPDel->SetEnabled(DeleteListChoice != 0);
}

namespace {

void EnableWpaFilters(TConfig_VNX_7350& f, bool enabled) {
    for (TCheckBox* box : {f.ChkSecurityWPAenter, f.ChkSecurityWPAperson, f.ChkSecuritywpa2eap, f.ChkSecuritywpa2psk,
                           f.ChkSecuritywpaautoeap, f.ChkSecuritywpaautopsk}) {
        if (!enabled) box->SetChecked(false);
        box->SetEnabled(enabled);
    }
}

}  // namespace

// An ad-hoc network has no WPA: its filter leaves the WPA kinds out.
void TConfig_VNX_7350::RBtnAPHocClick(TObject*) { EnableWpaFilters(*this, !RBtnAPHoc->Checked()); }

void TConfig_VNX_7350::RBtnAPBssClick(TObject*) {
    if (RBtnAPBss->Checked()) EnableWpaFilters(*this, true);
}

void TConfig_VNX_7350::RBtnBothClick(TObject*) {
    if (RBtnBoth->Checked()) EnableWpaFilters(*this, true);
}

// ---- System log ----

void TConfig_VNX_7350::BT_LogClick(TObject*) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    const auto level = [](const TComboBox* box) { return std::string(box->Text() == "Enable" ? "1" : "0"); };
    // The lines read last stay until a new log arrives: a log that does not come leaves the page.
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdPutSystemLog, row, 0, Password(), level(CBoxSystem), level(CBoxWireless),
                              level(CBoxNotice), MonitorFile("Log"));
    CommandQueue1->AddCommand(CmdDelay, nullptr, 1500);
    CommandQueue1->AddCommand(CmdLoadLog, row, 0, MonitorFile("Log"));
    RunMonitorQueue(this, row, "Log", "Logging ...", {MonitorFile("Log")}, "The system log");
}

void TConfig_VNX_7350::BT_LogClearClick(TObject*) { ClearDeviceLog(this, LVLog); }
