// Arbitrary configuration texts through the configuration editor's reader: plain (after the model
// line) or in the enciphered envelope, as a device's file or as a file the user opened, with and
// without a selected device row and a pending paste. No load may throw; each ends with 0 or -1 and
// the form usable (ConfigLoaded set), and the form's configuration can be written afterwards.
//
// The first byte chooses: bit 0 enciphered, bit 1 a selected row, bit 2 an opened file, bit 3 a
// pending paste, bit 4 the editor for firmware below 2.50 instead, bit 5 the form written after
// the load. The rest is the text.
//
// For speed, one form of each editor serves every input, reset by the reader's own reset (no
// widget is ever realised: there is no renderer); the files live in memory (FuzzScratch.h); and
// the writer, which costs about twice a short load, runs for the inputs that ask for it, so that
// coverage still leads the fuzzer to the inputs that drive it.
//
// Replay runs: 3000
#include <fcntl.h>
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
#include "Config_VNX_7350.h"
#include "EditorLinks.h"
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "VNX_7350V240.h"

namespace {

std::string Folder;
TConfig_VNX_7350* Editor = nullptr;
TVNX_7350V240* OlderEditor = nullptr;
TListItem* Row = nullptr;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The input's file, written without a stream (and its buffer) per input.
void PutFile(const std::string& name, const std::string& bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        Check(n > 0);
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

class FuzzMainForm : public TMainFormBase {
public:
    FuzzMainForm() : TMainFormBase(nullptr) {
        DeviceListView = new TListView(this);
        MO_ActionMessage = new TListBox(this);
    }
};

}  // namespace

// Every load allocates and frees a few thousand blocks: a smaller quarantine of freed blocks (still
// far more than one input frees) spares the page faults of a large one.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication qt(*argc, *argv);
    new TApplication;
    Application->OnShowException = [](const std::string&) {};
    Folder = FuzzScratchFolder("vantrel-fuzz-load") + "/";
    auto* main = new FuzzMainForm;
    main->AppDir = Folder;
    Row = main->DeviceListView->Items()->Add();
    Row->SetCaption("29520");
    for (const char* text : {"VNX-7350AP", "00A0C5000001", "192.168.1.2", "255.255.255.0", "V2.50eu", "AP"}) {
        Row->SubItems()->Add(text);
    }
    Editor = MakeForm<TConfig_VNX_7350>(nullptr);
    OlderEditor = MakeForm<TVNX_7350V240>(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = Folder + "config.RD";
    PutFile(file, mode & 1 ? EncipherConfigText(text) : text.insert(0, "VNX-7350AP\r\n"));
    Row->SetSelected(mode & 2);
    const bool older = mode & 16;
    PasteTarget.PasteTargetIP = "10.0.0.9";
    PasteTarget.PastePending = mode & 8;
    int result = 0;
    try {
        if (older) {
            result = mode & 4 ? OlderEditor->OpenConfigFile(file) : OlderEditor->LoadConfigFile(file);
        } else {
            result = mode & 4 ? Editor->OpenConfigFile(file) : Editor->LoadConfigFile(file);
        }
    } catch (const std::exception&) {
        std::abort();
    }
    Check(result == 0 || result == -1);
    FuzzAccepted(result == 0);
    // A file refused before the reset leaves the form as it was, ConfigLoaded included.
    Check((older ? OlderEditor->State.ConfigLoaded : Editor->State.ConfigLoaded) || result == -1);
    Check(!PasteTarget.PastePending);
    // Whatever was read can be written again.
    TConfig_Form* form = older ? static_cast<TConfig_Form*>(OlderEditor) : Editor;
    if (mode & 32) Check(form->SaveConfigFile(mode & 2 ? Row : nullptr, Folder + "config.WR") == 0);
    // The log's notes (a digest that does not match, a refusal) do not pile up across inputs.
    MainForm->MO_ActionMessage->Items()->Clear();
    return 0;
}
