// Menus and tool bars: tool bars with their buttons and separators (the pictures from the bar's
// image list), and popup menus run where the person clicked.
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <unordered_map>

#include "QtConvert.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

// Set once in Create and stored in the node. It tells which widget class the node has, and the
// casts below depend on it.
enum Variant { Bar, Button, Separator };

bool IsSeparator(const TToolButton* button) { return button->Style() == tbsSeparator || button->Style() == tbsDivider; }

// The open popup menus: the menu item behind each action (nullptr once the item is freed).
std::vector<std::unordered_map<QAction*, TMenuItem*>*> OpenMenus;

// Serves both the bars and what lies on them. A button takes its pictures, caption mode and flat
// look from its bar, so a change there has to reach the buttons.
class MenuBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        // A control that is not a tool button is treated as the bar itself.
        auto* button = dynamic_cast<TToolButton*>(n.Control);
        if (!button) {
            n.Variant = Bar;
            auto* bar = new QFrame(parent);
            bar->setFrameShape(QFrame::NoFrame);
            return bar;
        }
        if (IsSeparator(button)) {
            n.Variant = Separator;
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        n.Variant = Button;
        return new QToolButton(parent);
    }

    void Connect(Node& n) override {
        if (n.Variant != Button) return;
        TControl* c = n.Control;
        auto* q = static_cast<QToolButton*>(n.Widget.data());
        QObject::connect(q, &QAbstractButton::clicked, q, [this, c] {
            if (Core.Find(c)) Core.Input(c, [c] { c->UserClick(); });
        });
    }

    void Sync(Node& n, TProp property, int) override {
        if (property == TProp::Font || property == TProp::Focus) return;
        if (n.Variant == Bar) {
            if (property != TProp::Picture && property != TProp::Appearance) return;
            auto* bar = static_cast<TToolBar*>(n.Control);
            // Changes of the bar's pictures or look are passed on to its buttons. The Family check
            // comes first, so Variant is read only from nodes this backend made.
            for (int i = 0; i < bar->ControlCount(); ++i) {
                if (Node* b = Core.Find(bar->Controls(i)); b && b->Family == this && b->Variant == Button)
                    SyncButton(*b);
            }
            return;
        }
        // A frame cannot turn into a button, so the widget is made anew, and the node is not used
        // after that.
        if (IsSeparator(static_cast<TToolButton*>(n.Control)) != (n.Variant == Separator)) {
            Core.Rebuild(&n);  // a button became a separator or back
            return;
        }
        if (n.Variant == Button) SyncButton(n);
    }

    void SyncState(Node& n) override {
        // A checkable button flips its own mark when clicked; this sets it again from the
        // control's Down.
        if (n.Variant == Button) SyncButton(n);
    }

    void ImagesChanged(Node& n, const TImageList* images) override {
        if (n.Variant != Button) return;
        TToolBar* bar = static_cast<TToolButton*>(n.Control)->ToolBar();
        if (bar && bar->Images() == images) SyncButton(n);
    }

    // An item can be freed while its menu is open. Its entry is emptied rather than erased, so a
    // later choice of that action finds nullptr and does nothing.
    void ComponentDestroyed(TComponent* component) override {
        for (auto* menu : OpenMenus) {
            for (auto& [action, item] : *menu) {
                if (item == component) item = nullptr;
            }
        }
    }

private:
    void SyncButton(Node& n) {
        auto* button = static_cast<TToolButton*>(n.Control);
        auto* q = static_cast<QToolButton*>(n.Widget.data());
        const TToolBar* bar = button->ToolBar();
        const TImageList* images = bar ? bar->Images() : nullptr;
        const QIcon icon = Core.ImageIcon(images, button->ImageIndex());
        // Keeps setChecked from raising signals for a state that came from the control.
        const QSignalBlocker block(q);
        q->setText(L1(button->Caption()));
        q->setIcon(icon);
        if (images) q->setIconSize(QSize(images->Width(), images->Height()));
        if (icon.isNull())
            q->setToolButtonStyle(Qt::ToolButtonTextOnly);
        else
            q->setToolButtonStyle(bar && bar->ShowCaptions() ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        q->setAutoRaise(!bar || bar->Flat());
        // Must precede setChecked, which has no effect on a button that is not checkable. A
        // pressed button of another style is made checkable for that reason too.
        q->setCheckable(button->Style() == tbsCheck || button->Down());
        q->setChecked(button->Down());
    }
};

}  // namespace

// Builds a Qt menu from the item tree, waits until it closes and then runs the chosen item's
// click, so the handler runs after the menu has gone.
void RunPopupMenu(RendererCore&, TPopupMenu* menu, QPoint at) {
    QMenu qmenu;
    std::unordered_map<QAction*, TMenuItem*> actions;
    // A std::function, because it calls itself for submenus.
    const std::function<void(QMenu*, TMenuItem*)> build = [&](QMenu* into, TMenuItem* parent) {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (!item->Visible()) continue;
            if (item->IsLine()) {
                into->addSeparator();
                continue;
            }
            if (item->Count() > 0) {
                // An item with children becomes a submenu and gets no entry in the map, so only
                // end items can be chosen.
                QMenu* sub = into->addMenu(L1(item->Caption()));
                sub->setEnabled(item->Enabled());
                build(sub, item);
                continue;
            }
            // The text after a tab is the shortcut column of the menu.
            const std::string keys = item->ShortCut().empty() ? std::string() : "\t" + item->ShortCut();
            QAction* action = into->addAction(L1(item->Caption() + keys));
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
    // The map is a local variable, registered just for the time exec runs. It is removed by
    // address and not from the end, since another menu may open or close meanwhile.
    OpenMenus.push_back(&actions);
    QAction* chosen = qmenu.exec(at);
    OpenMenus.erase(std::find(OpenMenus.begin(), OpenMenus.end(), &actions));
    const auto it = chosen ? actions.find(chosen) : actions.end();
    // Read only after exec, when items freed meanwhile are already nullptr. A menu closed without
    // a choice ends here too.
    TMenuItem* item = it == actions.end() ? nullptr : it->second;
    if (!item) return;
    if (Application)
        Application->Guard([item] { item->UserClick(); });
    else
        item->UserClick();
}

std::unique_ptr<Backend> MakeMenuBackend(RendererCore& core) { return std::make_unique<MenuBackend>(core); }

}  // namespace vantrel::qt
