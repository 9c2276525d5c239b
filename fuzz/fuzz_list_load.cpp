// The monitor pages' load of a list file a device uploaded, with its gate: the bytes as a file the
// target writes, or a FIFO, a folder, a link out of the folder, a file over the bound (sparse).
// Each goes through the load of a list (site survey, AP list, client list) and of the system log.
//
// What must hold: nothing throws; the gate refuses every kind but a regular file within the bound,
// and a refused file (-1) leaves the page's box and view as they were; a file read shows its
// lines, up to its first zero byte, in the box. A refused system log shows its rows again from the
// lines the box keeps.
//
// The first byte chooses: bits 0-2 the kind (0-3 a regular file, 4 FIFO, 5 folder, 6 link out of
// the folder, 7 a file over the bound), bits 3-4 the list (site survey, AP list, client list,
// system log). The rest is the file's bytes.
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
#include "FuzzAccepted.h"
#include "FuzzScratch.h"
#include "ListFiles.h"
#include "MonitorFetch.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

std::string Folder;
std::string Outside;
TConfig_Form* Form = nullptr;
TListBox* Box = nullptr;
TListView* View = nullptr;

void Check(bool condition) {
    if (!condition) std::abort();
}

void Clear(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove_all(name, ignored);
}

bool Make(unsigned kind, const std::string& name, const std::string& bytes) {
    switch (kind) {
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
    const std::string folder = FuzzScratchFolder("vantrel-fuzz-lists");
    Folder = folder + "/Temp/";
    Outside = folder + "/outside";
    ForceDirectories(Folder);
    Form = new TConfig_Form(nullptr);
    Box = new TListBox(Form);
    View = new TListView(Form);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0];
    const unsigned kind = mode & 7;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string name = Folder + "sitesurvey";
    Clear(name);
    if (!Make(kind, name, bytes)) return 0;

    Box->Items()->SetText("previous\n");
    View->Items()->Clear();
    View->Items()->Add()->SetCaption("previous");
    static const ListFileParser parsers[] = {&TConfig_Form::ParseSiteSurveyFile, &TConfig_Form::ParseApListFile,
                                             &TConfig_Form::ParseClientInfoFile};
    const unsigned list = (mode >> 3) & 3;
    int result = 0;
    try {
        result = list == 3 ? LoadMonitorLog(name, Box, View) : LoadMonitorList(name, parsers[list], Box, View);
    } catch (const std::exception&) {
        std::abort();
    }
    Check(result == 0 || result == -1);
    FuzzAccepted(result == 0 && Box->Items()->Count() > 0);
    Check(MonitorFileFits(name) == (kind <= 3));
    if (kind > 3) {
        Check(result == -1);
        if (list == 3) {
            // The log's rows are made again from the lines the box keeps.
            Check(Box->Items()->Count() == 1 && Box->Items()->Strings(0) == "previous");
            Check(View->Items()->Count() == 1);
        } else {
            // A list that cannot be read empties its page.
            Check(Box->Items()->Count() == 0 && View->Items()->Count() == 0);
        }
    } else {
        TStringList expected;
        expected.SetText(bytes.substr(0, bytes.find('\0')));
        Check(Box->Items()->Count() == expected.Count());
        if (list == 3) Check(result == 0 && View->Items()->Count() == expected.Count());
    }
    return 0;
}
