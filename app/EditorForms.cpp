#include "EditorForms.h"

TConfig_VNX_7350* Config_VNX_7350 = nullptr;
TWizardForm7350* WizardForm7350 = nullptr;
TVNX_7350V240* VNX_7350V240 = nullptr;

std::string PasteTargetIP;
bool PastePending = false;
namespace Vnx_7350v240 {
std::string PasteTargetIP;
bool PastePending = false;
}  // namespace Vnx_7350v240

namespace {
const char* const DeviceConfigCaption = "Device Configuration";
const char* const MultipleDeviceConfigCaption = "Mutilple Device Configuration";
}  // namespace

TConfig_VNX_7350::TConfig_VNX_7350(TComponent* AOwner) : TConfig_Form(AOwner) {
    SetName("Config_VNX_7350");
    SetCaption(DeviceConfigCaption);
}

TConfig_VNX_7350::~TConfig_VNX_7350() {
    if (Config_VNX_7350 == this) Config_VNX_7350 = nullptr;
}

void TConfig_VNX_7350::SetDeviceConfigMode() { SetCaption(DeviceConfigCaption); }

void TConfig_VNX_7350::SetMultipleDeviceConfigMode() { SetCaption(MultipleDeviceConfigCaption); }

TWizardForm7350::TWizardForm7350(TComponent* AOwner) : TConfig_Form(AOwner) {
    SetName("WizardForm7350");
    SetCaption("Wizard");

    EdPassword = new TEdit(this);
    EdPassword->SetName("EdPassword");
    EdPassword->SetParent(this);
    EdPassword->SetMaxLength(12);
    EdPassword->SetPasswordChar('*');
}

TWizardForm7350::~TWizardForm7350() {
    if (WizardForm7350 == this) WizardForm7350 = nullptr;
}

int TWizardForm7350::SaveWizardConfigFile(TListItem*, const std::string&) { return -1; }

TVNX_7350V240::TVNX_7350V240(TComponent* AOwner) : TConfig_Form(AOwner) {
    SetName("VNX_7350V240");
    SetCaption(DeviceConfigCaption);
}

TVNX_7350V240::~TVNX_7350V240() {
    if (VNX_7350V240 == this) VNX_7350V240 = nullptr;
}

void TVNX_7350V240::SetDeviceConfigMode() { SetCaption(DeviceConfigCaption); }

void TVNX_7350V240::SetMultipleDeviceConfigMode() { SetCaption(MultipleDeviceConfigCaption); }
