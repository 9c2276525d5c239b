// Arbitrary bytes as the configuration a device uploaded for the setup wizard, read by the
// wizard's reader (LoadWizardConfigFile): plain after the model line, enciphered, or as they come.
// No read may throw; it ends with 0 or -1. A read that gives 0 took no line with a zero byte or
// over the line bound, and a plain text that holds either is refused whole: the wizard then looks
// at no line, and its character-code flag is off.
//
// The first byte chooses: bit 0 enciphered, bit 1 the bytes as they come (no model line); the
// rest is the text.
#include <unistd.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "Application.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "MainFormBase.h"
#include "OutsideFile.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WizardForm7350.h"

namespace {

std::string Folder;
TWizardForm7350* Wizard = nullptr;

void Check(bool condition) {
    if (!condition) std::abort();
}

class FuzzMainForm : public TMainFormBase {
public:
    FuzzMainForm() : TMainFormBase(nullptr) {
        DeviceListView = new TListView(this);
        MO_ActionMessage = new TListBox(this);
    }
};

bool Damaged(const std::string& text) {
    try {
        CheckConfigText(text, "");
        return false;
    } catch (const EFileRefused&) {
        return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication qt(*argc, *argv);
    new TApplication;
    Application->OnShowException = [](const std::string&) {};
    Folder = FuzzScratchFolder("vantrel-fuzz-wizard") + "/";
    auto* main = new FuzzMainForm;
    main->AppDir = Folder;
    // The main window's log takes the refusals; it is emptied after every input.
    Wizard = MakeForm<TWizardForm7350>(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string plain = mode & 2 ? text : "VNX-7350AP\r\n" + text;
    const std::string file = Folder + "config.RD";
    WriteFileBytes(file, mode & 1 ? EncipherConfigText(plain) : plain);
    int result = 0;
    try {
        result = Wizard->LoadWizardConfigFile(file);
    } catch (const std::exception&) {
        std::abort();
    }
    Check(result == 0 || result == -1);
    FuzzAccepted(result == 0);
    TStrings* lines = Wizard->LBoxCfgFile->Items();
    // A plain text after the model line is looked at as it is.
    if ((mode & 3) == 0 && Damaged(plain)) {
        Check(result == -1 && lines->Count() == 0 && !Wizard->WriteCharCodes);
    }
    if (result == 0) {
        for (int i = 0; i < lines->Count(); ++i) Check(!Damaged(lines->Strings(i)));
    }
    MainForm->MO_ActionMessage->Items()->Clear();
    return 0;
}
