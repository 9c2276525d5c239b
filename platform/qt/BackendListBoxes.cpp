// Lists: list boxes and check list boxes (QListWidget), tree views and draw grids. A list box
// takes the mouse and the keys itself: the person's clicks and arrows select through the
// control, and the widget shows its selection.
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTreeWidget>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

// Shows list boxes, check list boxes, tree views and draw grids in Qt's item widgets, with the
// control as the owner of the state. For list boxes, Press and KeyAfter turn clicks and keys into
// calls on the control through Core.Input, and SyncList copies items, selection, checks and the
// current row from the control to the widget. A change of the items only marks the node dirty;
// until the rows are refilled, smaller changes are passed over, because row numbers in the widget
// and the control may differ.
enum Variant { ListBox, CheckListBox, TreeView, DrawGrid };

class ListBoxBackend final : public Backend {
public:
    using Backend::Backend;

    // A check list box is a custom list box as well, so the finer test sits inside the first
    // branch. Whatever is neither a list box nor a tree view is taken for a draw grid and later
    // cast to one, so no other control may be sent here.
    QWidget* Create(Node& n, QWidget* parent) override {
        if (dynamic_cast<TCustomListBox*>(n.Control)) {
            n.Variant = dynamic_cast<TCheckListBox*>(n.Control) ? CheckListBox : ListBox;
            auto* list = new ListBoxList(parent);
            // setItemDelegate does not take ownership; the list as parent is what deletes the
            // delegate.
            list->setItemDelegate(new ListItemDelegate(list));
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // The view measures one row and uses its size for all, which keeps long lists quick
            // but requires rows of equal height.
            list->setUniformItemSizes(true);
            n.Surface = list->viewport();
            return list;
        }
        if (dynamic_cast<TTreeView*>(n.Control)) {
            n.Variant = TreeView;
            auto* tree = new QTreeWidget(parent);
            tree->setHeaderHidden(true);
            n.Surface = tree->viewport();
            return tree;
        }
        n.Variant = DrawGrid;
        auto* grid = new QTableWidget(parent);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        n.Surface = grid->viewport();
        return grid;
    }

    void Sync(Node& n, TProp property, int index) override {
        if (n.Variant == DrawGrid) {
            auto* grid = static_cast<TDrawGrid*>(n.Control);
            auto* q = static_cast<QTableWidget*>(n.Widget.data());
            q->setColumnCount(grid->ColCount());
            q->setRowCount(grid->RowCount());
            return;
        }
        if (n.Variant == TreeView || property == TProp::Font || property == TProp::Focus) return;
        auto* box = static_cast<TCustomListBox*>(n.Control);
        auto* q = static_cast<QListWidget*>(n.Widget.data());
        const bool all = property == TProp::Repaint;
        if (all || property == TProp::Appearance) {
            // The mode is set before SyncList selects rows, since a widget in single selection
            // keeps at most one of them.
            q->setSelectionMode(box->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
        }
        if (all) {
            SyncList(n, true, -1);
        } else if (property == TProp::Items) {
            // Nothing is refilled yet, so a run of changes to the items does not cost a clear and
            // a refill each time.
            Core.MarkDirty(&n);
        } else if (!Core.IsDirty(&n)) {
            // The row must exist on both sides, as the counts can differ. A check change with any
            // other index falls through to the full comparison below.
            if (property == TProp::Checked && n.Variant == CheckListBox && index >= 0 && index < q->count() &&
                index < box->Items()->Count()) {
                n.Syncing = true;
                q->item(index)->setCheckState(static_cast<TCheckListBox*>(box)->Checked(index) ? Qt::Checked
                                                                                               : Qt::Unchecked);
                n.Syncing = false;
            } else {
                // Only an ItemIndex change names a row worth updating alone; for the rest, -1
                // makes SyncList compare every row.
                SyncList(n, false, property == TProp::ItemIndex ? index : -1);
            }
        }
        // Scrolling comes after the rows are brought up to date. The test keeps item() within the
        // widget's rows: with an empty list and TopIndex 0, 0 < 0 fails and nothing scrolls.
        if (property == TProp::Appearance && box->TopIndex() < q->count()) {
            q->scrollToItem(q->item(box->TopIndex()), QAbstractItemView::PositionAtTop);
        }
    }

    void SyncItems(Node& n) override {
        if (IsListBox(n)) SyncList(n, true, -1);
    }

    void SyncState(Node& n) override {
        if (!IsListBox(n)) return;
        // SyncList adds and removes no rows when its items argument is false, so pending work has
        // to be done before it compares row by row.
        Core.Flush();
        SyncList(n, false, -1);
    }

    bool IsInput(const Node&) const override { return true; }
    bool Framed(const Node& n) const override { return IsListBox(n); }
    bool FocusesItself(const Node& n) const override { return IsListBox(n); }
    bool TakesMouse(const Node& n) const override { return IsListBox(n); }

    // The row and the check box hit are worked out before the control hears of the press, because
    // its handlers may change the list. Each step is an input of its own, and the control is
    // looked up again before it is used further, since a handler may have destroyed it.
    bool Press(Node& n, QWidget* receiver, QMouseEvent* e, TMouseButton button, TShiftState shift,
               QPoint client) override {
        if (!IsListBox(n)) return false;
        auto* box = static_cast<TCustomListBox*>(n.Control);
        auto* q = static_cast<QListWidget*>(n.Widget.data());
        // The event's position is relative to receiver, while itemAt and visualItemRect use the
        // viewport's coordinates.
        const QPoint at = n.Surface->mapFrom(receiver, e->position().toPoint());
        QListWidgetItem* item = q->itemAt(at);
        const int index = item ? q->row(item) : -1;
        bool onCheck = false;
        if (item && n.Variant == CheckListBox) {
            QStyleOptionViewItem option;
            option.initFrom(q);
            option.rect = q->visualItemRect(item);
            // Without this feature the style would reserve no place for the check box, and the
            // rectangle asked for next would be of no use.
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            onCheck = q->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, q).contains(at);
        }
        Core.Input(box, [box, button, shift, client] { box->UserMouseDown(button, shift, client.x(), client.y()); });
        if (!Core.Find(box)) return true;
        // Other buttons get the UserMouseDown above and nothing more: a right click does not reach
        // UserClickItem.
        if (index >= 0 && button == mbLeft) {
            Core.Input(box, [box, index, shift] { box->UserClickItem(index, shift); });
            // The row is clicked first and toggled second, so handlers of the toggle run after
            // those of the click.
            if (onCheck && Core.Find(box)) {
                auto* checks = static_cast<TCheckListBox*>(box);
                Core.Input(checks, [checks, index] { checks->UserToggleCheck(index); });
            }
        } else if (button == mbLeft && box->CanFocus()) {
            // A left press outside the rows clicks no item, so the focus is asked for separately.
            Core.Input(box, [box] { box->UserFocusByMouse(); });
        }
        return true;
    }

    std::optional<bool> KeyAfter(Node& n, const KeyPress& key) override {
        if (!IsListBox(n)) return std::nullopt;
        auto* box = static_cast<TCustomListBox*>(n.Control);
        const int count = box->Items()->Count();
        const int k = key.Key;
        // The count must be above 0, because clamp needs its upper limit, count - 1, to be no less
        // than 0.
        if ((k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Home || k == Qt::Key_End) && count > 0) {
            const int current = box->ItemIndex();
            int target = k == Qt::Key_Up     ? current - 1
                         : k == Qt::Key_Down ? current + 1
                         : k == Qt::Key_Home ? 0
                                             : count - 1;
            // With five items and the last one current, Down gives 5, clamped back to 4, and no
            // click follows. With nothing current (-1), Down gives 0, and Up gives -2, clamped to
            // 0, so either selects the first item.
            target = std::clamp(target, 0, count - 1);
            const TShiftState shift = key.Shift;
            if (target != current) Core.Input(box, [box, target, shift] { box->UserClickItem(target, shift); });
        } else if (k == Qt::Key_Space && n.Variant == CheckListBox && box->ItemIndex() >= 0) {
            auto* checks = static_cast<TCheckListBox*>(box);
            const int index = box->ItemIndex();
            Core.Input(checks, [checks, index] { checks->UserToggleCheck(index); });
        }
        return std::nullopt;
    }

private:
    static bool IsListBox(const Node& n) { return n.Variant == ListBox || n.Variant == CheckListBox; }

    // With items set, the rows are refilled before the states are copied. An index of 0 or more
    // narrows the copying to that row, but only in a multiple selection.
    static void SyncList(Node& n, bool items, int index) {
        auto* box = static_cast<TCustomListBox*>(n.Control);
        auto* q = static_cast<QListWidget*>(n.Widget.data());
        auto* checks = n.Variant == CheckListBox ? static_cast<TCheckListBox*>(box) : nullptr;
        // Only the list's own signals are held back; its model and selection model still signal,
        // so the view keeps up with the changes.
        const QSignalBlocker block(q);
        n.Syncing = true;
        const int count = box->Items()->Count();
        if (items) {
            q->clear();
            for (int i = 0; i < count; ++i) {
                // Giving the list as parent both appends the item and makes the list its owner.
                auto* item = new QListWidgetItem(L1(box->Items()->Strings(i)), q);
                if (checks) {
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(checks->Checked(i) ? Qt::Checked : Qt::Unchecked);
                }
            }
        }
        // The two counts can differ when rows are not refilled: with five items in the control and
        // three rows in the widget, only the first three are touched.
        const int shown = std::min(count, q->count());
        // In a single selection, moving from row 2 to row 5 also has to clear row 2, which the
        // index does not name, so all rows are compared there.
        if (index >= 0 && index < shown && box->MultiSelect()) {
            q->item(index)->setSelected(box->Selected(index));
        } else {
            for (int i = 0; i < shown; ++i) {
                const bool selected = box->Selected(i);
                // Writing only the differences spares the view needless selection changes and
                // repaints.
                if (q->item(i)->isSelected() != selected) q->item(i)->setSelected(selected);
                if (checks) {
                    const Qt::CheckState state = checks->Checked(i) ? Qt::Checked : Qt::Unchecked;
                    if (q->item(i)->checkState() != state) q->item(i)->setCheckState(state);
                }
            }
        }
        const int current = box->ItemIndex();
        // NoUpdate moves the current row without touching the selection just copied; setCurrentRow
        // would select the row as well. An ItemIndex of -1, or one past the rows, leaves no
        // current row.
        q->selectionModel()->setCurrentIndex(
            current >= 0 && current < shown ? q->model()->index(current, 0) : QModelIndex(),
            QItemSelectionModel::NoUpdate);
        n.Syncing = false;
    }
};

}  // namespace

std::unique_ptr<Backend> MakeListBoxBackend(RendererCore& core) { return std::make_unique<ListBoxBackend>(core); }

}  // namespace vantrel::qt
