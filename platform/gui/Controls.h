// TControl, TWinControl and TGraphicControl: the base of every control. A control has a parent
// (the windowed control it sits on), a position and size, its own Visible and Enabled flags, a
// hint, colour and font, and the mouse and drag events. Windowed controls also hold children,
// take part in the tab order and take the input focus.
//
// Property style: getters X(), setters SetX(v); events are public closures OnX. Setters notify
// the renderer (Renderer.h) when the value really changes.
//
// Entry points named User... are a person's input: they do what the GUI library does when a
// person clicks, types or drags (person-only rules included: disabled controls ignore them), so
// tests drive forms as a user does. Handlers reached from them run through Application->Guard:
// an exception is shown and the program goes on. Code-level calls (Click(), setters) let
// exceptions of handlers propagate to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Graphics.h"
#include "Renderer.h"

class TWinControl;
class TForm;
class TPopupMenu;

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(const TPoint& p) const { return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom; }
    bool operator==(const TRect&) const = default;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Border styles of forms; controls with a border take bsNone or bsSingle.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// The state of the shift keys and mouse buttons with an input event.
enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(unsigned bits) : FBits(bits) {}  // NOLINT: a set from flags
    constexpr bool Contains(TShiftFlag flag) const { return (FBits & flag) != 0; }
    constexpr unsigned Bits() const { return FBits; }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    unsigned FBits = 0;
};

// Virtual key codes of OnKeyDown/OnKeyUp.
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr uint16_t VK_NEXT = 0x22;   // Page Down
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_APPS = 0x5D;  // the Menu key
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F3 = 0x72;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F5 = 0x74;
constexpr uint16_t VK_F10 = 0x79;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    int Top() const { return FTop; }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    int Width() const { return FWidth; }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    // The inner size; forms override it (their frame is not part of it).
    virtual int ClientWidth() const { return FWidth; }
    virtual void SetClientWidth(int v) { SetWidth(v); }
    virtual int ClientHeight() const { return FHeight; }
    virtual void SetClientHeight(int v) { SetHeight(v); }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    // Screen coordinates from the control's own and back (through the parents to the form's
    // position).
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);

    // The control's own flag: a control on a hidden page or panel keeps Visible true.
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible together with every parent up to the form (the form's own flag not counted).
    bool Showing() const;
    // The control's own flag; a disabled parent disables its children for a person's input
    // without changing their flags.
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);
    // Enabled together with every parent.
    bool EnabledInParents() const;

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont& font) { FFont->Assign(font); }
    // With ParentFont the control takes its parent's font whenever that changes; setting the
    // font clears it.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v);

    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }

    // Dragging: BeginDrag marks the control as dragged; unless immediate the drag starts when
    // the mouse has moved by the threshold (5 pixels by default) with the button held.
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode mode) { FDragMode = mode; }
    void BeginDrag(bool immediate, int threshold = -1);
    void EndDrag(bool drop);
    bool Dragging() const;

    // Fires OnClick (the library's code-level click).
    virtual void Click();

    void Repaint() { NotifyChanged(this, TProp::Repaint); }
    void Refresh() { Repaint(); }
    void Invalidate() { Repaint(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    // A person's input (see the file comment). Coordinates are the control's client
    // coordinates.
    virtual void UserClick();
    virtual void UserDblClick();
    virtual void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void UserMouseMove(TShiftState shift, int x, int y);
    virtual void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Drags the control that is being dragged over target (at target's client coordinates);
    // returns whether target accepts the drop (its OnDragOver, false without one).
    static bool UserDragOver(TControl* target, int x, int y);
    // Drops the dragged control on target: OnDragDrop fires when target accepts. Ends the drag.
    static bool UserDragDrop(TControl* target, int x, int y);
    // True when a person can reach the control: showing and enabled with all parents.
    bool AcceptsInput() const;

protected:
    // Sets a string property and notifies when it changed; returns whether it changed.
    bool SetStringProperty(std::string& field, const std::string& value, TProp property, int index = -1);
    void Changed(TProp property, int index = -1) { NotifyChanged(this, property, index); }
    // Called after the bounds changed (layout of aligned children).
    virtual void BoundsChanged() {}
    // Called after the font changed.
    virtual void FontChanged() {}
    // Runs a handler for a person's input through Application->Guard.
    static void Guarded(const std::function<void()>& fn);
    void ParentFontChanged();
    void SetBoundsQuiet(int left, int top, int width, int height);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;

private:
    friend class TWinControl;
    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    std::string FHint;
    bool FShowHint = false;
    TColor FColor = clBtnFace;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FCopyingParentFont = false;
    TPopupMenu* FPopupMenu = nullptr;
    TDragMode FDragMode = dmManual;
};

// A control with a window: children, tab order, focus and keyboard events.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    // Frees the children that are still on the control (the last one first).
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    bool ContainsControl(const TControl* control) const;  // a child at any depth

    // Position in the parent's tab order (-1 without parent); setting moves the control there.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v);
    // The windowed children in tab order.
    const std::vector<TWinControl*>& TabList() const { return FTabList; }

    // Whether the control can take the focus: showing and enabled with all its parents, and
    // not on a page that is not the active page of its page control.
    virtual bool CanFocus() const;
    // The control is its form's active control.
    bool Focused() const;
    // Moves the focus to this control within its form: OnExit of the control that had it (and
    // of the containers it leaves), then OnEnter of the containers entered and of this
    // control. A SetFocus made during OnExit takes effect after that handler returns, in place
    // of this move. A control that cannot take the focus is left alone.
    virtual void SetFocus();
    // A person clicks into the control: the focus moves as by SetFocus, except that an edit
    // keeps its caret where the click put it rather than selecting its whole text. Returns
    // whether the control has the focus afterwards.
    bool UserFocusByMouse();
    // Called by the form once the control is its active control; byMouse when a person's click
    // moved the focus there (edits select their whole text otherwise).
    virtual void FocusEntered(bool /*byMouse*/) {}
    // Whether the focus move in progress comes from a person's click.
    static bool FocusingByMouse();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // A person presses a key while this control has the focus: OnKeyDown, then the control's
    // own handling of the key (Tab moves the focus, Enter clicks the form's default button,
    // Escape its cancel button, Space clicks a focused button, Ctrl+Tab turns a page ...).
    // Returns whether a handler took the key (set it to 0).
    bool UserKeyDown(uint16_t key, TShiftState shift = {});
    // A person types a character into this control: OnKeyPress (which may change or discard
    // it), then the control's own handling (edits insert it).
    void UserKeyPress(char key);

protected:
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // Lays out aligned children in the client area.
    void AlignControls();
    void BoundsChanged() override { AlignControls(); }
    // A child came, went, moved, was resized, shown or hidden.
    virtual void ChildrenChanged() {}

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    bool FAligning = false;
};

// A control without a window of its own (labels, images, speed buttons).
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
};

// A windowed control that draws itself.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
};

// The form a control sits on (the control itself when it is a form), or nullptr.
TForm* GetParentForm(const TControl* control);

// The mouse cursor's screen position: where the last mouse input of a person happened.
TPoint CursorPos();
