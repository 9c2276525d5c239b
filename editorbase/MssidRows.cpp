/*
 * Finds, copies, inserts and rewrites the rows of the profile lists, judging a row by its caption
 * and column texts alone, so nothing is remembered between calls. InsertMssidRow fills the store
 * and AppendMssidRows copies it to the visible list. The other functions either take the rows as
 * const and answer a question about them, or rewrite rows in place and report whether one was
 * concerned. Where a rule takes a row's security away, it sets the encryption column and the para
 * value together, because both state the security.
 */
#include "MssidRows.h"

#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "PageControls.h"
#include "SecurityRules.h"
#include "SysUtils.h"

using namespace pages;

namespace {

std::string Column(const TListItem* row, MssidColumn column) { return SubItemText(row, column); }
void SetColumn(TListItem* row, MssidColumn column, const std::string& text) { SetSubItemText(row, column, text); }

// Which shared settings the rows other than `except` use while they differ: the RADIUS server an
// EAP row, the group key interval a row `usesInterval` names.
template <class UsesInterval>
MssidSharedSettingUse SharedSettingsUse(const TListItems* rows, const std::string& except, bool radiusDiffers,
                                        bool intervalDiffers, UsesInterval usesInterval) {
    // Both flags start false and are raised only while the setting differs, so a call with both
    // `differs` arguments false reports no use whatever the rows hold.
    MssidSharedSettingUse use;
    for (int i = 0; i < rows->Count(); ++i) {
        const TListItem* row = rows->Item(i);
        if (row->Caption() == except) continue;
        if (IsEapAuthType(Column(row, MssidColEncryption)) && radiusDiffers) use.Radius = true;
        if (usesInterval(row) && intervalDiffers) use.Interval = true;
    }
    return use;
}

}  // namespace

TListItem* MssidRowCaptioned(TListView* view, const std::string& caption) {
    TListItems* rows = view->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        if (rows->Item(i)->Caption() == caption) return rows->Item(i);
    }
    return nullptr;
}

void CopyMssidRow(const TListItem* from, TListItem* to) {
    to->SetCaption(from->Caption());
    TStrings* items = to->SubItems();
    // The old columns go first, so `from` and `to` must be different rows: a row copied onto
    // itself would lose its columns here.
    items->Clear();
    for (int c = 0; c < from->SubItems()->Count(); ++c) items->Add(from->SubItems()->Strings(c));
}

void AppendMssidRows(TListView* store, TListView* visible) {
    TListItems* rows = store->Items();
    // Rows already in the visible list stay in front. A caller that refills the list has to clear
    // it and add the "Primary" row first, or the rows appear twice.
    for (int i = 0; i < rows->Count(); ++i) CopyMssidRow(rows->Item(i), visible->Items()->Add());
}

void RefreshMssidVlanColumn(TListView* visible, bool vlanOn, const std::string& masterVlanId) {
    TListItems* rows = visible->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        const std::string value = Column(row, MssidColValue);
        std::string vlan = "OFF";
        if (vlanOn) vlan = value.empty() ? masterVlanId : Trim(TextAfterLastBlank(value));
        SetColumn(row, MssidColVlanId, vlan);
    }
}

TListItem* InsertMssidRow(TListView* store, const std::string& caption, const std::vector<std::string>& columns) {
    const int number = MssidNumberOfCaption(caption);
    TListItems* rows = store->Items();
    int after = -1;
    for (int i = 0; i < rows->Count(); ++i) {
        // The walk goes on to the end, so the last lower row counts. With rows 1 and 3 stored,
        // number 2 gives after = 0 and goes in at index 1; with no lower row, after stays -1 and
        // the index is 0. A row of the same number ends up behind the new one.
        if (MssidNumberOfCaption(rows->Item(i)->Caption()) < number) after = i;
    }
    TListItem* row = rows->Insert(after + 1);
    for (const std::string& text : columns) row->SubItems()->Add(text);
    row->SetCaption(caption);  // last: a sorted list places the row by its caption
    return row;
}

bool FreeWpaKeySlots(TListItems* rows, MssidVlanTail tail) {
    bool changed = false;
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        if (!OneOf(Column(row, MssidColKeyIndex), {"2", "3"})) continue;
        // Index "0" takes the row out of the test above, so a second call finds nothing to change
        // and shows no notice.
        SetColumn(row, MssidColKeyIndex, "0");
        SetColumn(row, MssidColEncryption, "None");
        // The primary SSID's own pages carry its settings: its row keeps no para value.
        if (row->Caption() != MssidPrimaryCaption) {
            SetColumn(row, MssidColValue, MssidParaWithoutSecurity(Column(row, MssidColValue), tail));
        }
        changed = true;
    }
    if (changed) {
        ShowMessage(
            "WPA or PSK will use key slot 2 and 3.Other Multiple SSID which uses WEP key 2 and 3 will be "
            "set to no security");
    }
    return changed;
}

bool MssidRowsUseWpa(const TListItems* rows, const std::string& except) {
    for (int i = 0; i < rows->Count(); ++i) {
        const TListItem* row = rows->Item(i);
        if (row->Caption() == MssidPrimaryCaption || row->Caption() == except) continue;
        // The text may stand anywhere in the column, so a PSK variant that contains "WPA" counts
        // too. The row's key index plays no part.
        if (Column(row, MssidColEncryption).find("WPA") != std::string::npos) return true;
    }
    return false;
}

void SetMssidKeyIndexChoices(TComboBox* combo, bool wpaInUse) {
    // The choice is read before the refill, because SetItems leaves the combo without a selection.
    const std::string chosen = combo->Text();
    SetItems(combo, wpaInUse ? std::vector<std::string>{"1", "4"} : std::vector<std::string>{"1", "2", "3", "4"});
    SelectText(combo, chosen);
    // With "3" chosen when WPA comes into use, the new items are "1" and "4", SelectText finds no
    // match and the combo falls back to "1".
    if (combo->ItemIndex() < 0) combo->SetItemIndex(0);
}

bool ShareMssidSlotKey(TListItems* rows, const std::string& except, const std::string& slot, const std::string& keySize,
                       const std::string& deviceKey) {
    bool shared = false;
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        const std::string index = Column(row, MssidColKeyIndex);
        // Index "0" means no key slot, so such rows are passed over even when `slot` is "0"
        // itself.
        if (row->Caption() == except || index == "0" || index != slot ||
            !IsMssidWepSecurity(Column(row, MssidColEncryption))) {
            continue;
        }
        // A row on the slot counts as sharing it even when its para value is empty; only the
        // rewriting below is skipped for it.
        shared = true;
        const std::string old = Column(row, MssidColValue);
        if (!old.empty()) SetColumn(row, MssidColValue, MssidParaWithKey(old, keySize, deviceKey));
    }
    return shared;
}

MssidSharedSettingUse MssidSharedSettingsUsed(const TListItems* rows, const std::string& except, bool radiusDiffers,
                                              bool intervalDiffers, bool noneUsesNoInterval) {
    return SharedSettingsUse(rows, except, radiusDiffers, intervalDiffers, [&](const TListItem* row) {
        const std::string encryption = Column(row, MssidColEncryption);
        // A "Primary" row counts as using the interval unless it is listed here. "None" therefore
        // counts as use by default and stops counting with noneUsesNoInterval.
        const bool primaryWithoutWpa = OneOf(encryption, {"Open", "Shared", "Open System/Shared Key"}) ||
                                       (noneUsesNoInterval && encryption == "None");
        return IsPskAuthType(encryption) || (row->Caption() == MssidPrimaryCaption && !primaryWithoutWpa);
    });
}

MssidSharedSettingUse MssidPrimarySharedUse(const TListItems* rows, bool radiusDiffers, bool intervalDiffers) {
    // The "Primary" caption is passed as the exception, so the test below sees profile rows only.
    return SharedSettingsUse(rows, MssidPrimaryCaption, radiusDiffers, intervalDiffers,
                             [](const TListItem* row) { return IsWpaAuthType(Column(row, MssidColEncryption)); });
}

bool WpaTakesKeySlots(const TListItems* rows, const std::string& primaryAuth) {
    if (MssidRowsUseWpa(rows, std::string())) return true;
    for (int i = 0; i < rows->Count(); ++i) {
        // The first row that is not "Primary" settles the answer, since its existence is all that
        // is asked. With the "Primary" row alone the result is false, even when primaryAuth is a
        // WPA type.
        if (rows->Item(i)->Caption() != MssidPrimaryCaption) return IsWpaAuthType(primaryAuth);
    }
    return false;
}

bool DropEapRows(TListItems* rows) {
    bool changed = false;
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        // The "Primary" row is left alone here, because its security belongs to the primary SSID's
        // own settings.
        if (row->Caption() == MssidPrimaryCaption || Column(row, MssidColEncryption).find("EAP") == std::string::npos)
            continue;
        SetColumn(row, MssidColEncryption, "None");
        SetColumn(row, MssidColValue, MssidParaWithoutEap(Column(row, MssidColValue)));
        changed = true;
    }
    return changed;
}
