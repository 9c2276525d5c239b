// Pictures: images (at the top left, centred or stretched) and bevels.
#include <QFrame>

#include "QtConvert.h"
#include "QtWidgets.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

// MouseFirst-style hooks are not needed here: both kinds only show something, and Sync reads this
// tag to tell whether the widget may be cast to ImageWidget.
enum Variant { Image, Bevel };

class PictureBackend final : public Backend {
public:
    using Backend::Backend;

    // Whatever is not a TImage becomes a bevel, so only the classes registered for this backend
    // may reach it. The frame gets its look here once, as Sync skips bevels.
    QWidget* Create(Node& n, QWidget* parent) override {
        if (dynamic_cast<TImage*>(n.Control)) {
            n.Variant = Image;
            return new ImageWidget(parent);
        }
        n.Variant = Bevel;
        auto* bevel = new QFrame(parent);
        bevel->setFrameShape(QFrame::Box);
        bevel->setFrameShadow(QFrame::Sunken);
        return bevel;
    }

    void Sync(Node& n, TProp property, int) override {
        if (n.Variant != Image || property == TProp::Font || property == TProp::Focus) return;
        auto* image = static_cast<TImage*>(n.Control);
        const TGraphic* graphic = image->Picture()->Graphic();
        // A missing or empty graphic becomes a null pixmap, which clears the previous picture,
        // since ImageWidget paints nothing for it.
        static_cast<ImageWidget*>(n.Widget.data())
            ->SetPicture(graphic && !graphic->Empty() ? ToQPixmap(graphic->Pixels()) : QPixmap(), image->Stretch(),
                         image->Center());
    }
};

}  // namespace

std::unique_ptr<Backend> MakePictureBackend(RendererCore& core) { return std::make_unique<PictureBackend>(core); }

}  // namespace vantrel::qt
