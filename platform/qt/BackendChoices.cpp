// Choices: combo boxes, radio groups and date pickers. The person's choice from a combo box's
// list arrives through the widget's activated signal, a radio group's through its buttons. A
// drop-down list with the focus shows its text highlighted (ComboBoxWidget).
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

enum Variant { Combo, RadioGroup, DatePicker };

// The buttons in item order, so that a position here is also the item's index. The group box owns
// them as its children; these pointers do not keep them alive.
struct RadioGroupState : NodeState {
    std::vector<QAbstractButton*> Buttons;
};

// A choice goes from the widget's signal through Core.Input to the control, and the control's
// state comes back through the Sync methods. Combo lists are refilled lazily: item changes mark
// the node, and SyncItems does the work once for all of them.
class ChoiceBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        if (dynamic_cast<TComboBox*>(n.Control)) {
            n.Variant = Combo;
            auto* combo = new ComboBoxWidget(parent);
            // Otherwise Qt would add text entered in an editable combo box to its list, which must
            // mirror the control's items.
            combo->setInsertPolicy(QComboBox::NoInsert);
            return combo;
        }
        if (dynamic_cast<TRadioGroup*>(n.Control)) {
            n.Variant = RadioGroup;
            return new QGroupBox(parent);
        }
        n.Variant = DatePicker;
        auto* picker = new QDateTimeEdit(parent);
        // Connect hooks nothing for a date picker, so an edit made in the widget would not reach
        // the control.
        picker->setReadOnly(true);
        picker->setCalendarPopup(false);
        return picker;
    }

    void Connect(Node& n) override {
        if (n.Variant != Combo) return;
        auto* combo = static_cast<TComboBox*>(n.Control);
        auto* q = static_cast<QComboBox*>(n.Widget.data());
        // Qt emits activated for a choice by the person, also when it is the same item again, and
        // not when code sets the index.
        QObject::connect(q, &QComboBox::activated, q, [this, combo](int index) {
            if (Core.Find(combo)) Core.Input(combo, [combo, index] { combo->UserSelectItem(index); });
        });
    }

    void Sync(Node& n, TProp property, int) override {
        const bool all = property == TProp::Repaint;
        switch (n.Variant) {
            case Combo:
                if (property == TProp::Focus) return;
                // Repaint fills the list at once, while adding 100 items one by one only marks the
                // node and costs one refill later. Other properties are skipped while the node is
                // marked, because the coming refill writes them too and the index may point at a
                // row the widget lacks.
                if (all)
                    SyncCombo(n, true);
                else if (property == TProp::Items || property == TProp::Appearance)
                    Core.MarkDirty(&n);
                else if (!Core.IsDirty(&n))
                    SyncCombo(n, false);
                break;
            case RadioGroup:
                // The font's height decides where the buttons start and how tall they are, so a
                // new font needs a new arrangement but no new buttons.
                if (property == TProp::Font)
                    Arrange(n);
                else if (property != TProp::Focus)
                    SyncRadioGroup(n, all || property == TProp::Items);
                break;
            default: {
                const double days = static_cast<TDateTimePicker*>(n.Control)->DateTime();
                // The control's value counts days from this date, the fraction being the time of
                // day: 1.5 becomes 31 December 1899, 12:00.
                const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
                static_cast<QDateTimeEdit*>(n.Widget.data())
                    ->setDateTime(epoch.addMSecs(static_cast<qint64>(days * 86400000.0)));
                break;
            }
        }
    }

    void SyncItems(Node& n) override {
        if (n.Variant == Combo) SyncCombo(n, true);
    }

    void SyncState(Node& n) override {
        if (n.Variant == Combo) {
            // Pending item changes come first, so that the index set next refers to the current
            // list.
            Core.Flush();
            SyncCombo(n, false);
        } else if (n.Variant == RadioGroup) {
            SyncRadioGroup(n, false);
        }
    }

    void SyncGeometry(Node& n) override {
        Backend::SyncGeometry(n);
        // No Qt layout manages the buttons, so they are placed again by hand whenever the group
        // box is.
        if (n.Variant == RadioGroup) Arrange(n);
    }

    bool IsInput(const Node& n) const override { return n.Variant != RadioGroup; }
    bool FocusesItself(const Node& n) const override { return n.Variant == RadioGroup; }
    bool WholeSurface(const Node& n) const override { return n.Variant != RadioGroup; }

    std::optional<bool> KeyAfter(Node& n, const KeyPress& key) override {
        if (n.Variant != Combo) return std::nullopt;
        auto* combo = static_cast<TComboBox*>(n.Control);
        if (key.Types) Core.Input(combo, [combo, key] { combo->UserKeyPress(key.Typed); });
        // The key press may run a handler that frees the control. The key then counts as handled
        // and combo is not touched again.
        if (!Core.Find(combo)) return true;
        // Moving through the list (and a drop-down list's search by letter) is the widget's; it
        // reports the choice through its activated signal.
        const int k = key.Key;
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_F4) {
            return Core.PassKey(k);
        }
        // Control characters stay out. The cast matters where char is signed: 0xE9 would be -23
        // there and fail the test.
        if (combo->Style() == csDropDownList && key.Types && static_cast<unsigned char>(key.Typed) >= 0x20)
            return Core.PassKey(k);
        // The widget sees no other key. What is typed into an editable combo box has already gone
        // to the control, whose text SyncCombo copies back.
        return true;
    }

private:
    void SyncCombo(Node& n, bool items) {
        auto* combo = static_cast<TComboBox*>(n.Control);
        auto* q = static_cast<QComboBox*>(n.Widget.data());
        const QSignalBlocker block(q);
        n.Syncing = true;
        const bool editable = combo->Style() != csDropDownList;
        // Switching makes Qt create or drop the inner line edit, so its settings are applied after
        // each switch and not in Create.
        if (q->isEditable() != editable) {
            q->setEditable(editable);
            if (QLineEdit* edit = q->lineEdit()) {
                // The focus stays on the combo box itself, and text cannot be dragged into the
                // edit part without the control knowing.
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
        // This follows the refill because Qt may select the first row when an empty list is
        // filled. An ItemIndex of -1 leaves nothing selected.
        q->setCurrentIndex(combo->ItemIndex());
        // The text comes after the index, since setting the index writes that row's text into the
        // edit part, while the control's text may differ from every item.
        if (QLineEdit* edit = q->lineEdit()) {
            const QString text = L1(combo->Text());
            // setText moves the cursor to the end, so equal text is left alone.
            if (edit->text() != text) edit->setText(text);
        }
        n.Syncing = false;
    }

    void SyncRadioGroup(Node& n, bool items) {
        auto* group = static_cast<TRadioGroup*>(n.Control);
        auto* box = static_cast<QGroupBox*>(n.Widget.data());
        auto& state = n.StateAs<RadioGroupState>();
        box->setTitle(UnmarkedCaption(group->Caption()));
        // The count is compared as well, so the first call builds the buttons and a changed number
        // of items is noticed even when the caller did not ask for a rebuild.
        if (items || static_cast<int>(state.Buttons.size()) != group->Items()->Count()) {
            for (QAbstractButton* b : state.Buttons) delete b;
            state.Buttons.clear();
            for (int i = 0; i < group->Items()->Count(); ++i) {
                auto* radio = new QRadioButton(L1(group->Items()->Strings(i)), box);
                // The control holds the choice, and the loop at the end of this method shows it;
                // Qt's own exclusion would prevent clearing the last checked button.
                radio->setAutoExclusive(false);
                radio->setFocusPolicy(Qt::NoFocus);
                // A press on a button is not passed on to the group box behind it.
                radio->setAttribute(Qt::WA_NoMousePropagation);
                QObject::connect(radio, &QAbstractButton::clicked, radio, [this, group, i] {
                    if (Core.Find(group)) Core.Input(group, [group, i] { group->UserClickItem(i); });
                });
                // Qt keeps a child hidden when it is added to a parent that is already visible.
                radio->show();
                state.Buttons.push_back(radio);
            }
            Arrange(n);
        }
        // Each button is set, not only the chosen one, because a click has already changed the
        // clicked button. With ItemIndex -1 all end up unchecked.
        for (size_t i = 0; i < state.Buttons.size(); ++i) {
            const QSignalBlocker block(state.Buttons[i]);
            state.Buttons[i]->setChecked(static_cast<int>(i) == group->ItemIndex());
        }
    }

    // Fills column by column, top to bottom. Five items in two columns, in a group 210 wide and
    // 100 high with a font height of 15, give 3 rows, a column width of 100, a room of 80, a
    // button height of 26 and a top of 17. Item 4 then lies in the second column, second row, at x
    // 108 and y 43, 92 wide.
    static void Arrange(Node& n) {
        auto* group = static_cast<TRadioGroup*>(n.Control);
        auto& buttons = n.StateAs<RadioGroupState>().Buttons;
        const int count = static_cast<int>(buttons.size());
        if (count == 0) return;
        const int columns = std::max(1, group->Columns());
        // Rounded up, so that the last column takes the shortage; with at least one button this is
        // at least 1, which the divisions below rely on.
        const int perColumn = (count + columns - 1) / columns;
        const int buttonWidth = std::max(0, (group->Width() - 10) / columns);
        const int fontHeight = QFontMetrics(n.Widget->font()).height();
        const int room = std::max(0, group->Height() - fontHeight - 5);
        const int buttonHeight = room / perColumn;
        // Half of the pixels left over by the division go above the first row.
        const int top = fontHeight + 1 + (room % perColumn) / 2;
        for (int i = 0; i < count; ++i) {
            buttons[static_cast<size_t>(i)]->setGeometry((i / perColumn) * buttonWidth + 8,
                                                         top + (i % perColumn) * buttonHeight,
                                                         std::max(0, buttonWidth - 8), buttonHeight);
        }
    }
};

}  // namespace

std::unique_ptr<Backend> MakeChoiceBackend(RendererCore& core) { return std::make_unique<ChoiceBackend>(core); }

}  // namespace vantrel::qt
