/*
 * Creates the setup wizard and the configuration editor, and turns the wizard's requests into
 * steps of the shared command queue. A request takes the first selected row of the main window's
 * list, marks its status, adds its steps in order and then runs the queue. Each form clears its
 * own global pointer when destroyed.
 */
#include "EditorForms.h"

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "DeviceSelection.h"
#include "MainFormBase.h"
#include "StdCtrls.h"

TWizardForm7350* WizardForm7350 = nullptr;
TVNX_7350V240* VNX_7350V240 = nullptr;

namespace Vnx_7350v240 {
std::string PasteTargetIP;
bool PastePending = false;
}  // namespace Vnx_7350v240

namespace {
const char* const DeviceConfigCaption = "Device Configuration";
const char* const MultipleDeviceConfigCaption = "Mutilple Device Configuration";
}  // namespace

TWizardForm7350::TWizardForm7350(TComponent* AOwner) : TConfig_Form(AOwner) {
    LoadResource(this);
}

TWizardForm7350::~TWizardForm7350() {
    if (WizardForm7350 == this) WizardForm7350 = nullptr;
}

namespace {
// The first selected row of the device list, or nullptr.
TListItem* FirstSelectedRow() {
    return MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
}
}  // namespace

// Both steps get the same .RD path: the first reads the configuration into that file, the second
// loads it into the wizard, so their order must stay.
void TWizardForm7350::ReadDeviceConfig() {
    TListItem* row = FirstSelectedRow();
    // A row can only come from an existing MainForm, so the uses of MainForm below need no check.
    if (!row || !CommandQueue1) return;
    const std::string file = DeviceFile(MainForm->AppDir, row, ".RD");
    // The steps run only for a row that is ready.
    SetDeviceStatus(row, ".....");
    // Both settings are in ticks of 10 ms: 30 s and 5 s arrive as 3000 and 500.
    CommandQueue1->AddCommand(CmdReadConfig, row, SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance),
                              MainForm->AccessPassword, file);
    CommandQueue1->AddCommand(CmdWizardLoadConfig, row, 0, file);
    CommandQueue1->Run();
}

void TWizardForm7350::RequestChannelList() {
    TListItem* row = FirstSelectedRow();
    if (!row || !CommandQueue1) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "0");
    CommandQueue1->AddCommand(CmdGetChannelList, row, 0, MainForm->AccessPassword);
    CommandQueue1->Run();
}

void TWizardForm7350::RB_nosecurityClick(TObject*) {
    // A click that leaves the button unchecked changes no field.
    if (!RB_nosecurity->Checked()) return;
    EdPassPhrase->SetEnabled(false);
    Edupdateinterval->SetEnabled(false);
}

int TWizardForm7350::SaveWizardConfigFile(TListItem*, const std::string&) { return -1; }

TVNX_7350V240::TVNX_7350V240(TComponent* AOwner) : TConfig_Form(AOwner) {
    SetName("VNX_7350V240");
    SetCaption(DeviceConfigCaption);
}

TVNX_7350V240::~TVNX_7350V240() {
    if (VNX_7350V240 == this) VNX_7350V240 = nullptr;
}

// The two modes differ here in the window title alone.
void TVNX_7350V240::SetDeviceConfigMode() { SetCaption(DeviceConfigCaption); }

void TVNX_7350V240::SetMultipleDeviceConfigMode() { SetCaption(MultipleDeviceConfigCaption); }
