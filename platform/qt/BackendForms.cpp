// Forms: a top-level form is a window of its own; a form with a parent (the progress window) is a
// child widget that draws its frame and caption around its client area.
#include <QApplication>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

constexpr size_t kAppliedKept = 4;

// The geometries recently given to the window, so that the window system's answer to them is
// not taken for the person's move.
struct FormState : NodeState {
    std::vector<QRect> Applied;
    QSize Made;  // the size a window that may be maximised was made: never smaller than this
    void Remember(const QRect& rect) {
        Applied.push_back(rect);
        if (Applied.size() > kAppliedKept) Applied.erase(Applied.begin());
    }
};

class FormBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        auto* form = new FormWidget(parent, parent ? Qt::Widget : Qt::Window);
        if (parent) {
            // A form inside another window draws its own frame and caption around its client.
            n.Client = new QWidget(form);
            n.Surface = n.Client;
        }
        return form;
    }

    void Connect(Node& n) override {
        auto* form = static_cast<TForm*>(n.Control);
        auto* q = static_cast<FormWidget*>(n.Widget.data());
        q->OnCloseRequest = [this, form] {
            if (Core.Find(form)) Core.Input(form, [form] { form->UserClose(); });
        };
        q->OnGeometry = [this, form] {
            Node* node = Core.Find(form);
            if (!node || !node->Widget || !node->Widget->isVisible()) return;
            const QRect now(node->Widget->pos(), node->Widget->size());
            auto& state = node->StateAs<FormState>();
            if (std::find(state.Applied.begin(), state.Applied.end(), now) != state.Applied.end()) return;
            const QRect model(form->Left(), form->Top(), form->ClientWidth(), form->ClientHeight());
            if (now == model) return;
            state.Remember(now);
            Core.Input(form, [form, now] {
                form->SetBounds(now.x(), now.y(), now.width() + form->FrameWidth(), now.height() + form->FrameHeight());
            });
        };
        q->OnActivated = [this, form] {
            if (Core.Find(form) && Application && form->Visible() && Application->ActiveForm() != form) {
                Core.Input(form, [form] { Application->SetActiveForm(form); });
            }
        };
    }

    void Sync(Node& n, TProp property, int) override {
        if (property == TProp::Repaint || property == TProp::Caption || property == TProp::Appearance ||
            property == TProp::Picture) {
            SyncFlags(n);
            if (property == TProp::Appearance) SyncGeometry(n);
        }
    }

    void SyncGeometry(Node& n) override {
        auto* form = static_cast<TForm*>(n.Control);
        QWidget* w = n.Widget;
        if (!w->isWindow()) {
            // Its frame and caption, then the client area inside them.
            const int side = form->FrameWidth() / 2;
            const int top = form->FrameHeight() - side;
            w->setGeometry(form->Left(), form->Top(), std::max(0, form->Width()), std::max(0, form->Height()));
            static_cast<FormWidget*>(w)->SetCaptionBar(
                top > side ? QRect(side, side, std::max(0, form->Width() - 2 * side), top - side - 1) : QRect());
            n.Client->setGeometry(side, top, form->ClientWidth(), form->ClientHeight());
            return;
        }
        const QRect rect(form->Left(), form->Top(), form->ClientWidth(), form->ClientHeight());
        n.StateAs<FormState>().Remember(rect);
        const TFormBorderStyle border = form->BorderStyle();
        if (border == bsSizeable || border == bsSizeToolWin) {
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->resize(rect.size());
        } else if (border == bsSingle && (form->BorderIcons() & biMaximize)) {
            // A single border with a maximise box: the window may be maximised, and is no
            // smaller than it was made (not than it was maximised: Restore gives back that size);
            // the maximised window's place and size are the window system's.
            auto& state = n.StateAs<FormState>();
            if (!state.Made.isValid()) state.Made = rect.size();
            w->setMinimumSize(state.Made);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
            w->resize(rect.size());
        } else {
            w->setFixedSize(rect.size());
        }
        w->move(rect.topLeft());
    }

    void SyncVisible(Node& n) override {
        if (!n.Widget->isWindow()) Backend::SyncVisible(n);  // a window shows and hides with the form
    }

    // A form has its own font: it is where its controls' fonts come from.
    void SyncFont(Node& n) override { n.Widget->setFont(ToQFont(*n.Control->Font())); }

    // A form inside another window (a progress window) covers what lies under it.
    bool FillsBackground(const Node& n) const override { return !n.Widget->isWindow(); }
    bool FocusesItself(const Node&) const override { return true; }

private:
    static void SyncFlags(Node& n) {
        auto* form = static_cast<TForm*>(n.Control);
        QWidget* w = n.Widget;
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
};

}  // namespace

std::unique_ptr<Backend> MakeFormBackend(RendererCore& core) { return std::make_unique<FormBackend>(core); }

}  // namespace vantrel::qt
