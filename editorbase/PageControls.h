// What the page handlers of the editors do to controls again and again: refill a combo box,
// select an item by its text, enable or show a set of controls, check an SSID being left, show
// the key map's lines. Internal to the editors.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Classes.h"
#include "ComCtrls.h"
#include "Controls.h"
#include "Dialogs.h"
#include "StdCtrls.h"

namespace pages {

inline bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (text == t) return true;
    }
    return false;
}

// The items replaced; the combo then has no selection.
inline void SetItems(TComboBox* combo, const std::vector<std::string>& items) {
    TStrings* list = combo->Items();
    list->BeginUpdate();
    list->Clear();
    for (const std::string& item : items) list->Add(item);
    list->EndUpdate();
    combo->SetItemIndex(-1);
}

// The item with that text (ignoring case) becomes selected, or none when there is none.
inline void SelectText(TComboBox* combo, const std::string& text) {
    combo->SetItemIndex(combo->Items()->IndexOf(text));
}

inline void EnableControls(std::initializer_list<TControl*> controls, bool enabled) {
    for (TControl* c : controls) c->SetEnabled(enabled);
}

inline void ShowControls(std::initializer_list<TControl*> controls, bool shown) {
    for (TControl* c : controls) c->SetVisible(shown);
}

// A sub-item of a list row, "" when the row has fewer; setting one makes those before it.
inline std::string SubItemText(const TListItem* row, int index) {
    const TStrings* items = row->SubItems();
    return index < items->Count() ? items->Strings(index) : std::string();
}
inline void SetSubItemText(TListItem* row, int index, const std::string& text) {
    TStrings* items = row->SubItems();
    while (items->Count() <= index) items->Add("");
    items->SetString(index, text);
}

// An SSID field being left: an empty SSID, or one that starts with a blank, is refused with its
// message and the field keeps the focus. True when accepted.
inline bool SsidAccepted(TEdit* ssid) {
    const std::string text = ssid->Text();
    if (!text.empty() && text[0] != ' ') return true;
    ShowMessage(text.empty() ? "Please input SSID" : "The first character can't be blank");
    ssid->SetFocus();
    return false;
}

// The list shows the lines (the file view: the key map's lines), replaced as a whole.
inline void ShowLines(TListBox* list, const TStringList& lines) {
    TStrings* items = list->Items();
    items->BeginUpdate();
    items->Clear();
    for (int i = 0; i < lines.Count(); ++i) items->Add(lines.Strings(i));
    items->EndUpdate();
}

}  // namespace pages
