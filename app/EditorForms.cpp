#include "EditorForms.h"

#include "StdCtrls.h"

TConfig_VNX_7350* Config_VNX_7350 = nullptr;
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

TVNX_7350V240::TVNX_7350V240(TComponent* AOwner) : TConfig_Form(AOwner) {
    SetName("VNX_7350V240");
    SetCaption(DeviceConfigCaption);
}

TVNX_7350V240::~TVNX_7350V240() {
    if (VNX_7350V240 == this) VNX_7350V240 = nullptr;
}

void TVNX_7350V240::SetDeviceConfigMode() { SetCaption(DeviceConfigCaption); }

void TVNX_7350V240::SetMultipleDeviceConfigMode() { SetCaption(MultipleDeviceConfigCaption); }
