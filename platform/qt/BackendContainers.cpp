// Containers and panels, and the texts and bars on them: panels, group boxes, scroll boxes,
// labels, static texts, status bars, progress bars, and any other control (a plain widget).
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

// Gives each control its Qt widget and copies the control's properties onto it, in that direction
// only. Create tries the control's class against a chain of casts and stores the kind it finds in
// the node. Sync, ChildChanged and Transparent then go by that stored number and cast without
// checking, so a node must have passed through Create first and its number must keep matching its
// widget.
enum Variant { Panel, GroupBox, ScrollBox, Label, StaticText, StatusBar, ProgressBar, Plain };

class ContainerBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        TControl* c = n.Control;
        if (dynamic_cast<TPanel*>(c)) return Made(n, Panel, new PanelWidget(parent));
        if (dynamic_cast<TGroupBox*>(c)) return Made(n, GroupBox, new QGroupBox(parent));
        if (dynamic_cast<TScrollBox*>(c)) {
            auto* area = new QScrollArea(parent);
            // The inner widget needs no parent here: setWidget puts it into the area, which then
            // owns it.
            auto* inner = new QWidget;
            area->setWidget(inner);
            // The inner widget's size comes from ChildChanged. A resizable area would stretch it
            // to the view instead and override that size.
            area->setWidgetResizable(false);
            n.Client = inner;
            n.Surface = inner;
            return Made(n, ScrollBox, area);
        }
        if (dynamic_cast<TLabel*>(c) || dynamic_cast<TStaticText*>(c)) {
            auto* label = new QLabel(parent);
            // QLabel guesses the format by default, so a caption such as "<b>x</b>" would be shown
            // as bold text rather than as typed.
            label->setTextFormat(Qt::PlainText);
            label->setMargin(0);
            // With no indent set, a QLabel that has a frame shifts its text by half the width of
            // an "x"; a static text with a border would then start further right than one without.
            label->setIndent(0);
            return Made(n, dynamic_cast<TLabel*>(c) ? Label : StaticText, label);
        }
        if (dynamic_cast<TStatusBar*>(c)) return Made(n, StatusBar, new StatusBarWidget(parent));
        if (dynamic_cast<TProgressBar*>(c)) {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            return Made(n, ProgressBar, bar);
        }
        return Made(n, Plain, new QWidget(parent));
    }

    // Apart from Font and Focus, which change nothing here, the property hardly matters: each call
    // writes all the values of the control's kind again, so a new value only has to be added to
    // its case.
    void Sync(Node& n, TProp property, int) override {
        if (property == TProp::Font || property == TProp::Focus) return;
        TControl* c = n.Control;
        QWidget* w = n.Widget;
        switch (n.Variant) {
            case Panel: {
                auto* panel = static_cast<TPanel*>(c);
                auto* q = static_cast<PanelWidget*>(w);
                q->SetCaption(PlainCaption(panel->Caption()), ToQAlignment(panel->Alignment()));
                // A single border wins over both bevels, which are then not looked at.
                if (panel->BorderStyle() == bsSingle) {
                    q->setFrameStyle(QFrame::Box | QFrame::Plain);
                } else {
                    // The outer bevel decides if there is one, otherwise the inner. Outer bvNone
                    // with inner bvLowered gives a sunken panel; outer bvSpace gives no frame,
                    // whatever the inner one is.
                    const TBevelCut cut = panel->BevelOuter() != bvNone ? panel->BevelOuter() : panel->BevelInner();
                    q->setFrameShape(cut == bvNone || cut == bvSpace ? QFrame::NoFrame : QFrame::Panel);
                    q->setFrameShadow(cut == bvLowered ? QFrame::Sunken : QFrame::Raised);
                }
                // A bevel width of 0 still gives a line one pixel wide.
                q->setLineWidth(std::max(1, panel->BevelWidth()));
                break;
            }
            case GroupBox:
                static_cast<QGroupBox*>(w)->setTitle(UnmarkedCaption(static_cast<TGroupBox*>(c)->Caption()));
                break;
            case ScrollBox:
                static_cast<QScrollArea*>(w)->setFrameStyle(
                    static_cast<TScrollBox*>(c)->BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
                break;
            case Label: {
                auto* label = static_cast<TLabel*>(c);
                auto* q = static_cast<QLabel*>(w);
                q->setText(PlainCaption(label->Caption()));
                // setAlignment replaces the vertical part too, and QLabel centres text vertically
                // by default, so AlignTop keeps the text at the top of a label taller than it.
                q->setAlignment(ToQAlignment(label->Alignment()) | Qt::AlignTop);
                q->setWordWrap(label->WordWrap());
                if (property == TProp::Appearance) Core.SyncPalette(&n);
                break;
            }
            case StaticText: {
                auto* text = static_cast<TStaticText*>(c);
                auto* q = static_cast<QLabel*>(w);
                q->setText(PlainCaption(text->Caption()));
                q->setAlignment(ToQAlignment(text->Alignment()) | Qt::AlignTop);
                q->setFrameStyle(text->BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
                break;
            }
            case StatusBar: {
                auto* bar = static_cast<TStatusBar*>(c);
                // The list is built anew at each call, so panels added, removed or moved need no
                // tracking. It is handed over even when SimplePanel is set, together with the
                // simple text.
                std::vector<StatusBarWidget::Panel> panels;
                for (int i = 0; i < bar->Panels()->Count(); ++i) {
                    const TStatusPanel* p = bar->Panels()->Items(i);
                    panels.push_back({L1(p->Text()), p->Width(), ToQAlignment(p->Alignment())});
                }
                static_cast<StatusBarWidget*>(w)->SetPanels(std::move(panels), bar->SimplePanel(),
                                                            L1(bar->SimpleText()));
                break;
            }
            case ProgressBar: {
                auto* bar = static_cast<TProgressBar*>(c);
                auto* q = static_cast<QProgressBar*>(w);
                // The range goes first because QProgressBar ignores a value outside its range:
                // going from 0..100 to 0..500 with position 300, the 300 would be dropped if set
                // earlier. A range of 0..0 makes the bar a busy indicator.
                q->setRange(bar->Min(), bar->Max());
                q->setValue(bar->Position());
                break;
            }
            default:
                break;
        }
    }

    // A scroll box's scrolled area reaches to its lowest and right-most visible control.
    void ChildChanged(Node& n) override {
        if (n.Variant != ScrollBox) return;
        auto* box = static_cast<TWinControl*>(n.Control);
        // Starting at 0 means a box without visible controls gets an empty area, and controls left
        // of or above the origin add nothing.
        int right = 0;
        int bottom = 0;
        for (int i = 0; i < box->ControlCount(); ++i) {
            const TControl* child = box->Controls(i);
            if (!child->Visible()) continue;
            // Controls at 10 with width 50 and at 40 with width 30 reach to 60 and 70, so the area
            // becomes 70 wide.
            right = std::max(right, child->Left() + child->Width());
            bottom = std::max(bottom, child->Top() + child->Height());
        }
        n.Client->resize(right, bottom);
    }

    // The kind is tested before the cast, so this is false for everything but a label, static
    // texts included.
    bool Transparent(const Node& n) const override {
        return n.Variant == Label && static_cast<const TLabel*>(n.Control)->Transparent();
    }

private:
    // Stores the kind and hands the widget back, so that Create can do both in one return and no
    // branch leaves the kind unset.
    static QWidget* Made(Node& n, Variant variant, QWidget* widget) {
        n.Variant = variant;
        return widget;
    }
};

}  // namespace

std::unique_ptr<Backend> MakeContainerBackend(RendererCore& core) { return std::make_unique<ContainerBackend>(core); }

}  // namespace vantrel::qt
