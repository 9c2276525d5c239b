// The person's input. The controls are the authority: the widgets never take the focus or change
// their text, check state, selection or page on their own. Clicks, keys and choices go to the
// controls' entry points (User...), through their backends, and the widgets then show what the
// controls hold.
#include <QApplication>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "InputKeys.h"
#include "QtConvert.h"
#include "RendererCore.h"
#include "ScopeExit.h"

namespace vantrel::qt {

// Runs fn, a call into a control, with no exception leaving it when there is no Application to
// guard it, and then makes the widgets show what the controls hold. The handlers behind fn may
// destroy the control or its form, so the form is looked up before the call, and afterwards both
// pointers are only used once Find still knows them.
void RendererCore::Input(TControl* control, const std::function<void()>& fn) {
    TForm* form = GetParentForm(control);
    ++FInputDepth;
    const ScopeExit depth([this] { --FInputDepth; });
    if (Application) {
        Application->Guard(fn);
    } else {
        try {
            fn();
        } catch (...) {
            // no exception crosses the event loop
        }
    }
    if (Node* n = Find(control)) n->Family->SyncState(*n);
    if (form && Find(form)) ApplyFocus(form->ActiveControl());
}

// Remembers a key whose press goes on to the widget, so that eventFilter lets the release of the
// same key through as well. The false it returns is the filter's answer for "not handled", so a
// caller can return the result directly.
bool RendererCore::PassKey(int key) {
    FPassedKey = key;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Events

Node* RendererCore::NodeOf(QObject* object) const {
    if (!object->isWidgetType()) return nullptr;
    // Climbs from an inner part, such as a viewport, to the nearest widget that has a node. The
    // map is asked before isWindow, so a form's own window is still found while a foreign one ends
    // the climb.
    for (auto* w = static_cast<QWidget*>(object); w; w = w->parentWidget()) {
        const auto it = FByWidget.find(w);
        if (it != FByWidget.end()) return it->second;
        if (w->isWindow()) return nullptr;  // a window not ours (a popup, a dialog)
    }
    return nullptr;
}

// The widget from must be the node's widget or lie inside it, as mapTo requires. With a frame
// whose contents start at (2, 2), the widget point (10, 10) becomes the client point (8, 8).
QPoint RendererCore::ClientPoint(Node* node, QWidget* from, QPoint position) const {
    QWidget* w = node->Widget;
    QPoint p = from == w ? position : from->mapTo(w, position);
    // A framed scrolling control counts from inside its frame.
    if (node->Family->Framed(*node)) p -= static_cast<QFrame*>(w)->contentsRect().topLeft();
    return p;
}

// Returning true keeps the event from the widget, false lets the widget handle it. Events that are
// not input leave at the first switch, before any lookup or Flush.
bool RendererCore::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            break;
        default:
            return false;
    }
    Node* n = NodeOf(watched);
    if (!n) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    Flush();
    // Looked up again because the node found before Flush is not relied on after it.
    n = NodeOf(watched);
    if (!n) return false;
    switch (event->type()) {
        case QEvent::ContextMenu:
            return true;  // controls open their own popup menus
        case QEvent::Wheel:
            return n->Family->BlocksWheel(*n, receiver);
        case QEvent::KeyPress:
            return KeyInput(n, receiver, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Releases are kept from the widget, except for the key noted by PassKey: a widget
            // that saw the press also sees the release.
            return !(FPassedKey != 0 && key->key() == FPassedKey);
        }
        case QEvent::InputMethod: {
            const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
            auto* control = dynamic_cast<TWinControl*>(n->Control);
            if (!control) return true;
            // A memo's widget takes the composed text itself; for other controls only the
            // committed text is used, character by character.
            if (dynamic_cast<TMemo*>(control)) return false;
            for (const QChar ch : commit) {
                char typed = 0;
                if (!CharOf(QString(ch), typed)) continue;
                // The handler of an earlier character may have removed the control, so this is
                // asked again before each one.
                if (!Find(control)) break;
                Input(control, [control, typed] { control->UserKeyPress(typed); });
            }
            return true;
        }
        default:
            return MouseInput(n, receiver, static_cast<QMouseEvent*>(event));
    }
}

bool RendererCore::MouseInput(Node* n, QWidget* receiver, QMouseEvent* e) {
    // Put back on every way out, so an event handled inside another one leaves the outer event's
    // value in place.
    const InputBy outer = FInputBy;
    FInputBy = InputBy::Mouse;
    const ScopeExit by([this, outer] { FInputBy = outer; });
    if (const std::optional<bool> done = n->Family->MouseFirst(*n, receiver, e)) return *done;
    TControl* c = n->Control;
    const QEvent::Type type = e->type();
    const bool surface =
        receiver == n->Widget || receiver == n->Surface || receiver == n->Client || n->Family->WholeSurface(*n);
    if (!surface) return false;  // scroll bars, headers, a radio group's buttons: their own signals
    const bool takes = n->Family->TakesMouse(*n);
    const QPoint client = ClientPoint(n, receiver, e->position().toPoint());
    FLastGlobal = e->globalPosition().toPoint();
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    TMouseButton button = mbLeft;
    switch (type) {
        case QEvent::MouseButtonPress: {
            if (!ButtonOf(e->button(), button)) return takes;
            // The point from which DragMove measures how far the pointer has gone.
            FPressGlobal = e->globalPosition().toPoint();
            if (n->Family->Press(*n, receiver, e, button, shift, client)) return true;
            auto* win = dynamic_cast<TWinControl*>(c);
            // The focus moves before the mouse-down is sent, so the control losing it can still
            // refuse and stop the click.
            if (win && button == mbLeft && !n->Family->FocusesItself(*n) && win->TabStop() && win->CanFocus() &&
                !win->Focused()) {
                Input(win, [win] { win->UserFocusByMouse(); });
                // A control that kept the focus elsewhere (a refused value) gets no click.
                if (!Find(win) || !win->Focused()) return true;
            }
            Input(c, [c, button, shift, client] { c->UserMouseDown(button, shift, client.x(), client.y()); });
            // Once the handler has removed the control, the event is held back even if the family
            // would have let the widget have it.
            return takes || !Find(c);
        }
        case QEvent::MouseMove: {
            if (e->buttons() == Qt::NoButton) return takes;
            Input(c, [c, shift, client] { c->UserMouseMove(shift, client.x(), client.y()); });
            if (Find(c) && c->Dragging()) DragMove(n, e->globalPosition().toPoint());
            return takes || !Find(c);
        }
        case QEvent::MouseButtonRelease: {
            if (!ButtonOf(e->button(), button)) return takes;
            const bool inside = n->Surface->rect().contains(n->Surface->mapFrom(receiver, e->position().toPoint()));
            // Decided before the handlers run, since they may change Dragging. A press that ends
            // outside the surface, or ends a drag, is no click.
            const bool clicked = button == mbLeft && inside && !c->Dragging();
            n->Family->BeforeMouseUp(*n, clicked);
            if (!Find(c)) return true;
            Input(c, [c, button, shift, client] { c->UserMouseUp(button, shift, client.x(), client.y()); });
            bool dropped = false;
            // Asked again because the mouse-up handler may have started or ended the drag. Over no
            // control the drop is still sent, with a null target and the point (0, 0).
            if (Find(c) && c->Dragging()) {
                QPoint at;
                Node* target = TargetAt(e->globalPosition().toPoint(), at);
                TControl* onto = target ? target->Control : nullptr;
                Input(c, [onto, at] { TControl::UserDragDrop(onto, at.x(), at.y()); });
                dropped = true;
            }
            // Runs for a plain click too, and also when the drop removed the control, so the drag
            // cursor does not outlive the button.
            DragEnd();
            if (Node* again = Find(c)) again->Family->AfterMouseUp(*again, button == mbLeft && inside && !dropped);
            return takes || !Find(c);
        }
        case QEvent::MouseButtonDblClick: {
            if (e->button() != Qt::LeftButton) return takes;
            // Qt sends the double click in place of the second press, so the control gets no
            // UserMouseDown for it.
            Input(c, [c] { c->UserDblClick(); });
            return takes || !Find(c);
        }
        default:
            return false;
    }
}

// The active window is tried first and so wins where windows overlap. A window that holds the
// point but leads to no node is passed over for the next. The client point is written only when a
// target is returned.
Node* RendererCore::TargetAt(QPoint global, QPoint& client) const {
    std::vector<QWidget*> windows;
    if (QWidget* active = QApplication::activeWindow()) windows.push_back(active);
    for (const auto& [component, node] : FNodes) {
        if (node->Widget && node->Widget->isWindow() && node->Widget->isVisible()) windows.push_back(node->Widget);
    }
    for (QWidget* window : windows) {
        if (!window->geometry().contains(global)) continue;
        QWidget* hit = window->childAt(window->mapFromGlobal(global));
        if (!hit) hit = window;
        Node* target = NodeOf(hit);
        if (!target) continue;
        client = ClientPoint(target, hit, hit->mapFromGlobal(global));
        return target;
    }
    return nullptr;
}

void RendererCore::DragMove(Node* source, QPoint global) {
    QPoint at;
    Node* target = TargetAt(global, at);
    bool accept = false;
    if (target) {
        TControl* onto = target->Control;
        Input(source->Control, [&accept, onto, at] { accept = TControl::UserDragOver(onto, at.x(), at.y()); });
    }
    // The cursor changes when a target accepts or the pointer has gone far enough. With a start
    // distance of 10, a move by (6, 4) just counts; a smaller one over a refusing control changes
    // nothing.
    const bool far = (global - FPressGlobal).manhattanLength() >= QApplication::startDragDistance();
    if (!accept && !far) return;
    FDragSource = source->Control;
    const Qt::CursorShape shape = accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
    if (FDragCursor) {
        // Qt stacks override cursors. Changing the top one keeps a single entry, which the one
        // restore in DragEnd removes.
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        FDragCursor = true;
    }
}

// May be called with no drag under way: FDragCursor then keeps it from removing an override cursor
// set elsewhere.
void RendererCore::DragEnd() {
    FDragSource = nullptr;
    if (!FDragCursor) return;
    QApplication::restoreOverrideCursor();
    FDragCursor = false;
}

// ---------------------------------------------------------------------------------------------
// Keys

bool RendererCore::KeyInput(Node* n, QWidget*, QKeyEvent* e) {
    // Forgets the key let through by an earlier press, so that its mark cannot affect the release
    // of this one.
    FPassedKey = 0;
    const InputBy outer = FInputBy;
    // Qt reports Shift+Tab as Key_Backtab, so that key counts as backwards whatever the modifiers
    // say.
    FInputBy =
        e->modifiers().testFlag(Qt::ShiftModifier) || e->key() == Qt::Key_Backtab ? InputBy::BackKeys : InputBy::Keys;
    const ScopeExit by([this, outer] { FInputBy = outer; });
    // A person at the keys sees where the focus is, as soon as a key is pressed in the window.
    if (QWidget* window = n->Widget ? n->Widget->window() : nullptr;
        window && !window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focused = window->focusWidget()) focused->update();
    }
    // Keys reaching the window itself belong to the form's focused control.
    if (auto* form = dynamic_cast<TForm*>(n->Control)) {
        // If the form has no active control with a node, n stays the form and the form gets the
        // key.
        if (Node* active = Find(form->ActiveControl())) n = active;
    }
    auto* control = dynamic_cast<TWinControl*>(n->Control);
    if (!control) return true;
    KeyPress key;
    key.Key = e->key();
    key.Ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    key.Shift = ShiftOf(e->modifiers());
    key.Vk = VirtualKey(key.Key);
    // Ctrl+C carries the character 0x03 and so types nothing, while an '@' (0x40) made with AltGr,
    // which some platforms report as Ctrl+Alt, still types.
    key.Types = CharOf(e->text(), key.Typed) && !(key.Ctrl && static_cast<unsigned char>(key.Typed) < 0x20);

    // The family may settle the key before the control hears of it; an empty result lets it go on
    // to UserKeyDown.
    if (const std::optional<bool> done = n->Family->KeyFirst(*n, e, key)) return *done;
    bool taken = false;
    if (key.Vk) Input(control, [control, key, &taken] { taken = control->UserKeyDown(key.Vk, key.Shift); });
    if (!Find(control)) return true;
    // A key the layer took (a page key) that types nothing goes no further.
    if (taken && !key.Types) return true;
    if (const std::optional<bool> done = n->Family->KeyAfter(*n, key)) return *done;
    // A key that types a character gets here even when the key-down took it, unless KeyAfter
    // settled it. Find is asked again because KeyAfter may have removed the control.
    if (key.Types && Find(control)) Input(control, [control, key] { control->UserKeyPress(key.Typed); });
    return true;
}

}  // namespace vantrel::qt
