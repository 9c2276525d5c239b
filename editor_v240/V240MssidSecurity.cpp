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

constexpr const char* PrimaryChoice = Page::PrimaryChoice;

// Where the WPA group stands in the entry's setting group when it replaces the key group.
constexpr int WpaGroupTop = 60;

bool OneOfTheWepChoices(const std::string& security) {
    return OneOf(security, {"None", "Open", "Shared", "Open System/Shared Key"});
}

}  // namespace

void TVNX_7350V240::CBoxMSecruChange(TObject*) {
    const std::string security = CBoxMSecru->Text();
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const bool psk = IsPskAuthType(security);
    const bool eap = IsEapAuthType(security);
    const bool keyGroup = OneOfTheWepChoices(security);

    const Page page(*this);
    if (!ChkMultiSSIDver->Checked()) {
        page.EnableKeyFields(false);
        page.EnableWpaFields(false);
    }

    page.ShowSecurityGroup(keyGroup, WpaGroupTop);
    if (psk) GBWPA11g->SetCaption("PassPhrase Setting");
    if (eap) GBWPA11g->SetCaption("Radius Server Setting");

    if (psk) EnableControls({Ed11gMRadiusServer, Ed11gMRadiusPort, Ed11gMRadiusSecret}, false);
    if (eap) {
        EnableControls({Ed11gMRadiusServer, Ed11gMRadiusPort, Ed11gMRadiusSecret}, true);
        KsEditConstraintExt::SetPanelText(Ed11gMRadiusServer, State.RadiusServer11g);
        Ed11gMRadiusPort->SetText(State.RadiusPort11g);
        Ed11gMRadiusSecret->SetText(State.RadiusSecret11g);
    }
    if (psk) Ed11gMPassPhrase->SetEnabled(true);
    if (eap) Ed11gMPassPhrase->SetEnabled(false);
    if (!primary && (eap || OneOf(security, {"None", "Open", "Shared"}))) Ed11gMPassPhrase->SetText("");
    if (psk || eap) EnableControls({CBox11gMCipherType, Ed11gMGrpKeyUpdInteval}, true);
    if (security == "None") page.EnableKeyFields(false);
    if (keyGroup && security != "None") page.EnableKeyFields(true);

    // A WPA SSID takes the group keys of slots 2 and 3; the entry shown counts once it is saved.
    ApplyKeyIndexChoices(*this, choice, true);

    if (primary) {
        if (keyGroup) {
            page.ShowPrimaryKey();
        } else {
            // Only an EAP type shows the RADIUS server here.
            page.ShowPrimaryWpa(psk, eap, State.PassPhrase11g, State.RadiusSecret11g);
            page.EnableWpaFields(false);
        }
        EdGroupID->SetText(State.MasterVlanId);
    } else if (psk || eap) {
        // The page shows the shared RADIUS server and never edits it.
        EnableControls({Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, Ed11gMRadiusServer, Ed11gMRadiusPort,
                        Ed11gMRadiusSecret},
                       false);
        if (psk) EnableControls({Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase}, true);
    }

    if (State.MssidWdsSupported && CBox11gAPMode->Text() == "WDS with AP") {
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
