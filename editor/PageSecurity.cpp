// The authentication settings of the Security page: the 802.11g and 802.11a authentication types
// with their WPA pages, cipher types, pass phrases and RADIUS servers, the captioned companion
// boxes of the 802.11g groups, the checks of the WPA and RADIUS fields, and the key slots that
// WPA takes from the multi-SSID profiles.
#include "ApModeRules.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "MssidProfile.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"

using namespace pages;

namespace {

std::string SubItem(TListItem* row, int column) {
    TStrings* items = row->SubItems();
    return column < items->Count() ? items->Strings(column) : std::string();
}

void SetSubItem(TListItem* row, int column, const std::string& text) {
    TStrings* items = row->SubItems();
    while (items->Count() <= column) items->Add("");
    items->SetString(column, text);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// WPA takes key slots 2 and 3 when a profile other than the primary SSID exists and either one
// of them or the primary SSID uses WPA.
bool WpaTakesKeySlots(TListView* profiles, const std::string& authType) {
    bool others = false;
    for (int i = 0; i < profiles->Items()->Count(); ++i) {
        TListItem* row = profiles->Items()->Item(i);
        if (row->Caption() == "Primary") continue;
        others = true;
        if (Contains(SubItem(row, MssidColEncryption), "WPA")) return true;
    }
    return others && Contains(authType, "WPA");
}

// Both key index combos offer the slots that remain and keep their choice where they can.
void OfferKeySlots(TConfig_VNX_7350& f, bool wpaTakesSlots) {
    for (TComboBox* combo : {f.CBoxKeyIndex, f.CBox11gKeyIdx}) {
        const std::string chosen = combo->Text();
        if (wpaTakesSlots) {
            SetItems(combo, {"1", "4"});
        } else {
            SetItems(combo, {"1", "2", "3", "4"});
        }
        SelectText(combo, chosen);
        if (combo->ItemIndex() < 0) combo->SetItemIndex(0);
    }
}

// A profile that used EAP under a primary SSID without it loses its security.
void DropEapProfiles(TListView* profiles) {
    for (int i = 0; i < profiles->Items()->Count(); ++i) {
        TListItem* row = profiles->Items()->Item(i);
        if (row->Caption() == "Primary" || !Contains(SubItem(row, MssidColEncryption), "EAP")) continue;
        SetSubItem(row, MssidColEncryption, "None");
        SetSubItem(row, MssidColValue, MssidParaWithoutEap(SubItem(row, MssidColValue)));
    }
}

// The guest SSIDs that are on lose their security while the primary SSID uses WPA.
void ClearGuestSecurity(TConfig_VNX_7350& f) {
    TCheckBox* guests[] = {f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus3};
    TComboBox* security[] = {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3};
    TComboBox* keyIndex[] = {f.CBox11gKeyIndex1, f.CBox11gKeyIndex2, f.CBox11gKeyIndex3};
    TComboBox* keySize[] = {f.CBox11gKeySize1, f.CBox11gKeySize2, f.CBox11gKeySize3};
    TComboBox* keyType[] = {f.CBox11gKeyType1, f.CBox11gKeyType2, f.CBox11gKeyType3};
    TMaskEdit* keyValue[] = {f.MEd11gKeyValue1, f.MEd11gKeyValue2, f.MEd11gKeyValue3};
    for (size_t k = 0; k < 3; ++k) {
        if (!guests[k]->Checked()) continue;
        SelectText(security[k], "None");
        EnableControls({security[k], keyIndex[k], keySize[k], keyType[k], keyValue[k]}, false);
    }
}

TListItem* FirstSelectedDevice() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

}  // namespace

void TConfig_VNX_7350::CBox11gAuthTypeChange(TObject*) {
    TListItem* device = FirstSelectedDevice();
    if (!Chk11gAuthType->Checked()) return;
    CBoxMIndexChange(CBoxMIndex);
    const std::string apMode = CBox11gAPMode->Text();
    auto auth = [this] { return CBox11gAuthType->Text(); };

    // The WPA page.
    const bool wpa = IsWpaAuthType(auth());
    TabShtWPA11g->SetTabVisible(wpa);
    Chk11gWPA->SetChecked(wpa);
    Chk11gWPAtoUser->SetChecked(wpa);
    if (wpa && CBox11gCipherType->Text().empty()) CBox11gCipherType->SetItemIndex(0);
    Chk11gWPAtoUserClick(Chk11gWPAtoUser);

    // WPA leaves the WEP keys alone.
    EnableControls({CBox11gKeyIdx, CBox11gWepKeyLen1, Ed11gWepKey1, CBox11gWepKeyAH1, CBox11gWepKeyLen2, Ed11gWepKey2,
            CBox11gWepKeyAH2, CBox11gWepKeyLen3, Ed11gWepKey3, CBox11gWepKeyAH3, CBox11gWepKeyLen4, Ed11gWepKey4,
            CBox11gWepKeyAH4},
           !IsWpaAuthType(auth()));

    const std::initializer_list<TControl*> server = {Panel11gDNSIP, Ed11gDNS, Ed11gRadiusServer, Ed11gRadiusPort,
                                                     Ed11gRadiusSecret};
    if (IsPskAuthType(auth())) {
        const std::string cipher = CBox11gCipherType->Text();
        const bool newRules = NewCipherRules(RowFirmware.FirmwareVersion, RowFirmware.FirmwareVersionText,
                                             State.DeviceCapabilities[Capability::WdsForUs]);
        if (newRules) {
            if (const auto items = PskCipherItems(CBox11gAPMode->Text())) {
                SetItems(CBox11gCipherType, *items);
                SelectText(CBox11gCipherType, cipher);
                if (CBox11gCipherType->ItemIndex() < 0) CBox11gCipherType->SetItemIndex(0);
            }
        }
        Chk11gAPMode->SetEnabled(true);
        if (CBox11gCipherType->Text().empty()) CBox11gCipherType->SetItemIndex(0);
        if (OneOf(CBox11gAPMode->Text(), {"AP Client", "Wireless Client"})) {
            if (newRules) {
                CBox11gCipherType->SetEnabled(true);
            } else {
                CBox11gCipherType->SetEnabled(false);
                CBox11gCipherType->SetItemIndex(2);
            }
        }
        EnableControls(server, false);
        GBox11gSecurityServer->SetVisible(false);
    } else if (IsEapAuthType(auth())) {
        CBox11gCipherType->SetEnabled(true);
        GBox11gSecurityServer->SetVisible(true);
        EnableControls(server, true);
    } else if (device) {
        // The AP modes that the device's model offers come back.
        const std::string model = GetDeviceField(device, "Model Name");
        if (model == "VNX-7350AP") {
            SetItems(CBox11gAPMode, ApModeItems11g(State.DeviceCapabilities[Capability::ApModeStringChangeSupported],
                                                   RowFirmware.FirmwareVersion, RowFirmware.FirmwareVersionText));
        } else if (model == "VNX-7450AP") {
            SetItems(CBox11gAPMode, {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater"});
        } else {
            SetItems(CBox11gAPMode, {"Access Point", "PtP Bridge", "PtMP Bridge"});
        }
        SelectText(CBox11gAPMode, apMode);
    }

    // The WEP status.
    CBox11gWepStatus->SetEnabled(true);
    if (OneOf(auth(), {"Shared", "Open System/Shared Key"})) {
        SelectText(CBox11gWepStatus, "Enable");
        CBox11gWepStatus->SetEnabled(false);
    } else if (auth() != "Open") {
        CBox11gWepStatus->SetEnabled(false);
    }

    // The pass phrase.
    if (IsEapAuthType(auth())) {
        Ed11gPassPhrase->SetEnabled(false);
        Ed11gPassPhrase->SetColor(clBtnFace);
        EnableControls({Label11gPassPhrase, Label32}, false);
        Ed11gPassPhrase->SetText("");
    } else if (IsPskAuthType(auth())) {
        Ed11gPassPhrase->SetEnabled(true);
        Ed11gPassPhrase->SetColor(clWindow);
        EnableControls({Label11gPassPhrase, Label32}, true);
        Ed11gPassPhrase->SetText(State.StoredPassPhrase);
    }

    if (IsWpaAuthType(auth()) && PageConfig->ActivePage() == TabShtMultiSSID) {
        ClearGuestSecurity(*this);
        return;
    }

    OfferKeySlots(*this, WpaTakesKeySlots(LVMultiSSID, auth()));
    CBox11gKeyIdxChange(CBox11gKeyIdx);
    CBox11gWepStatusChange(CBox11gWepStatus);

    if (!ChkMultiSSIDver->Checked() && !ChkVLANState->Checked()) return;
    if (OneOf(auth(), {"Open", "Shared", "Open System/Shared Key"}) || IsPskAuthType(auth())) DropEapProfiles(LVMultiSSID);
    CBoxMIndexChange(CBoxMIndex);
    OfferKeySlots(*this, WpaTakesKeySlots(LVMultiSSID, auth()));
    CBox11gKeyIdxChange(CBox11gKeyIdx);

    // The profile list again: the primary SSID first, then the other profiles.
    TListItems* rows = LVMultiSSID->Items();
    if (rows->Count() > 0) {
        TListItems* kept = LVMultiSSID11g->Items();
        kept->Clear();
        for (int i = 1; i < rows->Count(); ++i) {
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
         {Ed11bSSid->Text(), std::string("11g"), auth(),
          ChkVLANState->Checked() ? State.MasterVlanId : std::string("OFF"),
          CBox11gWepStatus->Text() == "Enable" ? CBox11gKeyIdx->Text() : std::string("0"), std::string()}) {
        primary->SubItems()->Add(text);
    }
    CopyMssidRows();
}

void TConfig_VNX_7350::CBox11aAuthTypeChange(TObject*) {
    if (!Chk11aAuthType->Checked()) return;
    const std::string auth = CBox11aAuthType->Text();
    const bool wpa = auth == "wpa-eap" || auth == "wpa-psk";
    TabShtWPA11a->SetTabVisible(wpa);
    Chk11aWPA->SetChecked(wpa);
    CheckGroups->GroupBoxClick(Chk11aWPA);

    if (wpa) {
        Chk11aAPMode->SetChecked(true);
        Chk11aAPMode->SetEnabled(false);
        SelectText(CBox11aAPMode, "normal");
        CBox11aAPMode->SetEnabled(false);
    } else {
        EnableControls({Chk11aAPMode, CBox11aAPMode}, true);
    }
    EnableControls({CBox11aKeyIdx, CBox11aWepKeyLen1, CBox11aWepKeyLen2, CBox11aWepKeyLen3, CBox11aWepKeyLen4, Ed11aWepKey1,
            Ed11aWepKey2, Ed11aWepKey3, Ed11aWepKey4},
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

// ---- The captioned companion boxes ----

void TConfig_VNX_7350::Chk11gAuthTypeToUserClick(TObject*) {
    Chk11gAuthType->SetChecked(Chk11gAuthTypeToUser->Checked());
    CheckGroups->GroupBoxClick(Chk11gAuthType);
    if (Chk11gAuthTypeToUser->Checked()) CBox11gAuthTypeChange(CBox11gAuthType);
}

void TConfig_VNX_7350::Chk11gWPAtoUserClick(TObject*) {
    if (Chk11gWPAtoUser->Checked()) {
        Chk11gWPA->SetChecked(true);
        for (TCheckBox* box : {Chk11gWPA, chk11gSndRadiusMode, Chk11gAccountingMode}) CheckGroups->GroupBoxClick(box);
        if (Chk11gAccountingMode->Checked()) CheckGroups->GroupBoxClick(Chk11gSndAccountingMode);
    } else {
        Chk11gWPA->SetChecked(false);
        CheckGroups->GroupBoxClick(Chk11gWPA);
    }
    Chk11gAccountingModeToUser->SetChecked(Chk11gAccountingMode->Checked());
    Chk11gAccountingModeToUser->SetEnabled(Chk11gAccountingMode->Enabled());
}

void TConfig_VNX_7350::Chk11gAccountingModeToUserClick(TObject*) {
    if (Chk11gAccountingModeToUser->Checked()) {
        Chk11gAccountingMode->SetChecked(true);
        CheckGroups->GroupBoxClick(Chk11gAccountingMode);
        CheckGroups->GroupBoxClick(Chk11gSndAccountingMode);
    } else {
        Chk11gAccountingMode->SetChecked(false);
        CheckGroups->GroupBoxClick(Chk11gAccountingMode);
    }
}

// ---- Field checks ----

void TConfig_VNX_7350::EdPassPhraseExit(TObject* Sender) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (!edit || !edit->Enabled()) return;
    const std::string problem = PassPhraseProblem(edit->Text());
    if (!problem.empty()) {
        ShowMessage(problem);
        edit->SetFocus();
        return;
    }
    // The stored pass phrase is the 802.11g radio's: the other pass phrases are their own.
    if (edit == Ed11gPassPhrase) State.StoredPassPhrase = edit->Text();
    ExitControl(edit);
}

namespace {

// An empty field is left alone; a value the check refuses becomes "0" and keeps the focus.
void CheckOrZero(TConfig_VNX_7350& f, TObject* sender, int min, int max) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || Trim(edit->Text()).empty()) return;
    if (f.IntCheck(min, max, edit->Text())) {
        f.ExitControl(edit);
        return;
    }
    edit->SetText("0");
    edit->SetFocus();
}

// An 802.11g port from 1 to 65535; while the RADIUS port can be edited, another value is reported
// and keeps the focus. A text that is no number raises the conversion error. True when in range.
bool CheckPort(TConfig_VNX_7350& f, TEdit* edit, const std::string& name) {
    const std::string problem = PortProblem(name, StrToInt(edit->Text()));
    if (problem.empty()) return true;
    if (f.Ed11gRadiusPort->Enabled()) {
        ShowMessage(problem);
        edit->SetFocus();
    }
    return false;
}

void CheckSecret(TEdit* edit, const std::string& name) {
    if (IsAscii(edit->Text())) return;
    ShowMessage("Invalid value in " + name + ".");
    edit->SetFocus();
}

}  // namespace

void TConfig_VNX_7350::EdGrpKeyUpdIntevalExit(TObject* Sender) { CheckOrZero(*this, Sender, 300, 9999999); }

void TConfig_VNX_7350::EdRadiusPortExit(TObject* Sender) { CheckOrZero(*this, Sender, 1, 65535); }

void TConfig_VNX_7350::Ed11gRadiusPortExit(TObject*) { CheckPort(*this, Ed11gRadiusPort, "RADIUS Port"); }

void TConfig_VNX_7350::Ed11gSndRadiusPortExit(TObject*) {
    CheckPort(*this, Ed11gSndRadiusPort, "Secondary RADIUS Port");
}

void TConfig_VNX_7350::Ed11gSndAccountingPortExit(TObject*) {
    CheckPort(*this, Ed11gSndAccountingPort, "Secondary Accounting Port");
}

void TConfig_VNX_7350::Ed11gAccountingPortExit(TObject*) {
    const bool inRange = CheckPort(*this, Ed11gAccountingPort, "Accounting Port");
    if (inRange || !Ed11gRadiusPort->Enabled()) Ed11gMAccountPort->SetText(Ed11gAccountingPort->Text());
}

void TConfig_VNX_7350::Ed11gRadiusSecretExit(TObject*) { CheckSecret(Ed11gRadiusSecret, "Radius Secret"); }

void TConfig_VNX_7350::Ed11gSndRadiusSecretExit(TObject*) {
    CheckSecret(Ed11gSndRadiusSecret, "Secondary Radius Secret");
}

void TConfig_VNX_7350::Panel11gAccountServerExit(TObject*) {
    KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, Panel11gAccountServer->Caption());
}
