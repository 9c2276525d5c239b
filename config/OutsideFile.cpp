/*
 * Opens an outside file once and works from then on with two kept descriptors, the file's and its
 * folder's. The constructor turns the walk's verdict into an exception or a ready object; Read
 * uses the file descriptor, while Replace goes through the folder and compares against the status
 * taken at opening. CheckConfigText stands apart and judges text already in memory.
 */
#include "OutsideFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "ConfigEnvelope.h"
#include "FileWalk.h"
#include "ListFiles.h"

namespace {

// The reason is a clause without a full stop, which is added here. Being noreturn, the call also
// ends its case in the constructor's switch.
[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
    throw EFileRefused("The file \"" + fileName + "\" was not read: " + reason + ".");
}

[[noreturn]] void CannotOpen(const std::string& fileName) {
    throw EInOutError("Cannot open file \"" + fileName + "\".");
}

}  // namespace

// The file is opened by the one walk (FileWalk.h): whatever is swapped in on the way, only what
// the walk opened itself is read or replaced.
OutsideFile::OutsideFile(const std::string& fileName) : FFileName(fileName) {
    filewalk::WalkedFile file;
    switch (filewalk::WalkToFile(fileName, MaxListFileBytes, file)) {
        case filewalk::Walked::Opened:
            break;
        case filewalk::Walked::LinkOut:
            Refuse(fileName, "it is a link out of its folder");
        case filewalk::Walked::NotRegular:
            Refuse(fileName, "it is not a regular file");
        case filewalk::Walked::OtherNames:
            Refuse(fileName, "it has more than one name");
        case filewalk::Walked::TooLarge:
            Refuse(fileName, "it is larger than 4 MB");
        case filewalk::Walked::Unreadable:
        default:
            CannotOpen(fileName);
    }
    FStatus = file.Status;
    FName = file.Name;
    FFolder = file.Folder;
    // The folder descriptor now belongs to this object, whose destructor closes it; the walk's
    // record must no longer hold it.
    file.Folder = -1;
    FFile = file.TakeFile();
}

OutsideFile::~OutsideFile() {
    ::close(FFile);
    ::close(FFolder);
}

std::string OutsideFile::Read() {
    constexpr size_t limit = MaxListFileBytes;
    // The file may grow while it is read: one byte beyond the bound tells.
    std::string bytes(static_cast<size_t>(FStatus.st_size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        // A full buffer must grow before the next pread, because a request for zero bytes returns
        // 0 and would pass for the end of the file. A 100-byte file gets 101 bytes and normally
        // ends with one spare; if all 101 fill, the buffer grows to 202, and at most to limit + 1.
        if (got == bytes.size()) {
            if (bytes.size() > limit) Refuse(FFileName, "it is larger than 4 MB");
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t n = ::pread(FFile, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError("Cannot read file \"" + FFileName + "\".");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

void OutsideFile::Replace(const std::string& bytes) {
    struct stat now {};
    // Device and inode together identify the file. A link now standing under the name is not
    // followed, so it counts as a different file.
    if (::fstatat(FFolder, FName.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != FStatus.st_dev ||
        now.st_ino != FStatus.st_ino) {
        throw EInOutError("Cannot replace file \"" + FFileName + "\": it changed while it was read.");
    }
    // The mask drops the file type bits: 0100644 becomes 0644.
    ReplaceFileBytesAt(FFolder, FName, bytes, FFileName, FStatus.st_mode & 07777);
}

void CheckOutsideFile(const std::string& fileName) { const OutsideFile file(fileName); }

std::string ReadOutsideFile(const std::string& fileName) { return OutsideFile(fileName).Read(); }

void CheckConfigText(const std::string& text, const std::string& fileName) {
    if (text.find('\0') != std::string::npos) Refuse(fileName, "it is damaged (it holds a zero byte)");
    size_t lines = 0;
    // For "a\r\nb" start goes 0, 3, 5 and two lines are counted; a final line break adds no
    // further line.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end - start > MaxConfigLineBytes) Refuse(fileName, "it is damaged (a line is longer than 64 KB)");
        if (++lines > MaxConfigLines) Refuse(fileName, "it is damaged (it has more than 4096 lines)");
        // CR LF, LF or CR ends a line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}
