// The Multi-SSID page with VLANs: up to seven secondary SSID profiles of the 802.11g radio beside
// the primary SSID, each with its security, key or WPA settings, VLAN id, WMM and broadcast; the
// profile lists (the visible one with the "Primary" row first, the hidden master list of profiles
// and the hidden accounting list), the key slots that WPA takes, and Apply's rules for the page.
//
// Key slots, the RADIUS server and the group key interval are shared with the primary SSID: a
// profile saved with WPA takes key slots 2 and 3 from the others, and a WEP key saved for a slot
// becomes the key of every SSID on that slot.
#include <algorithm>

#include "ComCtrls.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "IntCheck.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

using namespace pages;

namespace {

constexpr const char* PrimaryChoice = "Primary-SSID";  // the CBoxMIndex entry of the primary SSID
constexpr const char* PrimaryCaption = MssidPrimaryCaption;  // the caption of its row

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string Column(const TListItem* row, MssidColumn column) { return SubItemText(row, column); }
void SetColumn(TListItem* row, MssidColumn column, const std::string& text) { SetSubItemText(row, column, text); }

TListItem* RowCaptioned(TListView* view, const std::string& caption) { return MssidRowCaptioned(view, caption); }

// The visible profile row of the chosen entry; the "Primary" row is never one.
TListItem* ProfileRow(TConfig_VNX_7350& f, const std::string& choice) {
    if (choice == PrimaryCaption) return nullptr;
    return RowCaptioned(f.LVMultiSSID, choice);
}

void CopyRow(const TListItem* from, TListItem* to) { CopyMssidRow(from, to); }

// The primary SSID's security as a profile row shows it.
std::string PrimaryEncryption(const TConfig_VNX_7350& f) {
    const std::string auth = f.CBox11gAuthType->Text();
    return auth == "Open" && f.CBox11gWepStatus->Text() == "Disable" ? std::string("None") : auth;
}

// The visible list again: the "Primary" row, then a copy of every profile while profiles are on.
void RebuildVisibleList(TConfig_VNX_7350& f) {
    f.LVMultiSSID->Items()->Clear();
    if (!f.ChkMultiSSIDver->Checked()) return;
    TListItem* primary = f.LVMultiSSID->Items()->Add();
    primary->SetCaption(PrimaryCaption);
    for (const std::string& text :
         {f.Ed11bSSid->Text(), std::string("11g"), PrimaryEncryption(f),
          f.State.VlanStateOn ? f.State.MasterVlanId : std::string("OFF"),
          f.CBox11gKeyIdx->Enabled() ? f.CBox11gKeyIdx->Text() : std::string("0"), std::string()}) {
        primary->SubItems()->Add(text);
    }
    f.CopyMssidRows();
}

// WPA takes key slots 2 and 3 while a profile other than `except` or the primary SSID uses it:
// both key index lists then offer "1" and "4", else all four; each keeps its choice where it can.
void ApplyKeySlotRule(TConfig_VNX_7350& f, const std::string& except = std::string()) {
    const bool wpa = IsWpaAuthType(f.CBox11gAuthType->Text()) || MssidRowsUseWpa(f.LVMultiSSID->Items(), except);
    for (TComboBox* combo : {f.CBoxKeyIndex, f.CBox11gKeyIdx}) SetMssidKeyIndexChoices(combo, wpa);
    f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
}

// The typed key's length for the key type and size of the page ("HEX" 10, 26, 32; "ASCII" 5, 13,
// 16), set as the entry edit's maximum; 0 for no size.
int SetEntryLength(TConfig_VNX_7350& f) {
    const int length = WepKeyEntryLength(f.CBoxKeyType->Text(), f.CBoxKeySize->Text());
    if (length > 0) f.EdWepKeytoUser->SetMaxLength(length);
    return length;
}

// The pass phrase edit with its labels, on (window colour) or off (button face).
void EnablePassPhrase(TConfig_VNX_7350& f, bool on) {
    f.Ed11gMPassPhrase->SetEnabled(on);
    f.Ed11gMPassPhrase->SetColor(on ? clWindow : clBtnFace);
    EnableControls({f.Label106, f.Label107}, on);
}

// The accounting fields of a profile: the mode its accounting row names, the primary's server
// and port.
void ShowProfileAccounting(TConfig_VNX_7350& f, const std::string& choice) {
    const TListItem* setting = RowCaptioned(f.LVAddMultiSSID11g, choice);
    if (!setting) return;
    const std::string value = SubItemText(setting, 0);
    const size_t blank = value.find(' ');
    SelectText(f.CB11gMAccountMode, blank == std::string::npos ? std::string("Disable") : value.substr(0, blank));
    KsEditConstraintExt::SetPanelText(f.Panel11gMAccountServer, f.Panel11gAccountServer->Caption());
    f.Ed11gMAccountPort->SetText(f.Ed11gAccountingPort->Text());
}

std::string AccountSetting(const TConfig_VNX_7350& f, const std::string& mode) {
    return LowerCase(mode + " " + f.Panel11gAccountServer->Caption() + " " + f.Ed11gAccountingPort->Text());
}

void FocusAgain(TObject* sender) {
    if (auto* control = dynamic_cast<TWinControl*>(sender)) control->SetFocus();
}

}  // namespace

// ---- Operations the pages share ----

void TConfig_VNX_7350::CopyMssidRows() { AppendMssidRows(LVMultiSSID11g, LVMultiSSID); }

void TConfig_VNX_7350::RefreshMssidVlanColumn() {
    ::RefreshMssidVlanColumn(LVMultiSSID, State.VlanStateOn, State.MasterVlanId);
}

void TConfig_VNX_7350::LoadMssidKeyFields() {
    int k = 0;
    if (!TryStrToInt(CBox11gKeyIdx->Text(), k)) k = 0;
    CBoxKeyIndex->SetItemIndex(CBox11gKeyIdx->ItemIndex());
    if (k < 1 || k > 4) return;
    TComboBox* sizes[] = {CBox11gWepKeyLen1, CBox11gWepKeyLen2, CBox11gWepKeyLen3, CBox11gWepKeyLen4};
    TComboBox* types[] = {CBox11gWepKeyAH1, CBox11gWepKeyAH2, CBox11gWepKeyAH3, CBox11gWepKeyAH4};
    TMaskEdit* keys[] = {Ed11gWepKey1, Ed11gWepKey2, Ed11gWepKey3, Ed11gWepKey4};
    SelectText(CBoxKeyType, types[k - 1]->Text());
    SelectText(CBoxKeySize, sizes[k - 1]->Text());
    // The key edit takes the slot's mask before its key, or a longer key would be cut.
    CBoxKeySizeChange(CBoxKeySize);
    EdWepKey->SetText(keys[k - 1]->Text());
}

std::string TConfig_VNX_7350::BuildMssidParaValue() {
    MssidProfileFields fields;
    fields.Ssid = EdSSID->Text();
    fields.Security = CBoxMSecru->Text();
    fields.KeyIndex = CBoxKeyIndex->Text();
    fields.KeySize = CBoxKeySize->Text();
    fields.Key = MssidKeyToDevice(EdWepKey->Text(), CBoxKeyType->Text() == "ASCII");
    fields.Cipher = CBox11gMCipherType->Text();
    fields.PassPhrase = Ed11gMPassPhrase->Text();
    fields.VlanId = ChkVLANState->Checked() ? EdGroupID->Text() : std::string("1");
    return BuildMssidPara(fields, UseAsciiCodes);
}

// ---- The switches ----

void TConfig_VNX_7350::ChkMultiSSIDverClick(TObject*) {
    const bool on = ChkMultiSSIDver->Checked();
    EnableControls({CBoxBand, CBoxMIndex, CBoxMSecru, EdSSID, CB11gMssidBroadcast, CB11gMWmm}, on);
    RebuildVisibleList(*this);
    CBoxMIndexChange(CBoxMIndex);
    EnableControls({BtnAddMSSID, BtnDeleteMSSID}, on);
}

void TConfig_VNX_7350::ChkVLANStateClick(TObject*) {
    if (ChkVLANState->Checked()) {
        // Profiles stay on while VLAN ids are used.
        ChkMultiSSIDver->SetChecked(true);
        ChkMultiSSIDver->SetEnabled(false);
    } else {
        // The management VLAN goes off with the VLAN state.
        ChkMultiSSIDver->SetEnabled(true);
        CbxAdminVID->SetItemIndex(1);
        CbxAdminVIDChange(CbxAdminVID);
    }
    ChkMultiSSIDverClick(ChkMultiSSIDver);
    EdGroupID->SetEnabled(ChkVLANState->Checked());
}

// ---- The chosen SSID ----

void TConfig_VNX_7350::CBoxMIndexChange(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;

    // Profiles use EAP only while the primary SSID does: they share its RADIUS server.
    const std::string security = CBoxMSecru->Text();
    SetItems(CBoxMSecru, MssidSecurityItems(primary, Contains(CBox11gAuthType->Text(), "EAP")));
    SelectText(CBoxMSecru, security);
    if (CBoxMSecru->ItemIndex() < 0) CBoxMSecru->SetItemIndex(0);

    if (primary) {
        // The primary's settings, read-only: they belong to their own pages.
        EdSSID->SetText(Ed11bSSid->Text());
        EnableControls({EdSSID, CB11gMssidBroadcast, CB11gMWmm}, false);
        SelectText(CB11gMssidBroadcast, CBox11gSSIDSuppress->Text());
        SelectText(CB11gMWmm, CBox11gWMM->Text());
        SelectText(CBoxMSecru, PrimaryEncryption(*this));
        CBoxMSecru->SetEnabled(false);
    } else {
        const bool on = ChkMultiSSIDver->Checked();
        EnableControls({EdSSID, CB11gMssidBroadcast, CB11gMWmm, CBoxMSecru}, on);
    }

    if (TListItem* row = ProfileRow(*this, choice)) {
        const MssidPara para = ReadMssidPara(Column(row, MssidColValue), UseAsciiCodes);
        SelectText(CBoxMSecru, para.Security);
        CBoxMSecruChange(CBoxMSecru);
        EdGroupID->SetText(para.VlanId);
        EdSSID->SetText(para.Ssid);
        SelectText(CBoxKeyIndex, para.KeyIndex);
        if (CBoxKeyIndex->ItemIndex() < 0) CBoxKeyIndex->SetItemIndex(0);
        SelectText(CBoxKeyType, "HEX");
        SelectText(CBoxKeySize, para.KeySize);
        CBoxKeySizeChange(CBoxKeySize);
        if (!para.Key.empty()) EdWepKey->SetText(WepKeyFromDevice(para.Key));
        const std::string cipher = UpperCase(para.Cipher);
        SelectText(CBox11gMCipherType, cipher == "AES" || cipher == "TKIP" ? cipher : std::string("Auto"));
        Ed11gMPassPhrase->SetText(para.PassPhrase);
    } else if (!primary) {
        EdGroupID->SetText("1");
        EdSSID->SetText("");
        for (TComboBox* combo : {CBoxMSecru, CBoxKeyIndex, CBoxKeyType, CBoxKeySize}) combo->SetItemIndex(0);
        CBoxKeySizeChange(CBoxKeySize);
        CBoxKeyTypeChange(CBoxKeyType);
        CBox11gMCipherType->SetItemIndex(0);
    }

    if (!primary && RowCaptioned(LVAddMultiSSID11g, choice)) {
        const TListItem* setting = RowCaptioned(LVAddMultiSSID11g, choice);
        SelectText(CB11gMssidBroadcast, SubItemText(setting, 2));
        SelectText(CB11gMWmm, SubItemText(setting, 1));
        ShowProfileAccounting(*this, choice);
    }
    CBoxMSecruChange(CBoxMSecru);
}

// ---- Save and Delete ----

void TConfig_VNX_7350::BtnAddMSSIDClick(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const std::string security = CBoxMSecru->Text();

    if (ChkVLANState->Checked() && EdGroupID->Text().empty()) {
        ShowMessage("Please input VLAN ID.");
        return;
    }
    if (EdSSID->Enabled() && EdSSID->Text().empty()) {
        ShowMessage("Please input SSID.");
        return;
    }
    if (IsPskAuthType(security) && Ed11gMPassPhrase->Text().empty()) {
        ShowMessage("The length of 'passphrase' must be 8 to 63. ");
        return;
    }
    // Only a profile that uses a key needs one of the full length.
    const int length = SetEntryLength(*this);
    if (!primary && IsMssidWepSecurity(security) && static_cast<int>(EdWepKeytoUser->Text().size()) != length) {
        ShowMessage("Please input " + IntToStr(length) + " " + CBoxKeyType->Text() + " digitals in " + choice);
        EdWepKeytoUser->SetText("");
        EdWepKeytoUser->SetFocus();
        return;
    }
    const std::string vlan = ChkVLANState->Checked() ? EdGroupID->Text() : std::string("1");
    const std::string keyIndex = IsMssidWepSecurity(security) ? CBoxKeyIndex->Text() : std::string("0");

    State.VlanStateOn = ChkVLANState->Checked();
    if (primary) {
        if (ChkVLANState->Checked()) {
            State.MasterVlanId = EdGroupID->Text();
            if (LVMultiSSID->Items()->Count() > 0)
                SetColumn(LVMultiSSID->Items()->Item(0), MssidColVlanId, State.MasterVlanId);
            RefreshMssidVlanColumn();
        }
        return;
    }

    const std::string ssid = EdSSID->Text();
    const std::string samePrimary = "The 11g " + choice + "'s SSID is same as Primary SSID!";
    TListItems* profiles = LVMultiSSID11g->Items();
    if (profiles->Count() == 0 && ssid == Ed11bSSid->Text()) {
        ShowMessage(samePrimary);
        return;
    }
    for (int i = 0; i < profiles->Count(); ++i) {
        const TListItem* row = profiles->Item(i);
        if (row->Caption() != choice && Column(row, MssidColSsid) == ssid) {
            ShowMessage("The 11g " + choice + "'s SSID is same as " + row->Caption());
            return;
        }
    }

    // The RADIUS server and the group key interval are everyone's.
    bool radiusUsed = false;
    bool intervalUsed = false;
    const std::string radiusServer = Ed11gMRadiusServer->Caption();
    const std::string radiusPort = Ed11gMRadiusPort->Text();
    const std::string radiusSecret = Ed11gMRadiusSecret->Text();
    const std::string interval = Ed11gMGrpKeyUpdInteval->Text();
    const bool radiusDiffers = radiusServer != State.SharedRadiusServer || radiusPort != State.SharedRadiusPort ||
                               radiusSecret != State.SharedRadiusSecret;
    TListItems* rows = LVMultiSSID->Items();
    const MssidSharedSettingUse use =
        MssidSharedSettingsUsed(rows, choice, radiusDiffers, interval != State.SharedGroupKeyInterval);
    radiusUsed = use.Radius;
    intervalUsed = use.Interval;
    if (radiusDiffers) {
        State.SharedRadiusServer = radiusServer;
        State.SharedRadiusPort = radiusPort;
        State.SharedRadiusSecret = radiusSecret;
        KsEditConstraintExt::SetPanelText(Ed11gRadiusServer, radiusServer);
        Ed11gRadiusPort->SetText(radiusPort);
        Ed11gRadiusSecret->SetText(radiusSecret);
    }
    if (interval != State.SharedGroupKeyInterval) {
        State.SharedGroupKeyInterval = interval;
        Ed11gGrpKeyUpdInteval->SetText(interval);
    }
    if (intervalUsed && !radiusUsed) {
        ShowMessage(
            "Group Key Update Interval is used by SSID!To change Group Key Update Interval affects other "
            "SSID settings.");
    }

    if (profiles->Count() > 0 && ssid == Ed11bSSid->Text()) {
        ShowMessage(samePrimary);
        return;
    }
    TListItem* found = RowCaptioned(LVMultiSSID11g, choice);
    const std::string value = BuildMssidParaValue();
    if (found) {
        SetColumn(found, MssidColSsid, ssid);
        SetColumn(found, MssidColEncryption, security);
        SetColumn(found, MssidColVlanId, vlan);
        SetColumn(found, MssidColKeyIndex, keyIndex);
        SetColumn(found, MssidColValue, value);
    } else if (CBoxBand->Text() == "802.11g") {
        InsertMssidRow(LVMultiSSID11g, choice, {ssid, "11g", security, vlan, keyIndex, value});
    }
    RebuildVisibleList(*this);
    RefreshMssidVlanColumn();

    // WPA takes key slots 2 and 3: whoever used them goes without security.
    if (IsWpaAuthType(security)) {
        FreeWpaKeySlots(rows, MssidVlanTail::OneBlank);
        const bool primaryWep = CBox11gWepStatus->Enabled()
                                    ? CBox11gWepStatus->Text() == "Enable"
                                    : OneOf(CBox11gAuthType->Text(), {"Shared", "Open System/Shared Key"});
        if (OneOf(CBox11gKeyIdx->Text(), {"2", "3"}) && primaryWep) {
            SelectText(CBox11gAuthType, "Open");
            SelectText(CBox11gWepStatus, "Disable");
            CBox11gAuthTypeChange(CBox11gAuthType);
        }
    }
    ApplyKeySlotRule(*this);

    // A WEP key is the key of its slot, for every SSID on that slot.
    if (IsMssidWepSecurity(security)) {
        const std::string slot = CBoxKeyIndex->Text();
        const std::string key = MssidKeyToDevice(EdWepKey->Text(), CBoxKeyType->Text() == "ASCII");
        bool changed = CBoxKeyIndex->Enabled() && ShareMssidSlotKey(rows, choice, slot, CBoxKeySize->Text(), key);
        int k = 0;
        if (CBox11gKeyIdx->Text() == slot && CBox11gWepStatus->Text() == "Enable" && CBoxKeyIndex->Enabled() &&
            TryStrToInt(slot, k) && k >= 1 && k <= 4) {
            TComboBox* sizes[] = {CBox11gWepKeyLen1, CBox11gWepKeyLen2, CBox11gWepKeyLen3, CBox11gWepKeyLen4};
            TComboBox* types[] = {CBox11gWepKeyAH1, CBox11gWepKeyAH2, CBox11gWepKeyAH3, CBox11gWepKeyAH4};
            TMaskEdit* keys[] = {Ed11gWepKey1, Ed11gWepKey2, Ed11gWepKey3, Ed11gWepKey4};
            TEdit* entries[] = {Ed11gWepKey1toUser, Ed11gWepKey2toUser, Ed11gWepKey3toUser, Ed11gWepKey4toUser};
            SelectText(sizes[k - 1], CBoxKeySize->Text());
            SelectText(types[k - 1], CBoxKeyType->Text());
            keys[k - 1]->SetText(EdWepKey->Text());
            std::string entry = EdWepKey->Text();
            entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
            entries[k - 1]->SetText(entry);
            if (CBox11gKeyIdx->Enabled()) changed = true;
        }
        if (changed) ShowMessage("Key value is used by SSID!Change key value affects other SSID setting!");
    }

    // The master list takes the changes made to the visible rows.
    profiles->Clear();
    for (int i = 1; i < rows->Count(); ++i) CopyRow(rows->Item(i), profiles->Add());

    if (TListItem* setting = RowCaptioned(LVAddMultiSSID11g, choice)) {
        SetSubItemText(
            setting, 0,
            AccountSetting(*this, IsEapAuthType(security) ? CB11gMAccountMode->Text() : std::string("disable")));
        SetSubItemText(setting, 1, LowerCase(CB11gMWmm->Text()));
        SetSubItemText(setting, 2, LowerCase(CB11gMssidBroadcast->Text()));
    }
}

void TConfig_VNX_7350::BtnDeleteMSSIDClick(TObject*) {
    TListItem* selected = LVMultiSSID->Selected();
    if (!selected || selected->Caption() == PrimaryCaption) return;
    const int position = LVMultiSSID->Items()->IndexOf(selected);
    const std::string caption = selected->Caption();
    LVMultiSSID->Items()->Delete(position);
    if (position - 1 < LVMultiSSID11g->Items()->Count()) LVMultiSSID11g->Items()->Delete(position - 1);
    if (TListItem* setting = RowCaptioned(LVAddMultiSSID11g, caption)) {
        SetSubItemText(setting, 0, AccountSetting(*this, "disable"));
        SetSubItemText(setting, 1, "enable");
        SetSubItemText(setting, 2, "enable");
    }
    ApplyKeySlotRule(*this);
}

// ---- Field checks ----

void TConfig_VNX_7350::EdSSIDExit(TObject*) {
    const std::string problem = MssidSsidProblem(EdSSID->Text());
    if (problem.empty()) return;
    ShowMessage(problem);
    EdSSID->SetText("");
}

void TConfig_VNX_7350::EdGroupIDExit(TObject*) {
    if (IsMssidVlanId(EdGroupID->Text())) return;
    ShowMessage("The VLAN ID is invalid!The range of group id is 1 to 4094.");
    EdGroupID->SetText("1");
    EdGroupID->SetFocus();
}

// ---- Security of the chosen SSID ----

void TConfig_VNX_7350::CBoxMSecruChange(TObject*) {
    const std::string security = CBoxMSecru->Text();
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const bool psk = IsPskAuthType(security);
    const bool eap = IsEapAuthType(security);
    const bool wep = OneOf(security, {"Open", "Shared", "Open System/Shared Key"});

    if (!ChkMultiSSIDver->Checked()) {
        EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser, CBox11gMCipherType,
                        Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, Ed11gMRadiusServer, Ed11gMRadiusPort,
                        Ed11gMRadiusSecret, CB11gMAccountMode, Panel11gMAccountServer, Ed11gMAccountPort},
                       false);
    }

    // The key group for no security and WEP, the WPA group for the rest.
    const bool keyGroup = security == "None" || wep;
    GBWPA11g->SetVisible(!keyGroup);
    GBkeysetting->SetVisible(keyGroup);
    if (!keyGroup) {
        GBWPA11g->SetLeft(10);
        GBWPA11g->SetTop(96);
    }

    if (psk) {
        GBWPA11g->SetCaption("PassPhrase Setting");
        ChkMRadiusControl->SetChecked(false);
    } else if (eap) {
        GBWPA11g->SetCaption("Radius Server Setting");
        KsEditConstraintExt::SetPanelText(Ed11gMRadiusServer, State.SharedRadiusServer);
        Ed11gMRadiusPort->SetText(State.SharedRadiusPort);
        Ed11gMRadiusSecret->SetText(State.SharedRadiusSecret);
        ChkMRadiusControl->SetChecked(true);
    }
    CheckGroups->GroupBoxClick(ChkMRadiusControl);

    if (psk) EnablePassPhrase(*this, true);
    if (eap) EnablePassPhrase(*this, false);

    if (!primary) {
        if (eap || OneOf(security, {"None", "Open", "Shared"})) Ed11gMPassPhrase->SetText("");
        if (eap) {
            // A profile chooses only whether accounting is on; server and port are the primary's.
            EnableControls({Panel11gMAccountServer, Ed11gMAccountPort}, false);
            ShowProfileAccounting(*this, choice);
        }
    }
    if (psk || eap) EnableControls({CBox11gMCipherType, Ed11gMGrpKeyUpdInteval}, true);
    if (security == "None") EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser}, false);
    if (wep) EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser}, true);

    // The security just chosen takes key slots only once it is saved.
    ApplyKeySlotRule(*this, choice);

    if (primary) {
        if (keyGroup) {
            SelectText(CBoxKeyIndex, CBox11gKeyIdx->Text());
            LoadMssidKeyFields();
            EnableControls({CBoxKeyIndex, CBoxKeyType, CBoxKeySize, EdWepKey, EdWepKeytoUser}, false);
        } else {
            SelectText(CBox11gMCipherType, CBox11gCipherType->Text());
            Ed11gMGrpKeyUpdInteval->SetText(Ed11gGrpKeyUpdInteval->Text());
            if (psk) {
                Ed11gMPassPhrase->SetText(State.StoredPassPhrase);
                Ed11gMRadiusSecret->SetText("");
                KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, "");
                Ed11gMAccountPort->SetText("");
            } else {
                KsEditConstraintExt::SetPanelText(Ed11gMRadiusServer, Ed11gRadiusServer->Caption());
                Ed11gMRadiusPort->SetText(Ed11gRadiusPort->Text());
                Ed11gMRadiusSecret->SetText(State.SharedRadiusSecret);
                Ed11gMPassPhrase->SetText("");
                SelectText(CB11gMAccountMode, Chk11gAccountingMode->Checked() ? "Enable" : "Disable");
                KsEditConstraintExt::SetPanelText(Panel11gMAccountServer, Panel11gAccountServer->Caption());
                Ed11gMAccountPort->SetText(Ed11gAccountingPort->Text());
            }
            EnableControls(
                {CBox11gMCipherType, Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, Ed11gMRadiusServer, Ed11gMRadiusPort,
                 Ed11gMRadiusSecret, CB11gMAccountMode, Panel11gMAccountServer, Ed11gMAccountPort},
                false);
        }
        EdGroupID->SetText(State.MasterVlanId);
        return;
    }
    // A profile edits its own pass phrase and the shared interval, never the RADIUS server.
    if (psk || eap) {
        EnableControls(
            {Ed11gMGrpKeyUpdInteval, Ed11gMPassPhrase, Ed11gMRadiusServer, Ed11gMRadiusPort, Ed11gMRadiusSecret},
            false);
    }
    if (psk) {
        Ed11gMGrpKeyUpdInteval->SetEnabled(true);
        EnablePassPhrase(*this, true);
    }
}

// ---- The key of the chosen SSID ----

void TConfig_VNX_7350::CBoxKeyTypeChange(TObject*) {
    const int groups = WepKeyGroupsOfSize(CBoxKeySize->Text());
    const std::string type = CBoxKeyType->Text();
    if (type == "ASCII" || type == "HEX") {
        Constraints->SetHexMode(type == "HEX");
        Constraints->SetKeyMask(EdWepKey, ' ', groups);
    }
    SetEntryLength(*this);
}

void TConfig_VNX_7350::CBoxKeySizeChange(TObject*) {
    // The entry mode follows the page's own key type, whatever key was masked last.
    Constraints->SetHexMode(CBoxKeyType->Text() == "HEX");
    Constraints->SetKeyMask(EdWepKey, ' ', WepKeyGroupsOfSize(CBoxKeySize->Text()));
    EdWepKeyChange(EdWepKey);
    SetEntryLength(*this);
}

void TConfig_VNX_7350::EdWepKeyChange(TObject*) {
    std::string entry = EdWepKey->Text();
    entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
    EdWepKeytoUser->SetText(entry);
}

void TConfig_VNX_7350::EdWepKeyExit(TObject* Sender) {
    if (CBoxKeyType->Text() != "ASCII") return;
    const int groups = WepKeyGroupsOfSize(CBoxKeySize->Text());
    if (static_cast<int>(WepKeyCharsEntered(EdWepKey->Text())) < groups) {
        ShowMessage("Input char isn't enough,Try again");
        FocusAgain(Sender);
        return;
    }
    DebugTrace("Length:%d str:%s\n", groups, AsciiKeyToHex(EdWepKey->Text()).c_str());
}

void TConfig_VNX_7350::EdWepKeytoUserKeyPress(TObject*, char& Key) {
    if (CBoxKeyType->Text() != "HEX") return;
    if (Key == 8 || IsHexDigit(Key)) return;
    Key = 0;
    ShowMessage("Please input hexadecimal digitals.");
}

void TConfig_VNX_7350::EdWepKeytoUserExit(TObject*) {
    const int length = SetEntryLength(*this);
    const std::string entry = EdWepKeytoUser->Text();
    const std::string problem = WepKeyEntryProblem(entry, length, CBoxKeyIndex->Text());
    if (!problem.empty()) {
        ShowMessage(problem);
        EdWepKeytoUser->SetFocus();
        return;
    }
    EdWepKey->SetText(WepKeyEntryToKeyText(entry, CBoxKeyType->Text() == "HEX"));
}

void TConfig_VNX_7350::Ed11gMGrpKeyUpdIntevalExit(TObject* Sender) {
    if (Trim(Ed11gMGrpKeyUpdInteval->Text()).empty()) {
        ShowMessage("Please input value in Group Key Update Interval.");
        FocusAgain(Sender);
        return;
    }
    if (IntCheck(300, 9999999, Ed11gMGrpKeyUpdInteval->Text())) {
        ExitControl(Ed11gMGrpKeyUpdInteval);
        return;
    }
    Ed11gMGrpKeyUpdInteval->SetText("1800");
    FocusAgain(Sender);
}

void TConfig_VNX_7350::Ed11gMRadiusPortExit(TObject* Sender) {
    if (Trim(Ed11gMRadiusPort->Text()).empty()) {
        ShowMessage("Please input value in Radius Port.");
        FocusAgain(Sender);
        return;
    }
    if (IntCheck(1, 65535, Ed11gMRadiusPort->Text())) {
        ExitControl(Ed11gMRadiusPort);
        return;
    }
    Ed11gMRadiusPort->SetText("1");
    FocusAgain(Sender);
}

// ---- Apply ----

bool TConfig_VNX_7350::ApplyMultiSsidRules() {
    if (!TabShtMultiSSIDver->TabVisible()) return true;
    const bool profilesOn = ChkMultiSSIDver->Checked() || ChkVLANState->Checked();
    const bool wdsWithMssid = State.DeviceCapabilities[Capability::MssidWdsSupported];

    // Profiles go with the access-point mode and without Super G.
    const std::string mode = CBox11gAPMode->Text();
    const bool offMode = wdsWithMssid
                             ? OneOf(mode, {"AP Client", "Wireless Client", "AP Repeater", "Universal Repeater", "WDS"})
                             : mode != "Access Point";
    if (profilesOn && offMode) {
        if (CBox11gSuperG->Text() != "Disable") {
            ShowMessage(
                "If MSSID is enable ,after reboot,AP mode will be set 'Access Point'and Super G will be set "
                "'Disable'. ");
            SelectText(CBox11gAPMode, "Access Point");
            SelectText(CBox11gSuperG, "Disable");
        } else {
            ShowMessage("If MSSID is enable ,after reboot,AP mode will be set 'Access Point'. ");
            SelectText(CBox11gAPMode, "Access Point");
        }
        CBox11gAPModeChange(CBox11gAPMode);
    }
    ExitControl(CBox11gAPMode);
    const bool superGMode = !wdsWithMssid || OneOf(CBox11gAPMode->Text(), {"Access Point", "WDS with AP"});
    if (profilesOn && CBox11gSuperG->Text() != "Disable" && superGMode) {
        ShowMessage("If MSSID is enable ,after reboot,Super G will be set 'Disable'.");
        SelectText(CBox11gSuperG, "Disable");
    }
    ExitControl(CBox11gSuperG);

    TListItems* rows = LVMultiSSID->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        const TListItem* row = rows->Item(i);
        if (row->Caption() == PrimaryCaption || Column(row, MssidColSsid) != Ed11bSSid->Text()) continue;
        ShowMessage("The 11g Primary SSID is same as " + row->Caption() + "'s SSID.");
        Ed11bSSid->SetText("");
        Ed11bSSid->SetFocus();
        return false;
    }

    // The primary's RADIUS server and group key interval become everyone's.
    bool radiusUsed = false;
    bool intervalUsed = false;
    const std::string radiusServer = Ed11gRadiusServer->Caption();
    const std::string radiusPort = Ed11gRadiusPort->Text();
    const std::string radiusSecret = Ed11gRadiusSecret->Text();
    const std::string interval = Ed11gGrpKeyUpdInteval->Text();
    const bool radiusDiffers = radiusServer != State.SharedRadiusServer || radiusPort != State.SharedRadiusPort ||
                               radiusSecret != State.SharedRadiusSecret;
    for (int i = 0; i < rows->Count(); ++i) {
        const TListItem* row = rows->Item(i);
        if (row->Caption() == PrimaryCaption) continue;
        const std::string encryption = Column(row, MssidColEncryption);
        if (IsEapAuthType(encryption) && radiusDiffers) radiusUsed = true;
        if (IsWpaAuthType(encryption) && interval != State.SharedGroupKeyInterval) intervalUsed = true;
    }
    if (radiusDiffers) {
        State.SharedRadiusServer = radiusServer;
        State.SharedRadiusPort = radiusPort;
        State.SharedRadiusSecret = radiusSecret;
        KsEditConstraintExt::SetPanelText(Ed11gMRadiusServer, radiusServer);
        Ed11gMRadiusPort->SetText(radiusPort);
        Ed11gMRadiusSecret->SetText(radiusSecret);
    }
    if (interval != State.SharedGroupKeyInterval) {
        State.SharedGroupKeyInterval = interval;
        Ed11gMGrpKeyUpdInteval->SetText(interval);
    }
    if (radiusUsed && intervalUsed) {
        ShowMessage(
            "Radius Server setting and Group Key Update Interval is used by SSID!To change Radius Server "
            "setting and Group Key Update Interval affects other SSID settings.");
    } else if (radiusUsed) {
        ShowMessage("Radius Server setting is used by SSID!Change Radius Server setting affects other SSID settings.");
    } else if (intervalUsed) {
        ShowMessage(
            "Group Key Update Interval is used by SSID!To change Group Key Update Interval affects other "
            "SSID settings.");
    }

    // The primary's key of a slot is the key of every profile on that slot.
    int n = 0;
    if (CBox11gKeyIdx->Enabled() && profilesOn && TryStrToInt(CBox11gKeyIdx->Text(), n) && n >= 1 && n <= 4) {
        TMaskEdit* keys[] = {Ed11gWepKey1, Ed11gWepKey2, Ed11gWepKey3, Ed11gWepKey4};
        TComboBox* sizes[] = {CBox11gWepKeyLen1, CBox11gWepKeyLen2, CBox11gWepKeyLen3, CBox11gWepKeyLen4};
        const std::string masterKey = Trim(keys[n - 1]->Text());
        bool changed = false;
        for (int i = 0; i < rows->Count(); ++i) {
            TListItem* row = rows->Item(i);
            if (row->Caption() == PrimaryCaption || !IsMssidWepSecurity(Column(row, MssidColEncryption))) continue;
            const std::string value = Column(row, MssidColValue);
            const MssidPara para = ReadMssidPara(value, false);
            if (Column(row, MssidColKeyIndex) != CBox11gKeyIdx->Text() || para.Key.empty() ||
                masterKey == WepKeyFromDevice(para.Key)) {
                continue;
            }
            SetColumn(row, MssidColValue, MssidParaWithKey(value, sizes[n - 1]->Text(), WepKeyToDevice(masterKey)));
            changed = true;
        }
        if (changed) ShowMessage("Key value is used by SSID!Change key value affects other SSID setting!");
    }

    // WPA on the primary SSID takes key slots 2 and 3.
    if (IsWpaAuthType(CBox11gAuthType->Text())) FreeWpaKeySlots(rows, MssidVlanTail::OneBlank);
    ExitControl(CBox11gKeyIdx);
    ExitControl(CBox11gWepStatus);
    return true;
}
