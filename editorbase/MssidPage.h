// The Multi-SSID page with VLANs as both editors have it: the same controls and rules on two
// forms, so what touches the form is written once here on their base form (the rows' rules:
// MssidRows.h; the para value: MssidProfile.h). What differs between the generations is a
// parameter: how a key edit is read (`MssidKeyRead`), the character-code flag, whether the
// primary SSID's WPA counts for the key slots, what Apply does differently (`MssidApplyRules`).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "EditorFormBase.h"
#include "KsEditConstraintExt.h"
#include "MssidRows.h"

// A key edit's text as the editor reads it (MssidKeyRead: EditorFormBase.h).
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
// The RADIUS server and group key interval that every SSID shares, as the editor's state holds
// them (Save: MssidPage::TakePageShared; Apply: MssidPage::TakePrimaryShared).
inline MssidSharedHeld SharedHeld(TEditorState& state) {
    return {state.RadiusServer11g, state.RadiusPort11g, state.RadiusSecret11g, state.GroupKeyInterval11g};
}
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

// The security chosen for the page's entry and what it asks of the page.
struct MssidSecurityChoice {
    std::string Security;  // the CBoxMSecru text
    std::string Choice;    // the CBoxMIndex entry
    bool Primary = false;
    bool Psk = false;
    bool Eap = false;
    bool KeyGroup = false;  // no security or WEP: the key group, not the WPA group
};

// What Apply does differently on the page in the two firmware generations.
struct MssidApplyRules {
    // The device runs profiles beside WDS: the bridge modes stay with profiles on.
    bool WdsWithProfiles = false;
    // Super G stays on in the modes other than "Access Point" and "WDS with AP" (the newer
    // firmware, with WdsWithProfiles); otherwise profiles always turn it off.
    bool BridgeModesKeepSuperG = false;
    // How a profile's para value ends when WPA takes its key slot.
    MssidVlanTail Tail = MssidVlanTail::OneBlank;
};
// The rules of the form's generation and of the device it read last.
MssidApplyRules MssidApplyRulesOf(const TEditorFormBase& f);

class MssidPage {
public:
    explicit MssidPage(TEditorFormBase& form) : f(form) {}

    // The CBoxMIndex entry of the primary SSID.
    static constexpr const char* PrimaryChoice = "Primary-SSID";

    MssidSharedControls PrimaryShared() const;
    MssidSharedControls PageShared() const;

    // Apply: the primary SSID's shared settings (the Security page's) become everyone's, and their
    // use by the profiles is told.
    void TakePrimaryShared(MssidSharedHeld held) const;

    // Save: the page's shared settings become everyone's; a changed interval that another SSID
    // than `choice` uses is told, unless a RADIUS change another SSID uses comes with it (for
    // `noneUsesNoInterval`: MssidSharedSettingsUsed).
    void TakePageShared(MssidSharedHeld held, const std::string& choice, bool noneUsesNoInterval) const;

    // The primary SSID's security as its row shows it: its authentication, "None" for "Open"
    // without WEP.
    std::string PrimaryEncryption() const;

    // The visible list again: while profiles are on, the "Primary" row and a copy of every stored
    // row.
    void RebuildVisibleList(bool vlanOn) const;

    // WPA is in use when a visible row other than the "Primary" row and `except` uses it, or when
    // `primaryCounts` and the primary SSID uses it: both key index lists then offer "1" and "4",
    // otherwise all four; then the WEP page's key index rule runs.
    void ApplyKeySlots(const std::string& except, bool primaryCounts) const;

    // The typed key's length for the page's key type and the size text (HEX 10, 26, 32; ASCII 5,
    // 13, 16), made the entry edit's limit; 0 (limit kept) for no size.
    int SetEntryLength(const std::string& sizeText) const;
    int SetEntryLength() const;

    // The para value of the page's fields.
    std::string BuildParaValue(MssidKeyRead read, bool useAscii) const;

    // The key fields take the primary SSID's active key (its index even when it names none).
    void LoadKeyFields(MssidKeyRead read) const;

    // A stored profile's para value shown in the page's fields.
    void ShowPara(const TListItem* row, bool useAscii) const;

    // ---- The switches ----

    // Profiles switched on or off: the entry's `controls` follow, the visible list is made again
    // and the chosen entry shown again.
    void ProfilesSwitch(std::initializer_list<TControl*> controls, bool vlanOn) const;

    // VLAN ids switched on or off: profiles stay on while they are used.
    void VlanSwitch() const;

    // ---- The entry's security ----

    // The key group (slot, type, size, key and entry).
    void EnableKeyFields(bool enabled) const;

    // The WPA group (cipher, interval, pass phrase, RADIUS server).
    void EnableWpaFields(bool enabled) const;

    // The key group for no security and WEP (`keyGroup`), else the WPA group, which then stands
    // at `wpaTop` in the key group's place.
    void ShowSecurityGroup(bool keyGroup, int wpaTop) const;

    // The primary entry's key: its active slot and key, shown, not edited.
    void ShowPrimaryKey() const;

    // The primary entry's WPA settings as the Security page holds them: cipher and interval; a PSK
    // type's remembered pass phrase, or with `serverShown` the RADIUS server with the shared
    // secret.
    void ShowPrimaryWpa(bool psk, bool serverShown, const std::string& remembered,
                        const std::string& sharedSecret) const;

    // The security the entry's list shows.
    MssidSecurityChoice ChosenSecurity() const;

    // A security chosen, first half: with profiles off neither group is edited; the group the
    // security uses is shown (the WPA group at `wpaTop`) and named, and for EAP it shows the shared
    // RADIUS server. The editor then sets the RADIUS fields' own switches, and the second half runs.
    void ShowChosenSecurity(const MssidSecurityChoice& c, int wpaTop, MssidSharedHeld held) const;

    // A security chosen, second half: the fields the security edits are enabled, the key slots
    // follow what is saved (the entry counts once it is saved), and the primary entry shows its own
    // settings read-only: its key, or its WPA settings with the remembered pass phrase
    // `rememberedPhrase`; the RADIUS server for EAP, or with `primaryServerForAnyWpa` for every
    // type without a pass phrase. A profile edits its own pass phrase and the shared interval,
    // never the RADIUS server.
    void EnableChosenSecurity(const MssidSecurityChoice& c, MssidSharedHeld held, const std::string& rememberedPhrase,
                              bool primaryServerForAnyWpa) const;

    // The primary entry's own settings, read-only: its key or WPA settings, its VLAN id.
    void ShowPrimarySecurity(const MssidSecurityChoice& c, MssidSharedHeld held, const std::string& rememberedPhrase,
                             bool serverForAnyWpa) const;

    // ---- Save ----

    // The checks before anything is saved: a VLAN id, an SSID, a PSK pass phrase and, for an entry
    // that uses a WEP key, a key of the full length. False (told) when one fails.
    bool SaveChecksPass(const std::string& choice, bool primary, const std::string& security) const;

    // The primary entry keeps nothing but its VLAN id, and that only while VLAN ids are used.
    void SavePrimaryVlan() const;

    // Another stored entry with this SSID is told; true when there is one.
    bool SsidClashes(const std::string& choice, const std::string& ssid) const;

    // The entry stored under its caption: its row updated, or a new row for an 802.11g entry.
    void StoreEntry(const std::string& choice, const std::string& ssid, const std::string& security,
                    const std::string& vlan, const std::string& keyIndex, const std::string& value) const;

    // WPA takes key slots 2 and 3 from every SSID: whoever used them goes without security, the
    // primary SSID's own WEP included.
    void FreeSlotsForWpa(MssidVlanTail tail) const;

    // The key saved for a slot becomes the key of every SSID on that slot, the primary's included.
    void ShareSlotKey(const std::string& choice, MssidKeyRead read) const;

    // The store takes what the rules changed in the visible rows.
    void StoreVisibleRows() const;

    // ---- Apply ----

    // Apply's rules for the page while its tab is shown: profiles take the access-point mode and
    // leave Super G off; the primary SSID must be no profile's; its RADIUS server, group key
    // interval and key of a slot become the profiles' ones, and its WPA takes key slots 2 and 3.
    // False (told) when the primary SSID is a profile's.
    bool ApplyRules(const MssidApplyRules& rules, MssidSharedHeld held) const;

    // A mode that profiles do not run in becomes "Access Point" (Super G off with it), told.
    void ProfilesTakeApMode(const MssidApplyRules& rules) const;

    // Super G goes off where profiles do not let it stay, told.
    void ProfilesTurnSuperGOff(const MssidApplyRules& rules) const;

    // No profile has the primary SSID's SSID; when one has, it is told and the primary SSID
    // emptied and focused.
    bool PrimarySsidUnique() const;

    // The primary SSID's key of its active slot becomes the key of every WEP profile on that slot
    // that holds another key; told when one changed.
    void PrimaryKeyInProfiles() const;

    // ---- Field checks ----

    void SsidExit() const;

    void GroupIdExit() const;

    // ---- The key of the entry ----

    void KeyTypeChange() const;

    void KeySizeChange(const std::string& sizeText) const;

    // The key shown without blanks in the entry edit.
    void MirrorKey(MssidKeyRead read) const;

    // A key typed as characters needs all of them; false (told, focus kept) when some are missing.
    bool KeyExitComplete(TObject* sender) const;

    void EntryKeyPress(char& key) const;

    void EntryExit() const;

    // ---- The WPA settings of the entry ----

    // A number the page needs: empty is told, out of range becomes `fallback`; the focus stays
    // either way. True when the value is in range. With `recordExit` the value in range is
    // recorded as the field's exit does.
    bool NumberExit(TObject* sender, TEdit* edit, const std::string& name, int min, int max, const char* fallback,
                    bool recordExit) const;
    void IntervalExit(TObject* sender, bool recordExit) const;
    void RadiusPortExit(TObject* sender, bool recordExit) const;

    static void FocusAgain(TObject* sender);

private:
    // The primary SSID's active key slot, 0 when its index list shows none of 1 to 4.
    int PrimaryKeySlot() const;

    // A WEP profile on key slot `slot` whose key is another than `key`.
    static bool HoldsOtherSlotKey(const TListItem* row, const std::string& slot, const std::string& key);

    TEditorFormBase& f;
};
