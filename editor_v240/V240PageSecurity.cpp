// The authentication settings of the Security page: the 802.11g and 802.11a authentication types
// with their WPA pages, cipher types, pass phrases and RADIUS servers, what they do to the WEP
// keys, the AP modes and the multi-SSID profiles, and the checks of the WPA and RADIUS fields.
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigText.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KsChkGroups.h"
#include "MainFormBase.h"
#include "MssidProfile.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "V240State.h"
#include "VNX_7350V240.h"

using namespace pages;

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The cipher types a PSK type offers in an 802.11g AP mode on firmware that chooses them by mode;
// none for a mode that keeps the list. This firmware's "WDS with AP" has no "Auto".
std::optional<std::vector<std::string>> PskCiphers(const std::string& apMode) {
    if (apMode == "WDS with AP") return {{"AES"}};
    return PskCipherItems(apMode);
}

bool NewCipherRulesHold(const TV240State& state) {
    return NewCipherRules(RowFirmware.FirmwareVersion, RowFirmware.FirmwareVersionText, state.WdsForUs);
}

TListItem* SelectedDevice() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

// The 802.11g AP modes that the model of the device row offers (the VNX-7350AP: the list the last
// read gave).
void OfferModelApModes(TComboBox* apModes, TListItem* device, const std::string& apModeList) {
    const std::string model = GetDeviceField(device, "Model Name");
    if (model == "VNX-7350AP") {
        apModes->Items()->SetCommaText(apModeList);
        apModes->SetItemIndex(-1);
    } else if (model == "VNX-7450AP") {
        SetItems(apModes, {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater"});
    } else {
        SetItems(apModes, {"Access Point", "PtP Bridge", "PtMP Bridge"});
    }
}

// Profiles that use EAP under a primary SSID that cannot serve them lose their security; true
// when one did.
bool DropEapProfiles(TListView* profiles) {
    bool changed = false;
    for (int i = 0; i < profiles->Items()->Count(); ++i) {
        TListItem* row = profiles->Items()->Item(i);
        if (row->Caption() == "Primary" || !Contains(SubItemText(row, MssidColEncryption), "EAP")) continue;
        SetSubItemText(row, MssidColEncryption, "None");
        SetSubItemText(row, MssidColValue, MssidParaWithoutEap(SubItemText(row, MssidColValue)));
        changed = true;
    }
    return changed;
}

// WPA takes key slots 2 and 3 when a profile other than the primary SSID uses WPA, or when the
// primary SSID does and another profile exists.
bool WpaTakesKeySlots(TListView* profiles, const std::string& authType) {
    bool others = false;
    for (int i = 0; i < profiles->Items()->Count(); ++i) {
        TListItem* row = profiles->Items()->Item(i);
        if (row->Caption() == "Primary") continue;
        others = true;
        if (Contains(SubItemText(row, MssidColEncryption), "WPA")) return true;
    }
    return others && IsWpaAuthType(authType);
}

// The items replaced, the combo's choice kept where it can be, else its first item.
void OfferKeepingChoice(TComboBox* combo, const std::vector<std::string>& items) {
    const std::string chosen = combo->Text();
    SetItems(combo, items);
    SelectText(combo, chosen);
    if (combo->ItemIndex() < 0) combo->SetItemIndex(0);
}

}  // namespace

void TVNX_7350V240::CBox11gAuthTypeChange(TObject*) {
    if (!Chk11gAuthType->Checked()) return;
    const std::string auth = CBox11gAuthType->Text();
    const std::string apMode = CBox11gAPMode->Text();
    TListItem* device = SelectedDevice();

    CBoxMIndexChange(CBoxMIndex);

    // The WPA page.
    const bool wpa = IsWpaAuthType(auth);
    TabShtWPA11g->SetTabVisible(wpa);
    Chk11gWPA->SetChecked(wpa);
    if (wpa && CBox11gCipherType->Text().empty()) CBox11gCipherType->SetItemIndex(0);
    CheckGroups->GroupBoxClick(Chk11gWPA);

    // WPA leaves the WEP keys alone.
    EnableControls({CBox11gKeyIdx, CBox11gWepKeyLen1, CBox11gWepKeyLen2, CBox11gWepKeyLen3, CBox11gWepKeyLen4,
                    Ed11gWepKey1, Ed11gWepKey2, Ed11gWepKey3, Ed11gWepKey4, CBox11gWepKeyAH1, CBox11gWepKeyAH2,
                    CBox11gWepKeyAH3, CBox11gWepKeyAH4},
                   !wpa);

    const std::initializer_list<TControl*> server = {Panel11gDNSIP, Ed11gDNS, Ed11gRadiusServer, Ed11gRadiusPort,
                                                     Ed11gRadiusSecret};
    if (IsPskAuthType(auth)) {
        const bool newRules = NewCipherRulesHold(State);
        if (newRules) {
            const std::string cipher = CBox11gCipherType->Text();
            if (const auto items = PskCiphers(apMode)) SetItems(CBox11gCipherType, *items);
            SelectText(CBox11gCipherType, cipher);
            if (CBox11gCipherType->ItemIndex() < 0) CBox11gCipherType->SetItemIndex(0);
        }
        Chk11gAPMode->SetEnabled(true);
        if (CBox11gCipherType->Text().empty()) CBox11gCipherType->SetItemIndex(0);
        if (OneOf(apMode, {"AP Client", "Wireless Client"})) {
            CBox11gCipherType->SetEnabled(newRules);
            if (!newRules) CBox11gCipherType->SetItemIndex(2);
        }
        EnableControls(server, false);
        GBox11gSecurityServer->SetVisible(false);
    } else if (IsEapAuthType(auth)) {
        CBox11gCipherType->SetEnabled(true);
        GBox11gSecurityServer->SetVisible(true);
        EnableControls(server, true);
    } else if (device) {
        OfferModelApModes(CBox11gAPMode, device, State.ApModeList);
        SelectText(CBox11gAPMode, apMode);
    }

    // The WEP status.
    CBox11gWepStatus->SetEnabled(true);
    if (OneOf(auth, {"Shared", "Open System/Shared Key"})) {
        SelectText(CBox11gWepStatus, "Enable");
        CBox11gWepStatus->SetEnabled(false);
    } else if (auth != "Open") {
        CBox11gWepStatus->SetEnabled(false);
    }

    // The pass phrase: EAP has none, PSK shows the one remembered.
    if (IsEapAuthType(auth)) {
        Ed11gPassPhrase->SetEnabled(false);
        Ed11gPassPhrase->SetColor(clBtnFace);
        Ed11gPassPhrase->SetText("");
        Label11gPassPhrase->SetEnabled(false);
    } else if (IsPskAuthType(auth)) {
        Ed11gPassPhrase->SetEnabled(true);
        Ed11gPassPhrase->SetColor(clWindow);
        Ed11gPassPhrase->SetText(State.PassPhrase11g);
        Label11gPassPhrase->SetEnabled(true);
    }

    // On the guest SSIDs' page WPA takes their security away, and that is all.
    if (wpa && PageConfig->ActivePage() == TabShtMultiSSID) {
        TCheckBox* guests[] = {Chk11gSSIDStatus1, Chk11gSSIDStatus2, Chk11gSSIDStatus3};
        TComboBox* security[] = {CBox11gSecurity1, CBox11gSecurity2, CBox11gSecurity3};
        TComboBox* keyIndex[] = {CBox11gKeyIndex1, CBox11gKeyIndex2, CBox11gKeyIndex3};
        TComboBox* keySize[] = {CBox11gKeySize1, CBox11gKeySize2, CBox11gKeySize3};
        TComboBox* keyType[] = {CBox11gKeyType1, CBox11gKeyType2, CBox11gKeyType3};
        TMaskEdit* keyValue[] = {MEd11gKeyValue1, MEd11gKeyValue2, MEd11gKeyValue3};
        for (size_t k = 0; k < 3; ++k) {
            if (!guests[k]->Checked()) continue;
            SelectText(security[k], "None");
            EnableControls({security[k], keyIndex[k], keySize[k], keyType[k], keyValue[k]}, false);
        }
        return;
    }

    OfferKeepingChoice(CBox11gKeyIdx, {"1", "2", "3", "4"});
    CBox11gKeyIdxChange(CBox11gKeyIdx);
    CBox11gWepStatusChange(CBox11gWepStatus);

    if (!ChkMultiSSIDver->Checked() && !ChkVLANState->Checked()) return;

    // Profiles that need a RADIUS server lose their security when the primary SSID has none.
    if (OneOf(auth, {"Open", "Shared", "Open System/Shared Key"}) || IsPskAuthType(auth)) {
        if (DropEapProfiles(LVMultiSSID)) {
            ShowMessage("To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID "
                        "to non security.");
        }
    }
    CBoxMIndexChange(CBoxMIndex);
    const std::vector<std::string> slots = WpaTakesKeySlots(LVMultiSSID, auth) ? std::vector<std::string>{"1", "4"}
                                                                                : std::vector<std::string>{"1", "2", "3", "4"};
    OfferKeepingChoice(CBoxKeyIndex, slots);
    OfferKeepingChoice(CBox11gKeyIdx, slots);
    CBox11gKeyIdxChange(CBox11gKeyIdx);

    // The profile list again: the primary SSID first, then the other profiles. The store takes
    // every profile row; a list without its primary row keeps its last profile too.
    TListItems* rows = LVMultiSSID->Items();
    if (rows->Count() > 0) {
        TListItems* kept = LVMultiSSID11g->Items();
        kept->Clear();
        const int first = rows->Item(0)->Caption() == "Primary" ? 1 : 0;
        for (int i = first; i < rows->Count(); ++i) {
            TListItem* from = rows->Item(i);
            TListItem* to = kept->Add();
            to->SetCaption(from->Caption());
            for (int c = 0; c < from->SubItems()->Count(); ++c) to->SubItems()->Add(from->SubItems()->Strings(c));
        }
    }
    rows->Clear();
    TListItem* primary = rows->Add();
    primary->SetCaption("Primary");
    for (const std::string& text :
         {Ed11bSSid->Text(), std::string("11g"), auth,
          ChkVLANState->Checked() ? State.MasterVlanId : std::string("OFF"),
          CBox11gWepStatus->Text() == "Enable" ? CBox11gKeyIdx->Text() : std::string("0"), std::string()}) {
        primary->SubItems()->Add(text);
    }
    CopyMssidRows();
}

void TVNX_7350V240::CBox11aAuthTypeChange(TObject*) {
    if (!Chk11aAuthType->Checked()) return;
    const std::string auth = CBox11aAuthType->Text();
    const bool wpa = auth == "wpa-eap" || auth == "wpa-psk";

    TabShtWPA11a->SetTabVisible(wpa);
    Chk11aWPA->SetChecked(wpa);
    CheckGroups->GroupBoxClick(Chk11aWPA);

    // WPA runs in the access point mode only.
    if (wpa) {
        Chk11aAPMode->SetChecked(true);
        Chk11aAPMode->SetEnabled(false);
        SelectText(CBox11aAPMode, "normal");
        CBox11aAPMode->SetEnabled(false);
    } else {
        EnableControls({Chk11aAPMode, CBox11aAPMode}, true);
    }
    EnableControls({CBox11aKeyIdx, CBox11aWepKeyLen1, CBox11aWepKeyLen2, CBox11aWepKeyLen3, CBox11aWepKeyLen4,
                    Ed11aWepKey1, Ed11aWepKey2, Ed11aWepKey3, Ed11aWepKey4},
                   !wpa);

    const std::initializer_list<TControl*> server = {Panel11aDNSIP, Ed11aDNS, Ed11aRadiusServer, Ed11aRadiusPort,
                                                     Ed11aRadiusSecret};
    if (auth == "wpa-psk") {
        SelectText(CBox11aCipherType, "tkip");
        CBox11aCipherType->SetEnabled(false);
        EnableControls(server, false);
        GBox11aSecurityServer->SetVisible(false);
    } else if (auth == "wpa-eap") {
        CBox11aCipherType->SetEnabled(true);
        GBox11aSecurityServer->SetVisible(true);
        EnableControls(server, true);
    }

    CBox11aWepStatus->SetEnabled(true);
    if (auth != "open" && auth != "both") {
        SelectText(CBox11aWepStatus, "enable");
        CBox11aWepStatus->SetEnabled(false);
    }

    if (auth == "wpa-eap") {
        EnableControls({Ed11aPassPhrase, Label11aPassPhrase}, false);
        Ed11aPassPhrase->SetText("");
    } else if (auth == "wpa-psk") {
        EnableControls({Ed11aPassPhrase, Label11aPassPhrase}, true);
        if (Ed11aPassPhrase->Text().empty()) Ed11aPassPhrase->SetText(DefaultPassPhrase11a);
    }
    EdSecurity->SetText(CBox11gAuthType->Text());
}

void TVNX_7350V240::Chk11gAuthTypeToUserClick(TObject*) {
    // The group's own box follows; its click refreshes the group when its state changes.
    Chk11gAuthType->SetChecked(Chk11gAuthTypeToUser->Checked());
    if (Chk11gAuthTypeToUser->Checked()) CBox11gAuthTypeChange(CBox11gAuthType);
}

void TVNX_7350V240::CBox11gAuthTypeExit(TObject*) {
    EdSecurity->SetText(CBox11gAuthType->Text());
    ExitControl(CBox11gAuthType);
}

// ---- Field checks ----

void TVNX_7350V240::EdPassPhraseExit(TObject* Sender) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (!edit || !edit->Enabled()) return;
    // A refused pass phrase is neither remembered nor recorded, whatever its fault.
    const std::string problem = PassPhraseProblem(edit->Text());
    if (!problem.empty()) {
        ShowMessage(problem);
        edit->SetFocus();
        return;
    }
    if (edit == Ed11gPassPhrase) State.PassPhrase11g = edit->Text();
    ExitControl(edit);
}

namespace {

// An empty field is left alone; a value the range check refuses becomes "0" and keeps the focus,
// the key table keeping what it held.
void CheckRangeOrZero(TVNX_7350V240& f, TObject* sender, int min, int max) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || Trim(edit->Text()).empty()) return;
    if (f.IntCheck(min, max, edit->Text())) {
        f.ExitControl(edit);
        return;
    }
    edit->SetText("0");
    edit->SetFocus();
}

}  // namespace

void TVNX_7350V240::EdRadiusPortExit(TObject* Sender) { CheckRangeOrZero(*this, Sender, 1, 65535); }

void TVNX_7350V240::EdGrpKeyUpdIntevalExit(TObject* Sender) { CheckRangeOrZero(*this, Sender, 300, 9999999); }

void TVNX_7350V240::Ed11gRadiusSecretExit(TObject*) {
    if (IsAscii(Ed11gRadiusSecret->Text())) return;
    ShowMessage("Invalid value in Radius Secret.");
    Ed11gRadiusSecret->SetFocus();
}
