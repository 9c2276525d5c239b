// The monitor pages: the site survey, the client list, rogue-AP detection with the device's AP
// list, and the system log. Each button queues its commands for the device row selected in the
// main window and runs them in a progress window of the editor's own; the device uploads its list
// into the program's Config/Temp/ folder and the engine's load step hands the file to one of the
// load operations here, which fill the page's list.
#include <filesystem>
#include <system_error>
#include <utility>

#include "CmdQueue.h"
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "ListFiles.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "SystemLog.h"

namespace {

const int MaxApListRows = 30;

// The first device row selected in the main window, or nullptr.
TListItem* MonitoredDevice() {
    return MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
}

// Where the device's list files land and are read from.
std::string MonitorFile(const std::string& name) { return MainForm->AppDir + DeviceFilesFolder + name; }

std::string Password() { return MainForm->AccessPassword; }

int UploadTicks() { return SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance); }

std::string Number(int n) { return std::to_string(n); }

// The 1-based position of the list's selected row (0 when none is selected).
int SelectedPosition(TListView* list) {
    TListItem* row = list->Selected();
    return row ? list->Items()->IndexOf(row) + 1 : 0;
}

}  // namespace

// ---- The frame of every monitor button ----

void TConfig_VNX_7350::RunMonitorQueue(TListItem* row, const std::string& title, const std::string& prompt, int files,
                                       const std::string& what) {
    FMonitorFilesArrived = 0;
    FMonitorFileRefused.clear();
    MainForm->RunQueueInProgressWindow(this, title, prompt);
    if (!FMonitorFileRefused.empty()) {
        ShowMessage(FMonitorFileRefused + "; the list is unchanged.");
        return;
    }
    if (files == 0 || FMonitorFilesArrived >= files || !IsListedDevice(row)) return;
    const std::string status = HasProgressColumns(row) ? GetDeviceStatus(row) : std::string();
    ShowMessage(what + " did not arrive from the device" + (status.empty() ? std::string() : " (" + status + ")") +
                "; the list is unchanged.");
}

int TConfig_VNX_7350::LoadMonitorFile(const std::string& fileName,
                                      int (*parse)(TListBox*, TListView*, const std::string&), TListBox* box,
                                      TListView* view) {
    // A file that did not arrive leaves the list as it was.
    if (!FileExists(fileName)) return -1;
    ++FMonitorFilesArrived;
    if (!MonitorFileFits(fileName)) return -1;
    return parse(box, view, fileName);
}

bool TConfig_VNX_7350::MonitorFileFits(const std::string& fileName) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (!error && size <= MaxListFileBytes) return true;
    FMonitorFileRefused = "The file \"" + ExtractFileName(fileName) + "\" from the device " +
                          (error ? "cannot be read" : "is larger than 4 MB");
    return false;
}

int TConfig_VNX_7350::LoadSiteSurveyFile(const std::string& fileName) {
    return LoadMonitorFile(fileName, &TConfig_Form::ParseSiteSurveyFile, LBSiteSurey, LVSiteSurvey);
}

int TConfig_VNX_7350::LoadRogueApListFile(const std::string& fileName) {
    return LoadMonitorFile(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVRogueAPList);
}

int TConfig_VNX_7350::LoadApListFile(const std::string& fileName) {
    return LoadMonitorFile(fileName, &TConfig_Form::ParseApListFile, LBSiteSurey, LVAPList);
}

int TConfig_VNX_7350::LoadClientInfoFile(const std::string& fileName) {
    return LoadMonitorFile(fileName, &TConfig_Form::ParseClientInfoFile, LBClientInfo, LVClientInfo);
}

int TConfig_VNX_7350::LoadLogFile(const std::string& fileName) {
    if (!FileExists(fileName)) return -1;
    ++FMonitorFilesArrived;
    if (!MonitorFileFits(fileName)) return -1;
    try {
        LBLog->Items()->LoadFromFile(fileName);
    } catch (const std::exception&) {
        return -1;
    }
    TListItems* rows = LVLog->Items();
    rows->BeginUpdate();
    rows->Clear();
    for (int i = 0; i < LBLog->Items()->Count(); ++i) {
        const SystemLogEntry entry = SplitLogLine(LBLog->Items()->Strings(i));
        TListItem* row = rows->Add();
        row->SetCaption(entry.Time);
        row->SubItems()->Add(entry.Type);
        row->SubItems()->Add(entry.Message);
    }
    rows->EndUpdate();
    return 0;
}

// ---- Site survey and client information ----

void TConfig_VNX_7350::BT_SitSurveyClick(TObject*) {
    FetchMonitorList(CmdPutSiteSurvey, CmdLoadSiteSurvey, "sitesurvey", MainForm->SiteSurveyTime, "Get site survey",
                     "Get sitesurvey...", "The site survey");
}

void TConfig_VNX_7350::BT_ClientClick(TObject*) {
    FetchMonitorList(CmdPutClientInfo, CmdLoadClientInfo, "clientinfo", MainForm->ClientInfoTime, "Get Client Info",
                     "Get Client Info...", "The client list");
}

void TConfig_VNX_7350::FetchMonitorList(uint8_t upload, uint8_t load, const std::string& file, double waitTime,
                                        const std::string& title, const std::string& prompt, const std::string& what) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(upload, row, UploadTicks(), Password(), file);
    CommandQueue1->AddCommand(CmdDelay, nullptr, SettingTicks(waitTime));
    CommandQueue1->AddCommand(load, row, 0, MonitorFile(file));
    RunMonitorQueue(row, title, prompt, 1, what);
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
    CommandQueue1->AddCommand(CmdDetectRogue, row, UploadTicks(), Password(), RogueBssTypeFilter(),
                              RogueSecurityFilter(), RogueBandFilter(), MonitorFile("rogueAP"));
    CommandQueue1->AddCommand(CmdLoadDetect, row, 0, MonitorFile("rogueAP"));
    RunMonitorQueue(row, "Rogue AP", "Rogue AP...", 1, "The rogue AP list");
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
    RunMonitorQueue(row, "Add to Rogue AP", "Add to Rogue AP...", 2, "The rogue AP and AP lists");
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
        RunMonitorQueue(row, "Delect from Rogue AP", "Delect from Rogue AP...", 1, "The rogue AP list");
    } else {
        CommandQueue1->AddCommand(CmdDeleteAPListEntry, row, 0, Password(), Number(n), MonitorFile("delfromaplist"));
        CommandQueue1->AddCommand(CmdWaitAll, nullptr, 1500, "..");
        CommandQueue1->AddCommand(CmdLoadAPList, row, 0, MonitorFile("delfromaplist"));
        RunMonitorQueue(row, "Delect form AP List", "Delect form AP List...", 1, "The AP list");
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
    LBLog->Items()->Clear();
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdPutSystemLog, row, 0, Password(), level(CBoxSystem), level(CBoxWireless),
                              level(CBoxNotice), MonitorFile("Log"));
    CommandQueue1->AddCommand(CmdDelay, nullptr, 1500);
    CommandQueue1->AddCommand(CmdLoadLog, row, 0, MonitorFile("Log"));
    RunMonitorQueue(row, "Log", "Logging ...", 1, "The system log");
}

void TConfig_VNX_7350::BT_LogClearClick(TObject*) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdDeleteSystemLog, row, 0, Password(), "1");
    RunMonitorQueue(row, "Delect SysLog", "Delect SysLog ...", 0, "");
    LVLog->Items()->Clear();
}
