/*
 * Works on the WEP keys as rows of controls rather than as controls named one by one. A Tag, the
 * active key index or the count of key lines read gives a key number, Row11a or Row11g turns it
 * into a row, and the functions of WepKeyControls act on that row. The class holds nothing but a
 * reference to the form, so its state is what the controls show. ReadKeyLine and WepStatusChange
 * go through the form's own change handlers for sizes, modes and the key index.
 */
#include "WepKeyPage.h"

#include <string>

#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "GuestSsidPage.h"
#include "Mask.h"
#include "PageControls.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyControls.h"

bool WepKeyPage::IsKeyNumber(int n) { return n >= 1 && n <= 4; }

std::string WepKeyPage::SelectorText(TObject* sender, TComboBox* fallback) {
    auto* combo = dynamic_cast<TComboBox*>(sender);
    return (combo ? combo : fallback)->Text();
}

// The null Entry marks a key without an entry edit: limiting the entry length and EnableKeyRow
// both skip it.
WepKeyRow WepKeyPage::Row11a(int n) const {
    const WepKeyRow rows[] = {{f.CBox11aWepKeyLen1, f.CBox11aWepKeyAH1, f.Ed11aWepKey1, nullptr},
                              {f.CBox11aWepKeyLen2, f.CBox11aWepKeyAH2, f.Ed11aWepKey2, nullptr},
                              {f.CBox11aWepKeyLen3, f.CBox11aWepKeyAH3, f.Ed11aWepKey3, nullptr},
                              {f.CBox11aWepKeyLen4, f.CBox11aWepKeyAH4, f.Ed11aWepKey4, nullptr}};
    // n is used unchecked and must be 1 to 4: the 0 that KeyOfEdit and ActiveKey11g give for "no
    // key" has to be sorted out before a row is asked for.
    return rows[n - 1];
}

WepKeyRow WepKeyPage::Row11g(int n) const {
    const WepKeyRow rows[] = {{f.CBox11gWepKeyLen1, f.CBox11gWepKeyAH1, f.Ed11gWepKey1, f.Ed11gWepKey1toUser},
                              {f.CBox11gWepKeyLen2, f.CBox11gWepKeyAH2, f.Ed11gWepKey2, f.Ed11gWepKey2toUser},
                              {f.CBox11gWepKeyLen3, f.CBox11gWepKeyAH3, f.Ed11gWepKey3, f.Ed11gWepKey3toUser},
                              {f.CBox11gWepKeyLen4, f.CBox11gWepKeyAH4, f.Ed11gWepKey4, f.Ed11gWepKey4toUser}};
    return rows[n - 1];
}

int WepKeyPage::ActiveKey11g() const {
    int n = 0;
    // An index text that is no number and a number such as "5" both end as 0, so callers have one
    // case to test.
    if (!TryStrToInt(f.CBox11gKeyIdx->Text(), n) || !IsKeyNumber(n)) return 0;
    return n;
}

WepKeyRow WepKeyPage::RowOfSelector(TObject* sender, bool radio11a) const {
    // Throws for a Tag outside 1 to 4, which keeps the row lookup below within its array.
    const int n = WepKeyOfSelector(sender);
    return radio11a ? Row11a(n) : Row11g(n);
}

void WepKeyPage::SizeChosen(TObject* sender, bool radio11a) const {
    const WepKeyRow row = RowOfSelector(sender, radio11a);
    ChooseWepKeySize(*f.Constraints, row, SelectorText(sender, row.Size));
}

void WepKeyPage::ModeChosen(TObject* sender, bool radio11a) const {
    const WepKeyRow row = RowOfSelector(sender, radio11a);
    ChooseWepKeyEntryMode(*f.Constraints, row, SelectorText(sender, row.Mode));
}

// A wrong Tag gives 0 here, where WepKeyOfSelector throws.
int WepKeyPage::KeyOfEdit(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    const int n = component ? static_cast<int>(component->Tag()) : 0;
    return IsKeyNumber(n) ? n : 0;
}

void WepKeyPage::MirrorEntries() const {
    for (int n = 1; n <= 4; ++n) MirrorWepKeyEntry(Row11g(n));
}

void WepKeyPage::EntryKeyPress(char& key) const {
    const int n = ActiveKey11g();
    if (n != 0) FilterWepKeyEntryKey(Row11g(n).Mode->Text(), key);
}

void WepKeyPage::EnableKeyRow(const WepKeyRow& row, bool enabled, bool withEntry) {
    pages::EnableControls({row.Size, row.Mode, row.Key}, enabled);
    // Without withEntry the entry edit stays as it was, open or closed.
    if (withEntry && row.Entry) row.Entry->SetEnabled(enabled);
}

bool WepKeyPage::TakeActiveEntry() const {
    const int n = ActiveKey11g();
    if (n == 0) return true;
    return TakeWepKeyEntry(Row11g(n), f.CBox11gKeyIdx->Text());
}

void WepKeyPage::ReadKeyLine(std::string& name, const std::string& value, WepKeyCounters& counters,
                             bool showEntries) const {
    // Taken before name is overwritten: the secondary digit and the radio are read from the name
    // the line came with.
    const std::string upper = UpperCase(name);
    const std::string key = WepKeyOfLine(name, counters);
    if (key.empty()) return;
    name = key;
    const int size = WepKeySizeItem(value);
    // Secondary SSID lines leave here, before the radio rows are considered. A digit of 2 picks
    // sizes[1], CBox11gKeySize2.
    if (const int secondary = SecondaryNumber(upper, 3)) {
        TComboBox* sizes[] = {f.CBox11gKeySize1, f.CBox11gKeySize2, f.CBox11gKeySize3};
        TComboBox* combo = sizes[secondary - 1];
        combo->SetItemIndex(size);
        f.CBox11gKeySize1Change(combo);
        return;
    }
    const bool radio11a = upper.find("80211A") != std::string::npos;
    const int n = radio11a ? counters.Radio11a : counters.Radio11g;
    if (!IsKeyNumber(n)) return;
    const WepKeyRow row = radio11a ? Row11a(n) : Row11g(n);
    // The index is set before the handler runs, because SizeChosen reads the size from its
    // sender's text.
    row.Size->SetItemIndex(size);
    if (radio11a) {
        f.CBox11aWepKeyLenChange(row.Size);
    } else {
        f.CBox11gWepKeyLenChange(row.Size);
    }
    f.CBox11gWepKeyAH1Change(f.CBox11gWepKeyAH1);
    if (showEntries && !radio11a) {
        // Built from the line's value, not from the key edit as MirrorEntries does, because
        // choosing a size empties that edit. "A1 B2" shows as "A1B2".
        std::string shown;
        for (char c : value) {
            if (c != ' ') shown += c;
        }
        row.Entry->SetText(shown);
    }
}

void WepKeyPage::KeyIndexChange() const {
    // Closing all four rows first means the previously active key need not be known. They stay
    // closed when the index is disabled or names no key.
    for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(n), false, true);
    if (!f.CBox11gKeyIdx->Enabled()) return;
    if (const int n = ActiveKey11g()) EnableKeyRow(Row11g(n), true, true);
}

void WepKeyPage::WepStatusChange() const {
    if (!f.CBox11gWepStatus->Enabled()) return;
    TCheckBox* guests[] = {f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus3};
    TComboBox* security[] = {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3};
    if (f.CBox11gWepStatus->Text() == "Disable") {
        f.CBox11gKeyIdx->SetEnabled(false);
        for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(n), false, true);
        for (size_t k = 0; k < 3; ++k) {
            if (guests[k]->Checked()) security[k]->SetEnabled(true);
        }
        return;
    }
    for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(n), true, false);
    // The index has to be enabled before its handler is called, since KeyIndexChange opens no row
    // while it is disabled.
    f.CBox11gKeyIdx->SetEnabled(true);
    f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
    // Under these types the guest SSIDs go without security.
    if (pages::OneOf(f.CBox11gAuthType->Text(), {"Both", "WPA-EAP", "WPA-PSK"})) {
        GuestSsidPage(f).DropGuestSecurity();
        // Returning here matters: the loop below would enable the security choice of the ticked
        // guests again.
        return;
    }
    for (size_t k = 0; k < 3; ++k) {
        if (guests[k]->Checked()) security[k]->SetEnabled(true);
    }
}
