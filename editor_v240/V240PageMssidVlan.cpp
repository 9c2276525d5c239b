// The Multi-SSID with VLAN page: up to seven secondary SSIDs of the 802.11g radio beside the
// primary SSID, each with its security and VLAN id. The store (LVMultiSSID11g, hidden) holds one
// row per secondary SSID in caption order; the visible list (LVMultiSSID) shows a "Primary" row
// and a copy of every stored row while Multi-SSID is on, and is what the writer writes.
//
// Saving a secondary SSID keeps what all SSIDs share consistent: the RADIUS server and group key
// interval, the WEP key slots (WPA takes slots 2 and 3), the key of each slot, and under "WDS with
// AP" the primary SSID's security.
#include <algorithm>

#include "ComCtrls.h"
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "V240Mssid.h"
#include "V240State.h"
#include "VNX_7350V240.h"

using namespace pages;

namespace v240mssid {

std::string PrimaryEncryption(const TVNX_7350V240& f) {
    const std::string auth = f.CBox11gAuthType->Text();
    return auth == "Open" && f.CBox11gWepStatus->Text() == "Disable" ? std::string("None") : auth;
}

void ApplyKeyIndexChoices(TVNX_7350V240& f, const std::string& except, bool primaryCounts) {
    const bool wpa =
        (primaryCounts && IsWpaAuthType(f.CBox11gAuthType->Text())) || MssidRowsUseWpa(f.LVMultiSSID->Items(), except);
    SetMssidKeyIndexChoices(f.CBoxKeyIndex, wpa);
    SetMssidKeyIndexChoices(f.CBox11gKeyIdx, wpa);
    f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
}

void FocusAgain(TObject* sender) {
    if (auto* control = dynamic_cast<TWinControl*>(sender)) control->SetFocus();
}

}  // namespace v240mssid

using namespace v240mssid;

namespace {

std::string Column(const TListItem* row, MssidColumn column) { return SubItemText(row, column); }
void SetColumn(TListItem* row, MssidColumn column, const std::string& text) { SetSubItemText(row, column, text); }

bool WdsWithAp(const TVNX_7350V240& f) { return f.State.MssidWdsSupported && f.CBox11gAPMode->Text() == "WDS with AP"; }

// The visible list again: while Multi-SSID is on, the "Primary" row and a copy of every stored row.
void RebuildVisibleList(TVNX_7350V240& f) {
    f.LVMultiSSID->Items()->Clear();
    if (!f.ChkMultiSSIDver->Checked()) return;
    TListItem* primary = f.LVMultiSSID->Items()->Add();
    primary->SetCaption(MssidPrimaryCaption);
    for (const std::string& text :
         {f.Ed11bSSid->Text(), std::string("11g"), PrimaryEncryption(f),
          f.State.VlanEnabled ? f.State.MasterVlanId : std::string("OFF"),
          f.CBox11gKeyIdx->Enabled() ? f.CBox11gKeyIdx->Text() : std::string("0"), std::string()}) {
        primary->SubItems()->Add(text);
    }
    f.CopyMssidRows();
}

// The slot number a text names, 0 for none.
int SlotOf(const std::string& text) {
    int k = 0;
    return TryStrToInt(text, k) && k >= 1 && k <= 4 ? k : 0;
}

// The page's RADIUS server and group key interval become everyone's; changing the interval that
// another SSID uses is told (unless a RADIUS change comes with it).
void TakeSharedSettings(TVNX_7350V240& f, const std::string& choice) {
    const std::string server = f.Ed11gMRadiusServer->Caption();
    const std::string port = f.Ed11gMRadiusPort->Text();
    const std::string secret = f.Ed11gMRadiusSecret->Text();
    const std::string interval = f.Ed11gMGrpKeyUpdInteval->Text();
    const bool radiusDiffers =
        server != f.State.RadiusServer11g || port != f.State.RadiusPort11g || secret != f.State.RadiusSecret11g;
    const bool intervalDiffers = interval != f.State.GroupKeyInterval11g;
    const MssidSharedSettingUse use =
        MssidSharedSettingsUsed(f.LVMultiSSID->Items(), choice, radiusDiffers, intervalDiffers, true);
    if (radiusDiffers) {
        f.State.RadiusServer11g = server;
        f.State.RadiusPort11g = port;
        f.State.RadiusSecret11g = secret;
        KsEditConstraintExt::SetPanelText(f.Ed11gRadiusServer, f.State.RadiusServer11g);
        f.Ed11gRadiusPort->SetText(f.State.RadiusPort11g);
        f.Ed11gRadiusSecret->SetText(f.State.RadiusSecret11g);
    }
    if (intervalDiffers) {
        f.State.GroupKeyInterval11g = interval;
        f.Ed11gGrpKeyUpdInteval->SetText(interval);
    }
    if (use.Interval && !use.Radius) {
        ShowMessage(
            "Group Key Update Interval is used by SSID!To change Group Key Update Interval affects other "
            "SSID settings.");
    }
}

// WPA takes key slots 2 and 3 from every SSID, the primary's own WEP key included.
void FreeSlotsForWpa(TVNX_7350V240& f) {
    FreeWpaKeySlots(f.LVMultiSSID->Items(), MssidVlanTail::OldTail);
    const bool primaryWep = f.CBox11gWepStatus->Enabled()
                                ? f.CBox11gWepStatus->Text() == "Enable"
                                : OneOf(f.CBox11gAuthType->Text(), {"Shared", "Open System/Shared Key"});
    if (primaryWep && OneOf(f.CBox11gKeyIdx->Text(), {"2", "3"})) {
        SelectText(f.CBox11gAuthType, "Open");
        SelectText(f.CBox11gWepStatus, "Disable");
        f.CBox11gAuthTypeChange(f.CBox11gAuthType);
    }
}

// The key saved for a slot becomes the key of every SSID on that slot, the primary's included.
void ShareSlotKey(TVNX_7350V240& f, const std::string& choice) {
    const std::string slot = f.CBoxKeyIndex->Text();
    const std::string key = MssidKeyToDevice(f.EdWepKey->RawText(), f.CBoxKeyType->Text() == "ASCII");
    bool shared = f.CBoxKeyIndex->Enabled() &&
                  ShareMssidSlotKey(f.LVMultiSSID->Items(), choice, slot, f.CBoxKeySize->Text(), key);
    const int k = SlotOf(slot);
    if (k > 0 && f.CBox11gKeyIdx->Text() == slot && f.CBox11gWepStatus->Text() == "Enable" &&
        f.CBoxKeyIndex->Enabled()) {
        TComboBox* const sizes[] = {f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3, f.CBox11gWepKeyLen4};
        TComboBox* const types[] = {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4};
        TMaskEdit* const keys[] = {f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4};
        TEdit* const entries[] = {f.Ed11gWepKey1toUser, f.Ed11gWepKey2toUser, f.Ed11gWepKey3toUser,
                                  f.Ed11gWepKey4toUser};
        SelectText(sizes[k - 1], f.CBoxKeySize->Text());
        SelectText(types[k - 1], f.CBoxKeyType->Text());
        keys[k - 1]->SetText(f.EdWepKey->RawText());
        std::string entry = f.EdWepKey->RawText();
        entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
        entries[k - 1]->SetText(entry);
        if (f.CBox11gKeyIdx->Enabled()) shared = true;
    }
    if (shared) ShowMessage("Key value is used by SSID!Change key value affects other SSID setting!");
}

// Under "WDS with AP" every secondary SSID takes the primary SSID's security.
void TakePrimarySecurity(TVNX_7350V240& f) {
    TListItems* rows = f.LVMultiSSID->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        if (row->Caption() == MssidPrimaryCaption || f.CBox11gAPMode->Text() != "WDS with AP") continue;
        MssidPrimarySecurity p;
        p.AuthType = f.CBox11gAuthType->Text();
        p.WepStatus = f.CBox11gWepStatus->Text();
        p.Shown = f.CBoxMSecru->Text();
        p.KeyIndex = f.CBox11gKeyIdx->Text();
        if (const int k = SlotOf(p.KeyIndex)) {
            TComboBox* const sizes[] = {f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3,
                                        f.CBox11gWepKeyLen4};
            TComboBox* const types[] = {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4};
            TMaskEdit* const keys[] = {f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4};
            p.KeySize = sizes[k - 1]->Text();
            p.DeviceKey = MssidKeyToDevice(keys[k - 1]->RawText(), types[k - 1]->Text() == "ASCII");
        }
        p.Cipher = f.CBox11gCipherType->Text();
        p.PassPhrase = f.Ed11gPassPhrase->Text();
        const auto taken = MssidRowWithPrimarySecurity(Column(row, MssidColValue), p, f.State.UseAsciiCodes);
        if (!taken) continue;
        SetColumn(row, MssidColEncryption, taken->Encryption);
        SetColumn(row, MssidColKeyIndex, taken->KeyIndex);
        SetColumn(row, MssidColValue, taken->Value);
    }
}

}  // namespace

// ---- The lists ----

void TVNX_7350V240::CopyMssidRows() { AppendMssidRows(LVMultiSSID11g, LVMultiSSID); }

void TVNX_7350V240::RefreshMssidVlanColumn() {
    ::RefreshMssidVlanColumn(LVMultiSSID, State.VlanEnabled, State.MasterVlanId);
}

// ---- The switches ----

void TVNX_7350V240::ChkMultiSSIDverClick(TObject*) {
    const bool on = ChkMultiSSIDver->Checked();
    EnableControls({CBoxBand, CBoxMIndex, CBoxMSecru, EdSSID}, on);
    RebuildVisibleList(*this);
    CBoxMIndexChange(CBoxMIndex);
    EnableControls({BtnAddMSSID, BtnDeleteMSSID}, on);
}

void TVNX_7350V240::ChkVLANStateClick(TObject*) {
    // VLAN ids need Multi-SSID: it stays on while the VLAN state is.
    if (ChkVLANState->Checked()) {
        ChkMultiSSIDver->SetChecked(true);
        ChkMultiSSIDver->SetEnabled(false);
    } else {
        ChkMultiSSIDver->SetEnabled(true);
    }
    ChkMultiSSIDverClick(ChkMultiSSIDver);
    EdGroupID->SetEnabled(ChkVLANState->Checked());
}

// ---- The chosen entry ----

void TVNX_7350V240::CBoxMIndexChange(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const std::string primaryAuth = CBox11gAuthType->Text();

    const std::string security = CBoxMSecru->Text();
    SetItems(CBoxMSecru, MssidSecurityItems(primary, primaryAuth.find("EAP") != std::string::npos));
    SelectText(CBoxMSecru, security);
    if (CBoxMSecru->ItemIndex() < 0) CBoxMSecru->SetItemIndex(0);

    if (primary) {
        // The primary's settings belong to the Wireless and Security pages: shown, not edited.
        EdSSID->SetText(Ed11bSSid->Text());
        EdSSID->SetEnabled(false);
        SelectText(CBoxMSecru, PrimaryEncryption(*this));
        CBoxMSecru->SetEnabled(false);
    } else {
        const bool on = ChkMultiSSIDver->Checked();
        EnableControls({EdSSID, CBoxMSecru}, on);
        if (WdsWithAp(*this)) CBoxMSecru->SetEnabled(false);
    }

    const TListItem* row = primary ? nullptr : MssidRowCaptioned(LVMultiSSID, choice);
    if (row && row->Caption() == MssidPrimaryCaption) row = nullptr;
    if (row) {
        const MssidPara para = ReadMssidPara(Column(row, MssidColValue), State.UseAsciiCodes);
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
        CBoxMSecru->SetItemIndex(0);
        if (WdsWithAp(*this)) {
            // Under "WDS with AP" a new entry starts from the primary SSID's security.
            SelectText(CBoxMSecru, primaryAuth == "Open System/Shared Key" ? std::string("None") : primaryAuth);
            if (CBoxMSecru->ItemIndex() < 0) CBoxMSecru->SetItemIndex(0);
        }
        for (TComboBox* combo : {CBoxKeyIndex, CBoxKeyType, CBoxKeySize}) combo->SetItemIndex(0);
        CBoxKeySizeChange(CBoxKeySize);
        CBoxKeyTypeChange(CBoxKeyType);
        CBox11gMCipherType->SetItemIndex(0);
    }
    CBoxMSecruChange(CBoxMSecru);
}

// ---- Field checks ----

void TVNX_7350V240::EdSSIDExit(TObject*) {
    const std::string problem = MssidSsidProblem(EdSSID->Text());
    if (problem.empty()) return;
    ShowMessage(problem);
    EdSSID->SetText("");
}

void TVNX_7350V240::EdGroupIDExit(TObject*) {
    if (IsMssidVlanId(EdGroupID->Text())) return;
    ShowMessage("The VLAN ID is invalid!The range of group id is 1 to 4094.");
    EdGroupID->SetText("1");
    EdGroupID->SetFocus();
}

// ---- Save and Delete ----

void TVNX_7350V240::BtnAddMSSIDClick(TObject*) {
    const std::string choice = CBoxMIndex->Text();
    const bool primary = choice == PrimaryChoice;
    const std::string ssid = EdSSID->Text();
    const std::string security = CBoxMSecru->Text();

    if (ChkVLANState->Checked() && EdGroupID->Text().empty()) {
        ShowMessage("Please input VLAN ID.");
        return;
    }
    if (EdSSID->Enabled() && ssid.empty()) {
        ShowMessage("Please input SSID.");
        return;
    }
    if (IsPskAuthType(security) && Ed11gMPassPhrase->Text().empty()) {
        ShowMessage("The length of 'passphrase' must be 8 to 63. ");
        return;
    }
    // Only an entry that uses a WEP key needs one of the full length.
    const int length = SetEntryLength(*this, CBoxKeySize->Text());
    if (!primary && IsMssidWepSecurity(security) && static_cast<int>(EdWepKeytoUser->Text().size()) != length) {
        ShowMessage("Please input " + IntToStr(length) + " " + CBoxKeyType->Text() + " digitals in " + choice);
        EdWepKeytoUser->SetText("");
        EdWepKeytoUser->SetFocus();
        return;
    }

    State.VlanEnabled = ChkVLANState->Checked();
    if (primary) {
        // The primary entry keeps nothing but its VLAN id here.
        if (!ChkVLANState->Checked()) return;
        State.MasterVlanId = EdGroupID->Text();
        if (LVMultiSSID->Items()->Count() > 0)
            SetColumn(LVMultiSSID->Items()->Item(0), MssidColVlanId, State.MasterVlanId);
        RefreshMssidVlanColumn();
        return;
    }

    if (ssid == Ed11bSSid->Text()) {
        ShowMessage("The 11g " + choice + "'s SSID is same as Primary SSID!");
        return;
    }
    TListItems* store = LVMultiSSID11g->Items();
    for (int i = 0; i < store->Count(); ++i) {
        const TListItem* row = store->Item(i);
        if (row->Caption() != choice && Column(row, MssidColSsid) == ssid) {
            ShowMessage("The 11g " + choice + "'s SSID is same as " + row->Caption());
            return;
        }
    }

    TakeSharedSettings(*this, choice);

    const std::string vlan = ChkVLANState->Checked() ? EdGroupID->Text() : std::string("1");
    const std::string keyIndex = IsMssidWepSecurity(security) ? CBoxKeyIndex->Text() : std::string("0");
    const std::string value = BuildMssidParaValue();
    if (TListItem* found = MssidRowCaptioned(LVMultiSSID11g, choice)) {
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

    if (IsWpaAuthType(security)) FreeSlotsForWpa(*this);
    // The primary's WPA counts only while there are secondary SSIDs to share its slots with.
    ApplyKeyIndexChoices(*this, std::string(), LVMultiSSID->Items()->Count() > 1);
    if (IsMssidWepSecurity(security)) ShareSlotKey(*this, choice);
    if (State.MssidWdsSupported) TakePrimarySecurity(*this);

    // The store takes what the rules changed in the visible rows.
    store->Clear();
    TListItems* rows = LVMultiSSID->Items();
    for (int i = 1; i < rows->Count(); ++i) CopyMssidRow(rows->Item(i), store->Add());
}

void TVNX_7350V240::BtnDeleteMSSIDClick(TObject*) {
    TListItem* selected = LVMultiSSID->Selected();
    if (!selected || selected->Caption() == MssidPrimaryCaption) return;
    const int position = LVMultiSSID->Items()->IndexOf(selected);
    LVMultiSSID->Items()->Delete(position);
    if (position >= 1 && position - 1 < LVMultiSSID11g->Items()->Count()) LVMultiSSID11g->Items()->Delete(position - 1);
}
