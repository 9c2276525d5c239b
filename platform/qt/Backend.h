// One backend per control family (edits, buttons and check boxes, choices, list boxes, list
// views, page controls, containers and panels, pictures, menus and tool bars, forms). A backend
// makes the widget of a control of its family, keeps it in step with the control's property
// changes and turns the person's input on it into the control's entry points. The core
// (RendererCore) keeps what all share: the widget map, realisation, the common properties
// (bounds, visibility, enabling, hint, colours, font, focus), the form windows, the input
// dispatch and dragging. Backends are registered by model class (Backends.cpp).
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Gui.h"

class QKeyEvent;
class QMouseEvent;

namespace vantrel::qt {

class Backend;
class RendererCore;

// What a backend keeps for one of its controls beyond the widgets (a radio group's buttons, the
// rows a list view shows).
struct NodeState {
    virtual ~NodeState() = default;
};

// One realised control.
struct Node {
    TControl* Control = nullptr;
    Backend* Family = nullptr;
    int Variant = 0;             // which of its family's widgets the control has
    QPointer<QWidget> Widget;    // the control's own widget
    QWidget* Client = nullptr;   // where the children's widgets go
    QWidget* Surface = nullptr;  // where the control's mouse input arrives (a scroll area's viewport)
    std::unique_ptr<NodeState> State;
    bool Syncing = false;  // widget changes now are ours, not the person's

    template <class T>
    T& StateAs() {
        if (!State) State = std::make_unique<T>();
        return static_cast<T&>(*State);
    }
};

// A key press as the layer sees it.
struct KeyPress {
    int Key = 0;      // Qt's key
    uint16_t Vk = 0;  // the layer's virtual key (0: none it knows)
    TShiftState Shift;
    bool Ctrl = false;
    bool Types = false;  // the key types Typed
    char Typed = 0;
};

class Backend {
public:
    explicit Backend(RendererCore& core) : Core(core) {}
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The control's widget under parent; sets node.Client and node.Surface when they are other
    // widgets, and node.Variant.
    virtual QWidget* Create(Node& node, QWidget* parent) = 0;
    // Hooks the widget's native signals that one of the control's entry points needs.
    virtual void Connect(Node& /*node*/) {}
    // Brings the widget in step with one property of its control; TProp::Repaint asks for all
    // of them (at realisation). Also told of Font and Focus after the core's own handling.
    virtual void Sync(Node& node, TProp property, int index) = 0;
    // After a person's input: the widget shows the control's state again (a handler may have
    // refused the change).
    virtual void SyncState(Node& /*node*/) {}
    // The items that changed since the last turn of the message loop (see RendererCore::MarkDirty).
    virtual void SyncItems(Node& /*node*/) {}
    // Places the widget; by default at the control's bounds in its parent's client widget.
    virtual void SyncGeometry(Node& node);
    virtual void SyncVisible(Node& node);
    // The font; by default the parent's when the control's equals it.
    virtual void SyncFont(Node& node);
    // A child of the control was realised, moved or resized.
    virtual void ChildChanged(Node& /*node*/) {}
    // The widget's base colour is the window colour (inputs), not the face colour.
    virtual bool IsInput(const Node& /*node*/) const { return false; }
    // Paints no background of its own colour / fills its background although its colour is
    // the default.
    virtual bool Transparent(const Node& /*node*/) const { return false; }
    virtual bool FillsBackground(const Node& /*node*/) const { return false; }
    // Whether a click focuses the control by the control's own entry point (the core does not).
    virtual bool FocusesItself(const Node& /*node*/) const { return false; }
    // Client coordinates count from inside the widget's frame (scrolling controls).
    virtual bool Framed(const Node& /*node*/) const { return false; }
    // Every widget inside the control's widget counts as its surface (a combo box's edit part).
    virtual bool WholeSurface(const Node& /*node*/) const { return false; }
    // The control takes every mouse event; its widget sees none.
    virtual bool TakesMouse(const Node& /*node*/) const { return false; }
    // The wheel over receiver would change what only the control may change (a page's tab).
    virtual bool BlocksWheel(const Node& /*node*/, const QWidget* /*receiver*/) const { return false; }

    // Mouse input before the core's: a result ends the handling (true: the widget does not see
    // the event).
    virtual std::optional<bool> MouseFirst(Node& /*node*/, QWidget* /*receiver*/, QMouseEvent* /*event*/) {
        return std::nullopt;
    }
    // A press of button at client (after focus); true when handled here instead of the
    // control's UserMouseDown.
    virtual bool Press(Node& /*node*/, QWidget* /*receiver*/, QMouseEvent* /*event*/, TMouseButton /*button*/,
                       TShiftState /*shift*/, QPoint /*client*/) {
        return false;
    }
    // Around the release: clicked is a left release over the control (no drop).
    virtual void BeforeMouseUp(Node& /*node*/, bool /*clicked*/) {}
    virtual void AfterMouseUp(Node& /*node*/, bool /*clicked*/) {}
    // Keys before the control's UserKeyDown (a result ends the handling; false passes the key
    // to the widget) and after it.
    virtual std::optional<bool> KeyFirst(Node& /*node*/, QKeyEvent* /*event*/, const KeyPress& /*key*/) {
        return std::nullopt;
    }
    virtual std::optional<bool> KeyAfter(Node& /*node*/, const KeyPress& /*key*/) { return std::nullopt; }

    // The node goes (destroyed: its control is being freed).
    virtual void Forget(Node& /*node*/, bool /*destroyed*/) {}
    // A component is being freed (any, not only this family's).
    virtual void ComponentDestroyed(TComponent* /*component*/) {}
    // The pictures of an image list changed.
    virtual void ImagesChanged(Node& /*node*/, const TImageList* /*images*/) {}

protected:
    RendererCore& Core;
};

// The backends, each in its own file, and their registration by model class (Backends.cpp).
std::unique_ptr<Backend> MakeFormBackend(RendererCore& core);
std::unique_ptr<Backend> MakeEditBackend(RendererCore& core);
std::unique_ptr<Backend> MakeButtonBackend(RendererCore& core);
std::unique_ptr<Backend> MakeChoiceBackend(RendererCore& core);
std::unique_ptr<Backend> MakeListBoxBackend(RendererCore& core);
std::unique_ptr<Backend> MakeListViewBackend(RendererCore& core);
std::unique_ptr<Backend> MakePageBackend(RendererCore& core);
std::unique_ptr<Backend> MakeContainerBackend(RendererCore& core);
std::unique_ptr<Backend> MakePictureBackend(RendererCore& core);
std::unique_ptr<Backend> MakeMenuBackend(RendererCore& core);
void RegisterBackends(RendererCore& core);

// Popup menus (BackendMenus.cpp): runs the menu at a screen position.
void RunPopupMenu(RendererCore& core, TPopupMenu* menu, QPoint at);

}  // namespace vantrel::qt
