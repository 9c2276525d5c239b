#include "RendererCore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "QtConvert.h"
#include "QtWidgets.h"

namespace vantrel::qt {

namespace {

Kind KindOf(const TControl* c) {
    if (dynamic_cast<const TForm*>(c)) return Kind::Form;
    if (dynamic_cast<const TLabel*>(c)) return Kind::Label;
    if (dynamic_cast<const TStaticText*>(c)) return Kind::StaticText;
    if (dynamic_cast<const TButton*>(c)) return Kind::Button;
    if (dynamic_cast<const TSpeedButton*>(c)) return Kind::SpeedButton;
    if (const auto* b = dynamic_cast<const TToolButton*>(c)) {
        return b->Style() == tbsSeparator || b->Style() == tbsDivider ? Kind::ToolSeparator : Kind::ToolButton;
    }
    if (dynamic_cast<const TToolBar*>(c)) return Kind::ToolBar;
    if (dynamic_cast<const TRadioGroup*>(c)) return Kind::RadioGroup;
    if (dynamic_cast<const TPanel*>(c)) return Kind::Panel;
    if (dynamic_cast<const TGroupBox*>(c)) return Kind::GroupBox;
    if (dynamic_cast<const TCheckBox*>(c)) return Kind::CheckBox;
    if (dynamic_cast<const TRadioButton*>(c)) return Kind::RadioButton;
    if (dynamic_cast<const TMemo*>(c)) return Kind::Memo;
    if (dynamic_cast<const TCustomEdit*>(c)) return Kind::Edit;
    if (dynamic_cast<const TComboBox*>(c)) return Kind::ComboBox;
    if (dynamic_cast<const TCheckListBox*>(c)) return Kind::CheckListBox;
    if (dynamic_cast<const TCustomListBox*>(c)) return Kind::ListBox;
    if (dynamic_cast<const TListView*>(c)) return Kind::ListView;
    if (dynamic_cast<const TPageControl*>(c)) return Kind::PageControl;
    if (dynamic_cast<const TTabSheet*>(c)) return Kind::TabSheet;
    if (dynamic_cast<const TStatusBar*>(c)) return Kind::StatusBar;
    if (dynamic_cast<const TProgressBar*>(c)) return Kind::ProgressBar;
    if (dynamic_cast<const TImage*>(c)) return Kind::Image;
    if (dynamic_cast<const TBevel*>(c)) return Kind::Bevel;
    if (dynamic_cast<const TScrollBox*>(c)) return Kind::ScrollBox;
    if (dynamic_cast<const TRichEdit*>(c)) return Kind::RichEdit;
    if (dynamic_cast<const TDateTimePicker*>(c)) return Kind::DateTimePicker;
    if (dynamic_cast<const TTreeView*>(c)) return Kind::TreeView;
    if (dynamic_cast<const TDrawGrid*>(c)) return Kind::DrawGrid;
    if (dynamic_cast<const TWinControl*>(c)) return Kind::Container;
    return Kind::Graphic;
}

// Controls whose default colour is the window colour rather than the face colour.
bool IsInput(Kind k) {
    switch (k) {
        case Kind::Edit:
        case Kind::Memo:
        case Kind::ComboBox:
        case Kind::ListBox:
        case Kind::CheckListBox:
        case Kind::ListView:
        case Kind::RichEdit:
        case Kind::DateTimePicker:
        case Kind::TreeView:
        case Kind::DrawGrid:
            return true;
        default:
            return false;
    }
}

Qt::Alignment ToAlignment(TAlignment a) {
    switch (a) {
        case taRightJustify:
            return Qt::AlignRight;
        case taCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

QFrame::Shape BevelShape(TBevelCut cut) { return cut == bvNone || cut == bvSpace ? QFrame::NoFrame : QFrame::Panel; }

void NoFocus(QWidget* w) {
    w->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

std::string MemoText(const QString& text) {
    std::string out;
    for (char c : L1(text)) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

QString MemoDisplay(const TStrings& lines) {
    QString out;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) out += QLatin1Char('\n');
        out += L1(lines.Strings(i));
    }
    return out;
}

// Whether a memo's widget shows the memo's text (a last empty line typed by the person included).
bool SameMemoText(const QString& shown, const std::string& text) {
    const std::string fromWidget = MemoText(shown);
    return fromWidget == text || fromWidget == text + "\r\n";
}

constexpr size_t kAppliedKept = 4;

// A line edit keeps this many pixels free on either side of its text, inside any frame.
constexpr int kLineEditMargin = 2;
// The smallest pixel size a borderless edit's font is reduced to for its text to fit.
constexpr int kSmallestFittedPixels = 8;

// Whether a line edit shows text in font whole on room pixels, wherever its cursor: the text and
// a pixel for the cursor at its end (a line edit scrolls its text only to keep the cursor in view;
// the font's overhang, which for a font with combining marks is most of a character, merely moves
// text that fits).
bool FitsLine(const QFont& font, const QString& text, int room) {
    return QFontMetrics(font).horizontalAdvance(text) + 1 <= room;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Installation

RendererCore::RendererCore() {
    qApp->installEventFilter(this);
    // The application ends when the layer says so, not when its last window goes.
    QApplication::setQuitOnLastWindowClosed(false);
    SetRenderer(this);
    if (Application) {
        FOldBeep = Application->OnBeep;
        Application->OnBeep = [](unsigned, unsigned) { QApplication::beep(); };
        for (int i = 0; i < Application->ComponentCount(); ++i) {
            auto* form = dynamic_cast<TForm*>(Application->Components(i));
            if (form && form->Visible() && !form->Parent()) FormShown(form, form->Modal());
        }
    }
}

RendererCore::~RendererCore() {
    if (Renderer() == this) SetRenderer(nullptr);
    qApp->removeEventFilter(this);
    if (Application) Application->OnBeep = FOldBeep;
    std::vector<QPointer<QWidget>> windows;
    for (auto& [component, node] : FNodes) {
        if (node->Type == Kind::ListView) static_cast<TListView*>(node->Control)->HitTest = nullptr;
        if (node->Widget && !node->Widget->parentWidget()) windows.emplace_back(node->Widget);
    }
    FNodes.clear();
    FByWidget.clear();
    for (auto& w : windows) delete w.data();
    for (auto& w : FGraveyard) delete w.data();
}

Node* RendererCore::Find(const TComponent* component) const {
    const auto it = FNodes.find(component);
    return it == FNodes.end() ? nullptr : it->second.get();
}

QWidget* RendererCore::Widget(const TControl* control) {
    Flush();
    Node* n = Find(control);
    return n ? n->Widget.data() : nullptr;
}

QWidget* RendererCore::DialogParent(const TControl* control) {
    TForm* form = control ? GetParentForm(control) : nullptr;
    if (!form && Application) form = Application->ActiveForm();
    Node* n = form ? Find(form) : nullptr;
    if (n && n->Widget && n->Widget->isVisible()) return n->Widget->window();
    return nullptr;
}

void RendererCore::Map(QWidget* widget, Node* node) { FByWidget[widget] = node; }

// ---------------------------------------------------------------------------------------------
// Realisation

void RendererCore::QueueRealise(TControl* control) {
    if (std::find(FPending.begin(), FPending.end(), control) == FPending.end()) FPending.push_back(control);
    if (FFlushQueued) return;
    FFlushQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { Flush(); }, Qt::QueuedConnection);
}

void RendererCore::Flush() {
    FFlushQueued = false;
    // Controls put on realised parents (a parent may itself be waiting).
    for (bool progress = true; progress && !FPending.empty();) {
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
            if (parent->Type == Kind::PageControl) SyncPages(parent);
            if (parent->Type == Kind::ScrollBox) SyncScrollExtent(parent);
            progress = true;
        }
    }
    FPending.clear();
    // Items that changed since the last turn.
    while (!FDirty.empty()) {
        const TComponent* component = *FDirty.begin();
        FDirty.erase(FDirty.begin());
        Node* n = Find(component);
        if (!n) continue;
        switch (n->Type) {
            case Kind::ListView:
                SyncRows(n);
                break;
            case Kind::ListBox:
            case Kind::CheckListBox:
                SyncListBox(n, true, -1);
                break;
            case Kind::ComboBox:
                SyncCombo(n, true);
                break;
            case Kind::RadioGroup:
                SyncRadioGroup(n, true);
                break;
            default:
                break;
        }
    }
}

void RendererCore::MarkDirty(Node* node) {
    FDirty.insert(node->Control);
    if (FFlushQueued) return;
    FFlushQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { Flush(); }, Qt::QueuedConnection);
}

bool RendererCore::IsDirty(const Node* node) const { return FDirty.count(node->Control) != 0; }

Node* RendererCore::Realise(TControl* control, Node* parent) {
    if (Node* existing = Find(control)) return existing;
    auto owned = std::make_unique<Node>();
    Node* n = owned.get();
    n->Control = control;
    n->Type = KindOf(control);
    FNodes[control] = std::move(owned);
    Create(n, parent ? parent->Client : nullptr);
    Map(n->Widget, n);
    for (QWidget* w : {n->Widget.data(), n->Surface, n->Client}) w->setAttribute(Qt::WA_NoMousePropagation);
    NoFocus(n->Widget);
    Connect(n);
    SyncAll(n);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        for (int i = 0; i < win->ControlCount(); ++i) Realise(win->Controls(i), n);
    }
    if (n->Type == Kind::PageControl) SyncPages(n);
    if (n->Type == Kind::ScrollBox) SyncScrollExtent(n);
    return n;
}

void RendererCore::Create(Node* n, QWidget* parent) {
    QWidget* w = nullptr;
    switch (n->Type) {
        case Kind::Form: {
            auto* form = new FormWidget(parent, parent ? Qt::Widget : Qt::Window);
            if (parent) {
                // A form inside another window draws its own frame and caption around its client.
                n->Client = new QWidget(form);
                n->Surface = n->Client;
            }
            w = form;
            break;
        }
        case Kind::Label:
        case Kind::StaticText: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setMargin(0);
            label->setIndent(0);
            w = label;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            w = button;
            break;
        }
        case Kind::SpeedButton:
        case Kind::ToolButton:
            w = new QToolButton(parent);
            break;
        case Kind::ToolSeparator: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            w = line;
            break;
        }
        case Kind::Panel:
            w = new PanelWidget(parent);
            break;
        case Kind::GroupBox:
        case Kind::RadioGroup:
            w = new QGroupBox(parent);
            break;
        case Kind::CheckBox:
            w = new QCheckBox(parent);
            break;
        case Kind::RadioButton: {
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);  // the control unchecks its siblings itself
            w = radio;
            break;
        }
        case Kind::Edit: {
            auto* edit = new QLineEdit(parent);
            edit->setDragEnabled(false);
            edit->setAcceptDrops(false);
            w = edit;
            break;
        }
        case Kind::Memo:
        case Kind::RichEdit: {
            auto* memo = new QPlainTextEdit(parent);
            memo->setAcceptDrops(false);
            memo->setUndoRedoEnabled(false);
            if (n->Type == Kind::RichEdit) memo->setReadOnly(true);
            n->Surface = memo->viewport();
            w = memo;
            break;
        }
        case Kind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setInsertPolicy(QComboBox::NoInsert);
            w = combo;
            break;
        }
        case Kind::ListBox:
        case Kind::CheckListBox: {
            auto* list = new QListWidget(parent);
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            list->setUniformItemSizes(true);
            n->Surface = list->viewport();
            w = list;
            break;
        }
        case Kind::ListView: {
            auto* tree = new QTreeWidget(parent);
            tree->setRootIsDecorated(false);
            tree->setUniformRowHeights(true);
            tree->setItemsExpandable(false);
            tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
            tree->setSelectionBehavior(QAbstractItemView::SelectRows);
            tree->setDragEnabled(false);
            tree->setAcceptDrops(false);
            tree->header()->setStretchLastSection(false);
            tree->header()->setSectionsMovable(false);
            tree->header()->setSectionsClickable(true);
            tree->setItemDelegate(new ListViewDelegate(tree));
            n->Surface = tree->viewport();
            w = tree;
            break;
        }
        case Kind::PageControl: {
            auto* pages = new PageControlWidget(parent);
            n->Client = pages->Stack();
            w = pages;
            break;
        }
        case Kind::StatusBar:
            w = new StatusBarWidget(parent);
            break;
        case Kind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            w = bar;
            break;
        }
        case Kind::Image:
            w = new ImageWidget(parent);
            break;
        case Kind::Bevel: {
            auto* bevel = new QFrame(parent);
            bevel->setFrameShape(QFrame::Box);
            bevel->setFrameShadow(QFrame::Sunken);
            w = bevel;
            break;
        }
        case Kind::ScrollBox: {
            auto* area = new QScrollArea(parent);
            auto* inner = new QWidget;
            area->setWidget(inner);
            area->setWidgetResizable(false);
            n->Client = inner;
            n->Surface = inner;
            w = area;
            break;
        }
        case Kind::DateTimePicker: {
            auto* picker = new QDateTimeEdit(parent);
            picker->setReadOnly(true);
            picker->setCalendarPopup(false);
            w = picker;
            break;
        }
        case Kind::TreeView: {
            auto* tree = new QTreeWidget(parent);
            tree->setHeaderHidden(true);
            n->Surface = tree->viewport();
            w = tree;
            break;
        }
        case Kind::DrawGrid: {
            auto* grid = new QTableWidget(parent);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            n->Surface = grid->viewport();
            w = grid;
            break;
        }
        case Kind::ToolBar: {
            auto* bar = new QFrame(parent);
            bar->setFrameShape(QFrame::NoFrame);
            w = bar;
            break;
        }
        case Kind::TabSheet:
        case Kind::Container:
        case Kind::Graphic:
            w = new QWidget(parent);
            break;
    }
    n->Widget = w;
    if (!n->Client) n->Client = w;
    if (!n->Surface) n->Surface = w;
    if (n->Type == Kind::ListView) {
        auto* view = static_cast<TListView*>(n->Control);
        view->HitTest = [this](const TListView* v, int x, int y) -> TListItem* {
            Flush();
            Node* node = Find(v);
            if (!node || !node->Widget) return nullptr;
            auto* tree = static_cast<QTreeWidget*>(node->Widget.data());
            const QPoint inTree = QPoint(x, y) + tree->contentsRect().topLeft();
            const QPoint inViewport = tree->viewport()->mapFrom(tree, inTree);
            if (!tree->viewport()->rect().contains(inViewport)) return nullptr;
            QTreeWidgetItem* item = tree->itemAt(inViewport);
            const int row = item ? tree->indexOfTopLevelItem(item) : -1;
            return row >= 0 && row < v->Items()->Count() ? v->Items()->Item(row) : nullptr;
        };
    }
}

void RendererCore::Unrealise(Node* node, bool destroyed) {
    QWidget* root = node->Widget;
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

void RendererCore::Forget(Node* node, bool destroyed) {
    QPointer<QWidget> w = node->Widget;
    if (w) FByWidget.erase(w.data());
    if (!destroyed && node->Type == Kind::ListView) static_cast<TListView*>(node->Control)->HitTest = nullptr;
    FDirty.erase(node->Control);
    FNodes.erase(node->Control);  // frees node
    if (!w) return;
    w->hide();
    // Events of this widget may be on their way through Qt right now: delete it later.
    w->deleteLater();
    FGraveyard.erase(
        std::remove_if(FGraveyard.begin(), FGraveyard.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
        FGraveyard.end());
    FGraveyard.emplace_back(w);
}

void RendererCore::Rebuild(Node* node) {
    TControl* control = node->Control;
    Node* parent = control->Parent() ? Find(control->Parent()) : nullptr;
    Unrealise(node, false);
    if (parent) Realise(control, parent);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void RendererCore::Changed(TComponent* component, TProp property, int index) {
    if (property == TProp::Parent) {
        auto* control = dynamic_cast<TControl*>(component);
        if (!control) return;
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
        if (n->Type == Kind::TabSheet || (n->Type == Kind::Form && n->Widget->isWindow())) {
            // A page moves through its page control; a window becoming a child is made anew.
            if (n->Type == Kind::TabSheet && parent->Type == Kind::PageControl) {
                SyncPages(parent);
            } else {
                Unrealise(n, false);
                QueueRealise(control);
            }
            return;
        }
        if (n->Widget->parentWidget() != parent->Client) n->Widget->setParent(parent->Client);
        SyncAll(n);
        if (parent->Type == Kind::ScrollBox) SyncScrollExtent(parent);
        return;
    }
    Node* n = Find(component);
    if (!n) {
        if (property == TProp::Picture) {
            if (const auto* images = dynamic_cast<const TImageList*>(component)) ImagesChanged(images);
        }
        return;
    }
    if (!n->Widget) return;
    switch (property) {
        case TProp::Bounds: {
            SyncGeometry(n);
            Node* parent = n->Control->Parent() ? Find(n->Control->Parent()) : nullptr;
            if (parent && parent->Type == Kind::ScrollBox) SyncScrollExtent(parent);
            break;
        }
        case TProp::Visible:
            SyncVisible(n);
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
            SyncFont(n);
            SyncPalette(n);
            if (n->Type == Kind::RadioGroup) ArrangeRadioGroup(n);
            break;
        case TProp::Focus:
            ApplyFocus(dynamic_cast<TWinControl*>(n->Control));
            break;
        case TProp::TabOrder:
            break;
        case TProp::Repaint:
            n->Widget->update();
            if (n->Surface != n->Widget) n->Surface->update();
            break;
        default:
            SyncContent(n, property, index);
            break;
    }
}

void RendererCore::Destroyed(TComponent* component) {
    FPending.erase(std::remove(FPending.begin(), FPending.end(), component), FPending.end());
    for (auto* menu : FMenus) {
        for (auto& [action, item] : *menu) {
            if (item == component) item = nullptr;
        }
    }
    for (auto it = FIcons.begin(); it != FIcons.end();) {
        if (it->first.first == component)
            it = FIcons.erase(it);
        else
            ++it;
    }
    if (FRowDraw.View == component) FRowDraw = RowDraw{};
    if (FDragSource == component) DragEnd();
    if (Node* n = Find(component)) Forget(n, true);
}

void RendererCore::FormShown(TForm* form, bool modal) {
    Flush();
    if (form->Parent()) {
        if (Node* n = Find(form)) SyncVisible(n);
        return;
    }
    Node* n = Find(form);
    if (!n) n = Realise(form, nullptr);
    QWidget* w = n->Widget;
    if (!w) return;
    SyncFormFlags(n);
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    SyncGeometry(n);
    w->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();  // offscreen windows have no stacking
    w->activateWindow();
    ApplyFocus(form->ActiveControl());
}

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
    QMenu qmenu;
    std::unordered_map<QAction*, TMenuItem*> actions;
    const std::function<void(QMenu*, TMenuItem*)> build = [&](QMenu* into, TMenuItem* parent) {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (!item->Visible()) continue;
            if (item->IsLine()) {
                into->addSeparator();
                continue;
            }
            if (item->Count() > 0) {
                QMenu* sub = into->addMenu(L1(item->Caption()));
                sub->setEnabled(item->Enabled());
                build(sub, item);
                continue;
            }
            QAction* action = into->addAction(L1(item->Caption()));
            action->setEnabled(item->Enabled());
            if (item->Checked()) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            actions[action] = item;
        }
    };
    build(&qmenu, menu->Items());
    if (qmenu.isEmpty()) return;
    FMenus.push_back(&actions);
    // Opened by the person's click: where the click was (the layer only estimates window frames).
    QAction* chosen = qmenu.exec(FInputDepth > 0 ? FLastGlobal : QPoint(x, y));
    FMenus.erase(std::find(FMenus.begin(), FMenus.end(), &actions));
    const auto it = chosen ? actions.find(chosen) : actions.end();
    TMenuItem* item = it == actions.end() ? nullptr : it->second;
    if (!item) return;
    if (Application)
        Application->Guard([item] { item->UserClick(); });
    else
        item->UserClick();
}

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
// Keeping widgets in step

void RendererCore::SyncAll(Node* n) {
    QWidget* w = n->Widget;
    SyncGeometry(n);
    w->setEnabled(n->Control->Enabled());
    w->setToolTip(ShortHint(n->Control->Hint()));
    SyncFont(n);
    SyncPalette(n);
    SyncContent(n, TProp::Repaint, -1);
    SyncVisible(n);
}

void RendererCore::SyncGeometry(Node* n) {
    TControl* c = n->Control;
    QWidget* w = n->Widget;
    switch (n->Type) {
        case Kind::Form: {
            auto* form = static_cast<TForm*>(c);
            if (!w->isWindow()) {
                // Its frame and caption, then the client area inside them.
                const int side = form->FrameWidth() / 2;
                const int top = form->FrameHeight() - side;
                w->setGeometry(c->Left(), c->Top(), std::max(0, c->Width()), std::max(0, c->Height()));
                static_cast<FormWidget*>(w)->SetCaptionBar(
                    top > side ? QRect(side, side, std::max(0, c->Width() - 2 * side), top - side - 1) : QRect());
                n->Client->setGeometry(side, top, form->ClientWidth(), form->ClientHeight());
                break;
            }
            const QRect rect(c->Left(), c->Top(), form->ClientWidth(), form->ClientHeight());
            n->Applied.push_back(rect);
            if (n->Applied.size() > kAppliedKept) n->Applied.erase(n->Applied.begin());
            const TFormBorderStyle border = form->BorderStyle();
            const bool sizeable = border == bsSizeable || border == bsSizeToolWin;
            if (sizeable) {
                w->setMinimumSize(0, 0);
                w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                w->resize(rect.size());
            } else {
                w->setFixedSize(rect.size());
            }
            w->move(rect.topLeft());
            break;
        }
        case Kind::TabSheet:
            break;  // placed by its page control
        case Kind::PageControl: {
            const TRect area = static_cast<TPageControl*>(c)->DisplayRect();
            static_cast<PageControlWidget*>(w)->SetDisplayRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
            w->setGeometry(c->Left(), c->Top(), std::max(0, c->Width()), std::max(0, c->Height()));
            break;
        }
        default:
            w->setGeometry(c->Left(), c->Top(), std::max(0, c->Width()), std::max(0, c->Height()));
            break;
    }
    if (n->Type == Kind::RadioGroup) ArrangeRadioGroup(n);
    if (n->Type == Kind::Edit) SyncFont(n);
}

void RendererCore::SyncVisible(Node* n) {
    if (n->Type == Kind::TabSheet) return;
    if (n->Type == Kind::Form && n->Widget->isWindow()) return;  // shown and hidden with the form
    n->Widget->setVisible(n->Control->Visible());
}

void RendererCore::SyncPalette(Node* n) {
    TControl* c = n->Control;
    QWidget* w = n->Widget;
    const bool input = IsInput(n->Type);
    const TColor color = c->Color();
    bool custom = color != (input ? clWindow : clBtnFace) && color != clDefault && color != clNone;
    if (n->Type == Kind::Label && static_cast<TLabel*>(c)->Transparent()) custom = false;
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
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                palette.setColor(group, role, base.color(group, role));
            }
        }
    }
    // A form inside another window (a progress window) covers what lies under it.
    const bool childForm = n->Type == Kind::Form && !w->isWindow();
    w->setAutoFillBackground((custom && !input) || childForm);
    w->setPalette(palette);
}

void RendererCore::SyncFont(Node* n) {
    TControl* c = n->Control;
    QWidget* w = n->Widget;
    if (n->Type == Kind::Edit && FitEditFont(n)) return;
    const TWinControl* parent = c->Parent();
    if (n->Type != Kind::Form && parent && Find(parent) && *parent->Font() == *c->Font()) {
        // The same font as the parent's: inherit it (and follow it).
        if (w->testAttribute(Qt::WA_SetFont)) w->setFont(QFont());
        return;
    }
    w->setFont(ToQFont(*c->Font()));
}

bool RendererCore::FitEditFont(Node* n) {
    auto* edit = static_cast<TCustomEdit*>(n->Control);
    auto* q = static_cast<QLineEdit*>(n->Widget.data());
    if (edit->BorderStyle() != bsNone) return false;
    const QMargins margins = q->textMargins();
    const int room = std::max(0, edit->Width()) - margins.left() - margins.right() - 2 * kLineEditMargin;
    const QString text = q->displayText();
    QFont font = ToQFont(*edit->Font());
    if (FitsLine(font, text, room)) return false;
    const int smallest = std::min(font.pixelSize(), kSmallestFittedPixels);
    while (font.pixelSize() > smallest && !FitsLine(font, text, room)) font.setPixelSize(font.pixelSize() - 1);
    q->setFont(font);
    return true;
}

void RendererCore::SyncFormFlags(Node* n) {
    auto* form = static_cast<TForm*>(n->Control);
    QWidget* w = n->Widget;
    w->setWindowTitle(L1(form->Caption()));
    if (!form->Icon()->Empty())
        w->setWindowIcon(QIcon(ToQPixmap(form->Icon()->Pixels())));
    else if (Application && !Application->Icon()->Empty())
        w->setWindowIcon(QIcon(ToQPixmap(Application->Icon()->Pixels())));
    if (!w->isWindow()) return;
    Qt::WindowFlags flags;
    const TBorderIcons icons = form->BorderIcons();
    switch (form->BorderStyle()) {
        case bsNone:
            flags = Qt::Window | Qt::FramelessWindowHint;
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
            break;
        case bsDialog:
            flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            break;
        default:
            flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
            if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
            break;
    }
    if (w->windowFlags() != flags) {
        const bool shown = w->isVisible();
        w->setWindowFlags(flags);
        if (shown) w->show();
    }
}

void RendererCore::SyncContent(Node* n, TProp property, int index) {
    TControl* c = n->Control;
    QWidget* w = n->Widget;
    const bool all = property == TProp::Repaint;  // everything (first realisation)
    switch (n->Type) {
        case Kind::Form:
            if (all || property == TProp::Caption || property == TProp::Appearance || property == TProp::Picture) {
                SyncFormFlags(n);
                if (property == TProp::Appearance) SyncGeometry(n);
            }
            break;
        case Kind::Label: {
            auto* label = static_cast<TLabel*>(c);
            auto* q = static_cast<QLabel*>(w);
            q->setText(PlainCaption(label->Caption()));
            q->setAlignment(ToAlignment(label->Alignment()) | Qt::AlignTop);
            q->setWordWrap(label->WordWrap());
            if (property == TProp::Appearance) SyncPalette(n);
            break;
        }
        case Kind::StaticText: {
            auto* text = static_cast<TStaticText*>(c);
            auto* q = static_cast<QLabel*>(w);
            q->setText(PlainCaption(text->Caption()));
            q->setAlignment(ToAlignment(text->Alignment()) | Qt::AlignTop);
            q->setFrameStyle(text->BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
            break;
        }
        case Kind::Button: {
            auto* button = static_cast<TButton*>(c);
            auto* q = static_cast<QPushButton*>(w);
            q->setText(L1(button->Caption()));
            q->setDefault(button->Default());
            break;
        }
        case Kind::SpeedButton: {
            auto* button = static_cast<TSpeedButton*>(c);
            auto* q = static_cast<QToolButton*>(w);
            const QSignalBlocker block(q);
            q->setText(L1(button->Caption()));
            const TBitmap* glyph = button->Glyph();
            q->setIcon(glyph->Empty() ? QIcon() : QIcon(ToQPixmap(glyph->Pixels())));
            if (!glyph->Empty()) q->setIconSize(QSize(glyph->Width(), glyph->Height()));
            q->setToolButtonStyle(
                glyph->Empty() ? Qt::ToolButtonTextOnly
                               : (button->Caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon));
            q->setAutoRaise(button->Flat());
            q->setCheckable(button->GroupIndex() > 0 || button->Down());
            q->setChecked(button->Down());
            break;
        }
        case Kind::ToolBar:
            if (all) break;
            if (property == TProp::Picture || property == TProp::Appearance) {
                auto* bar = static_cast<TToolBar*>(c);
                for (int i = 0; i < bar->ControlCount(); ++i) {
                    if (Node* b = Find(bar->Controls(i)); b && b->Type == Kind::ToolButton) SyncToolButton(b);
                }
            }
            break;
        case Kind::ToolButton:
        case Kind::ToolSeparator: {
            const Kind now = KindOf(c);
            if (now != n->Type) {
                Rebuild(n);
                return;
            }
            if (n->Type == Kind::ToolButton) SyncToolButton(n);
            break;
        }
        case Kind::Panel: {
            auto* panel = static_cast<TPanel*>(c);
            auto* q = static_cast<PanelWidget*>(w);
            q->SetCaption(PlainCaption(panel->Caption()), ToAlignment(panel->Alignment()));
            if (panel->BorderStyle() == bsSingle) {
                q->setFrameStyle(QFrame::Box | QFrame::Plain);
            } else {
                const TBevelCut cut = panel->BevelOuter() != bvNone ? panel->BevelOuter() : panel->BevelInner();
                q->setFrameShape(BevelShape(cut));
                q->setFrameShadow(cut == bvLowered ? QFrame::Sunken : QFrame::Raised);
            }
            q->setLineWidth(std::max(1, panel->BevelWidth()));
            break;
        }
        case Kind::GroupBox:
            static_cast<QGroupBox*>(w)->setTitle(UnmarkedCaption(static_cast<TGroupBox*>(c)->Caption()));
            break;
        case Kind::RadioGroup:
            if (all || property == TProp::Items)
                SyncRadioGroup(n, true);
            else
                SyncRadioGroup(n, false);
            break;
        case Kind::CheckBox: {
            auto* box = static_cast<TCheckBox*>(c);
            auto* q = static_cast<QCheckBox*>(w);
            const QSignalBlocker block(q);
            q->setText(L1(box->Caption()));
            q->setTristate(box->AllowGrayed() || box->State() == cbGrayed);
            q->setCheckState(box->State() == cbChecked  ? Qt::Checked
                             : box->State() == cbGrayed ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
            q->setLayoutDirection(box->Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
            break;
        }
        case Kind::RadioButton: {
            auto* radio = static_cast<TRadioButton*>(c);
            auto* q = static_cast<QRadioButton*>(w);
            const QSignalBlocker block(q);
            q->setText(L1(radio->Caption()));
            q->setChecked(radio->Checked());
            q->setLayoutDirection(radio->Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
            break;
        }
        case Kind::Edit: {
            auto* edit = static_cast<TCustomEdit*>(c);
            auto* q = static_cast<QLineEdit*>(w);
            if (all || property == TProp::Appearance) {
                q->setReadOnly(edit->ReadOnly());
                q->setEchoMode(edit->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
                const bool borderless = edit->BorderStyle() == bsNone;
                q->setFrame(!borderless);
                // Without a border the text may use the whole width.
                q->setTextMargins(borderless ? QMargins(-kLineEditMargin, 0, -kLineEditMargin, 0) : QMargins());
            }
            SyncEditText(n);
            break;
        }
        case Kind::Memo: {
            auto* memo = static_cast<TMemo*>(c);
            auto* q = static_cast<QPlainTextEdit*>(w);
            n->Syncing = true;
            q->setReadOnly(memo->ReadOnly());
            q->setLineWrapMode(memo->WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            if (!SameMemoText(q->toPlainText(), memo->Text())) q->setPlainText(MemoDisplay(*memo->Lines()));
            n->Syncing = false;
            break;
        }
        case Kind::RichEdit: {
            auto* rich = static_cast<TRichEdit*>(c);
            auto* q = static_cast<QPlainTextEdit*>(w);
            const QString text = MemoDisplay(*rich->Lines());
            if (q->toPlainText() != text) q->setPlainText(text);
            break;
        }
        case Kind::ComboBox:
            if (all)
                SyncCombo(n, true);
            else if (property == TProp::Items || property == TProp::Appearance)
                MarkDirty(n);
            else if (!IsDirty(n))
                SyncCombo(n, false);
            break;
        case Kind::ListBox:
        case Kind::CheckListBox: {
            auto* box = static_cast<TCustomListBox*>(c);
            auto* q = static_cast<QListWidget*>(w);
            if (all || property == TProp::Appearance) {
                q->setSelectionMode(box->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
            }
            if (all) {
                SyncListBox(n, true, -1);
            } else if (property == TProp::Items) {
                MarkDirty(n);
            } else if (!IsDirty(n)) {
                if (property == TProp::Checked && n->Type == Kind::CheckListBox && index >= 0 && index < q->count() &&
                    index < box->Items()->Count()) {
                    n->Syncing = true;
                    q->item(index)->setCheckState(static_cast<TCheckListBox*>(box)->Checked(index) ? Qt::Checked
                                                                                                   : Qt::Unchecked);
                    n->Syncing = false;
                } else {
                    SyncListBox(n, false, property == TProp::ItemIndex ? index : -1);
                }
            }
            if (property == TProp::Appearance && box->TopIndex() < q->count()) {
                q->scrollToItem(q->item(box->TopIndex()), QAbstractItemView::PositionAtTop);
            }
            break;
        }
        case Kind::ListView: {
            auto* view = static_cast<TListView*>(c);
            auto* q = static_cast<QTreeWidget*>(w);
            if (all || property == TProp::Appearance) {
                q->setSelectionMode(view->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
                q->setAllColumnsShowFocus(view->RowSelect());
                static_cast<ListViewDelegate*>(q->itemDelegate())->GridLines = view->GridLines();
                q->viewport()->update();
            }
            if (all || property == TProp::Appearance || property == TProp::Columns) SyncColumns(n);
            if (all) {
                SyncRows(n);
            } else if (property == TProp::Rows || property == TProp::Columns || property == TProp::Picture ||
                       property == TProp::Appearance) {
                MarkDirty(n);
            } else if (!IsDirty(n)) {
                if (property == TProp::Row)
                    SyncRow(n, index);
                else if (property == TProp::Selection)
                    SyncSelection(n, index);
            }
            break;
        }
        case Kind::PageControl:
            if (all) break;  // pages are added once the sheets exist
            if (property == TProp::Pages)
                SyncPages(n);
            else if (property == TProp::ActivePage)
                SyncActivePage(n);
            else if (property == TProp::TabVisible) {
                const TRect area = static_cast<TPageControl*>(c)->DisplayRect();
                static_cast<PageControlWidget*>(n->Widget.data())
                    ->SetDisplayRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
                SyncPages(n);
            }
            break;
        case Kind::TabSheet:
            if (property == TProp::Caption) {
                auto* sheet = static_cast<TTabSheet*>(c);
                if (Node* pc = sheet->PageControl() ? Find(sheet->PageControl()) : nullptr) {
                    static_cast<PageControlWidget*>(pc->Widget.data())
                        ->Bar()
                        ->setTabText(sheet->PageIndex(), UnmarkedCaption(sheet->Caption()));
                }
            }
            break;
        case Kind::StatusBar:
            SyncStatusBar(n);
            break;
        case Kind::ProgressBar: {
            auto* bar = static_cast<TProgressBar*>(c);
            auto* q = static_cast<QProgressBar*>(w);
            q->setRange(bar->Min(), bar->Max());
            q->setValue(bar->Position());
            break;
        }
        case Kind::Image: {
            auto* image = static_cast<TImage*>(c);
            const TGraphic* graphic = image->Picture()->Graphic();
            static_cast<ImageWidget*>(w)->SetPicture(
                graphic && !graphic->Empty() ? ToQPixmap(graphic->Pixels()) : QPixmap(), image->Stretch(),
                image->Center());
            break;
        }
        case Kind::ScrollBox:
            static_cast<QScrollArea*>(w)->setFrameStyle(
                static_cast<TScrollBox*>(c)->BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
            break;
        case Kind::DateTimePicker: {
            const double days = static_cast<TDateTimePicker*>(c)->DateTime();
            const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
            static_cast<QDateTimeEdit*>(w)->setDateTime(epoch.addMSecs(static_cast<qint64>(days * 86400000.0)));
            break;
        }
        case Kind::DrawGrid: {
            auto* grid = static_cast<TDrawGrid*>(c);
            auto* q = static_cast<QTableWidget*>(w);
            q->setColumnCount(grid->ColCount());
            q->setRowCount(grid->RowCount());
            break;
        }
        case Kind::Bevel:
        case Kind::TreeView:
        case Kind::Container:
        case Kind::Graphic:
            break;
    }
}

void RendererCore::SyncState(Node* n) {
    switch (n->Type) {
        case Kind::CheckBox:
        case Kind::RadioButton:
        case Kind::SpeedButton:
        case Kind::ToolButton:
        case Kind::Memo:
            SyncContent(n, TProp::Checked, -1);
            break;
        case Kind::Edit:
            SyncEditText(n);
            break;
        case Kind::RadioGroup:
            SyncRadioGroup(n, false);
            break;
        case Kind::ComboBox:
        case Kind::ListBox:
        case Kind::CheckListBox:
        case Kind::ListView:
            Flush();
            if (n->Type == Kind::ComboBox)
                SyncCombo(n, false);
            else if (n->Type == Kind::ListView)
                SyncSelection(n, -1);
            else
                SyncListBox(n, false, -1);
            break;
        case Kind::PageControl:
            SyncActivePage(n);
            break;
        default:
            break;
    }
}

void RendererCore::SyncEditText(Node* n) {
    auto* edit = static_cast<TCustomEdit*>(n->Control);
    auto* q = static_cast<QLineEdit*>(n->Widget.data());
    const auto* masked = dynamic_cast<const TMaskEdit*>(edit);
    const QString text = L1(masked ? masked->EditText() : edit->Text());
    n->Syncing = true;
    if (q->text() != text) q->setText(text);
    const int start = std::clamp(edit->SelStart(), 0, static_cast<int>(text.size()));
    const int length = std::clamp(edit->SelLength(), 0, static_cast<int>(text.size()) - start);
    if (length > 0) {
        q->setSelection(start, length);
    } else {
        if (q->hasSelectedText()) q->deselect();
        q->setCursorPosition(start);
    }
    n->Syncing = false;
    SyncFont(n);  // a borderless edit's font fits its text
}

void RendererCore::SyncCombo(Node* n, bool items) {
    auto* combo = static_cast<TComboBox*>(n->Control);
    auto* q = static_cast<QComboBox*>(n->Widget.data());
    const QSignalBlocker block(q);
    n->Syncing = true;
    const bool editable = combo->Style() != csDropDownList;
    if (q->isEditable() != editable) {
        q->setEditable(editable);
        if (QLineEdit* edit = q->lineEdit()) {
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setDragEnabled(false);
            edit->setAcceptDrops(false);
        }
        q->setInsertPolicy(QComboBox::NoInsert);
        items = true;
    }
    q->setMaxVisibleItems(std::max(1, combo->DropDownCount()));
    if (items) {
        QStringList list;
        list.reserve(combo->Items()->Count());
        for (int i = 0; i < combo->Items()->Count(); ++i) list << L1(combo->Items()->Strings(i));
        q->clear();
        q->addItems(list);
    }
    q->setCurrentIndex(combo->ItemIndex());
    if (QLineEdit* edit = q->lineEdit()) {
        const QString text = L1(combo->Text());
        if (edit->text() != text) edit->setText(text);
    }
    n->Syncing = false;
}

void RendererCore::SyncListBox(Node* n, bool items, int index) {
    auto* box = static_cast<TCustomListBox*>(n->Control);
    auto* q = static_cast<QListWidget*>(n->Widget.data());
    auto* checks = n->Type == Kind::CheckListBox ? static_cast<TCheckListBox*>(box) : nullptr;
    const QSignalBlocker block(q);
    n->Syncing = true;
    const int count = box->Items()->Count();
    if (items) {
        q->clear();
        for (int i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(L1(box->Items()->Strings(i)), q);
            if (checks) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(checks->Checked(i) ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    const int shown = std::min(count, q->count());
    if (index >= 0 && index < shown && box->MultiSelect()) {
        q->item(index)->setSelected(box->Selected(index));
    } else {
        for (int i = 0; i < shown; ++i) {
            const bool selected = box->Selected(i);
            if (q->item(i)->isSelected() != selected) q->item(i)->setSelected(selected);
            if (checks) {
                const Qt::CheckState state = checks->Checked(i) ? Qt::Checked : Qt::Unchecked;
                if (q->item(i)->checkState() != state) q->item(i)->setCheckState(state);
            }
        }
    }
    const int current = box->ItemIndex();
    q->selectionModel()->setCurrentIndex(
        current >= 0 && current < shown ? q->model()->index(current, 0) : QModelIndex(), QItemSelectionModel::NoUpdate);
    n->Syncing = false;
}

void RendererCore::SyncRadioGroup(Node* n, bool items) {
    auto* group = static_cast<TRadioGroup*>(n->Control);
    auto* box = static_cast<QGroupBox*>(n->Widget.data());
    box->setTitle(UnmarkedCaption(group->Caption()));
    if (items || static_cast<int>(n->Buttons.size()) != group->Items()->Count()) {
        for (QAbstractButton* b : n->Buttons) delete b;
        n->Buttons.clear();
        for (int i = 0; i < group->Items()->Count(); ++i) {
            auto* radio = new QRadioButton(L1(group->Items()->Strings(i)), box);
            radio->setAutoExclusive(false);
            radio->setFocusPolicy(Qt::NoFocus);
            radio->setAttribute(Qt::WA_NoMousePropagation);
            QObject::connect(radio, &QAbstractButton::clicked, this, [this, group, i] {
                if (Find(group)) Input(group, [group, i] { group->UserClickItem(i); });
            });
            radio->show();
            n->Buttons.push_back(radio);
        }
        ArrangeRadioGroup(n);
    }
    for (size_t i = 0; i < n->Buttons.size(); ++i) {
        const QSignalBlocker block(n->Buttons[i]);
        n->Buttons[i]->setChecked(static_cast<int>(i) == group->ItemIndex());
    }
}

void RendererCore::ArrangeRadioGroup(Node* n) {
    auto* group = static_cast<TRadioGroup*>(n->Control);
    const int count = static_cast<int>(n->Buttons.size());
    if (count == 0) return;
    const int columns = std::max(1, group->Columns());
    const int perColumn = (count + columns - 1) / columns;
    const int buttonWidth = std::max(0, (group->Width() - 10) / columns);
    const int fontHeight = QFontMetrics(n->Widget->font()).height();
    const int room = std::max(0, group->Height() - fontHeight - 5);
    const int buttonHeight = room / perColumn;
    const int top = fontHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < count; ++i) {
        n->Buttons[static_cast<size_t>(i)]->setGeometry((i / perColumn) * buttonWidth + 8,
                                                        top + (i % perColumn) * buttonHeight,
                                                        std::max(0, buttonWidth - 8), buttonHeight);
    }
}

QIcon RendererCore::ImageIcon(const TImageList* images, int index) const {
    if (!images || index < 0 || index >= images->Count()) return {};
    const auto key = std::make_pair(static_cast<const TComponent*>(images), index);
    auto it = FIcons.find(key);
    if (it == FIcons.end()) it = FIcons.emplace(key, QIcon(ToQPixmap(images->Image(index)))).first;
    return it->second;
}

void RendererCore::ImagesChanged(const TImageList* images) {
    for (auto it = FIcons.begin(); it != FIcons.end();) {
        if (it->first.first == images)
            it = FIcons.erase(it);
        else
            ++it;
    }
    for (auto& [component, node] : FNodes) {
        if (node->Type == Kind::ListView && static_cast<TListView*>(node->Control)->SmallImages() == images)
            MarkDirty(node.get());
        if (node->Type == Kind::ToolButton) {
            TToolBar* bar = static_cast<TToolButton*>(node->Control)->ToolBar();
            if (bar && bar->Images() == images) SyncToolButton(node.get());
        }
    }
}

void RendererCore::SyncToolButton(Node* n) {
    auto* button = static_cast<TToolButton*>(n->Control);
    auto* q = static_cast<QToolButton*>(n->Widget.data());
    const TToolBar* bar = button->ToolBar();
    const TImageList* images = bar ? bar->Images() : nullptr;
    const QIcon icon = ImageIcon(images, button->ImageIndex());
    const QSignalBlocker block(q);
    q->setText(L1(button->Caption()));
    q->setIcon(icon);
    if (images) q->setIconSize(QSize(images->Width(), images->Height()));
    if (icon.isNull())
        q->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        q->setToolButtonStyle(bar && bar->ShowCaptions() ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    q->setAutoRaise(!bar || bar->Flat());
    q->setCheckable(button->Style() == tbsCheck || button->Down());
    q->setChecked(button->Down());
}

void RendererCore::SyncColumns(Node* n) {
    auto* view = static_cast<TListView*>(n->Control);
    auto* q = static_cast<QTreeWidget*>(n->Widget.data());
    const bool report = view->ViewStyle() == vsReport;
    const int count = view->Columns()->Count();
    const int columns = report ? std::max(1, count) : 1;
    n->Syncing = true;
    if (q->columnCount() != columns) q->setColumnCount(columns);
    QStringList labels;
    for (int i = 0; i < columns; ++i)
        labels << (report && i < count ? L1(view->Columns()->Items(i)->Caption()) : QString());
    q->setHeaderLabels(labels);
    if (report) {
        for (int i = 0; i < count; ++i) {
            const TListColumn* column = view->Columns()->Items(i);
            q->setColumnWidth(i, column->Width());
            q->headerItem()->setTextAlignment(i, ToAlignment(column->Alignment()) | Qt::AlignVCenter);
        }
    }
    q->setHeaderHidden(!report || !view->ShowColumnHeaders());
    n->Syncing = false;
}

namespace {

void FillRow(QTreeWidgetItem* row, const TListView* view, const TListItem* item, int columns, const QIcon& icon) {
    row->setText(0, L1(item->Caption()));
    const TStrings* sub = item->SubItems();
    for (int k = 1; k < columns; ++k) row->setText(k, k - 1 < sub->Count() ? L1(sub->Strings(k - 1)) : QString());
    for (int k = 0; k < columns && k < view->Columns()->Count(); ++k) {
        row->setTextAlignment(k, ToAlignment(view->Columns()->Items(k)->Alignment()) | Qt::AlignVCenter);
    }
    row->setIcon(0, icon);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (view->Checkboxes()) {
        flags |= Qt::ItemIsUserCheckable;
        row->setCheckState(0, item->Checked() ? Qt::Checked : Qt::Unchecked);
    } else if (row->data(0, Qt::CheckStateRole).isValid()) {
        row->setData(0, Qt::CheckStateRole, QVariant());
    }
    if (row->flags() != flags) row->setFlags(flags);
}

}  // namespace

void RendererCore::SyncRows(Node* n) {
    auto* view = static_cast<TListView*>(n->Control);
    auto* q = static_cast<QTreeWidget*>(n->Widget.data());
    const int columns = q->columnCount();
    const TImageList* images = view->SmallImages();
    if (images) q->setIconSize(QSize(images->Width(), images->Height()));
    n->Syncing = true;
    q->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(view->Items()->Count());
    for (int i = 0; i < view->Items()->Count(); ++i) {
        const TListItem* item = view->Items()->Item(i);
        auto* row = new QTreeWidgetItem;
        FillRow(row, view, item, columns, ImageIcon(images, item->ImageIndex()));
        rows << row;
    }
    q->addTopLevelItems(rows);
    n->Syncing = false;
    SyncSelection(n, -1);
}

void RendererCore::SyncRow(Node* n, int index) {
    auto* view = static_cast<TListView*>(n->Control);
    auto* q = static_cast<QTreeWidget*>(n->Widget.data());
    if (index < 0 || index >= view->Items()->Count() || index >= q->topLevelItemCount() ||
        q->topLevelItemCount() != view->Items()->Count()) {
        MarkDirty(n);
        return;
    }
    const TListItem* item = view->Items()->Item(index);
    n->Syncing = true;
    {
        // A custom draw handler may change its row while the row is painted: the cell is painted
        // from the control anyway, so the view need not hear about it (and paint again).
        const QSignalBlocker block(FPainting ? q->model() : nullptr);
        FillRow(q->topLevelItem(index), view, item, q->columnCount(),
                ImageIcon(view->SmallImages(), item->ImageIndex()));
    }
    n->Syncing = false;
}

void RendererCore::SyncSelection(Node* n, int index) {
    auto* view = static_cast<TListView*>(n->Control);
    auto* q = static_cast<QTreeWidget*>(n->Widget.data());
    const int count = std::min(view->Items()->Count(), q->topLevelItemCount());
    n->Syncing = true;
    if (index >= 0 && index < count) {
        q->topLevelItem(index)->setSelected(view->Items()->Item(index)->Selected());
    } else {
        QItemSelection selection;
        for (int i = 0; i < count; ++i) {
            if (view->Items()->Item(i)->Selected()) {
                selection.select(q->model()->index(i, 0), q->model()->index(i, q->columnCount() - 1));
            }
        }
        q->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    const TListItem* focused = view->ItemFocused();
    const int row = focused ? focused->Index() : -1;
    q->selectionModel()->setCurrentIndex(row >= 0 && row < count ? q->model()->index(row, 0) : QModelIndex(),
                                         QItemSelectionModel::NoUpdate);
    n->Syncing = false;
}

bool RendererCore::PrepareCell(Node* n, QStyleOptionViewItem& option, const QModelIndex& index) {
    auto* view = static_cast<TListView*>(n->Control);
    const int row = index.row();
    const int column = index.column();
    if (row < 0 || row >= view->Items()->Count()) return true;
    TListItem* item = view->Items()->Item(row);
    if (view->OnCustomDrawItem || view->OnCustomDrawSubItem) {
        TCustomDrawState state = 0;
        if (option.state & QStyle::State_Selected) state |= cdsSelected;
        if (option.state & QStyle::State_HasFocus) state |= cdsFocused;
        if (item->Checked()) state |= cdsChecked;
        TCanvas* canvas = view->Canvas();
        const auto rowGone = [&] { return row >= view->Items()->Count() || view->Items()->Item(row) != item; };
        // The row's handler runs once per row (its first cell), a cell handler for every cell.
        if (column == 0 || FRowDraw.View != view || FRowDraw.Row != row || FRowDraw.Item != item) {
            canvas->Font()->Assign(*view->Font());
            canvas->Brush()->Color = view->Color();
            FPainting = true;
            const bool drawDefault = view->CustomDrawItem(item, state);
            FPainting = false;
            if (rowGone()) return false;
            FRowDraw = {view, row, item, drawDefault, *canvas->Font(), canvas->Brush()->Color};
        }
        if (!FRowDraw.Default) return false;
        TFont font = FRowDraw.Font;
        TColor brush = FRowDraw.Brush;
        if (view->OnCustomDrawSubItem) {
            canvas->Font()->Assign(FRowDraw.Font);
            canvas->Brush()->Color = FRowDraw.Brush;
            FPainting = true;
            const bool drawDefault = view->CustomDrawSubItem(item, column, state);
            FPainting = false;
            if (rowGone() || !drawDefault) return false;
            font = *canvas->Font();
            brush = canvas->Brush()->Color;
        }
        if (!(option.state & QStyle::State_Selected)) {
            if (font.Color() != view->Font()->Color()) option.palette.setColor(QPalette::Text, ToQColor(font.Color()));
            if (brush != view->Color()) option.backgroundBrush = ToQColor(brush);
        }
        if (!(font == *view->Font())) option.font = ToQFont(font);
    }
    // The cell shows what the row holds now (a handler may just have changed it).
    option.text =
        column == 0 ? L1(item->Caption())
                    : (column - 1 < item->SubItems()->Count() ? L1(item->SubItems()->Strings(column - 1)) : QString());
    return true;
}

void RendererCore::SyncPages(Node* n) {
    auto* pages = static_cast<TPageControl*>(n->Control);
    auto* q = static_cast<PageControlWidget*>(n->Widget.data());
    QTabBar* bar = q->Bar();
    const QSignalBlocker block(bar);
    n->Syncing = true;
    while (bar->count() > 0) bar->removeTab(0);
    for (int i = 0; i < pages->PageCount(); ++i) {
        TTabSheet* sheet = pages->Pages(i);
        bar->addTab(UnmarkedCaption(sheet->Caption()));
        bar->setTabVisible(i, sheet->TabVisible());
        if (Node* s = Find(sheet); s && s->Widget && q->Stack()->indexOf(s->Widget) < 0)
            q->Stack()->addWidget(s->Widget);
    }
    n->Syncing = false;
    q->Layout();
    SyncActivePage(n);
}

void RendererCore::SyncActivePage(Node* n) {
    auto* pages = static_cast<TPageControl*>(n->Control);
    auto* q = static_cast<PageControlWidget*>(n->Widget.data());
    TTabSheet* active = pages->ActivePage();
    const int index = pages->ActivePageIndex();
    {
        const QSignalBlocker block(q->Bar());
        if (active && active->TabVisible() && index < q->Bar()->count()) q->Bar()->setCurrentIndex(index);
    }
    Node* s = active ? Find(active) : nullptr;
    q->ShowPage(s ? s->Widget.data() : nullptr);
}

void RendererCore::SyncStatusBar(Node* n) {
    auto* bar = static_cast<TStatusBar*>(n->Control);
    std::vector<StatusBarWidget::Panel> panels;
    for (int i = 0; i < bar->Panels()->Count(); ++i) {
        const TStatusPanel* p = bar->Panels()->Items(i);
        panels.push_back({L1(p->Text()), p->Width(), ToAlignment(p->Alignment())});
    }
    static_cast<StatusBarWidget*>(n->Widget.data())
        ->SetPanels(std::move(panels), bar->SimplePanel(), L1(bar->SimpleText()));
}

void RendererCore::SyncScrollExtent(Node* n) {
    auto* box = static_cast<TWinControl*>(n->Control);
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < box->ControlCount(); ++i) {
        const TControl* child = box->Controls(i);
        if (!child->Visible()) continue;
        right = std::max(right, child->Left() + child->Width());
        bottom = std::max(bottom, child->Top() + child->Height());
    }
    n->Client->resize(right, bottom);
}

void RendererCore::ApplyFocus(TWinControl* control) {
    if (!control) return;
    Node* n = Find(control);
    if (!n || !n->Widget) return;
    QWidget* target = n->Widget;
    if (QWidget* proxy = target->focusProxy()) target = proxy;
    if (target->hasFocus()) return;
    target->setFocus(Qt::OtherFocusReason);
}

}  // namespace vantrel::qt
