// The WEP Key page as both editors have it: the same controls and rules on two forms, so the pieces
// that touch the form are written once here on their base form, whose handlers call them (the
// key-row rules themselves: WepKeyControls.h). The rows are the four keys of each radio; the
// 802.11g keys have entry edits over them, of which only the active key's is open.
#pragma once

#include <string>

#include "DeviceConfigText.h"
#include "WepKeyControls.h"

class TEditorFormBase;

class WepKeyPage {
public:
    explicit WepKeyPage(TEditorFormBase& form) : f(form) {}

    static bool IsKeyNumber(int n);

    // The text a size or entry-mode selector chose (the row's own combo when the sender is none).
    static std::string SelectorText(TObject* sender, TComboBox* fallback);

    WepKeyRow Row11a(int n) const;

    WepKeyRow Row11g(int n) const;

    // The 802.11g key the entry edits work on: the active key, 0 when the index names none.
    int ActiveKey11g() const;

    // The key row a size or entry-mode selector (its Tag) belongs to, of either radio.
    WepKeyRow RowOfSelector(TObject* sender, bool radio11a) const;

    // A key size chosen for one key row.
    void SizeChosen(TObject* sender, bool radio11a) const;

    // An entry mode chosen for one key row.
    void ModeChosen(TObject* sender, bool radio11a) const;

    // The 802.11a key row of a key edit (its Tag); 0 for none.
    static int KeyOfEdit(TObject* sender);

    // The 802.11g keys shown in their entry edits.
    void MirrorEntries() const;

    // A key typed into the active key's entry edit, filtered by its entry mode.
    void EntryKeyPress(char& key) const;

    static void EnableKeyRow(const WepKeyRow& row, bool enabled, bool withEntry);

    // The active key's entry taken into its key edit (true when there is none).
    bool TakeActiveEntry() const;

    // A WEP key line as the reader meets it (its value already in the editor's form): the line
    // takes its key-map name (WepKeyOfLine) and the key's size is chosen where the key belongs: a
    // secondary SSID's size by the digit in the line's name, a radio's n-th key line in key row n
    // (a fifth line has no row). With `showEntries` an 802.11g key also shows in its entry edit,
    // without blanks. A key line the key map does not name keeps its name and touches nothing.
    void ReadKeyLine(std::string& name, const std::string& value, WepKeyCounters& counters, bool showEntries) const;

    // The active key index chosen: only that key's row (and entry) is open.
    void KeyIndexChange() const;

    // WEP switched on or off for the 802.11g radio: the keys and index follow; the guest SSIDs that
    // are on may choose their security again, or go without it under WPA and "Both".
    void WepStatusChange() const;

private:
    TEditorFormBase& f;
};
