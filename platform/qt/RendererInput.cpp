// The person's input. The controls are the authority: the widgets never take the focus or change
// their text, check state, selection or page on their own. Clicks, keys and choices go to the
// controls' entry points (User...), and the widgets then show what the controls hold.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"
#include "ScopeExit.h"

namespace vantrel::qt {

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton) {
    unsigned bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= ssShift;
    if (modifiers & Qt::ControlModifier) bits |= ssCtrl;
    if (modifiers & Qt::AltModifier) bits |= ssAlt;
    if (buttons & Qt::LeftButton) bits |= ssLeft;
    if (buttons & Qt::RightButton) bits |= ssRight;
    if (buttons & Qt::MiddleButton) bits |= ssMiddle;
    return TShiftState(bits);
}

bool ButtonOf(Qt::MouseButton button, TMouseButton& out) {
    switch (button) {
        case Qt::LeftButton:
            out = mbLeft;
            return true;
        case Qt::RightButton:
            out = mbRight;
            return true;
        case Qt::MiddleButton:
            out = mbMiddle;
            return true;
        default:
            return false;
    }
}

// The virtual key code of a key (0: none the layer knows).
uint16_t VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            return 0;
    }
}

// The character a key types: Latin-1 printable, or Backspace, Enter and Escape.
bool CharOf(const QString& text, char& out) {
    if (text.size() != 1) return false;
    const char16_t u = text[0].unicode();
    if (u > 0xFF || u == 0x7F) return false;
    if (u < 0x20 && u != '\b' && u != '\r' && u != 0x1B) return false;
    out = static_cast<char>(static_cast<unsigned char>(u));
    return true;
}

bool IsNavigation(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

// Controls that move the focus themselves when clicked (or choose what to do with a click).
bool FocusesItself(Kind k) {
    switch (k) {
        case Kind::Button:
        case Kind::CheckBox:
        case Kind::RadioButton:
        case Kind::RadioGroup:
        case Kind::ListView:
        case Kind::ListBox:
        case Kind::CheckListBox:
        case Kind::PageControl:
        case Kind::Form:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Signals of the widgets

void RendererCore::Connect(Node* n) {
    TControl* c = n->Control;
    QWidget* w = n->Widget;
    switch (n->Type) {
        case Kind::Form: {
            auto* form = static_cast<TForm*>(c);
            auto* q = static_cast<FormWidget*>(w);
            q->OnCloseRequest = [this, form] {
                if (Find(form)) Input(form, [form] { form->UserClose(); });
            };
            q->OnGeometry = [this, form] {
                Node* node = Find(form);
                if (!node || !node->Widget || !node->Widget->isVisible()) return;
                const QRect now(node->Widget->pos(), node->Widget->size());
                if (std::find(node->Applied.begin(), node->Applied.end(), now) != node->Applied.end()) return;
                const QRect model(form->Left(), form->Top(), form->ClientWidth(), form->ClientHeight());
                if (now == model) return;
                node->Applied.push_back(now);
                if (node->Applied.size() > 4) node->Applied.erase(node->Applied.begin());
                Input(form, [form, now] {
                    form->SetBounds(now.x(), now.y(), now.width() + form->FrameWidth(),
                                    now.height() + form->FrameHeight());
                });
            };
            q->OnActivated = [this, form] {
                if (Find(form) && Application && form->Visible() && Application->ActiveForm() != form) {
                    Input(form, [form] { Application->SetActiveForm(form); });
                }
            };
            break;
        }
        case Kind::Button:
        case Kind::SpeedButton:
        case Kind::ToolButton:
        case Kind::CheckBox:
        case Kind::RadioButton:
            QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, c] {
                if (Find(c)) Input(c, [c] { c->UserClick(); });
            });
            break;
        case Kind::ComboBox: {
            auto* combo = static_cast<TComboBox*>(c);
            QObject::connect(static_cast<QComboBox*>(w), &QComboBox::activated, this, [this, combo](int index) {
                if (Find(combo)) Input(combo, [combo, index] { combo->UserSelectItem(index); });
            });
            break;
        }
        case Kind::Edit: {
            auto* edit = static_cast<TCustomEdit*>(c);
            auto* q = static_cast<QLineEdit*>(w);
            // The person moves the caret or selects with the mouse.
            const auto caret = [this, edit, q] {
                Node* node = Find(edit);
                if (!node || node->Syncing) return;
                const int start = q->hasSelectedText() ? q->selectionStart() : q->cursorPosition();
                edit->SetSelStart(start);
                edit->SetSelLength(static_cast<int>(q->selectedText().size()));
            };
            QObject::connect(q, &QLineEdit::cursorPositionChanged, this, caret);
            QObject::connect(q, &QLineEdit::selectionChanged, this, caret);
            // Whatever reached the widget's text past the control goes back to the control's.
            QObject::connect(q, &QLineEdit::textEdited, this, [this, edit] {
                if (Node* node = Find(edit)) SyncEditText(node);
            });
            break;
        }
        case Kind::Memo: {
            auto* memo = static_cast<TMemo*>(c);
            auto* q = static_cast<QPlainTextEdit*>(w);
            QObject::connect(q, &QPlainTextEdit::textChanged, this, [this, memo, q] {
                Node* node = Find(memo);
                if (!node || node->Syncing) return;
                // One line per line of the widget (a last empty line included), one change.
                TStringList lines;
                const QString text = q->toPlainText();
                if (!text.isEmpty()) {
                    for (const QString& line : text.split(QLatin1Char('\n'))) lines.Add(L1(line));
                }
                bool same = lines.Count() == memo->Lines()->Count();
                for (int i = 0; same && i < lines.Count(); ++i) same = lines.Strings(i) == memo->Lines()->Strings(i);
                if (same) return;
                node->Syncing = true;
                Input(memo, [memo, &lines] { memo->Lines()->Assign(lines); });
                if (Node* again = Find(memo)) again->Syncing = false;
            });
            break;
        }
        case Kind::ListView: {
            auto* view = static_cast<TListView*>(c);
            auto* tree = static_cast<QTreeWidget*>(w);
            QObject::connect(tree->header(), &QHeaderView::sectionClicked, this, [this, view](int column) {
                if (Find(view)) Input(view, [view, column] { view->UserClickColumn(column); });
            });
            QObject::connect(tree->header(), &QHeaderView::sectionResized, this,
                             [this, view](int column, int, int size) {
                                 Node* node = Find(view);
                                 if (!node || node->Syncing || column >= view->Columns()->Count()) return;
                                 node->Syncing = true;
                                 Input(view, [view, column, size] { view->Columns()->Items(column)->SetWidth(size); });
                                 if (Node* again = Find(view)) again->Syncing = false;
                             });
            static_cast<ListViewDelegate*>(tree->itemDelegate())->Prepare = [this, view](QStyleOptionViewItem& option,
                                                                                         const QModelIndex& index) {
                Node* node = Find(view);
                return node ? PrepareCell(node, option, index) : true;
            };
            break;
        }
        default:
            break;
    }
}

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
    if (Node* n = Find(control)) SyncState(n);
    if (form && Find(form)) ApplyFocus(form->ActiveControl());
}

// ---------------------------------------------------------------------------------------------
// Events

Node* RendererCore::NodeOf(QObject* object) const {
    if (!object->isWidgetType()) return nullptr;
    for (auto* w = static_cast<QWidget*>(object); w; w = w->parentWidget()) {
        const auto it = FByWidget.find(w);
        if (it != FByWidget.end()) return it->second;
        if (w->isWindow()) return nullptr;  // a window not ours (a popup, a dialog)
    }
    return nullptr;
}

QPoint RendererCore::ClientPoint(Node* node, QWidget* from, QPoint position) const {
    QWidget* w = node->Widget;
    QPoint p = from == w ? position : from->mapTo(w, position);
    // A framed scrolling control counts from inside its frame.
    if (node->Type == Kind::ListView || node->Type == Kind::ListBox || node->Type == Kind::CheckListBox ||
        node->Type == Kind::Memo) {
        p -= static_cast<QFrame*>(w)->contentsRect().topLeft();
    }
    return p;
}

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
    n = NodeOf(watched);
    if (!n) return false;
    switch (event->type()) {
        case QEvent::ContextMenu:
            return true;  // controls open their own popup menus
        case QEvent::Wheel:
            // Tabs change by a click only (the control may refuse the change).
            return n->Type == Kind::PageControl && receiver == static_cast<PageControlWidget*>(n->Widget.data())->Bar();
        case QEvent::KeyPress:
            return KeyInput(n, receiver, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            return !(FPassedKey != 0 && key->key() == FPassedKey);
        }
        case QEvent::InputMethod: {
            const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
            if (n->Type == Kind::Memo) return false;
            auto* control = dynamic_cast<TWinControl*>(n->Control);
            if (!control) return true;
            for (const QChar ch : commit) {
                char typed = 0;
                if (!CharOf(QString(ch), typed)) continue;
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
    TControl* c = n->Control;
    const QEvent::Type type = e->type();
    // Tabs: a click on a tab asks the page control to change pages.
    if (n->Type == Kind::PageControl) {
        QTabBar* bar = static_cast<PageControlWidget*>(n->Widget.data())->Bar();
        if (receiver == bar) {
            if (type == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
                auto* pages = static_cast<TPageControl*>(c);
                const int tab = bar->tabAt(e->position().toPoint());
                if (tab >= 0 && tab < pages->PageCount()) {
                    TTabSheet* page = pages->Pages(tab);
                    Input(pages, [pages, page] { pages->UserSelectPage(page); });
                }
            }
            return type != QEvent::MouseMove;
        }
    }
    // Middle-button paste would change an edit's text behind the control's back.
    if ((n->Type == Kind::Edit || n->Type == Kind::Memo) && e->button() == Qt::MiddleButton) return true;
    // The control's own surface; in a combo box or date picker also its edit part.
    const bool surface = receiver == n->Widget || receiver == n->Surface || receiver == n->Client ||
                         n->Type == Kind::ComboBox || n->Type == Kind::DateTimePicker;
    if (!surface) return false;  // scroll bars, headers, a radio group's buttons: their own signals
    // A whole check box or radio button takes clicks, not only its box and caption.
    const bool list = n->Type == Kind::ListView || n->Type == Kind::ListBox || n->Type == Kind::CheckListBox ||
                      n->Type == Kind::CheckBox || n->Type == Kind::RadioButton;
    const QPoint client = ClientPoint(n, receiver, e->position().toPoint());
    FLastGlobal = e->globalPosition().toPoint();
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    TMouseButton button = mbLeft;
    switch (type) {
        case QEvent::MouseButtonPress: {
            if (!ButtonOf(e->button(), button)) return list;
            FPressGlobal = e->globalPosition().toPoint();
            if (n->Type == Kind::ListView) {
                auto* view = static_cast<TListView*>(c);
                Input(view,
                      [view, button, shift, client] { view->UserMouseDown(button, shift, client.x(), client.y()); });
                return true;
            }
            if (n->Type == Kind::ListBox || n->Type == Kind::CheckListBox) {
                auto* box = static_cast<TCustomListBox*>(c);
                auto* q = static_cast<QListWidget*>(n->Widget.data());
                const QPoint at = n->Surface->mapFrom(receiver, e->position().toPoint());
                QListWidgetItem* item = q->itemAt(at);
                const int index = item ? q->row(item) : -1;
                bool onCheck = false;
                if (item && n->Type == Kind::CheckListBox) {
                    QStyleOptionViewItem option;
                    option.initFrom(q);
                    option.rect = q->visualItemRect(item);
                    option.features |= QStyleOptionViewItem::HasCheckIndicator;
                    onCheck =
                        q->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, q).contains(at);
                }
                Input(box, [box, button, shift, client] { box->UserMouseDown(button, shift, client.x(), client.y()); });
                if (!Find(box)) return true;
                if (index >= 0 && button == mbLeft) {
                    Input(box, [box, index, shift] { box->UserClickItem(index, shift); });
                    if (onCheck && Find(box)) {
                        auto* checks = static_cast<TCheckListBox*>(box);
                        Input(checks, [checks, index] { checks->UserToggleCheck(index); });
                    }
                } else if (button == mbLeft && box->CanFocus()) {
                    Input(box, [box] { box->SetFocus(); });
                }
                return true;
            }
            auto* win = dynamic_cast<TWinControl*>(c);
            if (win && button == mbLeft && !FocusesItself(n->Type) && win->TabStop() && win->CanFocus() &&
                !win->Focused()) {
                Input(win, [win] { win->SetFocus(); });
                // A control that kept the focus elsewhere (a refused value) gets no click.
                if (!Find(win) || !win->Focused()) return true;
            }
            Input(c, [c, button, shift, client] { c->UserMouseDown(button, shift, client.x(), client.y()); });
            return !Find(c);
        }
        case QEvent::MouseMove: {
            if (e->buttons() == Qt::NoButton) return list;
            Input(c, [c, shift, client] { c->UserMouseMove(shift, client.x(), client.y()); });
            if (Find(c) && c->Dragging()) DragMove(n, e->globalPosition().toPoint(), client);
            return list || !Find(c);
        }
        case QEvent::MouseButtonRelease: {
            if (!ButtonOf(e->button(), button)) return list;
            Input(c, [c, button, shift, client] { c->UserMouseUp(button, shift, client.x(), client.y()); });
            bool dropped = false;
            if (Find(c) && c->Dragging()) {
                QPoint at;
                Node* target = TargetAt(e->globalPosition().toPoint(), at);
                TControl* onto = target ? target->Control : nullptr;
                Input(c, [onto, at] { TControl::UserDragDrop(onto, at.x(), at.y()); });
                dropped = true;
            }
            DragEnd();
            const bool inside = n->Surface->rect().contains(n->Surface->mapFrom(receiver, e->position().toPoint()));
            if (!dropped && button == mbLeft && inside && Find(c) &&
                (n->Type == Kind::ListView || n->Type == Kind::CheckBox || n->Type == Kind::RadioButton)) {
                Input(c, [c] { c->UserClick(); });
            }
            return list || !Find(c);
        }
        case QEvent::MouseButtonDblClick: {
            if (e->button() != Qt::LeftButton) return list;
            Input(c, [c] { c->UserDblClick(); });
            return list || !Find(c);
        }
        default:
            return false;
    }
}

Node* RendererCore::TargetAt(QPoint global, QPoint& client) const {
    std::vector<QWidget*> windows;
    if (QWidget* active = QApplication::activeWindow()) windows.push_back(active);
    for (const auto& [component, node] : FNodes) {
        if (node->Type == Kind::Form && node->Widget && node->Widget->isWindow() && node->Widget->isVisible()) {
            windows.push_back(node->Widget);
        }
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

void RendererCore::DragMove(Node* source, QPoint global, QPoint) {
    QPoint at;
    Node* target = TargetAt(global, at);
    bool accept = false;
    if (target) {
        TControl* onto = target->Control;
        Input(source->Control, [&accept, onto, at] { accept = TControl::UserDragOver(onto, at.x(), at.y()); });
    }
    const bool far = (global - FPressGlobal).manhattanLength() >= QApplication::startDragDistance();
    if (!accept && !far) return;
    FDragSource = source->Control;
    const Qt::CursorShape shape = accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
    if (FDragCursor) {
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        FDragCursor = true;
    }
}

void RendererCore::DragEnd() {
    FDragSource = nullptr;
    if (!FDragCursor) return;
    QApplication::restoreOverrideCursor();
    FDragCursor = false;
}

// ---------------------------------------------------------------------------------------------
// Keys

bool RendererCore::KeyInput(Node* n, QWidget* receiver, QKeyEvent* e) {
    FPassedKey = 0;
    // Keys reaching the window itself belong to the form's focused control.
    if (n->Type == Kind::Form) {
        if (Node* active = Find(static_cast<TForm*>(n->Control)->ActiveControl())) n = active;
    }
    auto* control = dynamic_cast<TWinControl*>(n->Control);
    if (!control) return true;
    const int key = e->key();
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const TShiftState shift = ShiftOf(modifiers);
    const uint16_t vk = VirtualKey(key);
    char typed = 0;
    const bool types = CharOf(e->text(), typed) && !(ctrl && static_cast<unsigned char>(typed) < 0x20);
    const auto pass = [&] {
        FPassedKey = key;
        return false;
    };

    if (n->Type == Kind::Memo) {
        auto* memo = static_cast<TMemo*>(control);
        auto* q = static_cast<QPlainTextEdit*>(n->Widget.data());
        if (vk) Input(memo, [memo, vk, shift] { memo->UserKeyDown(vk, shift); });
        if (!Find(memo) || !memo->AcceptsInput()) return true;
        if (types && typed != 0x1B) {
            if (memo->ReadOnly()) return true;
            char k = typed;
            if (memo->OnKeyPress) Input(memo, [memo, &k] { memo->OnKeyPress(memo, k); });
            if (!Find(memo) || k == 0) return true;
            const int length = static_cast<int>(q->toPlainText().size());
            if (k != '\b' && memo->MaxLength() > 0 && length >= memo->MaxLength()) return true;
            if (k == typed) return pass();
            q->insertPlainText(QString(QChar(static_cast<unsigned char>(k))));
            return true;
        }
        if (IsNavigation(key) || key == Qt::Key_Delete ||
            (ctrl && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_A))) {
            return pass();
        }
        return true;
    }

    if (n->Type == Kind::Edit) {
        auto* edit = static_cast<TCustomEdit*>(control);
        auto* q = static_cast<QLineEdit*>(n->Widget.data());
        if (ctrl && key == Qt::Key_V) {
            const std::string text = L1(QApplication::clipboard()->text());
            Input(edit, [edit, text] { edit->UserPaste(text); });
            return true;
        }
        if (ctrl && (key == Qt::Key_C || key == Qt::Key_X)) {
            if (q->echoMode() == QLineEdit::Normal && q->hasSelectedText())
                QApplication::clipboard()->setText(q->selectedText());
            if (key == Qt::Key_X && !edit->ReadOnly() && q->hasSelectedText()) {
                Input(edit, [edit] { edit->UserKeyDown(VK_DELETE); });
            }
            return true;
        }
        if (ctrl && key == Qt::Key_A) {
            Input(edit, [edit] { edit->SelectAll(); });
            return true;
        }
    }

    if (vk) Input(control, [control, vk, shift] { control->UserKeyDown(vk, shift); });
    if (!Find(control)) return true;

    switch (n->Type) {
        case Kind::ComboBox: {
            auto* combo = static_cast<TComboBox*>(control);
            if (types) Input(combo, [combo, typed] { combo->UserKeyPress(typed); });
            if (!Find(combo)) return true;
            // Moving through the list (and a drop-down list's search by letter) is the widget's;
            // it reports the choice through its activated signal.
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                key == Qt::Key_F4) {
                return pass();
            }
            if (combo->Style() == csDropDownList && types && static_cast<unsigned char>(typed) >= 0x20) return pass();
            return true;
        }
        case Kind::ListView: {
            auto* view = static_cast<TListView*>(control);
            if (IsNavigation(key) && key != Qt::Key_Left && key != Qt::Key_Right && view->Items()->Count() > 0) {
                auto* tree = static_cast<QTreeWidget*>(n->Widget.data());
                const int count = view->Items()->Count();
                const TListItem* from = view->ItemFocused() ? view->ItemFocused() : view->Selected();
                const int current = from ? from->Index() : -1;
                const int rowHeight = std::max(1, tree->sizeHintForRow(0));
                const int page = std::max(1, tree->viewport()->height() / rowHeight - 1);
                int target = current;
                switch (key) {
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
                target = std::clamp(target, 0, count - 1);
                Input(view, [view, target, shift] {
                    TListItem* item = view->Items()->Item(target);
                    if (shift.Contains(ssShift) && view->MultiSelect())
                        item->SetSelected(true);
                    else
                        view->SetSelected(item);
                    view->SetItemFocused(item);
                });
                if (Node* again = Find(view); again && target < tree->topLevelItemCount())
                    tree->scrollToItem(tree->topLevelItem(target));
            }
            break;
        }
        case Kind::ListBox:
        case Kind::CheckListBox: {
            auto* box = static_cast<TCustomListBox*>(control);
            const int count = box->Items()->Count();
            if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End) && count > 0) {
                const int current = box->ItemIndex();
                int target = key == Qt::Key_Up     ? current - 1
                             : key == Qt::Key_Down ? current + 1
                             : key == Qt::Key_Home ? 0
                                                   : count - 1;
                target = std::clamp(target, 0, count - 1);
                if (target != current) Input(box, [box, target, shift] { box->UserClickItem(target, shift); });
            } else if (key == Qt::Key_Space && n->Type == Kind::CheckListBox && box->ItemIndex() >= 0) {
                auto* checks = static_cast<TCheckListBox*>(box);
                const int index = box->ItemIndex();
                Input(checks, [checks, index] { checks->UserToggleCheck(index); });
            }
            break;
        }
        case Kind::PageControl:
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                auto* pages = static_cast<TPageControl*>(control);
                TTabSheet* next = pages->FindNextPage(pages->ActivePage(), key == Qt::Key_Right, true);
                if (next) Input(pages, [pages, next] { pages->UserSelectPage(next); });
            }
            break;
        default:
            break;
    }
    if (types && Find(control)) Input(control, [control, typed] { control->UserKeyPress(typed); });
    (void)receiver;
    return true;
}

}  // namespace vantrel::qt
