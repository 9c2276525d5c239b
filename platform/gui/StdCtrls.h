// The standard controls: edits, mask edits, memos, labels, buttons, check boxes, radio buttons,
// group boxes, list boxes, check list boxes and combo boxes.
//
// Class relations follow the classic component library: TEdit, TMaskEdit and TMemo share
// TCustomEdit but none is another; TListBox and TCheckListBox share TCustomListBox; TLabel is a
// graphic control and TStaticText a windowed one, neither derived from the other.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Strings.h"

enum TModalResultValue : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};
using TModalResult = int;

// The text of an edit kind of control, with caret and selection.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    virtual std::string Text() const { return FText; }
    // Fires OnChange when the text changes. Text set in code may be longer than MaxLength.
    virtual void SetText(const std::string& text);
    void Clear() { SetText(""); }

    // Limits what a person types or pastes (0: no limit); text set in code is not cut.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int n);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    // Shown in place of every character (0: the text itself).
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char c);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);

    // Caret and selection, 0-based; setting the text puts the caret at its end.
    int SelStart() const { return FSelStart; }
    void SetSelStart(int pos);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int len);
    std::string SelText() const;
    void SelectAll();
    // Focus from the keyboard or from code selects the whole text, so that typing replaces it;
    // a person's click leaves the caret where the click put it.
    void FocusEntered(bool byMouse) override;
    // A person clicks into the text: the edit takes the focus (its caret stays), then OnClick.
    void UserClick() override;

    TNotifyEvent OnChange;

    // A person types characters one by one (OnKeyPress for each, then MaxLength, ReadOnly,
    // the mask ...); "\b" is Backspace.
    void UserType(const std::string& text);
    // A person pastes text at the caret: one change, cut to MaxLength.
    virtual void UserPaste(const std::string& text);

protected:
    void KeyPress(char& key) override;
    // Delete removes the selection or the character after the caret; the arrow, Home and End
    // keys move the caret.
    void KeyDown(uint16_t& key, TShiftState shift) override;
    // Inserts one typed character at the caret (Backspace deletes); returns whether the text
    // changed.
    virtual bool InsertTyped(char key);
    // Stores a new text and fires OnChange when it differs.
    void StoreText(const std::string& text, int caret);
    void DoChange();

    std::string FText;
    int FSelStart = 0;
    int FSelLength = 0;

private:
    int FMaxLength = 0;
    bool FReadOnly = false;
    char FPasswordChar = 0;
    TBorderStyle FBorderStyle = bsSingle;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner);
    TStrings* Lines() const { return FLines.get(); }
    // The lines joined with CR LF (no line end after the last one).
    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    // A memo keeps its caret when it gets the focus.
    void FocusEntered(bool /*byMouse*/) override {}

protected:
    bool InsertTyped(char key) override;

private:
    void LinesChanged();
    std::unique_ptr<TStrings> FLines;
    bool FWordWrap = true;
    bool FSettingText = false;
};

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // With AutoSize (the default) the label takes the size of its text whenever its caption or
    // font changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);

protected:
    void FontChanged() override { AdjustSize(); }

private:
    void AdjustSize();
    std::string FCaption;
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FWordWrap = false;
    bool FTransparent = false;
};

class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);

private:
    std::string FCaption;
    TAlignment FAlignment = taLeftJustify;
    TBorderStyle FBorderStyle = bsNone;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // A click sets the form's ModalResult to this value before OnClick runs (a handler may set
    // it back to mrNone to keep the form open); a modal form ends after the click.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult v) { FModalResult = v; }
    // Enter in the form clicks the default button, Escape the cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool v);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    void Click() override;
    // A person's click: the button takes the focus (OnExit of the control that had it), then
    // clicks, unless a handler of the focus move kept the focus elsewhere.
    void UserClick() override;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;

private:
    std::string FCaption;
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
};

// A flat button without a window (tool bar style); it does not take the focus.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    TBitmap* Glyph() const { return FGlyph.get(); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool v);
    // Speed buttons with the same GroupIndex (above 0) and parent work as a group: at most one
    // is Down.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int v) { FGroupIndex = v; }
    bool Down() const { return FDown; }
    void SetDown(bool v);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool v) { FAllowAllUp = v; }
    void UserClick() override;

private:
    std::string FCaption;
    std::unique_ptr<TBitmap> FGlyph;
    bool FFlat = false;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return FState == cbChecked; }
    // Fires OnClick when the state changes.
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool v) { FAllowGrayed = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    // A person's click: the check box takes the focus, then mouse down, UserPress and mouse up,
    // so that a mouse-up handler reads the new state.
    void UserClick() override;
    // The click itself (the mouse released over the box): the box takes the focus, then the
    // next state (unchecked, checked, grayed when allowed) and OnClick.
    void UserPress();

protected:
    void KeyPress(char& key) override;

private:
    std::string FCaption;
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return FChecked; }
    // Checking unchecks the radio buttons of the same parent and fires OnClick; unchecking in
    // code fires nothing (so code may clear every button of a group).
    void SetChecked(bool v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    // A person's click: the button takes the focus, then mouse down, UserPress and mouse up.
    void UserClick() override;
    // The click itself (the mouse released over the button): the focus, then the button is
    // checked.
    void UserPress();

    // The buttons of one parent are a group, one Tab stop: its checked button, or its first
    // (in Tab order) when none is checked; nullptr when none can take the focus.
    TRadioButton* GroupTabStop() const;

protected:
    // Space checks the focused button, as a click does.
    void KeyPress(char& key) override;
    // The arrows move inside the group, each button reached taking the focus and its check.
    void KeyDown(uint16_t& key, TShiftState shift) override;

private:
    std::string FCaption;
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);

private:
    std::string FCaption;
};

// What list boxes and combo boxes share: the items and the selected item, kept in step as the
// items change. Replacing the items (Clear, Assign, Text, CommaText, loading, several changes in
// one update) leaves no item selected; code that wants a selection sets it afterwards. An
// inserted or deleted item moves the selection with its item; deleting the selected item leaves
// none. With Sorted the items stay in order (ignoring case) and the selection follows its item.
// ItemIndex set in code, and changes of the items, fire nothing; an index outside the items
// reads back -1.
class TCustomListControl : public TWinControl {
public:
    ~TCustomListControl() override;
    TStrings* Items() const { return FItems.get(); }
    int ItemIndex() const { return FItemIndex; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool v);

protected:
    explicit TCustomListControl(TComponent* AOwner);
    // After the items changed and the index followed them (the renderer has been told).
    virtual void ItemsChanged() {}
    // Per-item flags (selection, check marks) follow an insertion, a deletion or the sorting as
    // the index does; a replacement clears them.
    void FollowItems(std::vector<bool>& flags) const;
    // What the change being handled did.
    TStringsChange ItemsChange() const { return FChange; }
    int FItemIndex = -1;

private:
    void ItemsChanging();
    // The index, the order and the derived state follow FChange.
    void Follow();
    std::unique_ptr<TStrings> FItems;
    bool FSorted = false;
    TStringsChange FChange = TStringsChange::Replaced;
    int FChangeIndex = -1;
    int FPreviousCount = 0;
    std::vector<int> FOrder;  // the sorting just made: item i was item FOrder[i]
};

// A list box's selection: one item, or with MultiSelect any number of them.
class TCustomListBox : public TCustomListControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    void SetItemIndex(int index);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool v);
    // Selection of item index (multi-selection); throws EListError outside the items.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    void ClearSelection();
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int index);
    void Clear() { Items()->Clear(); }
    // The item under a point of the client area (rows of ItemHeight pixels from TopIndex), or -1.
    int ItemAtPos(TPoint p, bool existing = true) const;
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int h);

    // A person clicks item index (with Ctrl/Shift for a multi-selection): the selection
    // changes, then OnClick.
    void UserClickItem(int index, TShiftState shift = {});
    void UserDblClickItem(int index);

protected:
    void ItemsChanged() override;
    std::vector<bool> FSelected;

private:
    bool FMultiSelect = false;
    int FTopIndex = 0;
    int FItemHeight = 13;
    int FAnchor = -1;
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

class TCheckListBox : public TCustomListBox {
public:
    explicit TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
    // Check state of item index; throws EListError outside the items. Setting fires nothing.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    TNotifyEvent OnClickCheck;
    // A person toggles the check box of item index: the state changes, then OnClickCheck.
    void UserToggleCheck(int index);

protected:
    void ItemsChanged() override;

private:
    std::vector<bool> FChecked;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

// A combo box. ItemIndex and the items set in code fire no OnChange; a person's choice fires
// OnClick and then OnChange. In the drop-down-list style the text is the selected item, or ""
// with no selection; replacing the items empties the text in every style.
class TComboBox : public TCustomListControl {
public:
    explicit TComboBox(TComponent* AOwner);
    void SetItemIndex(int index);
    std::string Text() const;
    // Drop-down list: selects the first item equal to the text (exactly, else ignoring case),
    // or no item. Editable styles: the edit text; the item equal to it becomes selected.
    void SetText(const std::string& text);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int n) { FMaxLength = n; }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int n) { FDropDownCount = n; }
    // No items, no selection, no text.
    void Clear();

    TNotifyEvent OnChange;

    // A person chooses item index from the list: OnClick, then OnChange, even when the item was
    // selected already.
    void UserSelectItem(int index);
    // A person chooses the item with this text; false when there is none.
    bool UserSelectText(const std::string& text);
    // A person types into the edit part (editable styles only): OnChange after each character.
    void UserType(const std::string& text);

protected:
    void KeyPress(char& key) override;
    void ItemsChanged() override;

private:
    std::string FEditText;
    TComboBoxStyle FStyle = csDropDown;
    int FMaxLength = 0;
    int FDropDownCount = 8;
};
