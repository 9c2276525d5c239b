// The dialog service of the Qt renderer: message boxes and file dialogs as real Qt dialogs, each
// running a nested message loop until the person answers. Modal forms need nothing from it: the
// form's own loop runs until the person ends it.
#pragma once

#include <QStringList>
#include <string>

#include "Dialogs.h"

namespace vantrel::qt {

class RendererCore;

class QtDialogs final : public IDialogService {
public:
    explicit QtDialogs(RendererCore* core) : FCore(core) {}
    int MessageBox(const TMessageBoxRequest& request) override;
    bool ExecuteFileDialog(TOpenDialog& dialog, bool save) override;
    void ModalShown(TForm&) override {}

private:
    RendererCore* FCore;
};

// Qt name filters of a dialog filter ("description|pattern|..."; patterns separated by ";").
QStringList NameFilters(const std::string& filter);

}  // namespace vantrel::qt
