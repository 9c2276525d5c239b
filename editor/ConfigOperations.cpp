// The editor's modes and device operations: what the main window prepares the form for (one
// device, several devices), reading a device's configuration and copying one device's
// configuration for another through the command queue, and the bottom buttons Check All, Clear
// Checks, Refresh, Open, Save and Exit.
#include <string>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "Config_VNX_7350.h"
#include "DcfFiles.h"
#include "Dialogs.h"
#include "KsChkGroups.h"
#include "MainFormBase.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

std::string TempFolder() { return MainForm->AppDir + DeviceFilesFolder; }

// The read and upload time-out: the upload time and the tolerance, in ticks.
int ReadTicks() { return SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance); }

// The bottom buttons each mode shows; Exit, Check All and Clear Checks are always shown.
void ShowButtons(TConfig_VNX_7350& f, bool apply, bool refresh, bool open, bool save) {
    f.BtnWriteConfig->SetVisible(apply);
    f.BtnReadConfig->SetVisible(refresh);
    f.BtnOpenConfig->SetVisible(open);
    f.BtnSaveConfig->SetVisible(save);
}

// A check box set unchecked with its click handler run, whatever its state was.
// The modes for one device: its name and address may be edited.
void OneDeviceView(TConfig_VNX_7350& f) {
    f.MultipleDeviceMode = false;
    f.ChkDeviceName->SetEnabled(true);
    f.ChkIP->SetEnabled(true);
    f.LabelIPMask->SetEnabled(true);
}

void Uncheck(TConfig_VNX_7350& f, TCheckBox* box) {
    if (box->Checked()) {
        box->SetChecked(false);
    } else {
        f.CheckGroups->GroupBoxClick(box);
    }
}

// The page control, Refresh and Apply while a read or a copy runs.
void EnableDeviceControls(TConfig_VNX_7350& f, bool enabled) {
    f.PageConfig->SetEnabled(enabled);
    f.BtnReadConfig->SetEnabled(enabled);
    f.BtnWriteConfig->SetEnabled(enabled);
}

// The captioned companion boxes follow their group boxes.
void FollowCompanionBoxes(TConfig_VNX_7350& f) {
    f.ChkAdminVIDtoUser->SetChecked(f.ChkAdminVID->Checked());
    f.Chk11gWPAtoUser->SetChecked(f.Chk11gWPA->Checked());
    f.Chk11gAccountingModeToUser->SetChecked(f.Chk11gAccountingMode->Checked());
    f.Chk11gAccountingModeToUser->SetEnabled(f.Chk11gAccountingMode->Enabled());
    f.Chk11gAuthTypeToUser->SetChecked(f.Chk11gAuthType->Checked());
}

}  // namespace

// ---- Modes ----

void TConfig_VNX_7350::SetDeviceConfigMode() {
    SetCaption("Device Configuration");
    ShowButtons(*this, true, true, true, true);
    OneDeviceView(*this);
}

void TConfig_VNX_7350::SetMultipleDeviceConfigMode() {
    MultipleDeviceMode = true;
    SetCaption("Mutilple Device Configuration");
    ShowButtons(*this, true, false, true, true);
    // One configuration for several devices: no name and no address, which would be the same on
    // every device.
    for (TCheckBox* box : {ChkDeviceName, ChkIP}) {
        box->SetEnabled(true);
        Uncheck(*this, box);
    }
    ChkDeviceName->SetEnabled(false);
    ChkIP->SetEnabled(false);
    LabelIPMask->SetEnabled(false);
    CopyMode = false;
}

void TConfig_VNX_7350::SetReadConfigMode() {
    SetCaption("Read Configurations");
    ShowButtons(*this, false, true, false, true);
    OneDeviceView(*this);
}

void TConfig_VNX_7350::SetEditConfigMode() {
    SetCaption("Edit Configurations");
    ShowButtons(*this, false, false, true, true);
    OneDeviceView(*this);
}

// ---- Device operations ----

void TConfig_VNX_7350::ReadConfiguration() {
    CopyMode = false;
    TListItem* row = MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
    if (!row || !CommandQueue1) return;
    EnableDeviceControls(*this, false);
    const ScopeExit enable([this] { EnableDeviceControls(*this, true); });
    SetDeviceStatus(row, ".....");
    LoadConfigFile("");
    const std::string file = DeviceFile(MainForm->AppDir, row, ".RD");
    const std::string apList = TempFolder() + "APlist";
    const std::string& password = MainForm->AccessPassword;
    CommandQueue1->AddCommand(CmdReadConfig, row, ReadTicks(), password, file);
    CommandQueue1->AddCommand(CmdGetAPList, row, ReadTicks(), password, apList);
    CommandQueue1->AddCommand(CmdLoadConfig, row, 0, file);
    CommandQueue1->AddCommand(CmdReplaceStatus, row, 0, "OK", ".....");
    CommandQueue1->AddCommand(CmdLoadAPListOnRead, row, 0, apList);
    CommandQueue1->Run();
}

void TConfig_VNX_7350::CopyConfiguration(TListItem* source, TListItem* target) {
    CopyMode = false;
    EnableDeviceControls(*this, false);
    const ScopeExit enable([this] { EnableDeviceControls(*this, true); });
    if (!source) {
        ShowMessage("source is NULL,Please choose again");
        return;
    }
    if (!target) {
        ShowMessage("target is NULL,Please choose again");
        return;
    }
    if (!CommandQueue1) return;
    SetDeviceStatus(source, ".....");
    LoadConfigFile("");
    // The source's file, loaded on behalf of the target: the target row takes the load's status.
    const std::string file = DeviceFile(MainForm->AppDir, source, ".RD");
    CommandQueue1->AddCommand(CmdReadConfig, source, ReadTicks(), MainForm->AccessPassword, file);
    SetDeviceStatus(target, ".....");
    CommandQueue1->AddCommand(CmdLoadConfig, target, 0, file);
    CommandQueue1->Run();
    // Only a copy that loaded is applied as a copy.
    CopyMode = LoadedContent;
}

// ---- Bottom buttons ----

void TConfig_VNX_7350::Button1Click(TObject*) {
    for (TControl* c : {static_cast<TControl*>(CBox11gWMM), static_cast<TControl*>(CBox11gshortpreamble),
                        static_cast<TControl*>(CBoxAutoChannelScan)}) {
        c->SetEnabled(true);
    }
    CheckAllGroups();
    AdjustConfigFormView();
    FollowCompanionBoxes(*this);
}

void TConfig_VNX_7350::Button2Click(TObject*) {
    for (TControl* c : {static_cast<TControl*>(CBox11gWMM), static_cast<TControl*>(CBox11gshortpreamble),
                        static_cast<TControl*>(CBoxAutoChannelScan)}) {
        c->SetEnabled(false);
    }
    Chk11gWireless->SetChecked(false);
    UncheckAllGroups();
    FollowCompanionBoxes(*this);
}

void TConfig_VNX_7350::BtnReadConfigClick(TObject*) { ReadConfiguration(); }

void TConfig_VNX_7350::ConfigButtonsBtnExitClick(TObject*) {
    if (CommandQueue1) CommandQueue1->Clear();
    CopyMode = false;
}

void TConfig_VNX_7350::ConfigButtonsBtnOpenConfigClick(TObject*) {
    OpenDcfFromDialog(*this, *OpenDialog, *SaveDialog, [this](const std::string& name) { return OpenConfigFile(name); });
}

void TConfig_VNX_7350::ConfigButtonsBtnSaveConfigClick(TObject*) { SaveDcfFromDialog(*this, *OpenDialog, *SaveDialog); }

int TConfig_VNX_7350::SaveDcfFile(const std::string& fileName) { return ::SaveDcfFile(*this, fileName); }

int SaveConfigToFile(TConfig_Form* form, const std::string& fileName) {
    return form ? form->SaveConfigFile(nullptr, fileName) : -1;
}
