/*
 * Keeps a tree of Qt widgets in step with the layer's controls, through one Node per realised
 * control that ties the control to its widget and its backend. Changes arrive through Changed,
 * Destroyed, FormShown and FormHidden; these look the node up and pass the work to its backend,
 * while new children and changed items wait in FPending and FDirty for Flush. A control gets its
 * widget only once its parent has one, or when its form is shown, and realising it also realises
 * the controls inside it. FNodes owns the nodes and FByWidget points into them, so both entries
 * must go together, as Forget sees to.
 */
#include "RendererCore.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <algorithm>

#include "QtConvert.h"

namespace vantrel::qt {

namespace {

// Takes the widget and the descendants it has at this moment out of focus by click or Tab;
// children added later are not covered. setFocus still works under this policy, so ApplyFocus can
// place the focus where the layer has it.
void NoFocus(QWidget* w) {
    w->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What a backend does unless it knows better

void Backend::SyncGeometry(Node& n) {
    // A control may report a negative size, while Qt expects none below zero: a width of -4
    // becomes 0.
    const TControl* c = n.Control;
    n.Widget->setGeometry(c->Left(), c->Top(), std::max(0, c->Width()), std::max(0, c->Height()));
}

void Backend::SyncVisible(Node& n) { n.Widget->setVisible(n.Control->Visible()); }

void Backend::SyncFont(Node& n) { Core.InheritedFont(&n); }

// ---------------------------------------------------------------------------------------------
// Installation

RendererCore::RendererCore() {
    // The backends must be registered before a form can be realised, which the loop at the end of
    // this constructor may already do.
    RegisterBackends(*this);
    qApp->installEventFilter(this);
    // The application ends when the layer says so, not when its last window goes.
    QApplication::setQuitOnLastWindowClosed(false);
    SetRenderer(this);
    // Forms shown before this renderer was installed sent their notification to nobody here, so
    // the visible ones without a parent are shown now. The previous beep handler is kept for the
    // destructor to put back.
    if (Application) {
        FOldBeep = Application->OnBeep;
        Application->OnBeep = [](unsigned, unsigned) { QApplication::beep(); };
        for (int i = 0; i < Application->ComponentCount(); ++i) {
            auto* form = dynamic_cast<TForm*>(Application->Components(i));
            if (form && form->Visible() && !form->Parent()) FormShown(form, form->Modal());
        }
    }
}

// Detaches from the layer and from Qt's events first, so that nothing calls in while the nodes go.
// The backends forget their nodes while the widgets still exist; then the nodes are freed, and the
// widgets last.
RendererCore::~RendererCore() {
    if (Renderer() == this) SetRenderer(nullptr);
    qApp->removeEventFilter(this);
    if (Application) Application->OnBeep = FOldBeep;
    // Widgets without a parent are collected because deleting them deletes their descendants too.
    // QPointer turns null if one of them dies along with another, and deleting null does nothing.
    std::vector<QPointer<QWidget>> windows;
    for (auto& [component, node] : FNodes) {
        node->Family->Forget(*node, false);
        if (node->Widget && !node->Widget->parentWidget()) windows.emplace_back(node->Widget);
    }
    FNodes.clear();
    FByWidget.clear();
    for (auto& w : windows) delete w.data();
    for (auto& w : FGraveyard) delete w.data();
}

Backend* RendererCore::Own(std::unique_ptr<Backend> backend) {
    FBackends.push_back(std::move(backend));
    return FBackends.back().get();
}

// Finds the backend by the control's exact class and remembers the answer in FByClass. On the
// first request the registrations are tried in order, so a derived class must be registered before
// its base or the base's backend takes it.
Backend* RendererCore::BackendOf(const TControl* control) {
    const std::type_index type(typeid(*control));
    const auto it = FByClass.find(type);
    if (it != FByClass.end()) return it->second;
    for (const Registration& r : FRegistry) {
        if (r.Matches(control)) return FByClass[type] = r.Family;
    }
    return nullptr;  // RegisterBackends ends with every TControl
}

Node* RendererCore::Find(const TComponent* component) const {
    const auto it = FNodes.find(component);
    return it == FNodes.end() ? nullptr : it->second.get();
}

// Flushes first, so a control that was just put on a realised parent already has its widget.
// Returns nullptr for a control that is not realised.
QWidget* RendererCore::Widget(const TControl* control) {
    Flush();
    Node* n = Find(control);
    return n ? n->Widget.data() : nullptr;
}

QWidget* RendererCore::DialogParent(const TControl* control) {
    TForm* form = control ? GetParentForm(control) : nullptr;
    if (!form && Application) form = Application->ActiveForm();
    Node* n = form ? Find(form) : nullptr;
    // A hidden form does not count as an owner. For a form inside another window, window() gives
    // the outer top-level window.
    if (n && n->Widget && n->Widget->isVisible()) return n->Widget->window();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Realisation

void RendererCore::QueueFlush() {
    if (FFlushQueued) return;
    FFlushQueued = true;
    // The call runs in a later turn of the event loop, and Qt drops it if this object is gone by
    // then. FFlushQueued keeps a burst of changes down to one such call.
    QMetaObject::invokeMethod(
        this, [this] { Flush(); }, Qt::QueuedConnection);
}

void RendererCore::QueueRealise(TControl* control) {
    if (std::find(FPending.begin(), FPending.end(), control) == FPending.end()) FPending.push_back(control);
    QueueFlush();
}

void RendererCore::Flush() {
    // Reset before the work, so that a change made during the flush can queue another turn.
    FFlushQueued = false;
    // Controls put on realised parents (a parent may itself be waiting).
    for (bool progress = true; progress && !FPending.empty();) {
        // Each pass takes the whole list and puts back those whose parent has no node yet. With a
        // child queued before its parent, the first pass puts the child back and realises the
        // parent, which realises the child with it; the second finds the child done. A pass that
        // realises nothing ends the loop.
        progress = false;
        const std::vector<TControl*> pending = std::move(FPending);
        FPending.clear();
        for (TControl* control : pending) {
            if (Find(control)) continue;
            Node* parent = control->Parent() ? Find(control->Parent()) : nullptr;
            if (!parent) {
                if (control->Parent()) FPending.push_back(control);
                continue;
            }
            Realise(control, parent);
            parent->Family->ChildChanged(*parent);
            progress = true;
        }
    }
    // What is left has an unrealised parent and need not wait here: Realise walks the parent's
    // controls when its turn comes.
    FPending.clear();
    // Items that changed since the last turn.
    while (!FDirty.empty()) {
        const TComponent* component = *FDirty.begin();
        // Removed before SyncItems runs, so that a node marked again meanwhile is not lost but
        // handled by this same loop. A backend that marked its node on every SyncItems would keep
        // the loop from ending.
        FDirty.erase(FDirty.begin());
        if (Node* n = Find(component)) n->Family->SyncItems(*n);
    }
}

void RendererCore::MarkDirty(Node* node) {
    FDirty.insert(node->Control);
    QueueFlush();
}

bool RendererCore::IsDirty(const Node* node) const { return FDirty.count(node->Control) != 0; }

// Creates the node and widget of a control and, recursively, of the controls inside it; an
// existing node is returned unchanged. Without a parent node the widget is created with no parent
// widget.
Node* RendererCore::Realise(TControl* control, Node* parent) {
    if (Node* existing = Find(control)) return existing;
    auto owned = std::make_unique<Node>();
    Node* n = owned.get();
    n->Control = control;
    n->Family = BackendOf(control);
    // Entered before Create, so that Find already knows the control while its backend builds the
    // widget.
    FNodes[control] = std::move(owned);
    n->Widget = n->Family->Create(*n, parent ? parent->Client : nullptr);
    // A backend may choose an inner widget to hold the children (Client) or to be the Surface in
    // Create; otherwise the outer widget serves as both.
    if (!n->Client) n->Client = n->Widget;
    if (!n->Surface) n->Surface = n->Widget;
    FByWidget[n->Widget] = n;
    // Without this attribute Qt would offer a mouse event the widget ignores to the parent widget,
    // and the parent's control would see it as well.
    for (QWidget* w : {n->Widget.data(), n->Surface, n->Client}) w->setAttribute(Qt::WA_NoMousePropagation);
    // Comes before Connect, so a focus policy that a backend sets there stays.
    NoFocus(n->Widget);
    n->Family->Connect(*n);
    SyncAll(n);
    // Children follow after the parent's own properties are set, since InheritedFont relies on a
    // realised parent with its font in place.
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        for (int i = 0; i < win->ControlCount(); ++i) Realise(win->Controls(i), n);
    }
    n->Family->ChildChanged(*n);
    return n;
}

void RendererCore::Unrealise(Node* node, bool destroyed) {
    QWidget* root = node->Widget;
    // Collected first, because Forget erases from FNodes and would invalidate the iterator of this
    // loop. The widget tree decides what is inside, as those widgets will be deleted together with
    // root.
    std::vector<Node*> inside;
    if (root) {
        for (auto& [component, other] : FNodes) {
            if (other.get() != node && other->Widget && root->isAncestorOf(other->Widget))
                inside.push_back(other.get());
        }
    }
    for (Node* other : inside) Forget(other, false);
    Forget(node, destroyed);
}

// Drops a node and its entries, then hides the widget and leaves its deletion to Qt. The node is
// freed halfway through, so the local QPointer carries the widget across that point and node must
// not be used afterwards.
void RendererCore::Forget(Node* node, bool destroyed) {
    QPointer<QWidget> w = node->Widget;
    if (w) FByWidget.erase(w.data());
    node->Family->Forget(*node, destroyed);
    FDirty.erase(node->Control);
    FNodes.erase(node->Control);  // frees node
    if (!w) return;
    w->hide();
    // Events of this widget may be on their way through Qt right now: delete it later.
    w->deleteLater();
    // Entries whose widgets Qt has deleted meanwhile are cleared out, so the list does not grow
    // with every freed control. Those still alive at shutdown are deleted by the destructor.
    FGraveyard.erase(
        std::remove_if(FGraveyard.begin(), FGraveyard.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
        FGraveyard.end());
    FGraveyard.emplace_back(w);
}

void RendererCore::Rebuild(Node* node) {
    TControl* control = node->Control;
    // The parent is looked up before Unrealise frees the node. Without a realised parent nothing
    // is made here; a top-level form gets its new widget at the next FormShown.
    Node* parent = control->Parent() ? Find(control->Parent()) : nullptr;
    Unrealise(node, false);
    if (parent) Realise(control, parent);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void RendererCore::ParentChanged(TControl* control) {
    // Four cases: an unrealised control is queued if its new parent is realised; one that lost its
    // realised parent loses its widgets; a window or a tab sheet may need a new widget; any other
    // widget is moved as it is.
    Node* n = Find(control);
    Node* parent = control->Parent() ? Find(control->Parent()) : nullptr;
    if (!n) {
        if (parent) QueueRealise(control);
        return;
    }
    if (!parent) {
        Unrealise(n, false);
        return;
    }
    if (dynamic_cast<TTabSheet*>(control) && dynamic_cast<TPageControl*>(parent->Control)) {
        parent->Family->ChildChanged(*parent);  // a page moves through its page control
        return;
    }
    if (n->Widget->isWindow() || dynamic_cast<TTabSheet*>(control)) {
        // A window becoming a child (or a page leaving its page control) is made anew.
        Unrealise(n, false);
        QueueRealise(control);
        return;
    }
    // Qt hides a widget when setParent moves it. SyncAll then restores its visibility, along with
    // the geometry, font and palette that depend on the new parent.
    if (n->Widget->parentWidget() != parent->Client) n->Widget->setParent(parent->Client);
    SyncAll(n);
    parent->Family->ChildChanged(*parent);
}

void RendererCore::Changed(TComponent* component, TProp property, int index) {
    // Handled before the node lookup, because a control that has no node yet may get one through
    // its new parent.
    if (property == TProp::Parent) {
        if (auto* control = dynamic_cast<TControl*>(component)) ParentChanged(control);
        return;
    }
    Node* n = Find(component);
    if (!n) {
        // An image list is not a control and so has no node; its change is passed on to the
        // controls through ImagesChanged.
        if (property == TProp::Picture) {
            if (const auto* images = dynamic_cast<const TImageList*>(component)) ImagesChanged(images);
        }
        return;
    }
    if (!n->Widget) return;
    switch (property) {
        case TProp::Bounds:
            n->Family->SyncGeometry(*n);
            if (Node* parent = n->Control->Parent() ? Find(n->Control->Parent()) : nullptr)
                parent->Family->ChildChanged(*parent);
            break;
        case TProp::Visible:
            n->Family->SyncVisible(*n);
            break;
        case TProp::Enabled:
            n->Widget->setEnabled(n->Control->Enabled());
            break;
        case TProp::Hint:
            n->Widget->setToolTip(ShortHint(n->Control->Hint()));
            break;
        case TProp::Color:
            SyncPalette(n);
            break;
        case TProp::Font:
            n->Family->SyncFont(*n);
            // The text colour belongs to the font, so a font change also needs the palette
            // rebuilt.
            SyncPalette(n);
            n->Family->Sync(*n, property, index);
            break;
        case TProp::Focus:
            ApplyFocus(dynamic_cast<TWinControl*>(n->Control));
            n->Family->Sync(*n, property, index);
            break;
        case TProp::TabOrder:
            break;
        case TProp::Repaint:
            n->Widget->update();
            if (n->Surface != n->Widget) n->Surface->update();
            break;
        default:
            n->Family->Sync(*n, property, index);
            break;
    }
}

// Removes the raw pointers to the component from the pending list, the icon cache, the backends
// and a running drag before its node goes. An icon key left behind could match a new image list at
// the same address and show the old pictures.
void RendererCore::Destroyed(TComponent* component) {
    FPending.erase(std::remove(FPending.begin(), FPending.end(), component), FPending.end());
    for (auto it = FIcons.begin(); it != FIcons.end();) {
        if (it->first.first == component)
            it = FIcons.erase(it);
        else
            ++it;
    }
    for (auto& backend : FBackends) backend->ComponentDestroyed(component);
    if (FDragSource == component) DragEnd();
    if (Node* n = Find(component)) Forget(n, true);
}

void RendererCore::FormShown(TForm* form, bool modal) {
    // Controls still waiting get their widgets before the form appears.
    Flush();
    // A form inside another control is realised with its parent, so here only its visibility is
    // updated.
    if (form->Parent()) {
        if (Node* n = Find(form)) n->Family->SyncVisible(*n);
        return;
    }
    Node* n = Find(form);
    if (!n) n = Realise(form, nullptr);
    QWidget* w = n->Widget;
    if (!w) return;
    n->Family->Sync(*n, TProp::Appearance, -1);
    // Set before show, because Qt applies a changed modality only when the window is next shown.
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    n->Family->SyncGeometry(*n);
    w->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();  // offscreen windows have no stacking
    w->activateWindow();
    ApplyFocus(form->ActiveControl());
}

// The node and widget are kept, so showing the form again reuses them.
void RendererCore::FormHidden(TForm* form) {
    Node* n = Find(form);
    if (!n || !n->Widget) return;
    if (!n->Widget->isWindow()) {
        n->Widget->setVisible(false);
        return;
    }
    n->Widget->hide();
}

void RendererCore::Popup(TPopupMenu* menu, int x, int y) {
    // Opened by the person's click: where the click was (the layer only estimates window frames).
    RunPopupMenu(*this, menu, FInputDepth > 0 && FInputBy == InputBy::Mouse ? FLastGlobal : QPoint(x, y));
}

// Creates the metrics on first use and keeps them, so the returned reference stays valid. The
// colour is left out of the key because it does not affect measurements.
const QFontMetrics& RendererCore::Metrics(const TFont& font) {
    auto key = std::make_tuple(font.Name(), font.Height(), font.Style());
    auto it = FMetrics.find(key);
    if (it == FMetrics.end()) it = FMetrics.emplace(key, std::make_unique<QFontMetrics>(ToQFont(font))).first;
    return *it->second;
}

int RendererCore::TextWidth(const TFont& font, const std::string& text) {
    return Metrics(font).horizontalAdvance(L1(text));
}

int RendererCore::TextHeight(const TFont& font) { return Metrics(font).height(); }

// Gives the primary screen's area without the parts the desktop reserves, such as a task bar; 0 by
// 0 if there is no screen.
void RendererCore::ScreenSize(int& width, int& height) {
    width = 0;
    height = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        width = area.width();
        height = area.height();
    }
}

// ---------------------------------------------------------------------------------------------
// Properties every control has

void RendererCore::SyncAll(Node* n) {
    QWidget* w = n->Widget;
    n->Family->SyncGeometry(*n);
    w->setEnabled(n->Control->Enabled());
    w->setToolTip(ShortHint(n->Control->Hint()));
    n->Family->SyncFont(*n);
    SyncPalette(n);
    n->Family->Sync(*n, TProp::Repaint, -1);
    // Last, so that a widget becomes visible with its other properties already set.
    n->Family->SyncVisible(*n);
}

void RendererCore::SyncPalette(Node* n) {
    TControl* c = n->Control;
    QWidget* w = n->Widget;
    const bool input = n->Family->IsInput(*n);
    const TColor color = c->Color();
    // The default depends on the kind of control: clBtnFace is no custom colour on a panel, but on
    // an input, whose default is clWindow, it is one and goes to Base.
    const bool custom =
        color != (input ? clWindow : clBtnFace) && color != clDefault && color != clNone && !n->Family->Transparent(*n);
    // Starts empty on each call: roles not set below stay inherited, and a custom colour that was
    // taken back disappears.
    QPalette palette;
    if (custom) {
        const QColor q = ToQColor(color);
        if (input) {
            palette.setColor(QPalette::Base, q);
        } else {
            palette.setColor(QPalette::Window, q);
            palette.setColor(QPalette::Button, q);
        }
    }
    const auto customText = [](TColor text) { return text != clWindowText && text != clDefault && text != clNone; };
    const TColor text = c->Font()->Color();
    if (customText(text)) {
        const QColor q = ToQColor(text);
        palette.setColor(QPalette::WindowText, q);
        palette.setColor(QPalette::Text, q);
        palette.setColor(QPalette::ButtonText, q);
    } else if (c->Parent() && customText(c->Parent()->Font()->Color())) {
        // Qt would hand the parent's text colour down: a control whose own font has the default
        // colour (an octet field in a panel whose caption is hidden in its background colour)
        // keeps the default text colours.
        const QPalette base = QApplication::palette(w);
        // Copied group by group, because the default colours differ between them, as with the
        // greyed text of a disabled control.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                palette.setColor(group, role, base.color(group, role));
            }
        }
    }
    w->setAutoFillBackground((custom && !input) || n->Family->FillsBackground(*n));
    w->setPalette(palette);
}

void RendererCore::InheritedFont(Node* n) {
    TControl* c = n->Control;
    QWidget* w = n->Widget;
    const TWinControl* parent = c->Parent();
    if (parent && Find(parent) && *parent->Font() == *c->Font()) {
        // The same font as the parent's: inherit it (and follow it).
        if (w->testAttribute(Qt::WA_SetFont)) w->setFont(QFont());
        return;
    }
    w->setFont(ToQFont(*c->Font()));
}

// Returns an empty icon for a missing list or an index outside 0 to Count() - 1. Other pictures
// are converted once and cached until the list changes or is destroyed.
QIcon RendererCore::ImageIcon(const TImageList* images, int index) const {
    if (!images || index < 0 || index >= images->Count()) return {};
    const auto key = std::make_pair(static_cast<const TComponent*>(images), index);
    auto it = FIcons.find(key);
    if (it == FIcons.end()) it = FIcons.emplace(key, QIcon(ToQPixmap(images->Image(index)))).first;
    return it->second;
}

void RendererCore::ImagesChanged(const TImageList* images) {
    // The cached icons go first, so that backends asking ImageIcon in the loop below get the new
    // pictures.
    for (auto it = FIcons.begin(); it != FIcons.end();) {
        if (it->first.first == images)
            it = FIcons.erase(it);
        else
            ++it;
    }
    for (auto& [component, node] : FNodes) node->Family->ImagesChanged(*node, images);
}

// Moves Qt's focus to the control's widget, or to the focus proxy it names. Does nothing for null,
// for an unrealised control or if the focus is already there, which avoids repeated focus events.
void RendererCore::ApplyFocus(TWinControl* control) {
    if (!control) return;
    Node* n = Find(control);
    if (!n || !n->Widget) return;
    QWidget* target = n->Widget;
    if (QWidget* proxy = target->focusProxy()) target = proxy;
    if (target->hasFocus()) return;
    // The style marks the focused control once the keys have moved the focus in its window.
    Qt::FocusReason reason = Qt::OtherFocusReason;
    switch (FInputBy) {
        case InputBy::Keys:
            reason = Qt::TabFocusReason;
            break;
        case InputBy::BackKeys:
            reason = Qt::BacktabFocusReason;
            break;
        case InputBy::Mouse:
            reason = Qt::MouseFocusReason;
            break;
        case InputBy::Code:
            break;
    }
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    target->setFocus(reason);
}

}  // namespace vantrel::qt
