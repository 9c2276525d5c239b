/*
 * Owns the core and the dialog service, which keeps a plain pointer to the core and so is made
 * after it and freed before it.
 */
#include "QtRenderer.h"

#include "QtDialogs.h"
#include "RendererCore.h"

namespace vantrel::qt {

TQtRenderer::TQtRenderer()
    : FCore(std::make_unique<RendererCore>()), FDialogs(std::make_unique<QtDialogs>(FCore.get())) {
    SetDialogService(FDialogs.get());
}

TQtRenderer::~TQtRenderer() {
    // Another service may have been installed since; that one stays.
    if (&DialogService() == FDialogs.get()) SetDialogService(nullptr);
    FDialogs.reset();
    FCore.reset();
}

QWidget* TQtRenderer::Widget(const TControl* control) const { return FCore->Widget(control); }

IDialogService* TQtRenderer::Dialogs() const { return FDialogs.get(); }

}  // namespace vantrel::qt
