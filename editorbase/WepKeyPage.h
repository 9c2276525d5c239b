// The WEP Key page as both editors have it: the same controls and rules on two forms, so the pieces
// that touch the form are written once here for either form, and the handlers of the editors' form
// base (TEditorForm) call them (the key-row rules themselves: WepKeyControls.h). The rows are the four keys of each radio; the 802.11g keys have entry edits
// over them, of which only the active key's is open.
#pragma once

#include <string>

#include "DeviceConfigText.h"
#include "GuestSsidPage.h"
#include "Mask.h"
#include "PageControls.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyControls.h"

template <class Form>
class WepKeyPage {
public:
    explicit WepKeyPage(Form& form) : f(form) {}

    static bool IsKeyNumber(int n) { return n >= 1 && n <= 4; }

    // The text a size or entry-mode selector chose (the row's own combo when the sender is none).
    static std::string SelectorText(TObject* sender, TComboBox* fallback) {
        auto* combo = dynamic_cast<TComboBox*>(sender);
        return (combo ? combo : fallback)->Text();
    }

    WepKeyRow Row11a(int n) const {
        const WepKeyRow rows[] = {{f.CBox11aWepKeyLen1, f.CBox11aWepKeyAH1, f.Ed11aWepKey1, nullptr},
                                  {f.CBox11aWepKeyLen2, f.CBox11aWepKeyAH2, f.Ed11aWepKey2, nullptr},
                                  {f.CBox11aWepKeyLen3, f.CBox11aWepKeyAH3, f.Ed11aWepKey3, nullptr},
                                  {f.CBox11aWepKeyLen4, f.CBox11aWepKeyAH4, f.Ed11aWepKey4, nullptr}};
        return rows[n - 1];
    }

    WepKeyRow Row11g(int n) const {
        const WepKeyRow rows[] = {{f.CBox11gWepKeyLen1, f.CBox11gWepKeyAH1, f.Ed11gWepKey1, f.Ed11gWepKey1toUser},
                                  {f.CBox11gWepKeyLen2, f.CBox11gWepKeyAH2, f.Ed11gWepKey2, f.Ed11gWepKey2toUser},
                                  {f.CBox11gWepKeyLen3, f.CBox11gWepKeyAH3, f.Ed11gWepKey3, f.Ed11gWepKey3toUser},
                                  {f.CBox11gWepKeyLen4, f.CBox11gWepKeyAH4, f.Ed11gWepKey4, f.Ed11gWepKey4toUser}};
        return rows[n - 1];
    }

    // The 802.11g key the entry edits work on: the active key, 0 when the index names none.
    int ActiveKey11g() const {
        int n = 0;
        if (!TryStrToInt(f.CBox11gKeyIdx->Text(), n) || !IsKeyNumber(n)) return 0;
        return n;
    }

    // The key row a size or entry-mode selector (its Tag) belongs to, of either radio.
    WepKeyRow RowOfSelector(TObject* sender, bool radio11a) const {
        const int n = WepKeyOfSelector(sender);
        return radio11a ? Row11a(n) : Row11g(n);
    }

    // A key size chosen for one key row.
    void SizeChosen(TObject* sender, bool radio11a) const {
        const WepKeyRow row = RowOfSelector(sender, radio11a);
        ChooseWepKeySize(*f.Constraints, row, SelectorText(sender, row.Size));
    }

    // An entry mode chosen for one key row.
    void ModeChosen(TObject* sender, bool radio11a) const {
        const WepKeyRow row = RowOfSelector(sender, radio11a);
        ChooseWepKeyEntryMode(*f.Constraints, row, SelectorText(sender, row.Mode));
    }

    // The 802.11a key row of a key edit (its Tag); 0 for none.
    static int KeyOfEdit(TObject* sender) {
        auto* component = dynamic_cast<TComponent*>(sender);
        const int n = component ? static_cast<int>(component->Tag()) : 0;
        return IsKeyNumber(n) ? n : 0;
    }

    // The 802.11g keys shown in their entry edits.
    void MirrorEntries() const {
        for (int n = 1; n <= 4; ++n) MirrorWepKeyEntry(Row11g(n));
    }

    // A key typed into the active key's entry edit, filtered by its entry mode.
    void EntryKeyPress(char& key) const {
        const int n = ActiveKey11g();
        if (n != 0) FilterWepKeyEntryKey(Row11g(n).Mode->Text(), key);
    }

    static void EnableKeyRow(const WepKeyRow& row, bool enabled, bool withEntry) {
        pages::EnableControls({row.Size, row.Mode, row.Key}, enabled);
        if (withEntry && row.Entry) row.Entry->SetEnabled(enabled);
    }

    // The active key's entry taken into its key edit (true when there is none).
    bool TakeActiveEntry() const {
        const int n = ActiveKey11g();
        if (n == 0) return true;
        return TakeWepKeyEntry(Row11g(n), f.CBox11gKeyIdx->Text());
    }

    // A WEP key line as the reader meets it (its value already in the editor's form): the line
    // takes its key-map name (WepKeyOfLine) and the key's size is chosen where the key belongs: a
    // secondary SSID's size by the digit in the line's name, a radio's n-th key line in key row n
    // (a fifth line has no row). With `showEntries` an 802.11g key also shows in its entry edit,
    // without blanks. A key line the key map does not name keeps its name and touches nothing.
    void ReadKeyLine(std::string& name, const std::string& value, WepKeyCounters& counters, bool showEntries) const {
        const std::string upper = UpperCase(name);
        const std::string key = WepKeyOfLine(name, counters);
        if (key.empty()) return;
        name = key;
        const int size = WepKeySizeItem(value);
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
        row.Size->SetItemIndex(size);
        if (radio11a) {
            f.CBox11aWepKeyLenChange(row.Size);
        } else {
            f.CBox11gWepKeyLenChange(row.Size);
        }
        f.CBox11gWepKeyAH1Change(f.CBox11gWepKeyAH1);
        if (showEntries && !radio11a) {
            std::string shown;
            for (char c : value) {
                if (c != ' ') shown += c;
            }
            row.Entry->SetText(shown);
        }
    }

    // The active key index chosen: only that key's row (and entry) is open.
    void KeyIndexChange() const {
        for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(n), false, true);
        if (!f.CBox11gKeyIdx->Enabled()) return;
        if (const int n = ActiveKey11g()) EnableKeyRow(Row11g(n), true, true);
    }

    // WEP switched on or off for the 802.11g radio: the keys and index follow; the guest SSIDs that
    // are on may choose their security again, or go without it under WPA and "Both".
    void WepStatusChange() const {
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
        f.CBox11gKeyIdx->SetEnabled(true);
        f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
        // Under these types the guest SSIDs go without security.
        if (pages::OneOf(f.CBox11gAuthType->Text(), {"Both", "WPA-EAP", "WPA-PSK"})) {
            GuestSsidPage<Form>(f).DropGuestSecurity();
            return;
        }
        for (size_t k = 0; k < 3; ++k) {
            if (guests[k]->Checked()) security[k]->SetEnabled(true);
        }
    }

private:
    Form& f;
};
