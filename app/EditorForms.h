// The configuration editors and the setup wizard as far as the start-up needs them: their forms
// exist from the start to the end of the program, created in their order.
#pragma once

#include <string>

#include "ConfigForm.h"
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "EditorForms.form.h"
#include "Forms.h"
#include "StdCtrls.h"

class TButton;
class TPageControl;
class TRadioButton;

// The setup wizard.
class TWizardForm7350 : public TConfig_Form, public TWizardForm7350Components {
public:
    explicit TWizardForm7350(TComponent* AOwner);
    ~TWizardForm7350() override;

    // ---- What the main window's wizard button resets and starts (the resource's WizardControl,
    // btPrev, btNext, RB_nosecurity, RB_wep, RB_wpapsk, Edupdateinterval, EdPassPhrase) ----
    // Queues the upload of the first selected device's configuration into Config/Temp/<MAC>.RD
    // and its load into the wizard, and runs the queue (no progress window).
    virtual void ReadDeviceConfig();
    // Queues the first selected device's channel-list request and runs the queue.
    virtual void RequestChannelList();
    // The no-security choice: the key settings are of no use then.
    void RB_nosecurityClick(TObject* Sender);

    // ---- What the main window's apply operation uses: EdPassword, the devices' new access
    // password ----
    // Writes the wizard's configuration for the row (may be nullptr) to the file: 0, or any other
    // value when nothing usable was written. This form writes nothing and returns -1.
    virtual int SaveWizardConfigFile(TListItem* device, const std::string& fileName);
};

// The configuration editor for firmware below 2.50.
class TVNX_7350V240 : public TConfig_Form {
public:
    explicit TVNX_7350V240(TComponent* AOwner);
    ~TVNX_7350V240() override;
    void SetDeviceConfigMode() override;
    void SetMultipleDeviceConfigMode() override;
};

extern TWizardForm7350* WizardForm7350;
extern TVNX_7350V240* VNX_7350V240;

// The state that a paste and a configuration read share: the 2.50 editor's pair is its unit state
// (ConfigState.h); the older editor's is here.
namespace Vnx_7350v240 {
extern std::string PasteTargetIP;
extern bool PastePending;
}  // namespace Vnx_7350v240
