// Arbitrary bytes as the program's text files: system.ini through the ini reader and the
// interface-text loader (a form with a control of every kind it sets, pictures from a folder
// that holds the same bytes as pictures), and errMSg/common.err through the message table loader.
#include <sys/mman.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Application.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "KsIni.h"
#include "KsInterfaceText.h"
#include "KsMessages.h"
#include "Profile.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

std::string Folder;
int Memory = -1;  // system.ini's bytes, read through its /proc path (rewriting a disk file is slow)
std::string Ini;
TForm* Form = nullptr;

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template <class T>
T* Make(const char* name) {
    auto* control = new T(Form);
    control->SetName(name);
    control->SetParent(Form);
    return control;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication qt(*argc, *argv);
    new TApplication;
    Application->OnShowException = [](const std::string&) {};
    Folder = FuzzScratchFolder("vantrel-fuzz-ini") + "/";
    Memory = memfd_create("system.ini", 0);
    if (Memory < 0) std::abort();
    Ini = "/proc/self/fd/" + std::to_string(Memory);
    Form = new TForm(nullptr);
    Form->SetName("MainForm");
    Make<TLabel>("Label1");
    Make<TEdit>("Edit1");
    Make<TButton>("Button1");
    Make<TCheckBox>("CheckBox1");
    Make<TRadioGroup>("RadioGroup1");
    Make<TComboBox>("ComboBox1");
    Make<TListBox>("ListBox1");
    Make<TListView>("ListView1");
    Make<TStatusBar>("StatusBar1");
    Make<TImage>("Image1");
    Make<TPanel>("Panel1");
    Make<TGroupBox>("GroupBox1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string& ini = Ini;
    if (ftruncate(Memory, 0) != 0 || (size > 0 && pwrite(Memory, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;
    // The pictures the loader may name hold the same bytes (rewritten for some inputs only).
    if (size % 8 == 0) {
        for (const char* picture : {"a.bmp", "a.ico", "a.jpg"}) WriteFile(Folder + picture, bytes);
    }

    const KsIni file(ini);
    bool found = false;  // a value or a section the file holds
    for (const char* key : {"DiscoveryRetry", "Password", "Refreshinterval", "MainForm.Caption", ""})
        found = file.ReadString("System", key, "def") != "def" || found;
    found = !GetPrivateProfileSection("Main Form", ini).empty() || found;
    FuzzAccepted(found);
    try {
        LoadComponentProperties(Form, ini, "Main Form", Folder);
    } catch (const Exception&) {
        // A value the loader refuses ends the loading with the library's exception: allowed.
    }

    // Every table loaded stays for the program's life (it loads one): only some inputs load one.
    if (size % 16 == 0 && size <= 4096) {
        LoadMessageTable(&CommonMessages, ini);
        for (int code = 0; code >= -18; --code) (void)GetCommonMessage(code);
    }
    return 0;
}
