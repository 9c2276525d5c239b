// The Qt renderer of the component layer. While a TQtRenderer exists (after the QApplication is
// made), every form shown is a real window: its controls become widgets when it is first shown,
// each widget follows every change of its control, and what the person types, clicks, chooses
// and drags reaches the controls' entry points. Message boxes and file dialogs are real Qt
// dialogs, each running its own nested message loop, and the beep sounds.
#pragma once

#include <memory>

class IDialogService;
class QWidget;
class TControl;

namespace vantrel::qt {

class RendererCore;
class QtDialogs;

class TQtRenderer {
public:
    // Installs the renderer, its dialog service and the beep; forms already shown are realised.
    TQtRenderer();
    // Removes them again and frees every widget.
    ~TQtRenderer();
    TQtRenderer(const TQtRenderer&) = delete;
    TQtRenderer& operator=(const TQtRenderer&) = delete;

    // The widget that shows control, or nullptr while it has none (its form was never shown).
    QWidget* Widget(const TControl* control) const;
    // Its dialog service (real message boxes and file dialogs), for putting back once another
    // service stood in.
    IDialogService* Dialogs() const;

private:
    std::unique_ptr<RendererCore> FCore;
    std::unique_ptr<QtDialogs> FDialogs;
};

}  // namespace vantrel::qt
