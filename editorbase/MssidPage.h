// The Multi-SSID page with VLANs as both editors have it: the same controls and rules on two
// forms, so what touches the form is written once here for either form (the rows' rules:
// MssidRows.h; the para value: MssidProfile.h). What differs between the generations is a
// parameter: how a key edit is read (`MssidKeyRead`), the character-code flag, whether the
// primary SSID's WPA counts for the key slots.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

// How an editor reads its key edits: the shown text (the newer editor) or the raw text with the
// separators as a key is read (the older one).
enum class MssidKeyRead { Shown, Raw };

inline std::string MssidKeyText(const TMaskEdit* edit, MssidKeyRead read) {
    return read == MssidKeyRead::Raw ? edit->RawText() : edit->Text();
}

// The RADIUS server, port, secret and group key interval that every SSID shares: the controls
// that show them (the primary SSID's on the Security page, the page's own), and the values the
// editor's state holds.
struct MssidSharedControls {
    TPanel* Server;
    TEdit* Port;
    TEdit* Secret;
    TEdit* Interval;
};
struct MssidSharedHeld {
    std::string& Server;
    std::string& Port;
    std::string& Secret;
    std::string& Interval;
};
struct MssidSharedChange {
    bool Radius = false;
    bool Interval = false;
};

// The values of `from` become the held ones and are shown in `to` as far as they changed.
inline MssidSharedChange TakeMssidShared(const MssidSharedControls& from, const MssidSharedControls& to,
                                         MssidSharedHeld held) {
    const std::string server = from.Server->Caption();
    const std::string port = from.Port->Text();
    const std::string secret = from.Secret->Text();
    const std::string interval = from.Interval->Text();
    MssidSharedChange change;
    change.Radius = server != held.Server || port != held.Port || secret != held.Secret;
    change.Interval = interval != held.Interval;
    if (change.Radius) {
        held.Server = server;
        held.Port = port;
        held.Secret = secret;
        KsEditConstraintExt::SetPanelText(to.Server, server);
        to.Port->SetText(port);
        to.Secret->SetText(secret);
    }
    if (change.Interval) {
        held.Interval = interval;
        to.Interval->SetText(interval);
    }
    return change;
}

// The notice that a shared setting another SSID uses was changed.
inline void TellMssidSharedUse(const MssidSharedSettingUse& use) {
    if (use.Radius && use.Interval) {
        ShowMessage(
            "Radius Server setting and Group Key Update Interval is used by SSID!To change Radius Server "
            "setting and Group Key Update Interval affects other SSID settings.");
    } else if (use.Radius) {
        ShowMessage("Radius Server setting is used by SSID!Change Radius Server setting affects other SSID settings.");
    } else if (use.Interval) {
        ShowMessage(
            "Group Key Update Interval is used by SSID!To change Group Key Update Interval affects other "
            "SSID settings.");
    }
}

template <class Form>
class MssidPage {
public:
    explicit MssidPage(Form& form) : f(form) {}

    // The CBoxMIndex entry of the primary SSID.
    static constexpr const char* PrimaryChoice = "Primary-SSID";

    MssidSharedControls PrimaryShared() const {
        return {f.Ed11gRadiusServer, f.Ed11gRadiusPort, f.Ed11gRadiusSecret, f.Ed11gGrpKeyUpdInteval};
    }
    MssidSharedControls PageShared() const {
        return {f.Ed11gMRadiusServer, f.Ed11gMRadiusPort, f.Ed11gMRadiusSecret, f.Ed11gMGrpKeyUpdInteval};
    }

    // Apply: the primary SSID's shared settings (the Security page's) become everyone's, and their
    // use by the profiles is told.
    void TakePrimaryShared(MssidSharedHeld held) const {
        const MssidSharedChange change = TakeMssidShared(PrimaryShared(), PageShared(), held);
        TellMssidSharedUse(MssidPrimarySharedUse(f.LVMultiSSID->Items(), change.Radius, change.Interval));
    }

    // Save: the page's shared settings become everyone's; a changed interval that another SSID
    // than `choice` uses is told, unless a RADIUS change another SSID uses comes with it (for
    // `noneUsesNoInterval`: MssidSharedSettingsUsed).
    void TakePageShared(MssidSharedHeld held, const std::string& choice, bool noneUsesNoInterval) const {
        const MssidSharedChange change = TakeMssidShared(PageShared(), PrimaryShared(), held);
        const MssidSharedSettingUse use = MssidSharedSettingsUsed(f.LVMultiSSID->Items(), choice, change.Radius,
                                                                  change.Interval, noneUsesNoInterval);
        if (!use.Radius) TellMssidSharedUse(use);
    }

    // The primary SSID's security as its row shows it: its authentication, "None" for "Open"
    // without WEP.
    std::string PrimaryEncryption() const {
        const std::string auth = f.CBox11gAuthType->Text();
        return auth == "Open" && f.CBox11gWepStatus->Text() == "Disable" ? std::string("None") : auth;
    }

    // The visible list again: while profiles are on, the "Primary" row and a copy of every stored
    // row.
    void RebuildVisibleList(bool vlanOn) const {
        f.LVMultiSSID->Items()->Clear();
        if (!f.ChkMultiSSIDver->Checked()) return;
        TListItem* primary = f.LVMultiSSID->Items()->Add();
        primary->SetCaption(MssidPrimaryCaption);
        for (const std::string& text :
             {f.Ed11bSSid->Text(), std::string("11g"), PrimaryEncryption(),
              vlanOn ? f.SharedState.MasterVlanId : std::string("OFF"),
              f.CBox11gKeyIdx->Enabled() ? f.CBox11gKeyIdx->Text() : std::string("0"), std::string()}) {
            primary->SubItems()->Add(text);
        }
        f.CopyMssidRows();
    }

    // WPA is in use when a visible row other than the "Primary" row and `except` uses it, or when
    // `primaryCounts` and the primary SSID uses it: both key index lists then offer "1" and "4",
    // otherwise all four; then the WEP page's key index rule runs.
    void ApplyKeySlots(const std::string& except, bool primaryCounts) const {
        const bool wpa = (primaryCounts && IsWpaAuthType(f.CBox11gAuthType->Text())) ||
                         MssidRowsUseWpa(f.LVMultiSSID->Items(), except);
        for (TComboBox* combo : {f.CBoxKeyIndex, f.CBox11gKeyIdx}) SetMssidKeyIndexChoices(combo, wpa);
        f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
    }

    // The typed key's length for the page's key type and the size text (HEX 10, 26, 32; ASCII 5,
    // 13, 16), made the entry edit's limit; 0 (limit kept) for no size.
    int SetEntryLength(const std::string& sizeText) const {
        const int length = WepKeyEntryLength(f.CBoxKeyType->Text(), sizeText);
        if (length > 0) f.EdWepKeytoUser->SetMaxLength(length);
        return length;
    }
    int SetEntryLength() const { return SetEntryLength(f.CBoxKeySize->Text()); }

    // The para value of the page's fields.
    std::string BuildParaValue(MssidKeyRead read, bool useAscii) const {
        MssidProfileFields fields;
        fields.Ssid = f.EdSSID->Text();
        fields.Security = f.CBoxMSecru->Text();
        fields.KeyIndex = f.CBoxKeyIndex->Text();
        fields.KeySize = f.CBoxKeySize->Text();
        fields.Key = MssidKeyToDevice(MssidKeyText(f.EdWepKey, read), f.CBoxKeyType->Text() == "ASCII");
        fields.Cipher = f.CBox11gMCipherType->Text();
        fields.PassPhrase = f.Ed11gMPassPhrase->Text();
        fields.VlanId = f.ChkVLANState->Checked() ? f.EdGroupID->Text() : std::string("1");
        return BuildMssidPara(fields, useAscii);
    }

    // The key fields take the primary SSID's active key (its index even when it names none).
    void LoadKeyFields(MssidKeyRead read) const {
        int k = 0;
        if (!TryStrToInt(f.CBox11gKeyIdx->Text(), k)) k = 0;
        f.CBoxKeyIndex->SetItemIndex(f.CBox11gKeyIdx->ItemIndex());
        if (k < 1 || k > 4) return;
        TComboBox* const sizes[] = {f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3, f.CBox11gWepKeyLen4};
        TComboBox* const types[] = {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4};
        TMaskEdit* const keys[] = {f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4};
        pages::SelectText(f.CBoxKeyType, types[k - 1]->Text());
        pages::SelectText(f.CBoxKeySize, sizes[k - 1]->Text());
        // The key edit takes the slot's mask before its key, or a longer key would be cut.
        f.CBoxKeySizeChange(f.CBoxKeySize);
        f.EdWepKey->SetText(MssidKeyText(keys[k - 1], read));
    }

    // A stored profile's para value shown in the page's fields.
    void ShowPara(const TListItem* row, bool useAscii) const {
        const MssidPara para = ReadMssidPara(pages::SubItemText(row, MssidColValue), useAscii);
        pages::SelectText(f.CBoxMSecru, para.Security);
        f.CBoxMSecruChange(f.CBoxMSecru);
        f.EdGroupID->SetText(para.VlanId);
        f.EdSSID->SetText(para.Ssid);
        pages::SelectText(f.CBoxKeyIndex, para.KeyIndex);
        if (f.CBoxKeyIndex->ItemIndex() < 0) f.CBoxKeyIndex->SetItemIndex(0);
        pages::SelectText(f.CBoxKeyType, "HEX");
        pages::SelectText(f.CBoxKeySize, para.KeySize);
        f.CBoxKeySizeChange(f.CBoxKeySize);
        if (!para.Key.empty()) f.EdWepKey->SetText(WepKeyFromDevice(para.Key));
        const std::string cipher = UpperCase(para.Cipher);
        pages::SelectText(f.CBox11gMCipherType, cipher == "AES" || cipher == "TKIP" ? cipher : std::string("Auto"));
        f.Ed11gMPassPhrase->SetText(para.PassPhrase);
    }

    // ---- The switches ----

    // Profiles switched on or off: the entry's `controls` follow, the visible list is made again
    // and the chosen entry shown again.
    void ProfilesSwitch(std::initializer_list<TControl*> controls, bool vlanOn) const {
        const bool on = f.ChkMultiSSIDver->Checked();
        pages::EnableControls(controls, on);
        RebuildVisibleList(vlanOn);
        f.CBoxMIndexChange(f.CBoxMIndex);
        pages::EnableControls({f.BtnAddMSSID, f.BtnDeleteMSSID}, on);
    }

    // VLAN ids switched on or off: profiles stay on while they are used; `whenOff` runs once the
    // profiles' switch is free again.
    template <class WhenOff>
    void VlanSwitch(WhenOff whenOff) const {
        if (f.ChkVLANState->Checked()) {
            f.ChkMultiSSIDver->SetChecked(true);
            f.ChkMultiSSIDver->SetEnabled(false);
        } else {
            f.ChkMultiSSIDver->SetEnabled(true);
            whenOff();
        }
        f.ChkMultiSSIDverClick(f.ChkMultiSSIDver);
        f.EdGroupID->SetEnabled(f.ChkVLANState->Checked());
    }

    // ---- The entry's security ----

    // The key group (slot, type, size, key and entry).
    void EnableKeyFields(bool enabled) const {
        pages::EnableControls({f.CBoxKeyIndex, f.CBoxKeyType, f.CBoxKeySize, f.EdWepKey, f.EdWepKeytoUser}, enabled);
    }

    // The WPA group (cipher, interval, pass phrase, RADIUS server).
    void EnableWpaFields(bool enabled) const {
        pages::EnableControls({f.CBox11gMCipherType, f.Ed11gMGrpKeyUpdInteval, f.Ed11gMPassPhrase,
                               f.Ed11gMRadiusServer, f.Ed11gMRadiusPort, f.Ed11gMRadiusSecret},
                              enabled);
    }

    // The key group for no security and WEP (`keyGroup`), else the WPA group, which then stands
    // at `wpaTop` in the key group's place.
    void ShowSecurityGroup(bool keyGroup, int wpaTop) const {
        f.GBWPA11g->SetVisible(!keyGroup);
        f.GBkeysetting->SetVisible(keyGroup);
        if (!keyGroup) {
            f.GBWPA11g->SetLeft(10);
            f.GBWPA11g->SetTop(wpaTop);
        }
    }

    // The primary entry's key: its active slot and key, shown, not edited.
    void ShowPrimaryKey() const {
        pages::SelectText(f.CBoxKeyIndex, f.CBox11gKeyIdx->Text());
        f.LoadMssidKeyFields();
        EnableKeyFields(false);
    }

    // The primary entry's WPA settings as the Security page holds them: cipher and interval; a PSK
    // type's remembered pass phrase, or with `serverShown` the RADIUS server with the shared
    // secret.
    void ShowPrimaryWpa(bool psk, bool serverShown, const std::string& remembered,
                        const std::string& sharedSecret) const {
        pages::SelectText(f.CBox11gMCipherType, f.CBox11gCipherType->Text());
        f.Ed11gMGrpKeyUpdInteval->SetText(f.Ed11gGrpKeyUpdInteval->Text());
        if (psk) {
            f.Ed11gMPassPhrase->SetText(remembered);
            f.Ed11gMRadiusSecret->SetText("");
        } else if (serverShown) {
            KsEditConstraintExt::SetPanelText(f.Ed11gMRadiusServer, f.Ed11gRadiusServer->Caption());
            f.Ed11gMRadiusPort->SetText(f.Ed11gRadiusPort->Text());
            f.Ed11gMRadiusSecret->SetText(sharedSecret);
            f.Ed11gMPassPhrase->SetText("");
        }
    }

    // ---- Save ----

    // The checks before anything is saved: a VLAN id, an SSID, a PSK pass phrase and, for an entry
    // that uses a WEP key, a key of the full length. False (told) when one fails.
    bool SaveChecksPass(const std::string& choice, bool primary, const std::string& security) const {
        if (f.ChkVLANState->Checked() && f.EdGroupID->Text().empty()) {
            ShowMessage("Please input VLAN ID.");
            return false;
        }
        if (f.EdSSID->Enabled() && f.EdSSID->Text().empty()) {
            ShowMessage("Please input SSID.");
            return false;
        }
        if (IsPskAuthType(security) && f.Ed11gMPassPhrase->Text().empty()) {
            ShowMessage("The length of 'passphrase' must be 8 to 63. ");
            return false;
        }
        const int length = SetEntryLength();
        if (!primary && IsMssidWepSecurity(security) && static_cast<int>(f.EdWepKeytoUser->Text().size()) != length) {
            ShowMessage("Please input " + IntToStr(length) + " " + f.CBoxKeyType->Text() + " digitals in " + choice);
            f.EdWepKeytoUser->SetText("");
            f.EdWepKeytoUser->SetFocus();
            return false;
        }
        return true;
    }

    // The primary entry keeps nothing but its VLAN id, and that only while VLAN ids are used.
    void SavePrimaryVlan() const {
        if (!f.ChkVLANState->Checked()) return;
        f.SharedState.MasterVlanId = f.EdGroupID->Text();
        if (f.LVMultiSSID->Items()->Count() > 0)
            pages::SetSubItemText(f.LVMultiSSID->Items()->Item(0), MssidColVlanId, f.SharedState.MasterVlanId);
        f.RefreshMssidVlanColumn();
    }

    // Another stored entry with this SSID is told; true when there is one.
    bool SsidClashes(const std::string& choice, const std::string& ssid) const {
        TListItems* store = f.LVMultiSSID11g->Items();
        for (int i = 0; i < store->Count(); ++i) {
            const TListItem* row = store->Item(i);
            if (row->Caption() != choice && pages::SubItemText(row, MssidColSsid) == ssid) {
                ShowMessage("The 11g " + choice + "'s SSID is same as " + row->Caption());
                return true;
            }
        }
        return false;
    }

    // The entry stored under its caption: its row updated, or a new row for an 802.11g entry.
    void StoreEntry(const std::string& choice, const std::string& ssid, const std::string& security,
                    const std::string& vlan, const std::string& keyIndex, const std::string& value) const {
        if (TListItem* found = MssidRowCaptioned(f.LVMultiSSID11g, choice)) {
            pages::SetSubItemText(found, MssidColSsid, ssid);
            pages::SetSubItemText(found, MssidColEncryption, security);
            pages::SetSubItemText(found, MssidColVlanId, vlan);
            pages::SetSubItemText(found, MssidColKeyIndex, keyIndex);
            pages::SetSubItemText(found, MssidColValue, value);
        } else if (f.CBoxBand->Text() == "802.11g") {
            InsertMssidRow(f.LVMultiSSID11g, choice, {ssid, "11g", security, vlan, keyIndex, value});
        }
    }

    // WPA takes key slots 2 and 3 from every SSID: whoever used them goes without security, the
    // primary SSID's own WEP included.
    void FreeSlotsForWpa(MssidVlanTail tail) const {
        FreeWpaKeySlots(f.LVMultiSSID->Items(), tail);
        const bool primaryWep = f.CBox11gWepStatus->Enabled()
                                    ? f.CBox11gWepStatus->Text() == "Enable"
                                    : pages::OneOf(f.CBox11gAuthType->Text(), {"Shared", "Open System/Shared Key"});
        if (primaryWep && pages::OneOf(f.CBox11gKeyIdx->Text(), {"2", "3"})) {
            pages::SelectText(f.CBox11gAuthType, "Open");
            pages::SelectText(f.CBox11gWepStatus, "Disable");
            f.CBox11gAuthTypeChange(f.CBox11gAuthType);
        }
    }

    // The key saved for a slot becomes the key of every SSID on that slot, the primary's included.
    void ShareSlotKey(const std::string& choice, MssidKeyRead read) const {
        const std::string slot = f.CBoxKeyIndex->Text();
        const std::string typed = MssidKeyText(f.EdWepKey, read);
        const std::string key = MssidKeyToDevice(typed, f.CBoxKeyType->Text() == "ASCII");
        bool shared = f.CBoxKeyIndex->Enabled() &&
                      ShareMssidSlotKey(f.LVMultiSSID->Items(), choice, slot, f.CBoxKeySize->Text(), key);
        int k = 0;
        if (f.CBox11gKeyIdx->Text() == slot && f.CBox11gWepStatus->Text() == "Enable" && f.CBoxKeyIndex->Enabled() &&
            TryStrToInt(slot, k) && k >= 1 && k <= 4) {
            TComboBox* const sizes[] = {f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3,
                                        f.CBox11gWepKeyLen4};
            TComboBox* const types[] = {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4};
            TMaskEdit* const keys[] = {f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4};
            TEdit* const entries[] = {f.Ed11gWepKey1toUser, f.Ed11gWepKey2toUser, f.Ed11gWepKey3toUser,
                                      f.Ed11gWepKey4toUser};
            pages::SelectText(sizes[k - 1], f.CBoxKeySize->Text());
            pages::SelectText(types[k - 1], f.CBoxKeyType->Text());
            keys[k - 1]->SetText(typed);
            std::string entry = typed;
            entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
            entries[k - 1]->SetText(entry);
            if (f.CBox11gKeyIdx->Enabled()) shared = true;
        }
        if (shared) ShowMessage("Key value is used by SSID!Change key value affects other SSID setting!");
    }

    // The store takes what the rules changed in the visible rows.
    void StoreVisibleRows() const {
        TListItems* store = f.LVMultiSSID11g->Items();
        store->Clear();
        TListItems* rows = f.LVMultiSSID->Items();
        for (int i = 1; i < rows->Count(); ++i) CopyMssidRow(rows->Item(i), store->Add());
    }

    // ---- Field checks ----

    void SsidExit() const {
        const std::string problem = MssidSsidProblem(f.EdSSID->Text());
        if (problem.empty()) return;
        ShowMessage(problem);
        f.EdSSID->SetText("");
    }

    void GroupIdExit() const {
        if (IsMssidVlanId(f.EdGroupID->Text())) return;
        ShowMessage("The VLAN ID is invalid!The range of group id is 1 to 4094.");
        f.EdGroupID->SetText("1");
        f.EdGroupID->SetFocus();
    }

    // ---- The key of the entry ----

    void KeyTypeChange() const {
        const std::string type = f.CBoxKeyType->Text();
        if (type == "ASCII" || type == "HEX") {
            f.Constraints->SetHexMode(type == "HEX");
            f.Constraints->SetKeyMask(f.EdWepKey, ' ', WepKeyGroupsOfSize(f.CBoxKeySize->Text()));
        }
        SetEntryLength();
    }

    void KeySizeChange(const std::string& sizeText) const {
        // The entry mode follows the page's own key type, whatever key was masked last.
        f.Constraints->SetHexMode(f.CBoxKeyType->Text() == "HEX");
        f.Constraints->SetKeyMask(f.EdWepKey, ' ', WepKeyGroupsOfSize(sizeText));
        f.EdWepKeyChange(f.EdWepKey);
        SetEntryLength(sizeText);
    }

    // The key shown without blanks in the entry edit.
    void MirrorKey(MssidKeyRead read) const {
        std::string entry = MssidKeyText(f.EdWepKey, read);
        entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
        f.EdWepKeytoUser->SetText(entry);
    }

    // A key typed as characters needs all of them; false (told, focus kept) when some are missing.
    bool KeyExitComplete(TObject* sender) const {
        if (f.CBoxKeyType->Text() != "ASCII") return true;
        if (static_cast<int>(WepKeyCharsEntered(f.EdWepKey->Text())) >= WepKeyGroupsOfSize(f.CBoxKeySize->Text()))
            return true;
        ShowMessage("Input char isn't enough,Try again");
        FocusAgain(sender);
        return false;
    }

    void EntryKeyPress(char& key) const {
        if (f.CBoxKeyType->Text() != "HEX") return;
        if (key == 8 || IsHexDigit(key)) return;
        key = 0;
        ShowMessage("Please input hexadecimal digitals.");
    }

    void EntryExit() const {
        const int length = SetEntryLength();
        const std::string entry = f.EdWepKeytoUser->Text();
        const std::string problem = WepKeyEntryProblem(entry, length, f.CBoxKeyIndex->Text());
        if (!problem.empty()) {
            ShowMessage(problem);
            f.EdWepKeytoUser->SetFocus();
            return;
        }
        f.EdWepKey->SetText(WepKeyEntryToKeyText(entry, f.CBoxKeyType->Text() == "HEX"));
    }

    // ---- The WPA settings of the entry ----

    // A number the page needs: empty is told, out of range becomes `fallback`; the focus stays
    // either way. True when the value is in range. With `recordExit` the value in range is
    // recorded as the field's exit does.
    bool NumberExit(TObject* sender, TEdit* edit, const std::string& name, int min, int max, const char* fallback,
                    bool recordExit) const {
        if (Trim(edit->Text()).empty()) {
            ShowMessage("Please input value in " + name + ".");
            FocusAgain(sender);
            return false;
        }
        if (f.IntCheck(min, max, edit->Text())) {
            if (recordExit) f.ExitControl(edit);
            return true;
        }
        edit->SetText(fallback);
        FocusAgain(sender);
        return false;
    }
    void IntervalExit(TObject* sender, bool recordExit) const {
        NumberExit(sender, f.Ed11gMGrpKeyUpdInteval, "Group Key Update Interval", 300, 9999999, "1800", recordExit);
    }
    void RadiusPortExit(TObject* sender, bool recordExit) const {
        NumberExit(sender, f.Ed11gMRadiusPort, "Radius Port", 1, 65535, "1", recordExit);
    }

    static void FocusAgain(TObject* sender) {
        if (auto* control = dynamic_cast<TWinControl*>(sender)) control->SetFocus();
    }

private:
    Form& f;
};
