#include "Config_VNX_7350.h"

#include "Dialogs.h"
#include "SysUtils.h"

TConfig_VNX_7350* Config_VNX_7350 = nullptr;

TConfig_VNX_7350::TConfig_VNX_7350(TComponent* AOwner) : TConfig_Form(AOwner) { LoadResource(this); }

TConfig_VNX_7350::~TConfig_VNX_7350() {
    if (Config_VNX_7350 == this) Config_VNX_7350 = nullptr;
}

void TConfig_VNX_7350::FormCreate(TObject*) {}

bool TConfig_VNX_7350::IntCheck(int, int, const std::string&) { return false; }
