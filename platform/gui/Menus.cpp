#include "Menus.h"

#include <algorithm>

#include "Application.h"
#include "Lists.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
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

TMenuItem* TMenuItem::Items(int index) const {
    CheckListIndex(index, Count());
    return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item || item == this) return;
    if (item->FParent) item->FParent->Remove(item);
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
    if (Application) Application->Guard([this] { Click(); });
    else Click();
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {}

TPopupMenu::~TPopupMenu() { NotifyDestroyed(this); }

void TPopupMenu::Popup(int x, int y) {
    ++FPopupCount;
    FPopupX = x;
    FPopupY = y;
    if (OnPopup) OnPopup(this);
    if (IRenderer* r = Renderer()) r->Popup(this, x, y);
}
