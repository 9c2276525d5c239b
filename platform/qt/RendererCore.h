// The renderer's inside: one node per realised control (its widgets), the realisation of a
// form's controls when it is first shown, the updates that keep every widget in step with its
// control, and the person's input turned into the controls' entry points (RendererInput.cpp).
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Gui.h"

class QAbstractButton;
class QAction;
class QFontMetrics;
class QMenu;
class QMouseEvent;
class QKeyEvent;
class QModelIndex;
class QStyleOptionViewItem;

namespace vantrel::qt {

enum class Kind {
    Form,
    Label,
    StaticText,
    Button,
    SpeedButton,
    ToolBar,
    ToolButton,
    ToolSeparator,
    Panel,
    GroupBox,
    RadioGroup,
    CheckBox,
    RadioButton,
    Edit,  // TEdit and TMaskEdit
    Memo,
    ComboBox,
    ListBox,
    CheckListBox,
    ListView,
    PageControl,
    TabSheet,
    StatusBar,
    ProgressBar,
    Image,
    Bevel,
    ScrollBox,
    RichEdit,
    DateTimePicker,
    TreeView,
    DrawGrid,
    Container,  // any other windowed control
    Graphic,    // any other graphic control
};

struct Node {
    TControl* Control = nullptr;
    Kind Type = Kind::Container;
    QPointer<QWidget> Widget;               // the control's own widget
    QWidget* Client = nullptr;              // where the children's widgets go
    QWidget* Surface = nullptr;             // where the control's mouse input arrives (a scroll area's viewport)
    std::vector<QAbstractButton*> Buttons;  // a radio group's buttons
    std::vector<QRect> Applied;             // recent geometries given to a form's window
    bool Syncing = false;                   // widget changes now are ours, not the person's
};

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

private:
    // Realisation (RendererCore.cpp)
    Node* Find(const TComponent* component) const;
    Node* Realise(TControl* control, Node* parent);
    void Create(Node* node, QWidget* parent);
    void Unrealise(Node* node, bool destroyed);
    void Forget(Node* node, bool destroyed);
    void QueueRealise(TControl* control);
    // Items are rebuilt once per turn of the message loop, however often they change.
    void MarkDirty(Node* node);
    bool IsDirty(const Node* node) const;
    void Flush();
    void Map(QWidget* widget, Node* node);

    // Keeping widgets in step
    void SyncAll(Node* node);
    void SyncGeometry(Node* node);
    void SyncVisible(Node* node);
    void SyncPalette(Node* node);
    void SyncFont(Node* node);
    // A borderless edit whose text is wider than the edit in its font gets the font reduced until
    // the text fits (down to a readable size); the control's font stays as it is. False when the
    // edit takes its own font.
    bool FitEditFont(Node* node);
    void SyncContent(Node* node, TProp property, int index);
    void SyncState(Node* node);
    void SyncFormFlags(Node* node);
    void SyncEditText(Node* node);
    void SyncCombo(Node* node, bool items);
    void SyncListBox(Node* node, bool items, int index);
    void SyncRadioGroup(Node* node, bool items);
    void ArrangeRadioGroup(Node* node);
    void SyncColumns(Node* node);
    void SyncRows(Node* node);
    void SyncRow(Node* node, int index);
    void SyncSelection(Node* node, int index);
    void SyncPages(Node* node);
    void SyncActivePage(Node* node);
    void SyncStatusBar(Node* node);
    void SyncToolButton(Node* node);
    void SyncScrollExtent(Node* node);
    void ApplyFocus(TWinControl* control);
    void ImagesChanged(const TImageList* images);
    QIcon ImageIcon(const TImageList* images, int index) const;
    bool PrepareCell(Node* node, QStyleOptionViewItem& option, const QModelIndex& index);
    void Rebuild(Node* node);

    // The person's input (RendererInput.cpp)
    void Connect(Node* node);
    // Runs an entry point of control for the person's input: exceptions are shown, never passed
    // on; afterwards the widget shows the control's state again (a handler may have refused the
    // change) and the focus is where the form has it.
    void Input(TControl* control, const std::function<void()>& fn);
    bool MouseInput(Node* node, QWidget* receiver, QMouseEvent* event);
    bool KeyInput(Node* node, QWidget* receiver, QKeyEvent* event);
    Node* NodeOf(QObject* object) const;
    QPoint ClientPoint(Node* node, QWidget* from, QPoint position) const;
    Node* TargetAt(QPoint global, QPoint& client) const;
    void DragMove(Node* source, QPoint global, QPoint client);
    void DragEnd();

    std::unordered_map<const TComponent*, std::unique_ptr<Node>> FNodes;
    std::unordered_map<const QObject*, Node*> FByWidget;
    std::vector<TControl*> FPending;
    std::set<const TComponent*> FDirty;
    mutable std::map<std::pair<const TComponent*, int>, QIcon> FIcons;  // image list pictures
    // The look a row's custom draw handler chose, for the row's further cells.
    struct RowDraw {
        const TListView* View = nullptr;
        int Row = -1;
        const TListItem* Item = nullptr;
        bool Default = true;
        TFont Font;
        TColor Brush = clWhite;
    } FRowDraw;
    bool FFlushQueued = false;
    std::vector<QPointer<QWidget>> FGraveyard;  // widgets of freed controls, deleted later
    // Open popup menus: the menu item behind each action (nullptr once the item is freed).
    std::vector<std::unordered_map<QAction*, TMenuItem*>*> FMenus;
    // Text measuring: metrics of the fonts asked about.
    std::map<std::tuple<std::string, int, unsigned>, std::unique_ptr<QFontMetrics>> FMetrics;
    const QFontMetrics& Metrics(const TFont& font);
    // A drag by the person (between press and release).
    QPoint FPressGlobal;
    QPoint FLastGlobal;   // where the person's last mouse input happened
    int FInputDepth = 0;  // inside the handling of the person's input
    bool FDragCursor = false;
    TControl* FDragSource = nullptr;
    int FPassedKey = 0;  // a key press left to the widget (its release goes there too)
    bool FPainting = false;
    std::function<void(unsigned, unsigned)> FOldBeep;
};

}  // namespace vantrel::qt
