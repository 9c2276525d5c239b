// Menu items and popup menus. A menu item's caption "-" makes a separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Component.h"
#include "Controls.h"
#include "Renderer.h"

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool IsLine() const { return FCaption == "-"; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }
    // The key that chooses the item, as a menu shows it beside the caption: shift keys
    // ("Ctrl+", "Shift+", "Alt+") and a letter, a digit or F1 to F12 ("Ctrl+C"); empty for none.
    // The control or form that owns the menu runs the item on that key (IsShortCut).
    const std::string& ShortCut() const { return FShortCut; }
    void SetShortCut(const std::string& text);
    // The key with exactly these shift keys (mouse buttons aside) is the item's shortcut.
    bool IsShortCut(uint16_t key, TShiftState shift) const;

    // Sub-items (not owned through this list: an item belongs to its owner component).
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const;  // throws EListError outside 0..Count-1
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return FParent; }

    // Fires OnClick.
    void Click();
    TNotifyEvent OnClick;
    // A person chooses the item: OnClick when the item is enabled and visible.
    void UserClick();

private:
    std::string FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    std::string FHint;
    std::string FShortCut;
    int FImageIndex = -1;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    // The root item: its sub-items are the menu.
    TMenuItem* Items() const { return FItems; }
    // With AutoPopup a right click on a control whose PopupMenu this is opens it.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool v) { FAutoPopup = v; }
    // Opens the menu at a screen position: OnPopup, then the renderer shows it (and runs the
    // chosen item's OnClick). Without a renderer only the request is recorded.
    void Popup(int x, int y);
    TNotifyEvent OnPopup;
    int PopupCount() const { return FPopupCount; }
    int PopupX() const { return FPopupX; }
    int PopupY() const { return FPopupY; }

private:
    TMenuItem* FItems;
    bool FAutoPopup = true;
    int FPopupCount = 0;
    int FPopupX = 0;
    int FPopupY = 0;
};
