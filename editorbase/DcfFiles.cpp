#include "DcfFiles.h"

#include <exception>

#include "Application.h"
#include "Classes.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "Dialogs.h"
#include "MainFormBase.h"
#include "ScopeExit.h"
#include "SysUtils.h"

namespace {

const char* const FileFormatError = "File format error! Please try again.";

// The folder the file dialogs start in: Config in the program folder.
std::string ConfigFolder() {
    return (MainForm ? MainForm->AppDir : ExtractFilePath(Application->ExeName())) + "Config";
}

}  // namespace

bool IsDcfFileName(const std::string& name) {
    const size_t dcf = name.find(".dcf");
    return dcf != std::string::npos && dcf + 4 == name.size();
}

std::string DcfFileName(const std::string& chosen) {
    const size_t dcf = chosen.find(".dcf");
    return dcf == std::string::npos ? chosen + ".dcf" : chosen.substr(0, dcf + 4);
}

int SaveConfigToFile(TConfig_Form* form, const std::string& fileName) {
    if (!form) return -1;
    form->ConfigWriteFailure.clear();
    try {
        // While the configuration counts as enciphered, the writer enciphers the text in memory
        // and writes the envelope once, whole, over the file: a .dcf is never on disk in plain
        // text, not even for a moment.
        const bool ciphered = form->CipheredConfig;
        const ScopeExit restore([form, ciphered] { form->CipheredConfig = ciphered; });
        form->CipheredConfig = true;
        if (form->SaveConfigFile(nullptr, fileName) == 0) return 0;
    } catch (const std::exception&) {
        // A writer that could not create its file: said below, like any other failure.
    }
    // A file that could not be written: its name and the system's reason.
    ShowMessage(form->ConfigWriteFailure.empty() ? "The configuration could not be saved to \"" + fileName + "\"."
                                                 : form->ConfigWriteFailure);
    return -1;
}

void OpenDcfFromDialog(TConfig_Form& form, TOpenDialog& open, TSaveDialog& save,
                       const std::function<int(const std::string&)>& openFile) {
    if (open.InitialDir().empty()) open.SetInitialDir(ConfigFolder());
    if (!open.Execute()) return;
    const std::string name = open.FileName();
    if (!IsDcfFileName(name)) {
        ShowMessage(FileFormatError);
        return;
    }
    save.SetInitialDir(open.InitialDir());
    save.SetFileName(name);
    form.ConfigFileRefusal.clear();
    if (openFile(name) != 0) ShowMessage(form.ConfigFileRefusal.empty() ? FileFormatError : form.ConfigFileRefusal);
}

void SaveDcfFromDialog(TConfig_Form& form, TOpenDialog& open, TSaveDialog& save) {
    if (save.InitialDir().empty()) save.SetInitialDir(ConfigFolder());
    if (!save.Execute()) return;
    open.SetInitialDir(save.InitialDir());
    const std::string name = DcfFileName(save.FileName());
    open.SetFileName(name);
    if (FileSize(name) > 0 &&
        MessageBox(&form, "The file is already exist.Replace it?", "Save Config", MB_OKCANCEL) != IDOK) {
        return;
    }
    SaveConfigToFile(&form, name);
}
