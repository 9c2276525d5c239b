// Page controls and their pages: a row of tabs over a stack of pages, so that the active page
// shows even when its tab is hidden. A click on a tab asks the page control to change pages (it
// may refuse); the wheel does not change tabs. The row draws the active page's tab as the current
// one (none when that tab is hidden) and keeps it in view.
#include <QMouseEvent>
#include <QStackedWidget>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

enum Variant { Pages, Sheet };

class PageBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        if (dynamic_cast<TTabSheet*>(n.Control)) {
            n.Variant = Sheet;
            return new QWidget(parent);
        }
        n.Variant = Pages;
        auto* widget = new PageControlWidget(parent);
        n.Client = widget->Stack();
        auto* pages = static_cast<TPageControl*>(n.Control);
        widget->Bar()->OnTabPressed = [this, pages](int index) {
            if (!Core.Find(pages) || index < 0 || index >= pages->PageCount()) return;
            TTabSheet* page = pages->Pages(index);
            Core.Input(pages, [pages, page] { pages->UserSelectPage(page); });
        };
        return widget;
    }

    void Sync(Node& n, TProp property, int) override {
        if (n.Variant == Sheet) {
            if (property != TProp::Caption) return;
            auto* sheet = static_cast<TTabSheet*>(n.Control);
            if (Node* pc = sheet->PageControl() ? Core.Find(sheet->PageControl()) : nullptr) {
                Widget(*pc)->Bar()->SetTabText(sheet->PageIndex(), UnmarkedCaption(sheet->Caption()));
            }
            return;
        }
        // Pages are added once the sheets exist (ChildChanged).
        if (property == TProp::TabVisible) {
            // The row of tabs comes or goes with the first or last visible tab.
            const TRect area = static_cast<TPageControl*>(n.Control)->DisplayRect();
            Widget(n)->SetDisplayRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
        }
        if (property == TProp::Pages || property == TProp::TabVisible)
            SyncPages(n);
        else if (property == TProp::ActivePage)
            SyncActivePage(n);
    }

    void SyncState(Node& n) override {
        if (n.Variant == Pages) SyncActivePage(n);
    }

    void SyncGeometry(Node& n) override {
        if (n.Variant == Sheet) return;  // placed by its page control
        const TRect area = static_cast<TPageControl*>(n.Control)->DisplayRect();
        Widget(n)->SetDisplayRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
        Backend::SyncGeometry(n);
    }

    void SyncVisible(Node& n) override {
        if (n.Variant == Pages) Backend::SyncVisible(n);  // a page shows when it is the active one
    }

    void ChildChanged(Node& n) override {
        if (n.Variant == Pages) SyncPages(n);
    }

    bool FocusesItself(const Node& n) const override { return n.Variant == Pages; }

    bool BlocksWheel(const Node& n, const QWidget* receiver) const override {
        return n.Variant == Pages && receiver == static_cast<const PageControlWidget*>(n.Widget.data())->Bar();
    }

    std::optional<bool> MouseFirst(Node& n, QWidget* receiver, QMouseEvent* e) override {
        if (n.Variant != Pages || receiver != Widget(n)->Bar()) return std::nullopt;
        // The row reports a press on a tab itself (OnTabPressed); the arrows are its own.
        return e->type() == QEvent::MouseMove;
    }

    std::optional<bool> KeyAfter(Node& n, const KeyPress& key) override {
        if (n.Variant != Pages || (key.Key != Qt::Key_Left && key.Key != Qt::Key_Right)) return std::nullopt;
        auto* pages = static_cast<TPageControl*>(n.Control);
        TTabSheet* next = pages->FindNextPage(pages->ActivePage(), key.Key == Qt::Key_Right, true);
        if (next) Core.Input(pages, [pages, next] { pages->UserSelectPage(next); });
        return std::nullopt;
    }

private:
    static PageControlWidget* Widget(Node& n) { return static_cast<PageControlWidget*>(n.Widget.data()); }

    void SyncPages(Node& n) {
        auto* pages = static_cast<TPageControl*>(n.Control);
        PageControlWidget* q = Widget(n);
        std::vector<TabRowWidget::Tab> tabs;
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* sheet = pages->Pages(i);
            tabs.push_back({UnmarkedCaption(sheet->Caption()), sheet->TabVisible()});
            if (Node* s = Core.Find(sheet); s && s->Widget && q->Stack()->indexOf(s->Widget) < 0)
                q->Stack()->addWidget(s->Widget);
        }
        q->Bar()->SetTabs(std::move(tabs));
        q->Layout();
        SyncActivePage(n);
    }

    void SyncActivePage(Node& n) {
        auto* pages = static_cast<TPageControl*>(n.Control);
        PageControlWidget* q = Widget(n);
        TTabSheet* active = pages->ActivePage();
        q->Bar()->SetCurrent(active && active->TabVisible() ? pages->ActivePageIndex() : -1);
        Node* s = active ? Core.Find(active) : nullptr;
        q->ShowPage(s ? s->Widget.data() : nullptr);
    }
};

}  // namespace

std::unique_ptr<Backend> MakePageBackend(RendererCore& core) { return std::make_unique<PageBackend>(core); }

}  // namespace vantrel::qt
