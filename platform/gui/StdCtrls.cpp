/*
 * Models the standard controls: edits, memo, labels, buttons, check boxes, radio buttons, list
 * boxes and combo boxes. Property setters store a value and report it through Changed, as a rule
 * only when it differs. The User methods play a person's action: they test AcceptsInput, in many
 * cases move the focus, and run handlers through Guarded. Typed keys go through InsertTyped, which
 * in a plain edit ends in StoreText. A change of list items runs from the OnChange of the strings
 * through ItemsChanging and Follow to ItemsChanged, so that selection and flags fit the items
 * before Changed reports them.
 */
#include "StdCtrls.h"

#include <algorithm>
#include <cctype>

#include "Forms.h"
#include "Lists.h"
#include "SysUtils.h"

namespace {

// A person's click on a focusable control moves the focus there first; when a handler of that
// move keeps the focus elsewhere (a refused value), the click does not happen.
bool FocusForClick(TWinControl* control) {
    TForm* form = GetParentForm(control);
    // Without a form, or on a control that cannot take the focus, there is nothing to move and the
    // click goes ahead.
    if (!form || !control->CanFocus()) return true;
    if (Application)
        Application->Guard([&] { control->UserFocusByMouse(); });
    else
        control->UserFocusByMouse();
    return form->ActiveControl() == control;
}

// A person's click on a check box or radio button: the focus, the mouse going down in the middle
// of the control, the click itself, the mouse going up.
void ClickInTheMiddle(TWinControl* control, const std::function<void()>& press) {
    if (!control->AcceptsInput() || !FocusForClick(control)) return;
    const int x = control->Width() / 2;
    const int y = control->Height() / 2;
    // The shift state holds the left button while it is down and is empty on release. For a
    // control of 97 by 17 the point is 48, 8.
    control->UserMouseDown(mbLeft, TShiftState(ssLeft), x, y);
    press();
    control->UserMouseUp(mbLeft, TShiftState(), x, y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 121;
    FHeight = 21;
    SetColor(clWindow);
}

// Text set by the program puts the caret at its end and is not held to MaxLength; only typing and
// pasting are.
void TCustomEdit::SetText(const std::string& text) { StoreText(text, static_cast<int>(text.size())); }

void TCustomEdit::StoreText(const std::string& text, int caret) {
    // The caret moves and the selection is dropped even when the text stays the same. Only a real
    // change goes on to notify and fire OnChange, and by then text and caret are both stored, so a
    // handler reads the new state.
    FSelStart = std::clamp(caret, 0, static_cast<int>(text.size()));
    FSelLength = 0;
    if (text == FText) return;
    FText = text;
    Changed(TProp::Caption);
    DoChange();
}

void TCustomEdit::DoChange() {
    // A copy: a handler may install another one (edit constraints do).
    if (TNotifyEvent handler = OnChange) handler(this);
}

void TCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
    const int length = static_cast<int>(Text().size());
    switch (key) {
        case VK_DELETE: {
            if (ReadOnly()) return;
            if (FSelLength > 0) {
                InsertTyped('\b');
            } else if (FSelStart < length) {
                // Delete is done as a backspace from one place further right: in "abc" with the
                // caret at 1 it steps to 2, the "b" goes and the caret is back at 1. At the end of
                // the text nothing happens.
                ++FSelStart;
                InsertTyped('\b');
            }
            return;
        }
        case VK_LEFT:
            // SetSelStart clamps, so the caret stops at either end of the text. It also drops a
            // selection, as do the other caret keys.
            SetSelStart(FSelStart - 1);
            return;
        case VK_RIGHT:
            SetSelStart(FSelStart + 1);
            return;
        case VK_HOME:
            SetSelStart(0);
            return;
        case VK_END:
            SetSelStart(length);
            return;
        default:
            TWinControl::KeyDown(key, shift);
    }
}

void TCustomEdit::SetMaxLength(int n) {
    n = std::max(0, n);
    if (FMaxLength == n) return;
    FMaxLength = n;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetReadOnly(bool v) {
    if (FReadOnly == v) return;
    FReadOnly = v;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetPasswordChar(char c) {
    if (FPasswordChar == c) return;
    FPasswordChar = c;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    Changed(TProp::Appearance);
}

void TCustomEdit::SetSelStart(int pos) {
    FSelStart = std::clamp(pos, 0, static_cast<int>(FText.size()));
    FSelLength = 0;
}

// The length is cut to what follows FSelStart, which keeps the range valid for SelText. Set the
// start first, because SetSelStart resets the length to 0.
void TCustomEdit::SetSelLength(int len) { FSelLength = std::clamp(len, 0, static_cast<int>(FText.size()) - FSelStart); }

std::string TCustomEdit::SelText() const {
    return FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
}

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = static_cast<int>(FText.size());
    Changed(TProp::Selection);
}

void TCustomEdit::FocusEntered(bool byMouse) {
    // Entering by keyboard selects the whole text, so that the next typed character replaces it. A
    // mouse click leaves caret and selection as they were.
    if (!byMouse) SelectAll();
}

void TCustomEdit::UserClick() {
    if (!AcceptsInput()) return;
    if (!FocusForClick(this)) return;
    Guarded([this] { Click(); });
}

void TCustomEdit::UserType(const std::string& text) {
    // Each character goes through the key handling on its own, so OnChange can fire once per
    // character.
    for (char c : text) UserKeyPress(c);
}

void TCustomEdit::KeyPress(char& key) { InsertTyped(key); }

bool TCustomEdit::InsertTyped(char key) {
    if (FReadOnly) return false;
    std::string text = FText;
    // Start and length are cut to the text again, so erase and replace below stay in range
    // whatever the fields hold.
    const int start = std::min(FSelStart, static_cast<int>(text.size()));
    const int length = std::min(FSelLength, static_cast<int>(text.size()) - start);
    if (key == '\b') {
        // With a selection, backspace removes just that and leaves the caret at its start.
        // Otherwise it removes the character before the caret, and at position 0 it does nothing
        // and returns false.
        if (length > 0) {
            text.erase(static_cast<size_t>(start), static_cast<size_t>(length));
            StoreText(text, start);
        } else if (start > 0) {
            text.erase(static_cast<size_t>(start - 1), 1);
            StoreText(text, start - 1);
        } else {
            return false;
        }
        return true;
    }
    // The cast matters where char is signed: a byte above 127 would be negative and be turned away
    // as a control character.
    if (static_cast<unsigned char>(key) < 32) return false;
    // The selection is replaced first and the length tested on the result, so typing over a
    // selection works in a full field. In "abcd" with start 1 and length 2, an "X" gives "aXd" and
    // the caret goes to 2.
    text.replace(static_cast<size_t>(start), static_cast<size_t>(length), 1, key);
    if (FMaxLength > 0 && static_cast<int>(text.size()) > FMaxLength) return false;
    StoreText(text, start + 1);
    return true;
}

void TCustomEdit::UserPaste(const std::string& text) {
    if (!AcceptsInput() || FReadOnly) return;
    const int start = std::min(FSelStart, static_cast<int>(FText.size()));
    const int length = std::min(FSelLength, static_cast<int>(FText.size()) - start);
    std::string insert = text;
    if (FMaxLength > 0) {
        // The selected part counts as free, since the paste replaces it: with MaxLength 10, a text
        // of 8 and 3 selected, 10 - (8 - 3) leaves room for 5. A longer paste is cut, not refused.
        // The max with 0 covers a text already over the limit.
        const int room = std::max(0, FMaxLength - (static_cast<int>(FText.size()) - length));
        if (static_cast<int>(insert.size()) > room) insert.resize(static_cast<size_t>(room));
    }
    std::string result = FText;
    result.replace(static_cast<size_t>(start), static_cast<size_t>(length), insert);
    Guarded([&] { StoreText(result, start + static_cast<int>(insert.size())); });
}

// ---------------------------------------------------------------------------------------------
// TMemo

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TStrings>()) {
    FWidth = 185;
    FHeight = 89;
    // Edits made straight on the lines reach the same notification and OnChange as SetText, by way
    // of LinesChanged.
    FLines->OnChange = [this] { LinesChanged(); };
}

void TMemo::LinesChanged() {
    // While SetText refills the lines their reports are ignored; SetText compares the whole text
    // afterwards and reports once.
    if (FSettingText) return;
    Changed(TProp::Caption);
    DoChange();
}

std::string TMemo::Text() const {
    std::string out;
    for (int i = 0; i < FLines->Count(); ++i) {
        // The break stands between lines only: "a" and "b" give "a\r\nb". A memo without lines and
        // one with a single empty line both give an empty string.
        if (i > 0) out += "\r\n";
        out += FLines->Strings(i);
    }
    return out;
}

void TMemo::SetText(const std::string& text) {
    // The old text is taken before the lines are refilled, because it is joined from them and
    // cannot be had later.
    const std::string old = Text();
    FSettingText = true;
    FLines->SetText(text);
    FSettingText = false;
    if (Text() != old) {
        Changed(TProp::Caption);
        DoChange();
    }
}

bool TMemo::InsertTyped(char key) {
    if (ReadOnly()) return false;
    // The memo types at the end of its text and does not use the caret.
    std::string text = Text();
    if (key == '\b') {
        if (text.empty()) return false;
        text.pop_back();
    } else if (key == '\r' || key == '\n') {
        text += "\r\n";
        // A line break counts as two characters towards MaxLength: with a limit of 10, a text of 9
        // refuses it.
        if (MaxLength() > 0 && static_cast<int>(text.size()) > MaxLength()) return false;
        SetText(text);
        FLines->Add("");  // a new, empty last line
        return true;
    } else if (static_cast<unsigned char>(key) >= 32) {
        text += key;
        if (MaxLength() > 0 && static_cast<int>(text.size()) > MaxLength()) return false;
    } else {
        return false;
    }
    SetText(text);
    return true;
}

void TMemo::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    Changed(TProp::Appearance);
}

// ---------------------------------------------------------------------------------------------
// Labels and buttons

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { AdjustSize(); }

void TLabel::SetCaption(const std::string& caption) {
    // The size depends on the caption, so it is worked out again only when SetStringProperty
    // returns true.
    if (SetStringProperty(FCaption, caption, TProp::Caption)) AdjustSize();
}

void TLabel::AdjustSize() {
    if (!FAutoSize) return;
    const int h = TextHeight(*Font());
    // With word wrap the width stays as set; without it the width follows the caption. Left and
    // top are kept in both cases.
    if (FWordWrap)
        SetBounds(FLeft, FTop, FWidth, h);
    else
        SetBounds(FLeft, FTop, TextWidth(*Font(), FCaption), h);
}

void TLabel::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TLabel::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    Changed(TProp::Appearance);
    // Word wrap decides whether the width follows the caption, so the size has to be worked out
    // again.
    AdjustSize();
}

void TLabel::SetTransparent(bool v) {
    if (FTransparent == v) return;
    FTransparent = v;
    Changed(TProp::Appearance);
}

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 65;
    FHeight = 17;
}

void TStaticText::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TStaticText::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TStaticText::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    Changed(TProp::Appearance);
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 75;
    FHeight = 25;
}

void TButton::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TButton::SetDefault(bool v) {
    if (FDefault == v) return;
    FDefault = v;
    Changed(TProp::Appearance);
}

void TButton::Click() {
    // A button with a modal result passes it to its form before the inherited Click runs. With
    // mrNone the form is left alone.
    if (FModalResult != mrNone) {
        if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    }
    TWinControl::Click();
}

void TButton::UserClick() {
    if (!AcceptsInput()) return;
    if (!FocusForClick(this)) return;
    Guarded([this] { Click(); });
}

void TButton::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN || key == VK_SPACE) {
        // Return and Space click the button directly; the focus is not moved first as it is in
        // UserClick.
        Click();
        return;
    }
    TWinControl::KeyDown(key, shift);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    FWidth = 23;
    FHeight = 22;
    // A change made inside the bitmap is passed on as a change of this button's picture.
    FGlyph->OnChange = [this] { Changed(TProp::Picture); };
}

void TSpeedButton::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TSpeedButton::SetFlat(bool v) {
    if (FFlat == v) return;
    FFlat = v;
    Changed(TProp::Appearance);
}

void TSpeedButton::SetDown(bool v) {
    if (FDown == v) return;
    // Within one parent, speed buttons with the same GroupIndex above 0 exclude each other. The
    // others are raised, each with its own report, before this one goes down. Index 0 means no
    // group, and SetDown(false) touches no other button.
    if (v && FGroupIndex > 0 && Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
                other->FDown = false;
                other->Changed(TProp::Checked);
            }
        }
    }
    FDown = v;
    Changed(TProp::Checked);
}

void TSpeedButton::UserClick() {
    if (!AcceptsInput()) return;
    Guarded([this] {
        // The down state changes before Click, so a handler sees the new one. A button of a group
        // that is already down stays down unless FAllowAllUp is set, but its click still runs. No
        // focus is moved here.
        if (FGroupIndex > 0) {
            if (!FDown)
                SetDown(true);
            else if (FAllowAllUp)
                SetDown(false);
        }
        Click();
    });
}

// ---------------------------------------------------------------------------------------------
// Check boxes and radio buttons

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 97;
    FHeight = 17;
}

void TCheckBox::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TCheckBox::SetState(TCheckBoxState state) {
    if (FState == state) return;
    FState = state;
    Changed(TProp::Checked);
    // Click belongs to the state change itself, so setting the state from code runs it too.
    // UserPress and KeyPress therefore do not call it again.
    Click();
}

void TCheckBox::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TCheckBox::UserClick() {
    // UserPress is wrapped between mouse down and mouse up, so it runs while the button counts as
    // held.
    ClickInTheMiddle(this, [this] { UserPress(); });
}

void TCheckBox::UserPress() {
    // Tested again although ClickInTheMiddle has done so, because the mouse-down step has run in
    // between.
    if (!AcceptsInput() || !FocusForClick(this)) return;
    Guarded([this] {
        // The cycle is unchecked, checked, grayed, unchecked with FAllowGrayed set, and unchecked,
        // checked, unchecked without it. A box that is already grayed always goes to unchecked.
        switch (FState) {
            case cbUnchecked:
                SetState(cbChecked);
                break;
            case cbChecked:
                SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
                break;
            case cbGrayed:
                SetState(cbUnchecked);
                break;
        }
    });
}

void TCheckBox::KeyPress(char& key) {
    // Only the space key changes the state, in the same cycle as UserPress.
    if (key != ' ') return;
    switch (FState) {
        case cbUnchecked:
            SetState(cbChecked);
            break;
        case cbChecked:
            SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbUnchecked);
            break;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 113;
    FHeight = 17;
}

void TRadioButton::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TRadioButton::SetChecked(bool v) {
    if (FChecked == v) return;
    FChecked = v;
    Changed(TProp::Checked);
    // Clearing a button ends here: it neither clicks nor checks another one, so a group can have
    // none checked.
    if (!v) return;
    if (Parent()) {
        // The group is every radio button directly under the same parent, focusable or not. The
        // others are cleared through their fields with a report but no Click, so only the button
        // that became checked clicks.
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            if (other && other != this && other->FChecked) {
                other->FChecked = false;
                other->Changed(TProp::Checked);
            }
        }
    }
    Click();
}

void TRadioButton::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(TProp::Appearance);
}

void TRadioButton::UserClick() {
    ClickInTheMiddle(this, [this] { UserPress(); });
}

void TRadioButton::UserPress() {
    if (!AcceptsInput() || !FocusForClick(this)) return;
    // Pressing a button that is already checked changes nothing, and SetChecked returns before
    // Click.
    Guarded([this] { SetChecked(true); });
}

void TRadioButton::KeyPress(char& key) {
    if (key == ' ') SetChecked(true);
}

namespace {
// The radio buttons of the group of button that can take the focus, in Tab order.
std::vector<TRadioButton*> FocusableGroup(const TRadioButton* button) {
    std::vector<TRadioButton*> group;
    if (!button->Parent()) return group;
    // TabList supplies the order in which the arrow keys walk. Without a parent the group is
    // empty, even for the button itself.
    for (TWinControl* c : button->Parent()->TabList()) {
        if (auto* other = dynamic_cast<TRadioButton*>(c); other && other->CanFocus()) group.push_back(other);
    }
    return group;
}
}  // namespace

TRadioButton* TRadioButton::GroupTabStop() const {
    const std::vector<TRadioButton*> group = FocusableGroup(this);
    // The checked button stands for the group, or the first one when none is checked. The result
    // is null when no button can take the focus.
    for (TRadioButton* b : group) {
        if (b->Checked()) return b;
    }
    return group.empty() ? nullptr : group.front();
}

void TRadioButton::KeyDown(uint16_t& key, TShiftState shift) {
    const bool forward = key == VK_DOWN || key == VK_RIGHT;
    // Down and Right go forward, Up and Left go back. With Ctrl or Alt held the key goes to the
    // inherited handling.
    if ((forward || key == VK_UP || key == VK_LEFT) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        const std::vector<TRadioButton*> group = FocusableGroup(this);
        const auto at = std::find(group.begin(), group.end(), this);
        if (group.size() > 1 && at != group.end()) {
            // Zeroing the key marks it as used. It happens only when there is another button to go
            // to; otherwise the inherited handler gets the key untouched.
            key = 0;
            const size_t i = static_cast<size_t>(at - group.begin());
            // Adding size - 1 steps back without going below zero: in a group of three, from 0, (0
            // + 2) % 3 is 2, the last button.
            TRadioButton* next = group[(i + (forward ? 1 : group.size() - 1)) % group.size()];
            next->SetFocus();
            // The move of the focus may not succeed, and then the check stays where it was.
            if (next->Focused()) next->SetChecked(true);
            return;
        }
    }
    TWinControl::KeyDown(key, shift);
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 185;
    FHeight = 105;
}

void TGroupBox::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

// ---------------------------------------------------------------------------------------------
// List controls

TCustomListControl::TCustomListControl(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStrings>()) {
    SetTabStop(true);
    SetColor(clWindow);
    FItems->OnChange = [this] { ItemsChanging(); };
}

// By now the derived part of the object is gone, so a late report from the strings must not reach
// ItemsChanged.
TCustomListControl::~TCustomListControl() { FItems->OnChange = nullptr; }

void TCustomListControl::ItemsChanging() {
    // The change is copied out of the strings so that Follow, FollowItems and the ItemsChanged
    // overrides all work from one record, even after Follow has assigned a sorted list.
    FChange = FItems->LastChange();
    FChangeIndex = FItems->LastIndex();
    FPreviousCount = FItems->PreviousCount();
    Follow();
}

void TCustomListControl::Follow() {
    const int count = FItems->Count();
    switch (FChange) {
        case TStringsChange::Replaced:
            FItemIndex = -1;
            break;
        case TStringsChange::Inserted:
            // The selection sticks to its item: with item 2 selected, one string inserted at 1
            // makes the count go from 5 to 6 and the index from 2 to 3.
            if (FItemIndex >= FChangeIndex) FItemIndex += count - FPreviousCount;
            break;
        case TStringsChange::Deleted:
            // Deleting the selected item leaves nothing selected; deleting one above it moves the
            // index up by one.
            if (FItemIndex == FChangeIndex)
                FItemIndex = -1;
            else if (FItemIndex > FChangeIndex)
                --FItemIndex;
            break;
        case TStringsChange::Changed:
            break;
    }
    if (FItemIndex >= count) FItemIndex = -1;
    // An empty FOrder tells FollowItems that no items were moved by sorting, so an order from an
    // earlier change must not survive.
    FOrder.clear();
    if (FSorted) {
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
        // order[i] is the old place of the item that belongs at i: "b", "d", "a" gives 2, 0, 1.
        // The stable sort keeps equal strings in their present order, and a list already in order
        // is not assigned again.
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return CompareText(FItems->Strings(a), FItems->Strings(b)) < 0; });
        if (!std::is_sorted(order.begin(), order.end())) {
            TStringList sorted;
            for (int i : order) sorted.AddObject(FItems->Strings(i), FItems->Objects(i));
            // The handler is taken off during Assign, since its report would otherwise come back
            // into Follow. Objects travel with their strings through AddObject.
            FItems->OnChange = nullptr;
            FItems->Assign(sorted);
            FItems->OnChange = [this] { ItemsChanging(); };
            if (FItemIndex >= 0)
                FItemIndex = static_cast<int>(std::find(order.begin(), order.end(), FItemIndex) - order.begin());
            FOrder = std::move(order);
        }
    }
    // Derived lists bring their flags in line first, so whoever is told by Changed finds them
    // matching the items.
    ItemsChanged();
    Changed(TProp::Items);
}

void TCustomListControl::FollowItems(std::vector<bool>& flags) const {
    const auto count = static_cast<size_t>(FItems->Count());
    // Flags are fixed in two steps: first for the insertion or deletion in the places before
    // sorting, then by FOrder. Call this once per change for each flag list, because a second call
    // would insert or erase again.
    const auto at = static_cast<size_t>(std::max(0, FChangeIndex));
    switch (FChange) {
        case TStringsChange::Inserted:
            if (at <= flags.size() && count > static_cast<size_t>(FPreviousCount)) {
                flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(at),
                             count - static_cast<size_t>(FPreviousCount), false);
            }
            break;
        case TStringsChange::Deleted:
            if (flags.size() > count && at < flags.size()) flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case TStringsChange::Replaced:
            flags.assign(count, false);
            break;
        case TStringsChange::Changed:
            break;
    }
    // Whatever the change was, there is one flag per item afterwards, and the code that indexes
    // the flags relies on that.
    flags.resize(count, false);
    if (FOrder.size() == count) {
        std::vector<bool> sorted(count);
        // With the order 2, 0, 1, flags true, false, false become false, true, false: the mark
        // follows item 0 to place 1.
        for (size_t i = 0; i < count; ++i) sorted[i] = flags[static_cast<size_t>(FOrder[i])];
        flags = std::move(sorted);
    }
}

void TCustomListControl::SetSorted(bool v) {
    if (FSorted == v) return;
    FSorted = v;
    // Switching sorting off leaves the items in their present order.
    if (!v) return;
    // Posing as a plain change without an index lets Follow sort while neither selection nor flags
    // are shifted first.
    FChange = TStringsChange::Changed;
    FChangeIndex = -1;
    FPreviousCount = FItems->Count();
    Follow();
}

// ---------------------------------------------------------------------------------------------
// List boxes

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomListControl(AOwner) {
    FWidth = 121;
    FHeight = 97;
}

void TCustomListBox::ItemsChanged() {
    FollowItems(FSelected);
    // With single selection the flags only mirror FItemIndex, so they are rebuilt from it. With
    // multiple selection the flags that FollowItems carried over stand.
    if (!FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
    if (!FMultiSelect && FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
    const int count = Items()->Count();
    if (FAnchor >= count) FAnchor = -1;
    // The top index moves back to the last item, or to 0 when the list is empty.
    if (FTopIndex >= count) FTopIndex = std::max(0, count - 1);
}

void TCustomListBox::SetItemIndex(int index) {
    // An index out of range means no selection here and does not throw, unlike Selected and
    // SetSelected.
    if (index < 0 || index >= Items()->Count()) index = -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    if (!FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
    // With multiple selection the flags already set stay, and this item is added to them.
    if (index >= 0) FSelected[static_cast<size_t>(index)] = true;
    Changed(TProp::ItemIndex);
}

void TCustomListBox::SetMultiSelect(bool v) {
    if (FMultiSelect == v) return;
    FMultiSelect = v;
    // A switch in either direction reduces the selection to the current item, or to none.
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
    Changed(TProp::Appearance);
}

bool TCustomListBox::Selected(int index) const {
    CheckListIndex(index, Items()->Count());
    return FMultiSelect ? static_cast<bool>(FSelected[static_cast<size_t>(index)]) : index == FItemIndex;
}

void TCustomListBox::SetSelected(int index, bool selected) {
    CheckListIndex(index, Items()->Count());
    if (!FMultiSelect) {
        if (selected)
            SetItemIndex(index);
        else if (index == FItemIndex)
            SetItemIndex(-1);
        return;
    }
    if (static_cast<bool>(FSelected[static_cast<size_t>(index)]) == selected) return;
    FSelected[static_cast<size_t>(index)] = selected;
    // Carries the index, as one item changed; the changes that can touch several items report
    // without one.
    Changed(TProp::ItemIndex, index);
}

int TCustomListBox::SelCount() const {
    if (!FMultiSelect) return FItemIndex >= 0 ? 1 : 0;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::ClearSelection() {
    std::fill(FSelected.begin(), FSelected.end(), false);
    FItemIndex = -1;
    Changed(TProp::ItemIndex);
}

void TCustomListBox::SetTopIndex(int index) {
    index = std::clamp(index, 0, std::max(0, Items()->Count() - 1));
    if (FTopIndex == index) return;
    FTopIndex = index;
    Changed(TProp::Appearance);
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
    if (p.x < 0 || p.y < 0 || p.x >= Width() || FItemHeight <= 0) return -1;
    // With an item height of 10 and top index 5, a y of 34 gives 5 + 3 = 8.
    const int index = FTopIndex + p.y / FItemHeight;
    if (index < Items()->Count()) return index;
    // Below the last item the answer is -1, or the item count when existing is false, which is the
    // place just past the end.
    return existing ? -1 : Items()->Count();
}

void TCustomListBox::SetItemHeight(int h) {
    if (h <= 0 || FItemHeight == h) return;
    FItemHeight = h;
    Changed(TProp::Appearance);
}

void TCustomListBox::UserClickItem(int index, TShiftState shift) {
    if (!AcceptsInput() || index < 0 || index >= Items()->Count()) return;
    if (!FocusForClick(this)) return;
    if (FMultiSelect) {
        // Shift selects from the anchor to the clicked item and leaves the anchor alone: with the
        // anchor at 2, a click on 5 selects 2 to 5 and a next one on 1 selects 1 to 2. Without an
        // anchor the click counts as one without Shift.
        if (shift.Contains(ssShift) && FAnchor >= 0) {
            std::fill(FSelected.begin(), FSelected.end(), false);
            for (int i = std::min(FAnchor, index); i <= std::max(FAnchor, index); ++i)
                FSelected[static_cast<size_t>(i)] = true;
        } else if (shift.Contains(ssCtrl)) {
            // Ctrl toggles this one item and keeps the rest. The item becomes current below even
            // when it was just deselected.
            FSelected[static_cast<size_t>(index)] = !FSelected[static_cast<size_t>(index)];
            FAnchor = index;
        } else {
            std::fill(FSelected.begin(), FSelected.end(), false);
            FSelected[static_cast<size_t>(index)] = true;
            FAnchor = index;
        }
        FItemIndex = index;
        Changed(TProp::ItemIndex);
    } else {
        FAnchor = index;
        SetItemIndex(index);
    }
    // Click runs even if the item was selected before, when SetItemIndex has reported nothing.
    Guarded([this] { Click(); });
}

void TCustomListBox::UserDblClickItem(int index) {
    // The first click of the pair selects the item, so it is current when the double click is
    // handled.
    UserClickItem(index);
    UserDblClick();
}

void TCheckListBox::ItemsChanged() {
    // Check marks have their own flag list, which takes the same steps as the selection flags
    // handled by the base class.
    FollowItems(FChecked);
    TCustomListBox::ItemsChanged();
}

bool TCheckListBox::Checked(int index) const {
    CheckListIndex(index, Items()->Count());
    return FChecked[static_cast<size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool checked) {
    CheckListIndex(index, Items()->Count());
    if (static_cast<bool>(FChecked[static_cast<size_t>(index)]) == checked) return;
    FChecked[static_cast<size_t>(index)] = checked;
    Changed(TProp::Checked, index);
}

void TCheckListBox::UserToggleCheck(int index) {
    if (!AcceptsInput() || index < 0 || index >= Items()->Count()) return;
    // SetChecked alone does not fire OnClickCheck; only a toggle by a person does, after the new
    // mark is stored. Selection and focus are left alone.
    SetChecked(index, !Checked(index));
    Guarded([this] {
        if (OnClickCheck) OnClickCheck(this);
    });
}

// ---------------------------------------------------------------------------------------------
// TComboBox

TComboBox::TComboBox(TComponent* AOwner) : TCustomListControl(AOwner) {
    FWidth = 145;
    FHeight = 21;
}

void TComboBox::ItemsChanged() {
    // New contents drop the typed text, just as Follow drops the selection. Insertions and
    // deletions leave the text as it is.
    if (ItemsChange() == TStringsChange::Replaced) FEditText.clear();
}

std::string TComboBox::Text() const {
    // In the csDropDownList style the text is that of the selected item; the other styles keep
    // their own, which need not be in the list.
    if (FStyle == csDropDownList) return FItemIndex >= 0 ? Items()->Strings(FItemIndex) : std::string();
    return FEditText;
}

void TComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= Items()->Count()) index = -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    // Selecting nothing empties the edit text as well.
    if (FStyle != csDropDownList) FEditText = index >= 0 ? Items()->Strings(index) : std::string();
    Changed(TProp::ItemIndex);
}

void TComboBox::SetText(const std::string& text) {
    int exact = -1;
    for (int i = 0; i < Items()->Count() && exact < 0; ++i) {
        if (Items()->Strings(i) == text) exact = i;
    }
    if (FStyle == csDropDownList) {
        // An exact match wins, the first one if there are several; failing that IndexOf decides.
        // If it finds nothing either, the selection is cleared.
        SetItemIndex(exact >= 0 ? exact : Items()->IndexOf(text));
        return;
    }
    // The index can change while the text does not, for example when a matching item was added
    // later, and that is reported too. OnChange is not fired for a text set by the program.
    const bool changed = FEditText != text || FItemIndex != exact;
    FEditText = text;
    FItemIndex = exact;
    if (changed) Changed(TProp::Caption);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    if (FStyle == style) return;
    FStyle = style;
    // An editable style starts with the text of the selected item, or empty when there is none.
    if (style != csDropDownList) FEditText = FItemIndex >= 0 ? Items()->Strings(FItemIndex) : std::string();
    Changed(TProp::Appearance);
}

void TComboBox::Clear() {
    Items()->Clear();
    FItemIndex = -1;
    // ItemsChanged may have emptied the text already while the items were being cleared; then
    // there is nothing more to report.
    if (FEditText.empty()) return;
    FEditText.clear();
    Changed(TProp::Caption);
}

void TComboBox::UserSelectItem(int index) {
    if (!AcceptsInput() || index < 0 || index >= Items()->Count()) return;
    if (!FocusForClick(this)) return;
    // The fields are set directly because SetItemIndex would return early for the current item,
    // whereas a person's choice reports and runs Click and OnChange even then. Click comes before
    // OnChange.
    FItemIndex = index;
    FEditText = Items()->Strings(index);
    Changed(TProp::ItemIndex);
    Guarded([this] {
        Click();
        if (OnChange) OnChange(this);
    });
}

bool TComboBox::UserSelectText(const std::string& text) {
    for (int i = 0; i < Items()->Count(); ++i) {
        if (Items()->Strings(i) == text) {
            UserSelectItem(i);
            // True means that the text is in the list; the choice itself is still subject to the
            // tests in UserSelectItem.
            return true;
        }
    }
    return false;
}

void TComboBox::UserType(const std::string& text) {
    for (char c : text) UserKeyPress(c);
}

void TComboBox::KeyPress(char& key) {
    if (FStyle == csDropDownList) return;
    std::string text = FEditText;
    if (key == '\b') {
        if (text.empty()) return;
        text.pop_back();
    } else if (static_cast<unsigned char>(key) >= 32) {
        // Tested before the character is added, so a text of exactly FMaxLength takes no more.
        // Typing and backspace work at the end of the text.
        if (FMaxLength > 0 && static_cast<int>(text.size()) >= FMaxLength) return;
        text += key;
    } else {
        return;
    }
    // The selection follows the typed text: it is the first item that matches exactly, or none.
    // The other text of the item is not filled in while typing.
    int exact = -1;
    for (int i = 0; i < Items()->Count() && exact < 0; ++i) {
        if (Items()->Strings(i) == text) exact = i;
    }
    FEditText = text;
    FItemIndex = exact;
    Changed(TProp::Caption);
    if (OnChange) OnChange(this);
}
