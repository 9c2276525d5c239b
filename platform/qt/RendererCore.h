// The renderer's common part: one node per realised control (Backend.h), the realisation of a
// form's controls when it is first shown, the properties every control has, the form windows,
// and the person's input dispatched to the controls' backends (RendererInput.cpp).
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Backend.h"

class QFontMetrics;

namespace vantrel::qt {

class RendererCore final : public QObject, public IRenderer {
public:
    RendererCore();
    ~RendererCore() override;
    RendererCore(const RendererCore&) = delete;
    RendererCore& operator=(const RendererCore&) = delete;

    void Changed(TComponent* component, TProp property, int index) override;
    void Destroyed(TComponent* component) override;
    void FormShown(TForm* form, bool modal) override;
    void FormHidden(TForm* form) override;
    void Popup(TPopupMenu* menu, int x, int y) override;
    int TextWidth(const TFont& font, const std::string& text) override;
    int TextHeight(const TFont& font) override;
    void ScreenSize(int& width, int& height) override;

    QWidget* Widget(const TControl* control);
    // The window that owns dialogs for control (its form's, else the active form's), or nullptr.
    QWidget* DialogParent(const TControl* control);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Controls of class T (and derived ones not registered themselves) are backend's; the first
    // registration a control's class matches counts.
    template <class T>
    void Register(Backend* backend) {
        FRegistry.push_back({[](const TControl* c) { return dynamic_cast<const T*>(c) != nullptr; }, backend});
    }
    Backend* Own(std::unique_ptr<Backend> backend);

    // Services for the backends.
    Node* Find(const TComponent* component) const;
    // Items are synchronised once per turn of the message loop, however often they change.
    void MarkDirty(Node* node);
    bool IsDirty(const Node* node) const;
    void Flush();
    // Makes the node anew (its control now needs another widget).
    void Rebuild(Node* node);
    // Runs an entry point of control for the person's input: exceptions are shown, never passed
    // on; afterwards the widget shows the control's state again and the focus is where the form
    // has it.
    void Input(TControl* control, const std::function<void()>& fn);
    void ApplyFocus(TWinControl* control);
    void SyncPalette(Node* node);
    void InheritedFont(Node* node);
    QIcon ImageIcon(const TImageList* images, int index) const;
    // The person's last mouse position, while a person's input is being handled.
    bool InInput() const { return FInputDepth > 0; }
    QPoint LastGlobal() const { return FLastGlobal; }
    // Leaves the key to the widget (its release goes there too); returns false.
    bool PassKey(int key);
    // Every node, for a backend that looks for the controls using something.
    template <class Fn>
    void ForEachNode(Fn fn) {
        for (auto& [component, node] : FNodes) fn(*node);
    }

private:
    Backend* BackendOf(const TControl* control);
    Node* Realise(TControl* control, Node* parent);
    void Unrealise(Node* node, bool destroyed);
    void Forget(Node* node, bool destroyed);
    void QueueRealise(TControl* control);
    void QueueFlush();
    void SyncAll(Node* node);
    void ParentChanged(TControl* control);
    void ImagesChanged(const TImageList* images);

    // The person's input (RendererInput.cpp)
    bool MouseInput(Node* node, QWidget* receiver, QMouseEvent* event);
    bool KeyInput(Node* node, QWidget* receiver, QKeyEvent* event);
    Node* NodeOf(QObject* object) const;
    QPoint ClientPoint(Node* node, QWidget* from, QPoint position) const;
    Node* TargetAt(QPoint global, QPoint& client) const;
    void DragMove(Node* source, QPoint global);
    void DragEnd();

    struct Registration {
        bool (*Matches)(const TControl*);
        Backend* Family;
    };
    std::vector<std::unique_ptr<Backend>> FBackends;
    std::vector<Registration> FRegistry;
    std::unordered_map<std::type_index, Backend*> FByClass;
    std::unordered_map<const TComponent*, std::unique_ptr<Node>> FNodes;
    std::unordered_map<const QObject*, Node*> FByWidget;
    std::vector<TControl*> FPending;
    std::set<const TComponent*> FDirty;
    mutable std::map<std::pair<const TComponent*, int>, QIcon> FIcons;  // image list pictures
    bool FFlushQueued = false;
    std::vector<QPointer<QWidget>> FGraveyard;  // widgets of freed controls, deleted later
    // Text measuring: metrics of the fonts asked about.
    std::map<std::tuple<std::string, int, unsigned>, std::unique_ptr<QFontMetrics>> FMetrics;
    const QFontMetrics& Metrics(const TFont& font);
    // A drag by the person (between press and release).
    QPoint FPressGlobal;
    QPoint FLastGlobal;   // where the person's last mouse input happened
    int FInputDepth = 0;  // inside the handling of the person's input
    // What the input being handled came by: focus moves by keys show the focus mark (and go
    // backwards for Shift+Tab), a popup opened by keys opens where the control asks.
    enum class InputBy { Code, Mouse, Keys, BackKeys };
    InputBy FInputBy = InputBy::Code;
    bool FDragCursor = false;
    TControl* FDragSource = nullptr;
    int FPassedKey = 0;  // a key press left to the widget (its release goes there too)
    std::function<void(unsigned, unsigned)> FOldBeep;
};

}  // namespace vantrel::qt
