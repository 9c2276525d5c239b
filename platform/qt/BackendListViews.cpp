// List views (QTreeWidget in report style). Row changes are applied as they come: an added row
// adds one widget row, a removed row removes one, a changed row refills its cells; only a change
// of the whole list (clearing, sorting, an update block, the columns or the pictures) refills
// every row. Changes made while a refill or other rows wait are gathered and applied once per
// turn of the message loop, so the view repaints once per turn. Custom draw handlers colour the
// cells through the item delegate.
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

// Row changes not yet applied to the widget, in the order they happened.
struct ListViewState : NodeState {
    // Indexes are those valid at the moment of each change, so the entries mean something only
    // when replayed in order: after an insert at 2, a refill of 3 means the row that was 2 before.
    enum class Op : uint8_t { Insert, Delete, Refill };
    std::vector<std::pair<Op, int>> Ops;
    // Starts true, so nothing is recorded before the first refill has given the widget its rows.
    bool Whole = true;       // every row is refilled
    bool Selection = false;  // the selection changed meanwhile
    // Compared with the model's count on the next row change to tell an insertion from a removal.
    int Count = 0;           // the rows the model had after the last change recorded
};

// Works on rows inside the widget as well as on rows not yet added. Every cell is written, also
// the empty ones, so a reused row keeps no text from an earlier state.
void FillRow(QTreeWidgetItem* row, const TListView* view, const TListItem* item, int columns, const QIcon& icon) {
    row->setText(0, L1(item->Caption()));
    const TStrings* sub = item->SubItems();
    // Cell k shows sub item k - 1, because cell 0 is the caption. With three columns and one sub
    // item, cell 1 gets Strings(0) and cell 2 becomes empty.
    for (int k = 1; k < columns; ++k) row->setText(k, k - 1 < sub->Count() ? L1(sub->Strings(k - 1)) : QString());
    for (int k = 0; k < columns && k < view->Columns()->Count(); ++k) {
        row->setTextAlignment(k, ToQAlignment(view->Columns()->Items(k)->Alignment()) | Qt::AlignVCenter);
    }
    row->setIcon(0, icon);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (view->Checkboxes()) {
        flags |= Qt::ItemIsUserCheckable;
        row->setCheckState(0, item->Checked() ? Qt::Checked : Qt::Unchecked);
    } else if (row->data(0, Qt::CheckStateRole).isValid()) {
        // Qt draws a check box wherever this role holds a value, even an unchecked one. Once check
        // boxes are turned off the value itself has to go, not just the flag.
        row->setData(0, Qt::CheckStateRole, QVariant());
    }
    // Setting flags notifies the view, so it is done only when they differ.
    if (row->flags() != flags) row->setFlags(flags);
}

// The control holds the truth and the widget is a copy of it. Sync either applies a change at once
// or notes it in the node's ListViewState and marks the node dirty; SyncItems then works off the
// notes. While the backend writes to the widget it sets Syncing, so a widget signal is not taken
// for input. One object serves all list views, hence the per-view state lives in the node, while
// the paint state below is shared.
class ListViewBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        auto* tree = new ListViewTree(parent);
        tree->setRootIsDecorated(false);
        // The tree then takes one height for all rows, which KeyAfter also relies on when it
        // measures only row 0.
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
        n.Surface = tree->viewport();
        // Takes a point in the control's client coordinates and finds the row there. With a frame
        // of 1 and a header 20 high, the point (5, 30) is (6, 31) in the tree and (5, 10) in the
        // viewport; a point over the header gets a negative y and finds nothing.
        static_cast<TListView*>(n.Control)->HitTest = [this](const TListView* v, int x, int y) -> TListItem* {
            // Waiting row changes go in first; otherwise the widget's row number could name a
            // different item in the model. The node is looked up only after that.
            Core.Flush();
            Node* node = Core.Find(v);
            if (!node || !node->Widget) return nullptr;
            auto* q = static_cast<QTreeWidget*>(node->Widget.data());
            const QPoint inTree = QPoint(x, y) + q->contentsRect().topLeft();
            const QPoint inViewport = q->viewport()->mapFrom(q, inTree);
            if (!q->viewport()->rect().contains(inViewport)) return nullptr;
            QTreeWidgetItem* item = q->itemAt(inViewport);
            const int row = item ? q->indexOfTopLevelItem(item) : -1;
            return row >= 0 && row < v->Items()->Count() ? v->Items()->Item(row) : nullptr;
        };
        return tree;
    }

    void Connect(Node& n) override {
        auto* view = static_cast<TListView*>(n.Control);
        auto* tree = static_cast<QTreeWidget*>(n.Widget.data());
        // The handlers capture the control and not the node, and ask Core for the node each time,
        // since it may be gone by then. With the tree as context, the connection ends when the
        // widget does.
        QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [this, view](int column) {
            if (Core.Find(view)) Core.Input(view, [view, column] { view->UserClickColumn(column); });
        });
        // Fires for a dragged header edge and also for widths set by SyncColumns; Syncing tells
        // the two apart. The column check covers the single widget column that exists even when
        // the control has none.
        QObject::connect(tree->header(), &QHeaderView::sectionResized, tree, [this, view](int column, int, int size) {
            Node* node = Core.Find(view);
            if (!node || node->Syncing || column >= view->Columns()->Count()) return;
            // Keeps resizes that follow from the new width from coming back in here. The node is
            // looked up again afterwards because handlers run by the input may have removed it.
            node->Syncing = true;
            Core.Input(view, [view, column, size] { view->Columns()->Items(column)->SetWidth(size); });
            if (Node* again = Core.Find(view)) again->Syncing = false;
        });
        static_cast<ListViewDelegate*>(tree->itemDelegate())->Prepare = [this, view](QStyleOptionViewItem& option,
                                                                                     const QModelIndex& index) {
            Node* node = Core.Find(view);
            return node ? PrepareCell(*node, option, index) : true;
        };
    }

    // Repaint refills at once. The other changes of the whole list only mark the node, and changes
    // of single rows or of the selection go straight to the widget if nothing is waiting.
    void Sync(Node& n, TProp property, int index) override {
        auto* view = static_cast<TListView*>(n.Control);
        auto* q = static_cast<QTreeWidget*>(n.Widget.data());
        auto& state = n.StateAs<ListViewState>();
        const bool all = property == TProp::Repaint;
        if (all || property == TProp::Appearance) {
            q->setSelectionMode(view->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
            q->setAllColumnsShowFocus(view->RowSelect());
            static_cast<ListViewDelegate*>(q->itemDelegate())->GridLines = view->GridLines();
            q->viewport()->update();
        }
        // Columns go before rows, because Refill and Apply take the number of cells per row from
        // the widget's column count.
        if (all || property == TProp::Appearance || property == TProp::Columns) SyncColumns(n);
        switch (property) {
            case TProp::Repaint:
                Refill(n);
                break;
            case TProp::Columns:
            case TProp::Picture:
            case TProp::Appearance:
                Whole(n);
                break;
            case TProp::Rows: {
                const int count = view->Items()->Count();
                // The kind of change is read from the counts. With 5 rows recorded, index 2 and a
                // count of 6 is an insertion at 2, and a count of 4 a removal at 2. No index, or
                // any other step in the count, cannot be replayed and refills the list.
                if (index >= 0 && count == state.Count + 1)
                    Record(n, ListViewState::Op::Insert, index);
                else if (index >= 0 && count == state.Count - 1)
                    Record(n, ListViewState::Op::Delete, index);
                else
                    Whole(n);
                // Kept up to date even while a full refill waits, since the next row change is
                // measured against it.
                state.Count = count;
                break;
            }
            case TProp::Row:
                // While insertions or removals wait, the index may belong to another widget row,
                // so the refill has to queue behind them.
                if (Core.IsDirty(&n))
                    Record(n, ListViewState::Op::Refill, index);
                else
                    SyncRow(n, index);
                break;
            case TProp::Selection:
                // For the same reason a selection change only sets a flag here; Refill and Apply
                // copy the whole selection later.
                if (!Core.IsDirty(&n))
                    SyncSelection(n, index);
                else
                    state.Selection = true;
                break;
            default:
                break;
        }
    }

    // A full refill takes precedence and needs no recorded changes, as Whole has dropped them.
    void SyncItems(Node& n) override {
        auto& state = n.StateAs<ListViewState>();
        if (state.Whole)
            Refill(n);
        else
            Apply(n);
    }

    // Row numbers must agree before the selection is copied, hence the flush. The index -1 stands
    // for all rows.
    void SyncState(Node& n) override {
        Core.Flush();
        SyncSelection(n, -1);
    }

    // The hit test refers to this backend and must not stay on a control that lives on without its
    // node. A destroyed control is not touched; its address is only compared, so that a new view
    // at the same address cannot match the stored look.
    void Forget(Node& n, bool destroyed) override {
        if (!destroyed) static_cast<TListView*>(n.Control)->HitTest = nullptr;
        if (FRowDraw.View == n.Control) FRowDraw = RowDraw{};
    }

    void ComponentDestroyed(TComponent* component) override {
        if (FRowDraw.View == component) FRowDraw = RowDraw{};
    }

    // The rows hold icons made from the image list, so new pictures show only once the rows are
    // filled again.
    void ImagesChanged(Node& n, const TImageList* images) override {
        if (static_cast<TListView*>(n.Control)->SmallImages() == images) Whole(n);
    }

    bool IsInput(const Node&) const override { return true; }
    bool Framed(const Node&) const override { return true; }
    bool FocusesItself(const Node&) const override { return true; }
    bool TakesMouse(const Node&) const override { return true; }

    bool Press(Node& n, QWidget*, QMouseEvent*, TMouseButton button, TShiftState shift, QPoint client) override {
        auto* view = static_cast<TListView*>(n.Control);
        Core.Input(view, [view, button, shift, client] { view->UserMouseDown(button, shift, client.x(), client.y()); });
        return true;
    }

    void AfterMouseUp(Node& n, bool clicked) override {
        TControl* c = n.Control;
        if (clicked) Core.Input(c, [c] { c->UserClick(); });
    }

    std::optional<bool> KeyAfter(Node& n, const KeyPress& key) override;

private:
    // The look a row's custom draw handler chose, for the row's further cells.
    struct RowDraw {
        // View, Row and Item together tell whether the stored look still fits. The row number
        // alone would not do, as another item can move to it.
        const TListView* View = nullptr;
        int Row = -1;
        const TListItem* Item = nullptr;
        bool Default = true;
        TFont Font;
        TColor Brush = clWhite;
    } FRowDraw;
    // True only while a custom draw handler runs; SyncRow then keeps the model quiet.
    bool FPainting = false;

    // Recorded changes are dropped because the refill reads the model as it will be by then;
    // replaying them as well would count them twice.
    void Whole(Node& n) {
        auto& state = n.StateAs<ListViewState>();
        state.Whole = true;
        state.Ops.clear();
        Core.MarkDirty(&n);
    }

    // With a full refill waiting there is nothing to note, so Ops is filled only when the widget
    // rows are a valid starting point for a replay.
    void Record(Node& n, ListViewState::Op op, int index) {
        auto& state = n.StateAs<ListViewState>();
        if (!state.Whole) state.Ops.emplace_back(op, index);
        Core.MarkDirty(&n);
    }

    // Every row anew.
    void Refill(Node& n) {
        auto* view = static_cast<TListView*>(n.Control);
        auto* q = static_cast<QTreeWidget*>(n.Widget.data());
        auto& state = n.StateAs<ListViewState>();
        // The notes are reset before the model is read, and Count is taken from the model, so the
        // next change is compared with what the widget is about to show.
        state.Whole = false;
        state.Selection = false;
        state.Ops.clear();
        state.Count = view->Items()->Count();
        const int columns = q->columnCount();
        const TImageList* images = view->SmallImages();
        if (images) q->setIconSize(QSize(images->Width(), images->Height()));
        n.Syncing = true;
        q->clear();
        QList<QTreeWidgetItem*> rows;
        // The rows are built outside the widget and go in with one call, which costs one insertion
        // instead of one per row.
        rows.reserve(view->Items()->Count());
        for (int i = 0; i < view->Items()->Count(); ++i) {
            const TListItem* item = view->Items()->Item(i);
            auto* row = new QTreeWidgetItem;
            FillRow(row, view, item, columns, Core.ImageIcon(images, item->ImageIndex()));
            rows << row;
        }
        q->addTopLevelItems(rows);
        n.Syncing = false;
        // Clearing the widget lost its selection and current row, so both are fetched from the
        // control.
        SyncSelection(n, -1);
    }

    // The recorded changes, replayed on the widget's rows; the rows they touched are filled from
    // the model as it is now. Rows added at the end wait outside the widget as long as only
    // changes of rows at the end follow, and are filled before they go in, so a flood of added
    // rows costs the widget one insertion and no change notices per cell.
    void Apply(Node& n) {
        auto* view = static_cast<TListView*>(n.Control);
        auto* q = static_cast<QTreeWidget*>(n.Widget.data());
        auto& state = n.StateAs<ListViewState>();
        const int columns = q->columnCount();
        const TImageList* images = view->SmallImages();
        // One flag per row, shifted along with the rows. With 3 rows and the changes insert 1,
        // refill 3, delete 0, it goes from 000 to 0100, 0101 and 101: the first and third of the
        // remaining rows are filled.
        std::vector<bool> touched(static_cast<size_t>(q->topLevelItemCount()), false);
        // These rows belong to this method until they are handed to the widget.
        QList<QTreeWidgetItem*> appended;
        const auto flushAppended = [&] {
            if (appended.isEmpty()) return;
            q->addTopLevelItems(appended);
            appended.clear();
        };
        n.Syncing = true;
        bool consistent = true;
        for (const auto& [op, index] : state.Ops) {
            // Counted afresh for each change, since the one before may have altered it.
            const int inWidget = q->topLevelItemCount();
            const int rows = inWidget + static_cast<int>(appended.size());
            // With 4 rows in the widget and 2 waiting, an insertion at 6 joins the waiting ones,
            // while an insertion at 3 first sends them in.
            if (op == ListViewState::Op::Insert && index == rows) {
                appended << new QTreeWidgetItem;
                touched.push_back(true);
                continue;
            }
            if (op == ListViewState::Op::Refill && index >= inWidget && index < rows) continue;  // filled anyway
            // The calls below address rows by their widget index, so the waiting rows must be in
            // place first.
            flushAppended();
            // An index out of range means that the record and the widget no longer fit together.
            // The replay stops and a full refill puts things right.
            if (index < 0 || index > rows || (op != ListViewState::Op::Insert && index == rows)) {
                consistent = false;
                break;
            }
            // Valid for one use only, because inserting into or erasing from the vector
            // invalidates it.
            const auto at = touched.begin() + index;
            switch (op) {
                case ListViewState::Op::Insert:
                    q->insertTopLevelItem(index, new QTreeWidgetItem);
                    touched.insert(at, true);
                    break;
                case ListViewState::Op::Delete:
                    // Taking a row out hands its ownership to the caller, so it is deleted here.
                    delete q->takeTopLevelItem(index);
                    touched.erase(at);
                    break;
                case ListViewState::Op::Refill:
                    *at = true;
                    break;
            }
        }
        state.Ops.clear();
        const int inWidget = q->topLevelItemCount();
        // Filling pairs widget rows with model rows by number, which needs equal counts. Any
        // difference falls back to a full refill.
        if (!consistent || inWidget + static_cast<int>(appended.size()) != view->Items()->Count()) {
            // Rows never handed over have no other owner.
            qDeleteAll(appended);
            n.Syncing = false;
            Refill(n);
            return;
        }
        for (int i = 0; i < static_cast<int>(appended.size()); ++i) {
            // Waiting rows follow those in the widget: with 10 rows there, appended[2] shows model
            // row 12.
            const TListItem* item = view->Items()->Item(inWidget + i);
            FillRow(appended[i], view, item, columns, Core.ImageIcon(images, item->ImageIndex()));
        }
        flushAppended();
        // Covers the rows just added too. Their cells are filled already, but a row can be
        // selected only once it is in a widget.
        for (size_t i = 0; i < touched.size(); ++i) {
            if (!touched[i]) continue;
            const TListItem* item = view->Items()->Item(static_cast<int>(i));
            QTreeWidgetItem* row = q->topLevelItem(static_cast<int>(i));
            if (static_cast<int>(i) < inWidget)
                FillRow(row, view, item, columns, Core.ImageIcon(images, item->ImageIndex()));
            if (item->Selected() != row->isSelected()) row->setSelected(item->Selected());
        }
        n.Syncing = false;
        // Insertions and removals can move the current row even if the selection did not change,
        // so that is brought in line either way.
        if (state.Selection) {
            state.Selection = false;
            SyncSelection(n, -1);
        } else {
            SyncCurrent(n);
        }
    }

    void SyncColumns(Node& n);
    void SyncRow(Node& n, int index);
    void SyncSelection(Node& n, int index);
    void SyncCurrent(Node& n);
    bool PrepareCell(Node& n, QStyleOptionViewItem& option, const QModelIndex& index);
};

// Outside report style there is one column without a header. Report style without columns still
// gets one, because the caption needs a cell.
void ListViewBackend::SyncColumns(Node& n) {
    auto* view = static_cast<TListView*>(n.Control);
    auto* q = static_cast<QTreeWidget*>(n.Widget.data());
    const bool report = view->ViewStyle() == vsReport;
    const int count = view->Columns()->Count();
    const int columns = report ? std::max(1, count) : 1;
    // setColumnWidth raises sectionResized, which would otherwise write the width back to the
    // control as input.
    n.Syncing = true;
    if (q->columnCount() != columns) q->setColumnCount(columns);
    QStringList labels;
    for (int i = 0; i < columns; ++i)
        labels << (report && i < count ? L1(view->Columns()->Items(i)->Caption()) : QString());
    q->setHeaderLabels(labels);
    if (report) {
        for (int i = 0; i < count; ++i) {
            const TListColumn* column = view->Columns()->Items(i);
            q->setColumnWidth(i, column->Width());
            q->headerItem()->setTextAlignment(i, ToQAlignment(column->Alignment()) | Qt::AlignVCenter);
        }
    }
    q->setHeaderHidden(!report || !view->ShowColumnHeaders());
    n.Syncing = false;
}

// Refills one row in place. If the row counts differ, the index cannot be trusted to name the same
// row on both sides, and the whole list is marked instead.
void ListViewBackend::SyncRow(Node& n, int index) {
    auto* view = static_cast<TListView*>(n.Control);
    auto* q = static_cast<QTreeWidget*>(n.Widget.data());
    if (index < 0 || index >= view->Items()->Count() || index >= q->topLevelItemCount() ||
        q->topLevelItemCount() != view->Items()->Count()) {
        Whole(n);
        return;
    }
    const TListItem* item = view->Items()->Item(index);
    n.Syncing = true;
    {
        // A custom draw handler may change its row while the row is painted: the cell is painted
        // from the control anyway, so the view need not hear about it (and paint again).
        const QSignalBlocker block(FPainting ? q->model() : nullptr);
        FillRow(q->topLevelItem(index), view, item, q->columnCount(),
                Core.ImageIcon(view->SmallImages(), item->ImageIndex()));
    }
    n.Syncing = false;
}

// An index in range updates that row alone; any other, such as -1, copies the state of all rows.
void ListViewBackend::SyncSelection(Node& n, int index) {
    auto* view = static_cast<TListView*>(n.Control);
    auto* q = static_cast<QTreeWidget*>(n.Widget.data());
    // The two counts can differ while changes wait; only rows present on both sides are touched.
    const int count = std::min(view->Items()->Count(), q->topLevelItemCount());
    n.Syncing = true;
    if (index >= 0 && index < count) {
        q->topLevelItem(index)->setSelected(view->Items()->Item(index)->Selected());
    } else {
        QItemSelection selection;
        for (int i = 0; i < count; ++i) {
            if (view->Items()->Item(i)->Selected())
                selection.select(q->model()->index(i, 0), q->model()->index(i, q->columnCount() - 1));
        }
        // One call replaces the old selection in a single step, and an empty selection clears it.
        q->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    n.Syncing = false;
    SyncCurrent(n);
}

void ListViewBackend::SyncCurrent(Node& n) {
    auto* view = static_cast<TListView*>(n.Control);
    auto* q = static_cast<QTreeWidget*>(n.Widget.data());
    const int count = std::min(view->Items()->Count(), q->topLevelItemCount());
    const TListItem* focused = view->ItemFocused();
    const int row = focused ? focused->Index() : -1;
    // Without a focused item, or with one whose row is not in the widget yet, the invalid index
    // leaves the view with no current row.
    const QModelIndex current = row >= 0 && row < count ? q->model()->index(row, 0) : QModelIndex();
    if (q->selectionModel()->currentIndex() == current) return;
    n.Syncing = true;
    // NoUpdate moves the current row without changing which rows are selected.
    q->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    n.Syncing = false;
}

// Returns false when a handler did the drawing itself or the row vanished during it, otherwise
// true with the option adjusted. Handlers can change the list, so the row is checked again after
// each of them.
bool ListViewBackend::PrepareCell(Node& n, QStyleOptionViewItem& option, const QModelIndex& index) {
    auto* view = static_cast<TListView*>(n.Control);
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
        // Compares pointers and does not look into the item, which may have been freed.
        const auto rowGone = [&] { return row >= view->Items()->Count() || view->Items()->Item(row) != item; };
        // The row's handler runs once per row (its first cell), a cell handler for every cell.
        if (column == 0 || FRowDraw.View != view || FRowDraw.Row != row || FRowDraw.Item != item) {
            // Each row starts from the view's own font and colour, or the look chosen for the
            // previous row would carry over.
            canvas->Font()->Assign(*view->Font());
            canvas->Brush()->Color = view->Color();
            FPainting = true;
            const bool drawDefault = view->CustomDrawItem(item, state);
            FPainting = false;
            if (rowGone()) return false;
            // Font and colour are copied out because the canvas is shared and the next handler
            // changes it.
            FRowDraw = {view, row, item, drawDefault, *canvas->Font(), canvas->Brush()->Color};
        }
        if (!FRowDraw.Default) return false;
        TFont font = FRowDraw.Font;
        TColor brush = FRowDraw.Brush;
        if (view->OnCustomDrawSubItem) {
            // A cell starts from the row's look, not from the cell before: if the row is red and
            // cell 1 turns blue, cell 2 begins red again.
            canvas->Font()->Assign(FRowDraw.Font);
            canvas->Brush()->Color = FRowDraw.Brush;
            FPainting = true;
            const bool drawDefault = view->CustomDrawSubItem(item, column, state);
            FPainting = false;
            if (rowGone() || !drawDefault) return false;
            font = *canvas->Font();
            brush = canvas->Brush()->Color;
        }
        // Selected cells keep the highlight colours. For the others only a colour that differs
        // from the view's own is passed on, so undecorated cells keep the style's look.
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

// Works out the target row and sets selection and focus on the control, using the widget just for
// the page size and for scrolling.
std::optional<bool> ListViewBackend::KeyAfter(Node& n, const KeyPress& key) {
    auto* view = static_cast<TListView*>(n.Control);
    const int k = key.Key;
    const bool move = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Home || k == Qt::Key_End ||
                      k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    if (!move || view->Items()->Count() == 0) return std::nullopt;
    auto* tree = static_cast<QTreeWidget*>(n.Widget.data());
    const int count = view->Items()->Count();
    const TListItem* from = view->ItemFocused() ? view->ItemFocused() : view->Selected();
    // With no starting row, Down leads to 0, and Up gives -2, which is clamped to 0.
    const int current = from ? from->Index() : -1;
    const int rowHeight = std::max(1, tree->sizeHintForRow(0));
    // One row of the old page stays in view: a height of 200 with rows of 20 gives 9, so Page Down
    // from row 5 goes to 14. The lower bounds of 1 prevent a division by zero and keep the key
    // moving in a very low view.
    const int page = std::max(1, tree->viewport()->height() / rowHeight - 1);
    int target = current;
    switch (k) {
        case Qt::Key_Up:
            target = current - 1;
            break;
        case Qt::Key_Down:
            target = current + 1;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count - 1;
            break;
        case Qt::Key_PageUp:
            target = current - page;
            break;
        default:
            target = current + page;
            break;
    }
    // The early return for an empty list matters here, as clamp needs its upper bound to be at
    // least 0.
    target = std::clamp(target, 0, count - 1);
    const TShiftState shift = key.Shift;
    Core.Input(view, [view, target, shift] {
        TListItem* item = view->Items()->Item(target);
        if (shift.Contains(ssShift) && view->MultiSelect())
            item->SetSelected(true);
        else
            view->SetSelected(item);
        // Focus moves in both cases, so the next key starts from this row.
        view->SetItemFocused(item);
    });
    // A selection handler may have removed the view, so the tree is used only if the node still
    // exists. New rows may still be waiting, hence the check against the widget's own count.
    if (Core.Find(view) && target < tree->topLevelItemCount()) tree->scrollToItem(tree->topLevelItem(target));
    return std::nullopt;
}

}  // namespace

std::unique_ptr<Backend> MakeListViewBackend(RendererCore& core) { return std::make_unique<ListViewBackend>(core); }

}  // namespace vantrel::qt
