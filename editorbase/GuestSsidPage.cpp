/*
 * Keeps the three guest rows consistent while the user edits them. A shared handler takes the row
 * number from the sender's Tag, lets RowOf collect that row's controls, and then works through
 * those pointers. All state lives in the form's controls and in its Constraints object, whose
 * entry mode the three rows share. Switching the page or a row on goes on to the form's security
 * handler, so the key fields follow the chosen security. A new key type or size ends in MaskKey,
 * after the entry mode has been set.
 */
#include "GuestSsidPage.h"

#include <string>
#include <utility>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "PageControls.h"
#include "SsidEntry.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

void GuestSsidPage::MultiSsidClick() {
    const bool on = f.ChkMultiSSID->Checked();
    for (TCheckBox* box : {f.Chk11gVLanStatus, f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus3})
        box->SetChecked(on);
    for (TCheckBox* box : {f.Chk11gSSIDStatus3, f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus1, f.Chk11gVLanStatus})
        box->SetEnabled(on);
    // Switched off, the key fields need no decision. Switched on, each row's security is applied
    // again, because SecurityChange opens key fields only while the multi-SSID box is checked.
    if (!on) return;
    for (TComboBox* security : {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3})
        f.CBox11gSecurity1Change(security);
}

void GuestSsidPage::ShowReadStates() {
    TCheckBox* const guests[] = {f.Chk11gSSIDStatus3, f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus1};
    // Everything is put on first, so nothing from an earlier read survives; the device's states
    // then only take away.
    for (TCheckBox* box : guests) box->SetChecked(true);
    f.ChkMultiSSID->SetChecked(true);
    f.Chk11gVLanStatus->SetChecked(true);
    for (TCheckBox* box : guests) box->SetEnabled(true);
    f.Chk11gVLanStatus->SetEnabled(true);
    const std::pair<TCheckBox*, TComboBox*> states[] = {{f.Chk11gSSIDStatus3, f.CBoxSSID3Status},
                                                        {f.Chk11gSSIDStatus2, f.CBoxSSID2Status},
                                                        {f.Chk11gSSIDStatus1, f.CBoxSSID1Status},
                                                        {f.Chk11gVLanStatus, f.CBoxVLanStatus}};
    for (const auto& [box, state] : states) {
        // The comparison is exact: "disable" in small letters here, "Disable" for the multi-SSID
        // state below. An empty or other text leaves the box checked.
        if (state->Text() == "disable") box->SetChecked(false);
    }
    if (f.CBox11gMultiSSID->Text() == "Disable") {
        f.ChkMultiSSID->SetChecked(false);
        for (TCheckBox* box : guests) box->SetEnabled(false);
        f.Chk11gVLanStatus->SetEnabled(false);
    }
}

void GuestSsidPage::StatusClick(TObject* sender) {
    const Row row = RowOf(RowOfSender(sender));
    if (!row.Status->Checked()) {
        pages::EnableControls({row.Ssid, row.Security, row.KeyIndex, row.KeySize, row.KeyType, row.Key}, false);
        return;
    }
    // The security list must be enabled before its handler runs: SecurityChange returns at once
    // for a disabled list, and the key fields would stay as they were.
    pages::EnableControls({row.Ssid, row.Security}, true);
    f.CBox11gSecurity1Change(row.Security);
    // Under a master SSID with WEP beyond "Open" and "Shared" the guest cannot choose.
    if (!pages::OneOf(f.CBox11gAuthType->Text(), {"Open", "Shared"}) && f.CBox11gWepStatus->Text() == "Enable") {
        // Locked only after the handler has run; locking it earlier would make SecurityChange skip
        // the row.
        row.Security->SetEnabled(false);
    }
    // Guests exclude Super G: its first item, without its handler.
    f.CBox11gSuperG->SetItemIndex(0);
}

void GuestSsidPage::SecurityChange(TObject* sender) {
    const Row row = RowOf(RowOfSender(sender));
    if (!row.Security->Enabled()) return;
    // "None" shuts the key fields in any case. Another security opens them only with the
    // multi-SSID box checked, and otherwise leaves them as they are.
    if (row.Security->Text() == "None") {
        pages::EnableControls({row.KeyIndex, row.KeySize, row.KeyType, row.Key}, false);
    } else if (f.ChkMultiSSID->Checked()) {
        pages::EnableControls({row.KeyIndex, row.KeySize, row.KeyType, row.Key}, true);
    }
}

void GuestSsidPage::KeyTypeChange(TObject* sender) {
    const Row row = RowOf(RowOfSender(sender));
    const std::string type = row.KeyType->Text();
    // With no type chosen, neither the shared entry mode nor the mask is touched.
    if (type != "HEX" && type != "ASCII") return;
    f.Constraints->SetHexMode(type == "HEX");
    MaskKey(row);
}

void GuestSsidPage::KeySizeChange(TObject* sender) {
    const Row row = RowOf(RowOfSender(sender));
    // The row's own entry mode, whatever key was masked last.
    const std::string type = row.KeyType->Text();
    if (type == "HEX" || type == "ASCII") f.Constraints->SetHexMode(type == "HEX");
    row.KeyType->SetEnabled(true);
    MaskKey(row);
}

void GuestSsidPage::KeyIndexChange(TObject* sender) {
    const int n = RowOfSender(sender);
    const std::string index = RowOf(n).KeyIndex->Text();
    if (index == f.CBox11gKeyIdx->Text() && f.CBox11gKeyIdx->Enabled()) {
        ShowMessage("The 11g Guest SSID's keyindex is same as Master SSID");
        return;
    }
    // The master was compared first, and each clash returns, so one change gives at most one
    // message. For row 2 the loop looks at rows 1 and 3.
    for (int m = 1; m <= 3; ++m) {
        if (m == n) continue;
        const TComboBox* other = RowOf(m).KeyIndex;
        if (index == other->Text() && other->Enabled()) {
            ShowMessage("The 11g Guest SSID's keyindex is same as Master SSID " + IntToStr(m));
            return;
        }
    }
}

void GuestSsidPage::SsidExit(TObject* sender) {
    TEdit* ssid = RowOf(RowOfSender(sender)).Ssid;
    // A refused name stops here; the form's general exit handling sees only an accepted one.
    if (SsidEntryAccepted(ssid)) f.ExitControl(ssid);
}

void GuestSsidPage::DropGuestSecurity() {
    for (int n = 1; n <= 3; ++n) {
        const Row row = RowOf(n);
        if (!row.Status->Checked()) continue;
        pages::SelectText(row.Security, "None");
        pages::EnableControls({row.Security, row.KeyIndex, row.KeySize, row.KeyType, row.Key}, false);
    }
}

GuestSsidPage::Row GuestSsidPage::RowOf(int n) const {
    // The initialisers follow the member order of Row: type, size, key, key index. Several members
    // are combo boxes, so a swapped pair would still compile. The number must be 1 to 3, which
    // RowOfSender ensures for handlers; row 3 is rows[2].
    const Row rows[] = {{f.Chk11gSSIDStatus1, f.Ed11gSSID1, f.CBox11gSecurity1, f.CBox11gKeyType1, f.CBox11gKeySize1,
                         f.MEd11gKeyValue1, f.CBox11gKeyIndex1},
                        {f.Chk11gSSIDStatus2, f.Ed11gSSID2, f.CBox11gSecurity2, f.CBox11gKeyType2, f.CBox11gKeySize2,
                         f.MEd11gKeyValue2, f.CBox11gKeyIndex2},
                        {f.Chk11gSSIDStatus3, f.Ed11gSSID3, f.CBox11gSecurity3, f.CBox11gKeyType3, f.CBox11gKeySize3,
                         f.MEd11gKeyValue3, f.CBox11gKeyIndex3}};
    return rows[n - 1];
}

int GuestSsidPage::RowOfSender(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    // A null sender or one that is no component counts as tag 0 and is refused like any other tag
    // outside 1 to 3.
    const long tag = component ? component->Tag() : 0;
    if (tag < 1 || tag > 3) throw Exception("Wrong mapping of CBox11gWepKeyLen!");
    return static_cast<int>(tag);
}

void GuestSsidPage::MaskKey(const Row& row) {
    f.Constraints->SetKeyMask(row.Key, ' ', WepKeyGroupsOfSize(row.KeySize->Text()));
}
