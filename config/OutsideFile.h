// Files whose bytes come from outside the program (a configuration a device uploaded, a .dcf file
// the user opens, the list files a device uploads) are read within bounds: a regular file only,
// with no other name, at most MaxListFileBytes, reached through a symbolic link only when the
// link's target lies in the link's own folder or below it. The file is opened once, relative to
// its folder, and checked on the descriptor opened, so that nothing swapped in on the way (a
// folder made a link, say) is read. Nothing else is opened for reading, waited for or read.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "SysUtils.h"

// A file from outside that is not read, or not taken: the message names the file and the reason.
class EFileRefused : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// The longest line a configuration text may hold; a device's lines are some dozen characters.
constexpr size_t MaxConfigLineBytes = 64u << 10;
// The most lines a configuration text may hold; a device's whole configuration, its lists full,
// stays far below (some hundred lines), and the readers take this many in a fraction of a second.
constexpr size_t MaxConfigLines = 4096;

// A file from outside, open after its checks. The folder is the one that holds the file itself
// (for a link, its target's folder), held open, so that the file can be replaced beside itself
// without its path being looked up again.
class OutsideFile {
public:
    // A FIFO, a device, a folder, a file with other names, a file larger than MaxListFileBytes or
    // a link that leads out of its folder throws EFileRefused before anything is read; a missing
    // or unreadable file throws EInOutError.
    explicit OutsideFile(const std::string& fileName);
    ~OutsideFile();
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;

    // The file's bytes (EFileRefused when it grew past the bound meanwhile).
    std::string Read();
    // The file replaced by bytes beside itself, its rights kept (ReplaceFileBytesAt); EInOutError
    // when it cannot be, or when its name no longer stands for the file that was opened.
    void Replace(const std::string& bytes);

    int Folder() const { return FFolder; }
    const std::string& Name() const { return FName; }

private:
    std::string FFileName;
    int FFolder = -1;
    int FFile = -1;
    std::string FName;
    struct stat FStatus {};
};

// The bytes of a file from outside: OutsideFile's checks, then its bytes.
std::string ReadOutsideFile(const std::string& fileName);

// The checks of ReadOutsideFile without the read: EFileRefused or EInOutError as it would throw.
void CheckOutsideFile(const std::string& fileName);

// A configuration text that holds a zero byte, a line longer than MaxConfigLineBytes or more than
// MaxConfigLines lines is damaged: EFileRefused naming the file. Nothing of such a text is taken,
// not even its lines before.
void CheckConfigText(const std::string& text, const std::string& fileName);
