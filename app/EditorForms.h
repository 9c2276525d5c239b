// The configuration editors as far as the start-up needs them, and the setup wizard: their forms
// exist from the start to the end of the program, created in their order.
#pragma once

#include <string>

#include "ConfigForm.h"
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WizardForm7350.h"

// The configuration editor for firmware below 2.50.
class TVNX_7350V240 : public TConfig_Form {
public:
    explicit TVNX_7350V240(TComponent* AOwner);
    ~TVNX_7350V240() override;
    void SetDeviceConfigMode() override;
    void SetMultipleDeviceConfigMode() override;
};

extern TVNX_7350V240* VNX_7350V240;

// The state that a paste and a configuration read share: the 2.50 editor's pair is its unit state
// (ConfigState.h); the older editor's is here.
namespace Vnx_7350v240 {
extern std::string PasteTargetIP;
extern bool PastePending;
}  // namespace Vnx_7350v240
