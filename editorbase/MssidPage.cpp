/*
 * Carries the Multi-SSID page's rules out on the editors' base form, moving settings between the
 * primary SSID's controls, the page's entry fields, the visible rows (LVMultiSSID) and the stored
 * rows (LVMultiSSID11g). The class holds just a reference to the form, so what lasts between calls
 * sits in controls, row texts and f.State, and the order of calls matters. A chosen security runs
 * ShowChosenSecurity first and EnableChosenSecurity after it. The rules that share keys or free
 * slots change the visible rows, and StoreVisibleRows carries those changes to the store.
 * ApplyRules runs the whole sequence for Apply and can stop it.
 */
#include "MssidPage.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "MssidProfile.h"
#include "MssidRows.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

// The order must be that of MssidSharedControls. Port, secret and interval are all TEdit pointers,
// so two of them swapped would still compile and would mix up the settings.
MssidSharedControls MssidPage::PrimaryShared() const {
    return {f.Ed11gRadiusServer, f.Ed11gRadiusPort, f.Ed11gRadiusSecret, f.Ed11gGrpKeyUpdInteval};
}

MssidSharedControls MssidPage::PageShared() const {
    return {f.Ed11gMRadiusServer, f.Ed11gMRadiusPort, f.Ed11gMRadiusSecret, f.Ed11gMGrpKeyUpdInteval};
}

// A change is measured against the held values, not against the page's controls. TakeMssidShared
// has updated the held values by the time it returns, so a second call without new edits finds no
// change.
void MssidPage::TakePrimaryShared(MssidSharedHeld held) const {
    const MssidSharedChange change = TakeMssidShared(PrimaryShared(), PageShared(), held);
    TellMssidSharedUse(MssidPrimarySharedUse(f.LVMultiSSID->Items(), change.Radius, change.Interval));
}

void MssidPage::TakePageShared(MssidSharedHeld held, const std::string& choice, bool noneUsesNoInterval) const {
    const MssidSharedChange change = TakeMssidShared(PageShared(), PrimaryShared(), held);
    const MssidSharedSettingUse use =
        MssidSharedSettingsUsed(f.LVMultiSSID->Items(), choice, change.Radius, change.Interval, noneUsesNoInterval);
    // With `use.Radius` false, the interval notice is the one notice TellMssidSharedUse can still
    // show. The settings have been taken by now either way; this line decides about the message
    // alone.
    if (!use.Radius) TellMssidSharedUse(use);
}

std::string MssidPage::PrimaryEncryption() const {
    const std::string auth = f.CBox11gAuthType->Text();
    return auth == "Open" && f.CBox11gWepStatus->Text() == "Disable" ? std::string("None") : auth;
}

// Clearing comes before the test, so with profiles off the list ends empty while the store keeps
// its rows, and switching profiles on again brings them back.
void MssidPage::RebuildVisibleList(bool vlanOn) const {
    f.LVMultiSSID->Items()->Clear();
    if (!f.ChkMultiSSIDver->Checked()) return;
    TListItem* primary = f.LVMultiSSID->Items()->Add();
    primary->SetCaption(MssidPrimaryCaption);
    // The order is that of the row's columns, the same as in StoreEntry: SSID, band, encryption,
    // VLAN id, key index, para value. The para value stays empty because the primary SSID's key
    // and WPA settings live in the Security page's controls. A disabled index list gives "0",
    // which names none of the slots 1 to 4.
    for (const std::string& text :
         {f.Ed11bSSid->Text(), std::string("11g"), PrimaryEncryption(),
          vlanOn ? f.State.MasterVlanId : std::string("OFF"),
          f.CBox11gKeyIdx->Enabled() ? f.CBox11gKeyIdx->Text() : std::string("0"), std::string()}) {
        primary->SubItems()->Add(text);
    }
    // The copies are added after the primary row, which keeps it at index 0. SavePrimaryVlan and
    // StoreVisibleRows rely on that position.
    f.CopyMssidRows();
}

void MssidPage::ApplyKeySlots(const std::string& except, bool primaryCounts) const {
    const bool wpa =
        (primaryCounts && IsWpaAuthType(f.CBox11gAuthType->Text())) || MssidRowsUseWpa(f.LVMultiSSID->Items(), except);
    for (TComboBox* combo : {f.CBoxKeyIndex, f.CBox11gKeyIdx}) SetMssidKeyIndexChoices(combo, wpa);
    // The handler is called here by hand, after both lists have their new choices, so it works on
    // the index list as it now stands.
    f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
}

// Returns the length as well as setting the limit, because SaveChecksPass and EntryExit compare
// the typed key with it. A length of 0 is not passed on: for a VCL edit a MaxLength of 0 means no
// limit at all.
int MssidPage::SetEntryLength(const std::string& sizeText) const {
    const int length = WepKeyEntryLength(f.CBoxKeyType->Text(), sizeText);
    if (length > 0) f.EdWepKeytoUser->SetMaxLength(length);
    return length;
}

int MssidPage::SetEntryLength() const { return SetEntryLength(f.CBoxKeySize->Text()); }

// Every field is read whatever the security is; what goes into the value is left to
// BuildMssidPara. With VLAN ids off the value carries "1", even when EdGroupID shows another id.
// `useAscii` has to be the flag ShowPara later reads the value with.
std::string MssidPage::BuildParaValue(MssidKeyRead read, bool useAscii) const {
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

void MssidPage::LoadKeyFields(MssidKeyRead read) const {
    int k = 0;
    if (!TryStrToInt(f.CBox11gKeyIdx->Text(), k)) k = 0;
    // The selection is copied by position, which fits because ApplyKeySlots gives both lists the
    // same choices. The arrays below go by the slot's number instead: when the lists offer just
    // "1" and "4", "4" stands at position 1 but k is 4, so sizes[3] and keys[3] are read.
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

// The security and its handler come first, because a change of security can empty the pass phrase
// and replace the key index choices (EnableChosenSecurity). Values filled in before that could be
// lost.
void MssidPage::ShowPara(const TListItem* row, bool useAscii) const {
    const MssidPara para = ReadMssidPara(pages::SubItemText(row, MssidColValue), useAscii);
    pages::SelectText(f.CBoxMSecru, para.Security);
    f.CBoxMSecruChange(f.CBoxMSecru);
    f.EdGroupID->SetText(para.VlanId);
    f.EdSSID->SetText(para.Ssid);
    pages::SelectText(f.CBoxKeyIndex, para.KeyIndex);
    if (f.CBoxKeyIndex->ItemIndex() < 0) f.CBoxKeyIndex->SetItemIndex(0);
    // BuildParaValue hands over no key type, so a stored key is shown as HEX even when it was
    // typed as ASCII.
    pages::SelectText(f.CBoxKeyType, "HEX");
    pages::SelectText(f.CBoxKeySize, para.KeySize);
    f.CBoxKeySizeChange(f.CBoxKeySize);
    // Without a key in the para value, the key edit stays as the size handler left it.
    if (!para.Key.empty()) f.EdWepKey->SetText(WepKeyFromDevice(para.Key));
    const std::string cipher = UpperCase(para.Cipher);
    // The comparison is made in capitals, so a stored "aes" selects "AES"; an empty or unknown
    // cipher shows as "Auto".
    pages::SelectText(f.CBox11gMCipherType, cipher == "AES" || cipher == "TKIP" ? cipher : std::string("Auto"));
    f.Ed11gMPassPhrase->SetText(para.PassPhrase);
}

// The entry's controls are enabled before the CBoxMIndex handler runs, so that showing the entry
// can disable again what its security does not edit. The two buttons are set after the handler,
// which gives the switch the last word on them.
void MssidPage::ProfilesSwitch(std::initializer_list<TControl*> controls, bool vlanOn) const {
    const bool on = f.ChkMultiSSIDver->Checked();
    pages::EnableControls(controls, on);
    RebuildVisibleList(vlanOn);
    f.CBoxMIndexChange(f.CBoxMIndex);
    pages::EnableControls({f.BtnAddMSSID, f.BtnDeleteMSSID}, on);
}

// Switching VLAN ids off gives the profiles box back to the user but leaves it checked. The click
// handler is called by hand, since the lists and fields must follow even when the box's state did
// not change.
void MssidPage::VlanSwitch() const {
    if (f.ChkVLANState->Checked()) {
        f.ChkMultiSSIDver->SetChecked(true);
        f.ChkMultiSSIDver->SetEnabled(false);
    } else {
        f.ChkMultiSSIDver->SetEnabled(true);
    }
    f.ChkMultiSSIDverClick(f.ChkMultiSSIDver);
    // Set after the handler, so that the VLAN switch decides about this edit whatever the handler
    // enabled.
    f.EdGroupID->SetEnabled(f.ChkVLANState->Checked());
}

void MssidPage::EnableKeyFields(bool enabled) const {
    pages::EnableControls({f.CBoxKeyIndex, f.CBoxKeyType, f.CBoxKeySize, f.EdWepKey, f.EdWepKeytoUser}, enabled);
}

void MssidPage::EnableWpaFields(bool enabled) const {
    pages::EnableControls({f.CBox11gMCipherType, f.Ed11gMGrpKeyUpdInteval, f.Ed11gMPassPhrase, f.Ed11gMRadiusServer,
                           f.Ed11gMRadiusPort, f.Ed11gMRadiusSecret},
                          enabled);
}

void MssidPage::ShowSecurityGroup(bool keyGroup, int wpaTop) const {
    f.GBWPA11g->SetVisible(!keyGroup);
    f.GBkeysetting->SetVisible(keyGroup);
    if (!keyGroup) {
        f.GBWPA11g->SetLeft(10);
        f.GBWPA11g->SetTop(wpaTop);
    }
}

// Goes through the form's own LoadMssidKeyFields, as LoadKeyFields needs a MssidKeyRead that this
// method is not given. The fields are disabled last, once the key has been loaded.
void MssidPage::ShowPrimaryKey() const {
    pages::SelectText(f.CBoxKeyIndex, f.CBox11gKeyIdx->Text());
    f.LoadMssidKeyFields();
    EnableKeyFields(false);
}

void MssidPage::ShowPrimaryWpa(bool psk, bool serverShown, const std::string& remembered,
                               const std::string& sharedSecret) const {
    pages::SelectText(f.CBox11gMCipherType, f.CBox11gCipherType->Text());
    f.Ed11gMGrpKeyUpdInteval->SetText(f.Ed11gGrpKeyUpdInteval->Text());
    // A PSK type wins over `serverShown`; it empties the secret but leaves server and port as they
    // were. When neither applies, just the cipher and the interval are taken over.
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

MssidSecurityChoice MssidPage::ChosenSecurity() const {
    MssidSecurityChoice c;
    c.Security = f.CBoxMSecru->Text();
    c.Choice = f.CBoxMIndex->Text();
    c.Primary = c.Choice == PrimaryChoice;
    c.Psk = IsPskAuthType(c.Security);
    c.Eap = IsEapAuthType(c.Security);
    // A security outside this list, an empty text included, makes ShowSecurityGroup show the WPA
    // group.
    c.KeyGroup = pages::OneOf(c.Security, {"None", "Open", "Shared", "Open System/Shared Key"});
    return c;
}

void MssidPage::ShowChosenSecurity(const MssidSecurityChoice& c, int wpaTop, MssidSharedHeld held) const {
    if (!f.ChkMultiSSIDver->Checked()) {
        EnableKeyFields(false);
        EnableWpaFields(false);
    }
    ShowSecurityGroup(c.KeyGroup, wpaTop);
    if (c.Psk) f.GBWPA11g->SetCaption("PassPhrase Setting");
    if (c.Eap) {
        f.GBWPA11g->SetCaption("Radius Server Setting");
        // The values come from the held state and not from the Security page's edits, which may
        // contain text that has not been applied yet. Server values typed here and not saved are
        // replaced.
        KsEditConstraintExt::SetPanelText(f.Ed11gMRadiusServer, held.Server);
        f.Ed11gMRadiusPort->SetText(held.Port);
        f.Ed11gMRadiusSecret->SetText(held.Secret);
    }
}

// Enables by security type first and then narrows the result by entry, so the later branches must
// stay after the general lines. Example: an EAP profile gets cipher and interval enabled, then the
// profile branch disables the interval again, which leaves the cipher as the group's one field
// that was enabled here.
void MssidPage::EnableChosenSecurity(const MssidSecurityChoice& c, MssidSharedHeld held,
                                     const std::string& rememberedPhrase, bool primaryServerForAnyWpa) const {
    if (c.Psk || c.Eap) f.Ed11gMPassPhrase->SetEnabled(c.Psk);
    if (!c.Primary && (c.Eap || pages::OneOf(c.Security, {"None", "Open", "Shared"}))) f.Ed11gMPassPhrase->SetText("");
    if (c.Psk || c.Eap) pages::EnableControls({f.CBox11gMCipherType, f.Ed11gMGrpKeyUpdInteval}, true);
    if (c.KeyGroup) EnableKeyFields(c.Security != "None");
    // The entry's own row is left out, since its stored security may be the one being replaced.
    // This runs before the primary entry is shown, because ShowPrimaryKey selects from the choices
    // set here.
    ApplyKeySlots(c.Choice, true);

    if (c.Primary) {
        ShowPrimarySecurity(c, held, rememberedPhrase, primaryServerForAnyWpa);
    } else if (c.Psk || c.Eap) {
        pages::EnableControls({f.Ed11gMGrpKeyUpdInteval, f.Ed11gMPassPhrase, f.Ed11gMRadiusServer, f.Ed11gMRadiusPort,
                               f.Ed11gMRadiusSecret},
                              false);
        if (c.Psk) pages::EnableControls({f.Ed11gMGrpKeyUpdInteval, f.Ed11gMPassPhrase}, true);
    }
}

void MssidPage::ShowPrimarySecurity(const MssidSecurityChoice& c, MssidSharedHeld held,
                                    const std::string& rememberedPhrase, bool serverForAnyWpa) const {
    if (c.KeyGroup) {
        ShowPrimaryKey();
    } else {
        ShowPrimaryWpa(c.Psk, c.Eap || serverForAnyWpa, rememberedPhrase, held.Secret);
        // Needed after the fill because EnableChosenSecurity has just enabled cipher and interval
        // for a PSK or EAP type.
        EnableWpaFields(false);
    }
    f.EdGroupID->SetText(f.State.MasterVlanId);
}

bool MssidPage::SaveChecksPass(const std::string& choice, bool primary, const std::string& security) const {
    if (f.ChkVLANState->Checked() && f.EdGroupID->Text().empty()) {
        ShowMessage("Please input VLAN ID.");
        return false;
    }
    // A disabled SSID edit is not the user's to fill in, so an empty one does not stop the save.
    if (f.EdSSID->Enabled() && f.EdSSID->Text().empty()) {
        ShowMessage("Please input SSID.");
        return false;
    }
    if (IsPskAuthType(security) && f.Ed11gMPassPhrase->Text().empty()) {
        ShowMessage("The length of 'passphrase' must be 8 to 63. ");
        return false;
    }
    // Example: type HEX with a size of 10 digits and 9 typed gives "Please input 10 HEX digitals
    // in" and the entry's name, then empties and focuses the entry edit. The primary entry is
    // skipped because its key is shown here read-only.
    const int length = SetEntryLength();
    if (!primary && IsMssidWepSecurity(security) && static_cast<int>(f.EdWepKeytoUser->Text().size()) != length) {
        ShowMessage("Please input " + IntToStr(length) + " " + f.CBoxKeyType->Text() + " digitals in " + choice);
        f.EdWepKeytoUser->SetText("");
        f.EdWepKeytoUser->SetFocus();
        return false;
    }
    return true;
}

void MssidPage::SavePrimaryVlan() const {
    if (!f.ChkVLANState->Checked()) return;
    f.State.MasterVlanId = f.EdGroupID->Text();
    // The visible list is empty while profiles are off, so index 0 needs this test. The state is
    // set before it, and RebuildVisibleList takes the id from there.
    if (f.LVMultiSSID->Items()->Count() > 0)
        pages::SetSubItemText(f.LVMultiSSID->Items()->Item(0), MssidColVlanId, f.State.MasterVlanId);
    f.RefreshMssidVlanColumn();
}

// Looks through the store, where the entry's own row is passed over by caption, so saving an entry
// again with its SSID unchanged is no clash. The primary SSID is compared separately, by
// PrimarySsidUnique on Apply.
bool MssidPage::SsidClashes(const std::string& choice, const std::string& ssid) const {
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

// An update leaves the band column alone. When no row has the caption and the band shown is not
// "802.11g", nothing is stored and nothing is told.
void MssidPage::StoreEntry(const std::string& choice, const std::string& ssid, const std::string& security,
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

void MssidPage::FreeSlotsForWpa(MssidVlanTail tail) const {
    FreeWpaKeySlots(f.LVMultiSSID->Items(), tail);
    // The WEP status counts just while its list is enabled; otherwise the authentication type
    // decides whether the primary SSID uses WEP.
    const bool primaryWep = f.CBox11gWepStatus->Enabled()
                                ? f.CBox11gWepStatus->Text() == "Enable"
                                : pages::OneOf(f.CBox11gAuthType->Text(), {"Shared", "Open System/Shared Key"});
    if (primaryWep && pages::OneOf(f.CBox11gKeyIdx->Text(), {"2", "3"})) {
        // "Open" with "Disable" is the pair PrimaryEncryption reports as "None". Both are set
        // before the handler runs, so that it sees the finished pair.
        pages::SelectText(f.CBox11gAuthType, "Open");
        pages::SelectText(f.CBox11gWepStatus, "Disable");
        f.CBox11gAuthTypeChange(f.CBox11gAuthType);
    }
}

// Updates the visible rows with the key in device form and the primary SSID's controls with the
// text as typed. StoreVisibleRows has to follow for the store to get the rows' change. A disabled
// key index means the entry uses no slot, and then nothing is shared.
void MssidPage::ShareSlotKey(const std::string& choice, MssidKeyRead read) const {
    const std::string slot = f.CBoxKeyIndex->Text();
    const std::string typed = MssidKeyText(f.EdWepKey, read);
    const std::string key = MssidKeyToDevice(typed, f.CBoxKeyType->Text() == "ASCII");
    bool shared = f.CBoxKeyIndex->Enabled() &&
                  ShareMssidSlotKey(f.LVMultiSSID->Items(), choice, slot, f.CBoxKeySize->Text(), key);
    int k = 0;
    // The range test on k must come before the arrays are indexed with k - 1.
    if (f.CBox11gKeyIdx->Text() == slot && f.CBox11gWepStatus->Text() == "Enable" && f.CBoxKeyIndex->Enabled() &&
        TryStrToInt(slot, k) && k >= 1 && k <= 4) {
        TComboBox* const sizes[] = {f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3, f.CBox11gWepKeyLen4};
        TComboBox* const types[] = {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4};
        TMaskEdit* const keys[] = {f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4};
        TEdit* const entries[] = {f.Ed11gWepKey1toUser, f.Ed11gWepKey2toUser, f.Ed11gWepKey3toUser,
                                  f.Ed11gWepKey4toUser};
        pages::SelectText(sizes[k - 1], f.CBoxKeySize->Text());
        pages::SelectText(types[k - 1], f.CBoxKeyType->Text());
        keys[k - 1]->SetText(typed);
        std::string entry = typed;
        // The entry edit shows the key without the mask's blanks: "12 34 AB" becomes "1234AB".
        entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
        entries[k - 1]->SetText(entry);
        if (f.CBox11gKeyIdx->Enabled()) shared = true;
    }
    if (shared) ShowMessage("Key value is used by SSID!Change key value affects other SSID setting!");
}

// Rebuilds the whole store from the visible rows, leaving out index 0, the primary row. Call it
// while the visible list is filled: with profiles off that list is empty, and the store would end
// up empty too.
void MssidPage::StoreVisibleRows() const {
    TListItems* store = f.LVMultiSSID11g->Items();
    store->Clear();
    TListItems* rows = f.LVMultiSSID->Items();
    for (int i = 1; i < rows->Count(); ++i) CopyMssidRow(rows->Item(i), store->Add());
}

// Keeping Super G needs the device's capability as well as the generation's rule. A device without
// MssidWdsSupported therefore gives false for both flags in either generation.
MssidApplyRules MssidApplyRulesOf(const TEditorFormBase& f) {
    const bool wdsWithProfiles = f.State.DeviceCapabilities[Capability::MssidWdsSupported];
    return {wdsWithProfiles, wdsWithProfiles && f.Generation.BridgeModesKeepSuperG, f.Generation.MssidTail};
}

// Each ExitControl call follows the rules that may change its control, so that the final text is
// what gets recorded. Super G comes after both mode rules, since ProfilesTakeApMode can switch it
// off as well. A clash of SSIDs stops the run before shared settings or keys are taken, but mode
// and Super G changes made by then stay.
bool MssidPage::ApplyRules(const MssidApplyRules& rules, MssidSharedHeld held) const {
    if (!f.TabShtMultiSSIDver->TabVisible()) return true;
    const bool profilesOn = f.ChkMultiSSIDver->Checked() || f.ChkVLANState->Checked();
    if (profilesOn) ProfilesTakeApMode(rules);
    f.ExitControl(f.CBox11gAPMode);
    if (profilesOn) ProfilesTurnSuperGOff(rules);
    f.ExitControl(f.CBox11gSuperG);
    if (!PrimarySsidUnique()) return false;
    TakePrimaryShared(held);
    if (profilesOn) PrimaryKeyInProfiles();
    // The rows alone are freed here: the primary SSID uses WPA itself, so it has no WEP to give up
    // as in FreeSlotsForWpa.
    if (IsWpaAuthType(f.CBox11gAuthType->Text())) FreeWpaKeySlots(f.LVMultiSSID->Items(), rules.Tail);
    f.ExitControl(f.CBox11gKeyIdx);
    f.ExitControl(f.CBox11gWepStatus);
    return true;
}

void MssidPage::ProfilesTakeApMode(const MssidApplyRules& rules) const {
    const std::string mode = f.CBox11gAPMode->Text();
    // Example: "WDS with AP" stays on a device that runs profiles beside WDS, as it is not in the
    // list, but is refused on other devices, where just "Access Point" is accepted.
    const bool refused =
        rules.WdsWithProfiles
            ? pages::OneOf(mode, {"AP Client", "Wireless Client", "AP Repeater", "Universal Repeater", "WDS"})
            : mode != "Access Point";
    if (!refused) return;
    // Read before anything is changed, so that one message can announce both changes.
    const bool superG = f.CBox11gSuperG->Text() != "Disable";
    ShowMessage(superG ? "If MSSID is enable ,after reboot,AP mode will be set 'Access Point'and Super G will be "
                         "set 'Disable'. "
                       : "If MSSID is enable ,after reboot,AP mode will be set 'Access Point'. ");
    pages::SelectText(f.CBox11gAPMode, "Access Point");
    if (superG) pages::SelectText(f.CBox11gSuperG, "Disable");
    f.CBox11gAPModeChange(f.CBox11gAPMode);
}

// Runs after ProfilesTakeApMode and so judges the mode that will apply: a refused mode has become
// "Access Point" by now, and for that mode Super G goes off in both generations.
void MssidPage::ProfilesTurnSuperGOff(const MssidApplyRules& rules) const {
    if (f.CBox11gSuperG->Text() == "Disable") return;
    if (rules.WdsWithProfiles && rules.BridgeModesKeepSuperG &&
        !pages::OneOf(f.CBox11gAPMode->Text(), {"Access Point", "WDS with AP"})) {
        return;
    }
    ShowMessage("If MSSID is enable ,after reboot,Super G will be set 'Disable'.");
    pages::SelectText(f.CBox11gSuperG, "Disable");
}

bool MssidPage::PrimarySsidUnique() const {
    TListItems* rows = f.LVMultiSSID->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        const TListItem* row = rows->Item(i);
        // The "Primary" row shows the primary SSID itself and would match, so it is passed over.
        // With profiles off the list is empty and the SSID counts as unique.
        if (row->Caption() == MssidPrimaryCaption || pages::SubItemText(row, MssidColSsid) != f.Ed11bSSid->Text()) {
            continue;
        }
        ShowMessage("The 11g Primary SSID is same as " + row->Caption() + "'s SSID.");
        f.Ed11bSSid->SetText("");
        f.Ed11bSSid->SetFocus();
        return false;
    }
    return true;
}

void MssidPage::PrimaryKeyInProfiles() const {
    const int slot = PrimaryKeySlot();
    // Slot 0 would index before the arrays' start, and a disabled index list means the primary
    // SSID uses no key slot.
    if (!f.CBox11gKeyIdx->Enabled() || slot == 0) return;
    TMaskEdit* const keys[] = {f.Ed11gWepKey1, f.Ed11gWepKey2, f.Ed11gWepKey3, f.Ed11gWepKey4};
    TComboBox* const sizes[] = {f.CBox11gWepKeyLen1, f.CBox11gWepKeyLen2, f.CBox11gWepKeyLen3, f.CBox11gWepKeyLen4};
    const std::string primaryKey = Trim(keys[slot - 1]->Text());
    bool changed = false;
    TListItems* rows = f.LVMultiSSID->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        if (!HoldsOtherSlotKey(row, f.CBox11gKeyIdx->Text(), primaryKey)) continue;
        const std::string value = pages::SubItemText(row, MssidColValue);
        // The key size is written together with the key, since the profile may have had a key of
        // another length. The comparison uses the key as the edit shows it, while the para value
        // takes the device form.
        pages::SetSubItemText(row, MssidColValue,
                              MssidParaWithKey(value, sizes[slot - 1]->Text(), WepKeyToDevice(primaryKey)));
        changed = true;
    }
    if (changed) ShowMessage("Key value is used by SSID!Change key value affects other SSID setting!");
}

// The focus is not forced back here; SaveChecksPass stops an SSID left empty.
void MssidPage::SsidExit() const {
    const std::string problem = MssidSsidProblem(f.EdSSID->Text());
    if (problem.empty()) return;
    ShowMessage(problem);
    f.EdSSID->SetText("");
}

void MssidPage::GroupIdExit() const {
    if (IsMssidVlanId(f.EdGroupID->Text())) return;
    ShowMessage("The VLAN ID is invalid!The range of group id is 1 to 4094.");
    // "1" is also the id BuildParaValue writes while VLAN ids are off.
    f.EdGroupID->SetText("1");
    f.EdGroupID->SetFocus();
}

// The hex mode is set before the mask, as in KeySizeChange. The entry's limit has to follow too:
// the same size takes 10 digits as HEX but 5 characters as ASCII. A text that is neither type
// leaves the mask alone.
void MssidPage::KeyTypeChange() const {
    const std::string type = f.CBoxKeyType->Text();
    if (type == "ASCII" || type == "HEX") {
        f.Constraints->SetHexMode(type == "HEX");
        f.Constraints->SetKeyMask(f.EdWepKey, ' ', WepKeyGroupsOfSize(f.CBoxKeySize->Text()));
    }
    SetEntryLength();
}

// Mask and entry limit both use `sizeText`, so they agree even when the caller passes a size other
// than the one the list shows. The key edit's change handler runs between them, once the new mask
// is in place.
void MssidPage::KeySizeChange(const std::string& sizeText) const {
    // The entry mode follows the page's own key type, whatever key was masked last.
    f.Constraints->SetHexMode(f.CBoxKeyType->Text() == "HEX");
    f.Constraints->SetKeyMask(f.EdWepKey, ' ', WepKeyGroupsOfSize(sizeText));
    f.EdWepKeyChange(f.EdWepKey);
    SetEntryLength(sizeText);
}

// The opposite direction to EntryExit, which turns the entry back into the key edit's text.
void MssidPage::MirrorKey(MssidKeyRead read) const {
    std::string entry = MssidKeyText(f.EdWepKey, read);
    entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
    f.EdWepKeytoUser->SetText(entry);
}

bool MssidPage::KeyExitComplete(TObject* sender) const {
    if (f.CBoxKeyType->Text() != "ASCII") return true;
    // One mask group stands for one character, so a size of 5 groups needs 5 characters and 4 are
    // refused. HEX keys pass without this count.
    if (static_cast<int>(WepKeyCharsEntered(f.EdWepKey->Text())) >= WepKeyGroupsOfSize(f.CBoxKeySize->Text()))
        return true;
    ShowMessage("Input char isn't enough,Try again");
    FocusAgain(sender);
    return false;
}

void MssidPage::EntryKeyPress(char& key) const {
    if (f.CBoxKeyType->Text() != "HEX") return;
    // 8 is Backspace, which must stay usable. Setting the key to 0 makes a VCL edit drop the
    // character.
    if (key == 8 || IsHexDigit(key)) return;
    key = 0;
    ShowMessage("Please input hexadecimal digitals.");
}

// The length is worked out anew because type or size may have changed since the entry was typed.
// On a problem the key edit keeps its former key, as the entry is passed on just when it is
// accepted.
void MssidPage::EntryExit() const {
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

// An empty edit stays empty, while a port of 70000, outside 1 to 65535, becomes "1" and still
// returns false. Recording comes after the range test, so a refused text is not recorded. The
// focus goes to `sender`, the control being left, and not to `edit` by name.
bool MssidPage::NumberExit(TObject* sender, TEdit* edit, const std::string& name, int min, int max,
                           const char* fallback, bool recordExit) const {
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

void MssidPage::IntervalExit(TObject* sender, bool recordExit) const {
    NumberExit(sender, f.Ed11gMGrpKeyUpdInteval, "Group Key Update Interval", 300, 9999999, "1800", recordExit);
}

void MssidPage::RadiusPortExit(TObject* sender, bool recordExit) const {
    NumberExit(sender, f.Ed11gMRadiusPort, "Radius Port", 1, 65535, "1", recordExit);
}

void MssidPage::FocusAgain(TObject* sender) {
    // A null sender, or one that is not a window control, gives nullptr from the cast and is
    // ignored.
    if (auto* control = dynamic_cast<TWinControl*>(sender)) control->SetFocus();
}

int MssidPage::PrimaryKeySlot() const {
    int k = 0;
    return TryStrToInt(f.CBox11gKeyIdx->Text(), k) && k >= 1 && k <= 4 ? k : 0;
}

bool MssidPage::HoldsOtherSlotKey(const TListItem* row, const std::string& slot, const std::string& key) {
    if (row->Caption() == MssidPrimaryCaption) return false;
    if (!IsMssidWepSecurity(pages::SubItemText(row, MssidColEncryption))) return false;
    if (pages::SubItemText(row, MssidColKeyIndex) != slot) return false;
    const MssidPara para = ReadMssidPara(pages::SubItemText(row, MssidColValue), false);
    // A profile whose para value has no key is left without one. The stored key is turned back
    // into the edit's form first, because `key` comes from a key edit.
    return !para.Key.empty() && key != WepKeyFromDevice(para.Key);
}
