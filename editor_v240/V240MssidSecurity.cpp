// The security of the entry the Multi-SSID with VLAN page shows: the key group (slot, type, size,
// key) for no security and WEP, the WPA group (cipher, group key interval, pass phrase, the shared
// RADIUS server) for the rest; the primary SSID's own settings shown read-only; and the entry's
// para value built from the page.
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "MssidProfile.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "V240Mssid.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WepKeyEntry.h"

using namespace pages;
using namespace v240mssid;

namespace {

// Where the WPA group stands in the entry's setting group when it replaces the key group.
constexpr int WpaGroupTop = 60;

}  // namespace

void TVNX_7350V240::CBoxMSecruChange(TObject*) {
    const Page page(*this);
    const MssidSecurityChoice chosen = page.ChosenSecurity();
    page.ShowChosenSecurity(chosen, WpaGroupTop, SharedHeld(State));
    // The RADIUS server's fields: on for EAP, off for PSK.
    if (chosen.Psk || chosen.Eap) {
        EnableControls({Ed11gMRadiusServer, Ed11gMRadiusPort, Ed11gMRadiusSecret}, chosen.Eap);
    }
    // Only an EAP type shows the primary's RADIUS server.
    page.EnableChosenSecurity(chosen, SharedHeld(State), State.PassPhrase11g, false);

    if (State.DeviceCapabilities[Capability::MssidWdsSupported] && CBox11gAPMode->Text() == "WDS with AP") {
        // Every SSID has the primary's security: shown, not chosen.
        EnableControls({CBox11gMCipherType, Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, CBoxKeyIndex, CBoxKeyType,
                        CBoxKeySize, EdWepKeytoUser},
                       false);
        SelectText(CBox11gMCipherType, CBox11gCipherType->Text());
        Ed11gMGrpKeyUpdInteval->SetText(Ed11gGrpKeyUpdInteval->Text());
        Ed11gMPassPhrase->SetText(Ed11gPassPhrase->Text());
        int k = 0;
        if (TryStrToInt(CBox11gKeyIdx->Text(), k) && k >= 1 && k <= 4) {
            TComboBox* const sizes[] = {CBox11gWepKeyLen1, CBox11gWepKeyLen2, CBox11gWepKeyLen3, CBox11gWepKeyLen4};
            TComboBox* const types[] = {CBox11gWepKeyAH1, CBox11gWepKeyAH2, CBox11gWepKeyAH3, CBox11gWepKeyAH4};
            TEdit* const entries[] = {Ed11gWepKey1toUser, Ed11gWepKey2toUser, Ed11gWepKey3toUser, Ed11gWepKey4toUser};
            SelectText(CBoxKeyIndex, CBox11gKeyIdx->Text());
            SelectText(CBoxKeyType, types[k - 1]->Text());
            SelectText(CBoxKeySize, sizes[k - 1]->Text());
            // The masks first: a new mask empties the key, so the primary's key comes after them.
            CBoxKeySizeChange(CBoxKeySize);
            CBoxKeyTypeChange(CBoxKeyType);
            EdWepKeytoUser->SetText(entries[k - 1]->Text());
            EdWepKeytoUserExit(EdWepKeytoUser);
        }
    }
}

// ---- The key of the entry ----

// The size the sender chose (this editor's reader passes another size combo).
void TVNX_7350V240::CBoxKeySizeChange(TObject* Sender) {
    auto* size = dynamic_cast<TComboBox*>(Sender);
    Page(*this).KeySizeChange(size ? size->Text() : CBoxKeySize->Text());
}

void TVNX_7350V240::EdWepKeyExit(TObject* Sender) { Page(*this).KeyExitComplete(Sender); }

// ---- The WPA settings of the entry ----

// This editor's exits of these fields record nothing of a value in range.
void TVNX_7350V240::Ed11gMGrpKeyUpdIntevalExit(TObject* Sender) { Page(*this).IntervalExit(Sender, false); }

void TVNX_7350V240::Ed11gMRadiusPortExit(TObject* Sender) { Page(*this).RadiusPortExit(Sender, false); }
