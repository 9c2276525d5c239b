// The configuration editors as far as the start-up needs them, and the setup wizard: their forms
// exist from the start to the end of the program, created in their order.
#pragma once

#include <string>

#include "ConfigForm.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WizardForm7350.h"

// The configuration editor for firmware 2.50 and later.
class TConfig_VNX_7350 : public TConfig_Form {
public:
    explicit TConfig_VNX_7350(TComponent* AOwner);
    ~TConfig_VNX_7350() override;
    void SetDeviceConfigMode() override;
    void SetMultipleDeviceConfigMode() override;
};

// The configuration editor for firmware below 2.50.
class TVNX_7350V240 : public TConfig_Form {
public:
    explicit TVNX_7350V240(TComponent* AOwner);
    ~TVNX_7350V240() override;
    void SetDeviceConfigMode() override;
    void SetMultipleDeviceConfigMode() override;
};

extern TConfig_VNX_7350* Config_VNX_7350;
extern TVNX_7350V240* VNX_7350V240;

// The editor's state that a paste and a configuration read share (UseAsciiCodes: ConfigText.h).
extern std::string PasteTargetIP;
extern bool PastePending;
namespace Vnx_7350v240 {
extern std::string PasteTargetIP;
extern bool PastePending;
}  // namespace Vnx_7350v240
