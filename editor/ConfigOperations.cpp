// The editor's device operations: reading a device's configuration (with its AP list) and copying
// one device's configuration for another through the command queue, and the bottom buttons Open
// and Save with the companion boxes Check All and Clear Checks refresh. The modes and the other
// bottom buttons are both editors' (TEditorFormBase).
#include <string>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "Config_VNX_7350.h"
#include "DcfFiles.h"
#include "Dialogs.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

std::string TempFolder() { return MainForm->AppDir + DeviceFilesFolder; }

}  // namespace

// ---- Device operations ----

// The configuration's upload and load, and the AP list's.
void TConfig_VNX_7350::QueueRead(TListItem* row, const std::string& file) {
    const std::string apList = TempFolder() + "APlist";
    const std::string& password = MainForm->AccessPassword;
    CommandQueue1->AddCommand(CmdReadConfig, row, UploadTicks(), password, file);
    CommandQueue1->AddCommand(CmdGetAPList, row, UploadTicks(), password, apList);
    CommandQueue1->AddCommand(CmdLoadConfig, row, 0, file);
    CommandQueue1->AddCommand(CmdReplaceStatus, row, 0, "OK", ".....");
    CommandQueue1->AddCommand(CmdLoadAPListOnRead, row, 0, apList);
}

void TConfig_VNX_7350::CopyConfiguration(TListItem* source, TListItem* target) {
    CopyMode = false;
    // The controls are shut before the rows are looked at: a missing row clears the copy mode.
    const DeviceWork busy(*this);
    if (!CopyRowsGiven(source, target) || !MainForm || !CommandQueue1) return;
    QueueCopy(source, target);
}

// ---- Bottom buttons ----

// The captioned companion boxes follow their group boxes.
void TConfig_VNX_7350::FollowCompanionBoxes() {
    ChkAdminVIDtoUser->SetChecked(ChkAdminVID->Checked());
    Chk11gWPAtoUser->SetChecked(Chk11gWPA->Checked());
    Chk11gAccountingModeToUser->SetChecked(Chk11gAccountingMode->Checked());
    Chk11gAccountingModeToUser->SetEnabled(Chk11gAccountingMode->Enabled());
    Chk11gAuthTypeToUser->SetChecked(Chk11gAuthType->Checked());
    ShowAdminVlanSwitch();
}
