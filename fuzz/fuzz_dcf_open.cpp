// The .dcf Open path with what stands behind the chosen name: a file the target writes (plain,
// enciphered, or as the bytes come), a FIFO, a folder, a link to a file in the folder or out of
// it, a file larger than the bound (sparse, so it costs nothing to make). The form's reader
// (ReadConfigLines) runs on each, and for the kinds refused before the text, both editors' Open.
//
// What must hold: no read throws; a refused file (-1) leaves the box, the enciphered flag and the
// file as they were, and a refusal for the file's kind or size names the file; a file read is
// never changed, and the lines read are its text (an envelope's deciphered); an editor's Open
// refused leaves its form's lines and its LoadedContent as they were.
//
// The first byte chooses: bits 0-2 the kind (0-3 a regular file: plain, enciphered, as the bytes
// come, plain through a link in the folder; 4 FIFO, 5 folder, 6 link out of the folder, 7 a file
// over the bound), bit 3 the older editor, bit 4 the form's enciphered flag set before. The rest
// is the text.
//
// Replay runs: 5000
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "Application.h"
#include "Classes.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "Config_VNX_7350.h"
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "ListFiles.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "VNX_7350V240.h"

namespace {

std::string Folder;   // the folder the .dcf is chosen in
std::string Outside;  // a file out of it
TConfig_Form* Form = nullptr;
TListBox* Box = nullptr;
TConfig_VNX_7350* Editor = nullptr;
TVNX_7350V240* OlderEditor = nullptr;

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

template <class List>
std::string Lines(const List* lines) {
    std::string text;
    for (int i = 0; i < lines->Count(); ++i) text += lines->Strings(i) + "\n";
    return text;
}

void Clear(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove_all(name, ignored);
}

// What stands behind the name; false when the kind could not be made.
bool Make(unsigned kind, const std::string& name, const std::string& bytes) {
    switch (kind) {
        case 3:
            WriteFileBytes(Folder + "target", bytes);
            return ::symlink("target", name.c_str()) == 0;
        case 4:
            return ::mkfifo(name.c_str(), 0600) == 0;
        case 5:
            return ::mkdir(name.c_str(), 0700) == 0;
        case 6:
            WriteFileBytes(Outside, bytes);
            return ::symlink(Outside.c_str(), name.c_str()) == 0;
        case 7:
            WriteFileBytes(name, bytes);
            return ::truncate(name.c_str(), static_cast<off_t>(MaxListFileBytes + 1 + bytes.size())) == 0;
        default:
            WriteFileBytes(name, bytes);
            return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication qt(*argc, *argv);
    new TApplication;
    Application->OnShowException = [](const std::string&) {};
    const std::string folder = FuzzScratchFolder("vantrel-fuzz-dcf");
    Folder = folder + "/Config/";
    Outside = folder + "/outside.dcf";
    ForceDirectories(Folder);
    auto* main = new FuzzMainForm;
    main->AppDir = folder + "/";
    Form = new TConfig_Form(nullptr);
    Box = new TListBox(Form);
    Form->ConfigListBox = Box;
    Editor = MakeForm<TConfig_VNX_7350>(nullptr);
    OlderEditor = MakeForm<TVNX_7350V240>(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0];
    const unsigned kind = mode & 7;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string name = Folder + "chosen.dcf";
    Clear(name);
    Clear(Folder + "target");
    const std::string bytes = kind == 1   ? EncipherConfigText("VNX-7350AP\r\n" + text)
                              : kind == 2 ? text
                                          : "VNX-7350AP\r\n" + text;
    if (!Make(kind, name, bytes)) return 0;
    const std::string behind = kind == 3 ? Folder + "target" : name;
    const bool regular = kind <= 3;
    const std::string before = regular ? ReadFileBytes(behind) : std::string();

    Box->Items()->SetText("previous\n");
    const bool ciphered = mode & 16;
    Form->CipheredConfig = ciphered;
    int result = 0;
    try {
        result = Form->ReadConfigLines(Box, name);
    } catch (const std::exception&) {
        std::abort();
    }
    Check(result == 0 || result == -1);
    FuzzAccepted(result == 0);
    if (result == -1) {
        Check(Lines(Box->Items()) == "previous\n" && Form->CipheredConfig == ciphered);
        if (regular) Check(ReadFileBytes(behind) == before);
    } else {
        Check(regular && !Form->CipheredConfig);
        const std::string after = ReadFileBytes(behind);
        Check(after == before);
        TStringList read;
        read.SetText(ConfigFileText(after));
        Check(Lines(&read) == Lines(Box->Items()));
    }
    if (regular && result == 0 && size % 16 == 0) {
        // Now and then an editor holds what was read, so that a refusal after it has a form to keep.
        const int opened = mode & 8 ? OlderEditor->OpenConfigFile(name) : Editor->OpenConfigFile(name);
        Check(opened == 0 || opened == -1);
    }
    if (!regular) {
        Check(result == -1 && Form->ConfigFileRefusal.find(name) != std::string::npos);
        // Refused before the text: an editor's Open leaves its form as it was, and what Apply
        // writes with it.
        TStrings* lines = mode & 8 ? OlderEditor->LBoxCfgFile->Items() : Editor->LBoxCfgFile->Items();
        const bool& loaded = mode & 8 ? OlderEditor->LoadedContent : Editor->LoadedContent;
        const std::string held = Lines(lines);
        const bool loadedBefore = loaded;
        const int opened = mode & 8 ? OlderEditor->OpenConfigFile(name) : Editor->OpenConfigFile(name);
        Check(opened == -1 && Lines(lines) == held && loaded == loadedBefore);
    }
    MainForm->MO_ActionMessage->Items()->Clear();
    return 0;
}
