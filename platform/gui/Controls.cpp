/*
 * Implements the parent and child links, geometry, inherited state, mouse dragging, focus and
 * keyboard entry of controls. A setter usually compares, stores and then reports through Changed,
 * and a size or visibility change also goes to the parent, which lays out its aligned children
 * again. Input arrives through the User... methods, which check AcceptsInput and run handlers
 * under Guarded. The drag in progress, the last pressed control and the cursor position are
 * file-level state shared by the controls, so a drag runs as a sequence: mouse down, moves past
 * the threshold, then UserDragDrop.
 */
#include "Controls.h"

#include <algorithm>
#include <cstdlib>

#include "Application.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"

namespace {

// One drag at a time. Source set with Active false means the button is down but the threshold has
// not been reached.
struct DragState {
    TControl* Source = nullptr;
    bool Active = false;
    TPoint Start;
    int Threshold = 5;
};
DragState gDrag;
// The control of the last mouse press, with the point in its client coordinates. Mouse up leaves
// both in place, so the destructor has to clear the pointer.
TControl* gMouseControl = nullptr;
TPoint gMousePoint;
TPoint gCursor;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FFont->OnChange = [this] {
        // A font change made directly on this control ends ParentFont, while a copy from the
        // parent must not. The flag set in ParentFontChanged tells them apart.
        if (!FCopyingParentFont) FParentFont = false;
        Changed(TProp::Font);
        FontChanged();
        if (auto* self = dynamic_cast<TWinControl*>(this)) {
            for (int i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentFontChanged();
        }
    };
}

TControl::~TControl() {
    // Clears the global pointers to this control before its memory goes away. The form is told
    // before RemoveControl, while the parent chain still leads to it.
    NotifyDestroyed(this);
    if (gDrag.Source == this) gDrag = DragState{};
    if (gMouseControl == this) gMouseControl = nullptr;
    if (FParent) {
        if (TForm* form = GetParentForm(this)) form->ControlRemoving(this);
        FParent->RemoveControl(this);
        FParent = nullptr;
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    // Walks up from the new parent to refuse a cycle: with B inside A, A.SetParent(B) meets A and
    // throws. This comes before detaching, so a refused call changes nothing.
    for (TControl* p = parent; p; p = p->FParent) {
        if (p == this) throw Exception("A control cannot be its own parent");
    }
    if (FParent) {
        if (TForm* form = GetParentForm(this)) form->ControlRemoving(this);
        FParent->RemoveControl(this);
    }
    // FParent must be set before InsertControl, which may lay out and notify, and before
    // ParentFontChanged, which reads the font through it.
    FParent = parent;
    if (parent) {
        parent->InsertControl(this);
        ParentFontChanged();
    }
    Changed(TProp::Parent);
}

// Quiet towards the parent: it is not asked to lay out again, which lets AlignControls place
// children through this. The renderer and the control's own BoundsChanged still hear of the
// change.
void TControl::SetBoundsQuiet(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Changed(TProp::Bounds);
    BoundsChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    SetBoundsQuiet(left, top, width, height);
    // An aligned, visible control is pulled back to its edge but keeps its thickness: on an alTop
    // control SetHeight(30) stays, while SetLeft(10) returns to 0.
    if (FParent && FAlign != alNone && !FParent->FAligning) FParent->AlignControls();
    if (FParent) FParent->ChildrenChanged();
}

TPoint TControl::ClientToScreen(TPoint p) const {
    for (const TControl* c = this; c; c = c->FParent) {
        p.x += c->FLeft;
        p.y += c->FTop;
        if (const auto* form = dynamic_cast<const TForm*>(c)) {
            // Half the frame width counts as one side border, and the rest of the frame height
            // below the bottom border lies above the client area. A frame 8 wide and 34 high
            // shifts x by 4 and y by 30.
            p.x += form->FrameWidth() / 2;
            p.y += form->FrameHeight() - form->FrameWidth() / 2;
        }
    }
    return p;
}

TPoint TControl::ScreenToClient(TPoint p) const {
    // The mapping is a pure shift, so subtracting the screen position of the control's own origin
    // inverts it.
    const TPoint origin = ClientToScreen({0, 0});
    return {p.x - origin.x, p.y - origin.y};
}

void TControl::SetAlign(TAlign align) {
    if (FAlign == align) return;
    FAlign = align;
    if (FParent) FParent->AlignControls();
}

void TControl::SetVisible(bool visible) {
    if (FVisible == visible) return;
    FVisible = visible;
    Changed(TProp::Visible);
    // AlignControls skips hidden children, so an aligned control gives up its space when hidden
    // and takes it back when shown.
    if (FParent && FAlign != alNone) FParent->AlignControls();
    if (FParent) FParent->ChildrenChanged();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent) {
        // Tested before FVisible, so a form ends the walk with true whatever its own flag says. A
        // chain that ends without a form also gives true if nothing on it is hidden.
        if (dynamic_cast<const TForm*>(c)) return true;
        if (!c->FVisible) return false;
        if (const auto* sheet = dynamic_cast<const TTabSheet*>(c)) {
            if (sheet->PageControl() && sheet->PageControl()->ActivePage() != sheet) return false;
        }
    }
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (FEnabled == enabled) return;
    FEnabled = enabled;
    Changed(TProp::Enabled);
}

bool TControl::EnabledInParents() const {
    // Unlike Showing, this walk does not stop at the form, so a disabled form blocks input to its
    // controls.
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FEnabled) return false;
    }
    return true;
}

bool TControl::AcceptsInput() const { return Showing() && EnabledInParents(); }

void TControl::SetHint(const std::string& hint) { SetStringProperty(FHint, hint, TProp::Hint); }

void TControl::SetShowHint(bool v) {
    if (FShowHint == v) return;
    FShowHint = v;
    Changed(TProp::Hint);
}

void TControl::SetColor(TColor color) {
    if (FColor == color) return;
    FColor = color;
    Changed(TProp::Color);
}

void TControl::SetParentFont(bool v) {
    FParentFont = v;
    if (v) ParentFontChanged();
}

// Does nothing without a parent or with ParentFont off. Where the copy fires OnChange, that
// handler passes the font on to the children, so a change travels down the tree.
void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    FCopyingParentFont = true;
    FFont->Assign(*FParent->Font());
    FCopyingParentFont = false;
}

bool TControl::SetStringProperty(std::string& field, const std::string& value, TProp property, int index) {
    if (field == value) return false;
    field = value;
    Changed(property, index);
    return true;
}

// Without an Application object the function runs directly and its exceptions reach the caller.
void TControl::Guarded(const std::function<void()>& fn) {
    if (Application)
        Application->Guard(fn);
    else
        fn();
}

void TControl::BeginDrag(bool immediate, int threshold) {
    gDrag.Source = this;
    gDrag.Active = immediate;
    gDrag.Threshold = threshold < 0 ? 5 : threshold;
    // The threshold is measured from the last press if that was on this control, otherwise from
    // (0, 0).
    gDrag.Start = gMouseControl == this ? gMousePoint : TPoint{};
}

void TControl::EndDrag(bool) {
    if (gDrag.Source == this) gDrag = DragState{};
}

bool TControl::Dragging() const { return gDrag.Source == this; }

void TControl::Click() {
    // A copy: the handler may replace itself.
    if (TNotifyEvent handler = OnClick) handler(this);
}

void TControl::UserClick() {
    if (!AcceptsInput()) return;
    Guarded([this] { Click(); });
}

void TControl::UserDblClick() {
    if (!AcceptsInput()) return;
    Guarded([this] {
        if (OnDblClick) OnDblClick(this);
    });
}

void TControl::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!AcceptsInput()) return;
    // Stored before OnMouseDown runs, because the handler may call BeginDrag, which takes its
    // start point from here.
    gMouseControl = this;
    gMousePoint = {x, y};
    gCursor = ClientToScreen({x, y});
    Guarded([&] {
        if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
        // Runs after the handler and skips a drag the handler already began, which would otherwise
        // lose its immediate flag or threshold.
        if (button == mbLeft && FDragMode == dmAutomatic && gDrag.Source != this) BeginDrag(false);
    });
}

void TControl::UserMouseMove(TShiftState shift, int x, int y) {
    if (!AcceptsInput()) return;
    gCursor = ClientToScreen({x, y});
    Guarded([&] {
        if (OnMouseMove) OnMouseMove(this, shift, x, y);
    });
    if (gDrag.Source == this && !gDrag.Active) {
        // Either axis is enough. After a press at (10, 10) with threshold 5, moving to (14, 14)
        // keeps the drag waiting and (15, 10) starts it.
        if (std::abs(x - gDrag.Start.x) >= gDrag.Threshold || std::abs(y - gDrag.Start.y) >= gDrag.Threshold)
            gDrag.Active = true;
    }
}

void TControl::UserMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!AcceptsInput()) return;
    gCursor = ClientToScreen({x, y});
    // A press that did not become a drag is dropped before OnMouseUp. An active drag stays for
    // UserDragDrop to finish.
    if (gDrag.Source == this && !gDrag.Active) gDrag = DragState{};
    Guarded([&] {
        if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
        if (button == mbRight && FPopupMenu && FPopupMenu->AutoPopup()) {
            const TPoint p = ClientToScreen({x, y});
            FPopupMenu->Popup(p.x, p.y);
        }
    });
}

bool TControl::UserDragOver(TControl* target, int x, int y) {
    if (!target || !gDrag.Source || !gDrag.Active) return false;
    // Accept starts as true when a handler exists, so a handler refuses by setting it to false.
    bool accept = static_cast<bool>(target->OnDragOver);
    if (target->OnDragOver) {
        TControl* source = gDrag.Source;
        Guarded([&] { target->OnDragOver(target, source, x, y, dsDragMove, accept); });
    }
    return accept;
}

bool TControl::UserDragDrop(TControl* target, int x, int y) {
    if (!gDrag.Source) return false;
    if (!gDrag.Active || !target) {
        gDrag = DragState{};
        return false;
    }
    const bool accept = UserDragOver(target, x, y);
    TControl* source = gDrag.Source;
    // The state is reset before OnDragDrop fires, so the handler sees no drag in progress and may
    // begin a new one.
    gDrag = DragState{};
    if (accept && target->OnDragDrop) Guarded([&] { target->OnDragDrop(target, source, x, y); });
    return accept;
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // The loop ends because ~TControl takes the child out of FControls. BeforeDestruction is
    // called here since a plain delete does not run it.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        child->BeforeDestruction();
        delete child;
    }
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // Starts at the control's parent, so a control does not contain itself, and nullptr gives
    // false.
    for (const TControl* c = control ? control->Parent() : nullptr; c; c = c->Parent()) {
        if (c == this) return true;
    }
    return false;
}

void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control)) FTabList.push_back(win);
    if (control->Align() != alNone) AlignControls();
    ChildrenChanged();
}

void TWinControl::RemoveControl(TControl* control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), control), FTabList.end());
    // A container that is being destroyed skips layout and ChildrenChanged.
    if (control->Align() != alNone && !Destroying()) AlignControls();
    if (!Destroying()) ChildrenChanged();
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->FTabList;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    const int current = TabOrder();
    if (current < 0) return;
    // Finding the control above proves the list is not empty, so the clamp range is valid. With
    // four entries, order 9 becomes 3.
    order = std::clamp(order, 0, static_cast<int>(list.size()) - 1);
    if (order == current) return;
    list.erase(list.begin() + current);
    // The index counts after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    list.insert(list.begin() + order, this);
    Changed(TProp::TabOrder);
}

void TWinControl::SetTabStop(bool v) {
    if (FTabStop == v) return;
    FTabStop = v;
    Changed(TProp::TabOrder);
}

bool TWinControl::CanFocus() const {
    if (dynamic_cast<const TForm*>(this)) return false;
    return GetParentForm(this) != nullptr && Showing() && EnabledInParents();
}

bool TWinControl::Focused() const {
    const TForm* form = GetParentForm(this);
    return form && form != this && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    if (TForm* form = GetParentForm(this); form && form != this) form->FocusControl(this);
}

namespace {
bool gFocusByMouse = false;
}  // namespace

bool TWinControl::UserFocusByMouse() {
    // SetFocus has no parameter for the click, so a global carries it. The previous value is
    // restored on both exits, which keeps nested calls right.
    const bool outer = gFocusByMouse;
    gFocusByMouse = true;
    try {
        SetFocus();
    } catch (...) {
        gFocusByMouse = outer;
        throw;
    }
    gFocusByMouse = outer;
    return Focused();
}

bool TWinControl::FocusingByMouse() { return gFocusByMouse; }

bool TWinControl::UserKeyDown(uint16_t key, TShiftState shift) {
    if (!AcceptsInput()) return false;
    uint16_t k = key;
    Guarded([&] {
        if (OnKeyDown) OnKeyDown(this, k, shift);
        // A handler that sets the key to 0 stops the control's own handling. KeyDown gets the same
        // variable, so a key it sets to 0 also makes the result true.
        if (k != 0) KeyDown(k, shift);
    });
    return k == 0;
}

void TWinControl::UserKeyPress(char key) {
    if (!AcceptsInput()) return;
    Guarded([&] {
        char k = key;
        if (OnKeyPress) OnKeyPress(this, k);
        if (k != 0) KeyPress(k);
    });
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    TForm* form = GetParentForm(this);
    // Passes unhandled keys to the form. The test against this stops a form calling itself, and
    // the cast gives access to the protected method while virtual dispatch still picks the form's
    // override.
    if (form && form != this) static_cast<TWinControl*>(form)->KeyDown(key, shift);
}

void TWinControl::KeyPress(char&) {}

// Each pass cuts space from what the earlier ones left, so top and bottom children span the full
// width and left and right ones fit between. In a 200 by 100 area with top 20, bottom 10 and left
// 50, an alClient child gets position (50, 20) and size 150 by 70. FAligning stops re-entry from
// changes made during layout.
void TWinControl::AlignControls() {
    if (FAligning) return;
    FAligning = true;
    int left = 0;
    int top = 0;
    int right = ClientWidth();
    int bottom = ClientHeight();
    const auto pass = [&](TAlign align) {
        // Children on the same edge stack in list order, the first outermost. Nothing called from
        // this loop may add or remove children, as that would invalidate the iteration.
        for (TControl* c : FControls) {
            if (c->Align() != align || !c->Visible()) continue;
            switch (align) {
                case alTop:
                    c->SetBoundsQuiet(left, top, std::max(0, right - left), c->Height());
                    top += c->Height();
                    break;
                case alBottom:
                    c->SetBoundsQuiet(left, bottom - c->Height(), std::max(0, right - left), c->Height());
                    bottom -= c->Height();
                    break;
                case alLeft:
                    c->SetBoundsQuiet(left, top, c->Width(), std::max(0, bottom - top));
                    left += c->Width();
                    break;
                case alRight:
                    c->SetBoundsQuiet(right - c->Width(), top, c->Width(), std::max(0, bottom - top));
                    right -= c->Width();
                    break;
                case alClient:
                    // Takes no space from the remaining area, so several alClient children get the
                    // same rectangle.
                    c->SetBoundsQuiet(left, top, std::max(0, right - left), std::max(0, bottom - top));
                    break;
                case alNone:
                    break;
            }
        }
    };
    pass(alTop);
    pass(alBottom);
    pass(alLeft);
    pass(alRight);
    pass(alClient);
    FAligning = false;
}

TForm* GetParentForm(const TControl* control) {
    // Starts with the control itself and returns the nearest form.
    for (TControl* c = const_cast<TControl*>(control); c; c = c->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    }
    return nullptr;
}

TPoint CursorPos() { return gCursor; }
