#include "VNX_7350V240.h"

#include "V240State.h"

TVNX_7350V240* VNX_7350V240 = nullptr;

namespace {
const char* const DeviceConfigCaption = "Device Configuration";
const char* const MultipleDeviceConfigCaption = "Mutilple Device Configuration";
}  // namespace

TVNX_7350V240::TVNX_7350V240(TComponent* AOwner) : TConfig_Form(AOwner) { LoadResource(this); }

TVNX_7350V240::~TVNX_7350V240() {
    if (VNX_7350V240 == this) VNX_7350V240 = nullptr;
}

void TVNX_7350V240::FormCreate(TObject*) { PageConfig->SetActivePage(TabShtComm); }

bool TVNX_7350V240::IntCheck(int, int, const std::string&) { return false; }
void TVNX_7350V240::AdjustConfigFormView() {}
void TVNX_7350V240::PageConfigChange(TObject*) {}
void TVNX_7350V240::SetDeviceConfigMode() { SetCaption(DeviceConfigCaption); }
void TVNX_7350V240::SetMultipleDeviceConfigMode() { SetCaption(MultipleDeviceConfigCaption); }
void TVNX_7350V240::SetReadConfigMode() {}
void TVNX_7350V240::SetEditConfigMode() {}
int TVNX_7350V240::LoadRogueApListFile(const std::string& fileName) { return TConfig_Form::LoadRogueApListFile(fileName); }
int TVNX_7350V240::LoadApListFile(const std::string& fileName) { return TConfig_Form::LoadApListFile(fileName); }
void TVNX_7350V240::SetChannelList(const std::string&) {}
void TVNX_7350V240::Button1Click(TObject*) {}
void TVNX_7350V240::Button2Click(TObject*) {}
void TVNX_7350V240::BtnReadConfigClick(TObject*) {}
void TVNX_7350V240::ConfigButtonsBtnExitClick(TObject*) {}
