// What the page handlers of the editor do to controls again and again: refill a combo box,
// select an item by its text, enable or show a set of controls. Internal to the editor.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Controls.h"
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
inline void SelectText(TComboBox* combo, const std::string& text) { combo->SetItemIndex(combo->Items()->IndexOf(text)); }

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

}  // namespace pages
