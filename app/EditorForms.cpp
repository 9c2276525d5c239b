#include "EditorForms.h"

#include "StdCtrls.h"

TVNX_7350V240* VNX_7350V240 = nullptr;

namespace Vnx_7350v240 {
std::string PasteTargetIP;
bool PastePending = false;
}  // namespace Vnx_7350v240

namespace {
const char* const DeviceConfigCaption = "Device Configuration";
const char* const MultipleDeviceConfigCaption = "Mutilple Device Configuration";
}  // namespace

TVNX_7350V240::TVNX_7350V240(TComponent* AOwner) : TConfig_Form(AOwner) {
    SetName("VNX_7350V240");
    SetCaption(DeviceConfigCaption);
}

TVNX_7350V240::~TVNX_7350V240() {
    if (VNX_7350V240 == this) VNX_7350V240 = nullptr;
}

void TVNX_7350V240::SetDeviceConfigMode() { SetCaption(DeviceConfigCaption); }

void TVNX_7350V240::SetMultipleDeviceConfigMode() { SetCaption(MultipleDeviceConfigCaption); }
