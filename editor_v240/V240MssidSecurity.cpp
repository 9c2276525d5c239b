// The security of the entry the Multi-SSID with VLAN page shows: the key group (slot, type, size,
// key) for no security and WEP, the WPA group (cipher, group key interval, pass phrase, the shared
// RADIUS server) for the rest; the primary SSID's own settings shown read-only; and the entry's
// para value built from the page.
#include <algorithm>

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

namespace v240mssid {

int SetEntryLength(TVNX_7350V240& f, const std::string& sizeText) {
    const int length = WepKeyEntryLength(f.CBoxKeyType->Text(), sizeText);
    if (length > 0) f.EdWepKeytoUser->SetMaxLength(length);
    return length;
}

}  // namespace v240mssid

namespace {

// Where the WPA group stands in the entry's setting group when it replaces the key group.
constexpr int WpaGroupLeft = 10;
constexpr int WpaGroupTop = 60;

bool OneOfTheWepChoices(const std::string& security) {
    return OneOf(security, {"None", "Open", "Shared", "Open System/Shared Key"});
}

}  // namespace

std::string TVNX_7350V240::BuildMssidParaValue() {
    MssidProfileFields fields;
    fields.Ssid = EdSSID->Text();
    fields.Security = CBoxMSecru->Text();
    fields.KeyIndex = CBoxKeyIndex->Text();
    fields.KeySize = CBoxKeySize->Text();
    fields.Key = MssidKeyToDevice(EdWepKey->RawText(), CBoxKeyType->Text() == "ASCII");
    fields.Cipher = CBox11gMCipherType->Text();
    fields.PassPhrase = Ed11gMPassPhrase->Text();
    fields.VlanId = ChkVLANState->Checked() ? EdGroupID->Text() : std::string("1");
    return BuildMssidPara(fields, State.UseAsciiCodes);
}

void TVNX_7350V240::LoadMssidKeyFields() {
    int k = 0;
    if (!TryStrToInt(CBox11gKeyIdx->Text(), k)) k = 0;
    CBoxKeyIndex->SetItemIndex(CBox11gKeyIdx->ItemIndex());
    if (k < 1 || k > 4) return;
    TComboBox* const sizes[] = {CBox11gWepKeyLen1, CBox11gWepKeyLen2, CBox11gWepKeyLen3, CBox11gWepKeyLen4};
    TComboBox* const types[] = {CBox11gWepKeyAH1, CBox11gWepKeyAH2, CBox11gWepKeyAH3, CBox11gWepKeyAH4};
    TMaskEdit* const keys[] = {Ed11gWepKey1, Ed11gWepKey2, Ed11gWepKey3, Ed11gWepKey4};
    SelectText(CBoxKeySize, sizes[k - 1]->Text());
    SelectText(CBoxKeyType, types[k - 1]->Text());
    // The key edit takes the slot's mask before its key, or a longer key would be cut.
    CBoxKeySizeChange(CBoxKeySize);
    EdWepKey->SetText(keys[k - 1]->RawText());
}

void TVNX_7350V240::CBoxMSecruChange(TObject*) {
    const std::string security = CBoxMSecru->Text();
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const bool psk = IsPskAuthType(security);
    const bool eap = IsEapAuthType(security);
    const bool keyGroup = OneOfTheWepChoices(security);

    if (!ChkMultiSSIDver->Checked()) {
        EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser, CBox11gMCipherType,
                        Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, Ed11gMRadiusServer, Ed11gMRadiusPort,
                        Ed11gMRadiusSecret},
                       false);
    }

    GBWPA11g->SetVisible(!keyGroup);
    GBkeysetting->SetVisible(keyGroup);
    if (!keyGroup) {
        GBWPA11g->SetLeft(WpaGroupLeft);
        GBWPA11g->SetTop(WpaGroupTop);
    }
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
    if (security == "None") EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser}, false);
    if (keyGroup && security != "None") {
        EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser}, true);
    }

    // A WPA SSID takes the group keys of slots 2 and 3; the entry shown counts once it is saved.
    ApplyKeyIndexChoices(*this, choice, true);

    if (primary) {
        if (keyGroup) {
            SelectText(CBoxKeyIndex, CBox11gKeyIdx->Text());
            LoadMssidKeyFields();
            EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser}, false);
        } else {
            SelectText(CBox11gMCipherType, CBox11gCipherType->Text());
            Ed11gMGrpKeyUpdInteval->SetText(Ed11gGrpKeyUpdInteval->Text());
            if (psk) {
                Ed11gMPassPhrase->SetText(State.PassPhrase11g);
                Ed11gMRadiusSecret->SetText("");
            } else if (eap) {
                KsEditConstraintExt::SetPanelText(Ed11gMRadiusServer, Ed11gRadiusServer->Caption());
                Ed11gMRadiusPort->SetText(Ed11gRadiusPort->Text());
                Ed11gMRadiusSecret->SetText(State.RadiusSecret11g);
                Ed11gMPassPhrase->SetText("");
            }
            EnableControls({CBox11gMCipherType, Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, Ed11gMRadiusServer,
                            Ed11gMRadiusPort, Ed11gMRadiusSecret},
                           false);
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

void TVNX_7350V240::CBoxKeyTypeChange(TObject*) {
    const std::string type = CBoxKeyType->Text();
    if (type == "ASCII" || type == "HEX") {
        Constraints->SetHexMode(type == "HEX");
        Constraints->SetKeyMask(EdWepKey, ' ', WepKeyGroupsOfSize(CBoxKeySize->Text()));
    }
    SetEntryLength(*this, CBoxKeySize->Text());
}

void TVNX_7350V240::CBoxKeySizeChange(TObject* Sender) {
    auto* size = dynamic_cast<TComboBox*>(Sender);
    const std::string sizeText = size ? size->Text() : CBoxKeySize->Text();
    // The entry mode follows the page's own key type, whatever key was masked last.
    Constraints->SetHexMode(CBoxKeyType->Text() == "HEX");
    Constraints->SetKeyMask(EdWepKey, ' ', WepKeyGroupsOfSize(sizeText));
    EdWepKeyChange(EdWepKey);
    SetEntryLength(*this, sizeText);
}

void TVNX_7350V240::EdWepKeyChange(TObject*) {
    std::string entry = EdWepKey->RawText();
    entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
    EdWepKeytoUser->SetText(entry);
}

void TVNX_7350V240::EdWepKeyExit(TObject* Sender) {
    if (CBoxKeyType->Text() != "ASCII") return;
    const int groups = WepKeyGroupsOfSize(CBoxKeySize->Text());
    if (static_cast<int>(WepKeyCharsEntered(EdWepKey->Text())) < groups) {
        ShowMessage("Input char isn't enough,Try again");
        FocusAgain(Sender);
    }
}

void TVNX_7350V240::EdWepKeytoUserKeyPress(TObject*, char& Key) {
    if (CBoxKeyType->Text() != "HEX") return;
    if (Key == 8 || IsHexDigit(Key)) return;
    Key = 0;
    ShowMessage("Please input hexadecimal digitals.");
}

void TVNX_7350V240::EdWepKeytoUserExit(TObject*) {
    const int length = SetEntryLength(*this, CBoxKeySize->Text());
    const std::string entry = EdWepKeytoUser->Text();
    const std::string problem = WepKeyEntryProblem(entry, length, CBoxKeyIndex->Text());
    if (!problem.empty()) {
        ShowMessage(problem);
        EdWepKeytoUser->SetFocus();
        return;
    }
    EdWepKey->SetText(WepKeyEntryToKeyText(entry, CBoxKeyType->Text() == "HEX"));
}

// ---- The WPA settings of the entry ----

void TVNX_7350V240::Ed11gMGrpKeyUpdIntevalExit(TObject* Sender) {
    if (Trim(Ed11gMGrpKeyUpdInteval->Text()).empty()) {
        ShowMessage("Please input value in Group Key Update Interval.");
        FocusAgain(Sender);
        return;
    }
    if (IntCheck(300, 9999999, Ed11gMGrpKeyUpdInteval->Text())) return;
    Ed11gMGrpKeyUpdInteval->SetText("1800");
    FocusAgain(Sender);
}

void TVNX_7350V240::Ed11gMRadiusPortExit(TObject* Sender) {
    if (Trim(Ed11gMRadiusPort->Text()).empty()) {
        ShowMessage("Please input value in Radius Port.");
        FocusAgain(Sender);
        return;
    }
    if (IntCheck(1, 65535, Ed11gMRadiusPort->Text())) return;
    Ed11gMRadiusPort->SetText("1");
    FocusAgain(Sender);
}
