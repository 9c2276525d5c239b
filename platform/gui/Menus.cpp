/*
 * Keeps the menu model: a tree of items linked by plain pointers, and the popup menu that holds a
 * root item. Setters store a value and tell the renderer only when it differs. Add, Insert and
 * Remove keep FItems and FParent in step, so an item hangs under one parent at a time. A choice by
 * a person passes UserClick's tests before it reaches Click and OnClick.
 */
#include "Menus.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "Application.h"
#include "Lists.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    // The renderer hears of the destruction before Remove reports the parent's changed items.
    // Sub-items are detached, not deleted, since their owner component holds them.
    NotifyDestroyed(this);
    if (FParent) FParent->Remove(this);
    for (TMenuItem* item : FItems) item->FParent = nullptr;
}

void TMenuItem::SetCaption(const std::string& caption) {
    if (FCaption == caption) return;
    FCaption = caption;
    NotifyChanged(this, TProp::Caption);
}

void TMenuItem::SetEnabled(bool v) {
    if (FEnabled == v) return;
    FEnabled = v;
    NotifyChanged(this, TProp::Enabled);
}

void TMenuItem::SetVisible(bool v) {
    if (FVisible == v) return;
    FVisible = v;
    NotifyChanged(this, TProp::Visible);
}

void TMenuItem::SetChecked(bool v) {
    if (FChecked == v) return;
    FChecked = v;
    NotifyChanged(this, TProp::Checked);
}

void TMenuItem::SetHint(const std::string& hint) {
    if (FHint == hint) return;
    FHint = hint;
    NotifyChanged(this, TProp::Hint);
}

void TMenuItem::SetShortCut(const std::string& text) {
    if (FShortCut == text) return;
    FShortCut = text;
    // Reported as Caption because the shortcut is shown beside the caption and TProp has no value
    // of its own for it.
    NotifyChanged(this, TProp::Caption);
}

bool TMenuItem::IsShortCut(uint16_t key, TShiftState shift) const {
    if (FShortCut.empty()) return false;
    unsigned wanted = 0;
    std::string rest = FShortCut;
    // Prefixes are stripped in this order, so they count only when written as Ctrl, Shift, Alt.
    // "Ctrl+Shift+A" leaves "A" with two flags wanted.
    for (const auto& [prefix, flag] :
         {std::pair<const char*, TShiftFlag>{"Ctrl+", ssCtrl}, std::pair<const char*, TShiftFlag>{"Shift+", ssShift},
          std::pair<const char*, TShiftFlag>{"Alt+", ssAlt}}) {
        const std::string p(prefix);
        if (rest.compare(0, p.size(), p) == 0) {
            wanted |= flag;
            rest.erase(0, p.size());
        }
    }
    uint16_t code = 0;
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        code = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(rest[0])));
    } else if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
            n = n * 10 + (rest[i] - '0');
        }
        if (n < 1 || n > 12) return false;
        // "F5" gives n = 5 and so VK_F1 + 4. A lone "F" never gets here; it is taken as a letter
        // above.
        code = static_cast<uint16_t>(VK_F1 + n - 1);
    } else {
        return false;
    }
    const unsigned keys = shift.Bits() & (ssCtrl | ssShift | ssAlt);
    return key == code && keys == wanted;
}

TMenuItem* TMenuItem::Items(int index) const {
    CheckListIndex(index, Count());
    return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item || item == this) return;
    if (item->FParent) item->FParent->Remove(item);
    // Clamped after the removal, which may have shortened this very list: re-adding an item of
    // three passes index 3, and 2 is the end by then.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    NotifyChanged(this, TProp::Items);
}

void TMenuItem::Remove(TMenuItem* item) {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
    NotifyChanged(this, TProp::Items);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

void TMenuItem::UserClick() {
    if (!FEnabled || !FVisible || IsLine()) return;
    if (Application)
        Application->Guard([this] { Click(); });
    else
        Click();
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {}

TPopupMenu::~TPopupMenu() { NotifyDestroyed(this); }

void TPopupMenu::Popup(int x, int y) {
    ++FPopupCount;
    FPopupX = x;
    FPopupY = y;
    // The handler runs before the renderer is called, so items it changes are already in place
    // when the menu is shown.
    if (OnPopup) OnPopup(this);
    if (IRenderer* r = Renderer()) r->Popup(this, x, y);
}
