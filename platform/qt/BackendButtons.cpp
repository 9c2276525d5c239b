// Buttons and check boxes: push buttons, speed buttons, check boxes and radio buttons. A push or
// speed button is clicked through the widget's own signal; a check box or radio button takes the
// mouse itself, so that its click comes between the mouse going down and up.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "QtConvert.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

// Create stores one of these in the node, and the later methods choose their casts by it; a wrong
// value would make those casts invalid.
enum Variant { Push, Speed, Check, Radio };

// State goes one way, from the control to the widget, in Sync; clicks go the other way through
// Core.Input. After a click SyncState copies the control's state again, so the control has the
// last word on what is shown.
class ButtonBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        if (dynamic_cast<TButton*>(n.Control)) {
            n.Variant = Push;
            auto* button = new QPushButton(parent);
            // Qt makes push buttons inside a dialog auto-default, so that Enter presses the
            // focused one. With that off, the control's Default property alone decides.
            button->setAutoDefault(false);
            return button;
        }
        if (dynamic_cast<TSpeedButton*>(n.Control)) {
            n.Variant = Speed;
            return new QToolButton(parent);
        }
        if (dynamic_cast<TCheckBox*>(n.Control)) {
            n.Variant = Check;
            return new QCheckBox(parent);
        }
        // What is none of the three kinds above is taken for a radio button, so a new kind of
        // control needs its own test before this line.
        n.Variant = Radio;
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false);  // the control unchecks its siblings itself
        return radio;
    }

    void Connect(Node& n) override {
        // Check boxes and radio buttons report their clicks from BeforeMouseUp, so hooking their
        // signal too would open a second path for the same click.
        if (n.Variant != Push && n.Variant != Speed) return;
        TControl* c = n.Control;
        auto* q = static_cast<QAbstractButton*>(n.Widget.data());
        QObject::connect(q, &QAbstractButton::clicked, q, [this, c] {
            // The lambda holds a bare pointer, so the core is asked whether it still knows the
            // control before anything is called on it.
            if (Core.Find(c)) Core.Input(c, [c] { c->UserClick(); });
        });
    }

    void Sync(Node& n, TProp property, int) override {
        if (property == TProp::Font || property == TProp::Focus) return;
        // Whatever the property, everything the widget shows is written again, which is why the
        // index is not used.
        switch (n.Variant) {
            case Push: {
                auto* button = static_cast<TButton*>(n.Control);
                auto* q = static_cast<QPushButton*>(n.Widget.data());
                q->setText(L1(button->Caption()));
                q->setDefault(button->Default());
                break;
            }
            case Speed: {
                auto* button = static_cast<TSpeedButton*>(n.Control);
                auto* q = static_cast<QToolButton*>(n.Widget.data());
                // Setting the checked state from code emits toggled; the blocker keeps this copy
                // from the control silent.
                const QSignalBlocker block(q);
                q->setText(L1(button->Caption()));
                const TBitmap* glyph = button->Glyph();
                q->setIcon(glyph->Empty() ? QIcon() : QIcon(ToQPixmap(glyph->Pixels())));
                if (!glyph->Empty()) q->setIconSize(QSize(glyph->Width(), glyph->Height()));
                // A glyph with an empty caption shows the icon alone, a glyph with a caption puts
                // the text beside it, and no glyph leaves only text.
                q->setToolButtonStyle(glyph->Empty() ? Qt::ToolButtonTextOnly
                                                     : (button->Caption().empty() ? Qt::ToolButtonIconOnly
                                                                                  : Qt::ToolButtonTextBesideIcon));
                q->setAutoRaise(button->Flat());
                // This has to come before setChecked, which Qt ignores on a button that is not
                // checkable. A button outside any group is made checkable too while it is down.
                q->setCheckable(button->GroupIndex() > 0 || button->Down());
                q->setChecked(button->Down());
                break;
            }
            case Check: {
                auto* box = static_cast<TCheckBox*>(n.Control);
                auto* q = static_cast<QCheckBox*>(n.Widget.data());
                const QSignalBlocker block(q);
                q->setText(L1(box->Caption()));
                // Worked out afresh each time: a grey box needs three states even when the person
                // may not choose grey, and returns to two once the grey is gone.
                q->setTristate(box->AllowGrayed() || box->State() == cbGrayed);
                q->setCheckState(box->State() == cbChecked  ? Qt::Checked
                                 : box->State() == cbGrayed ? Qt::PartiallyChecked
                                                            : Qt::Unchecked);
                // Right-to-left layout is what puts the caption to the left of the box.
                q->setLayoutDirection(box->Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
                break;
            }
            default: {
                auto* radio = static_cast<TRadioButton*>(n.Control);
                auto* q = static_cast<QRadioButton*>(n.Widget.data());
                const QSignalBlocker block(q);
                q->setText(L1(radio->Caption()));
                // Unchecking works here because auto-exclusive is off; Qt refuses to uncheck the
                // checked button of an exclusive group.
                q->setChecked(radio->Checked());
                q->setLayoutDirection(radio->Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
                break;
            }
        }
    }

    void SyncState(Node& n) override {
        // A checkable speed button flips itself when clicked, before the control has decided, so
        // its state is written back. A push button has no such state to restore.
        if (n.Variant != Push) Sync(n, TProp::Checked, -1);
    }

    bool FocusesItself(const Node&) const override { return true; }
    // A whole check box or radio button takes clicks, not only its box and caption.
    bool TakesMouse(const Node& n) const override { return n.Variant == Check || n.Variant == Radio; }

    // The click comes before the mouse-up, so that a mouse-up handler reads the new state.
    void BeforeMouseUp(Node& n, bool clicked) override {
        // Without a left release over the control the state stays as it is, so dragging off a
        // check box cancels the click.
        if (!clicked) return;
        // Push and speed buttons match neither cast and pass through untouched.
        if (auto* box = dynamic_cast<TCheckBox*>(n.Control))
            Core.Input(box, [box] { box->UserPress(); });
        else if (auto* radio = dynamic_cast<TRadioButton*>(n.Control))
            Core.Input(radio, [radio] { radio->UserPress(); });
    }
};

}  // namespace

std::unique_ptr<Backend> MakeButtonBackend(RendererCore& core) { return std::make_unique<ButtonBackend>(core); }

}  // namespace vantrel::qt
