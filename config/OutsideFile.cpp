#include "OutsideFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "ConfigEnvelope.h"
#include "ListFiles.h"
#include "ScopeExit.h"

namespace {

// The most links one name may lead through (and looks taken again at an entry that changed while
// it was looked at), as many as the system itself follows.
constexpr int MaxLinkSteps = 40;

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
    throw EFileRefused("The file \"" + fileName + "\" was not read: " + reason + ".");
}

[[noreturn]] void CannotOpen(const std::string& fileName) {
    throw EInOutError("Cannot open file \"" + fileName + "\".");
}

// The text of the link name in folder; false when it is no link (any more).
bool LinkTarget(int folder, const std::string& name, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<size_t>(n));
            return true;
        }
        if (buffer.size() >= 65536) return false;
        buffer.resize(buffer.size() * 2);
    }
}

// The folders open on the way from the folder named with the file to the file, each known by its
// device and inode.
class Way {
public:
    ~Way() { Clear(); }

    // Enters the folder of the descriptor (taken over); false when it is no folder.
    bool Enter(int fd) {
        struct stat st{};
        if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
            ::close(fd);
            return false;
        }
        Folders.push_back({fd, st.st_dev, st.st_ino});
        return true;
    }
    // False at the first folder of the way.
    bool Leave() {
        if (Folders.size() < 2) return false;
        ::close(Folders.back().Fd);
        Folders.pop_back();
        return true;
    }
    void Clear() {
        for (const Folder& folder : Folders) ::close(folder.Fd);
        Folders.clear();
    }
    int Current() const { return Folders.back().Fd; }
    // Whether the folder of the way's start lies on the way now.
    bool Passes(dev_t device, ino_t inode) const {
        return std::any_of(Folders.begin(), Folders.end(),
                           [&](const Folder& f) { return f.Device == device && f.Inode == inode; });
    }
    // The current folder's descriptor, handed over.
    int TakeCurrent() {
        const int fd = Folders.back().Fd;
        Folders.pop_back();
        return fd;
    }

private:
    struct Folder {
        int Fd;
        dev_t Device;
        ino_t Inode;
    };
    std::vector<Folder> Folders;
};

// The parts of a path, the first last.
void PushParts(std::vector<std::string>& parts, const std::string& path) {
    std::vector<std::string> split;
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        split.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    parts.insert(parts.end(), split.rbegin(), split.rend());
}

}  // namespace

// The file is reached by a walk that opens one folder at a time without following links; a link
// met on the way puts its target's parts in its place. The folder named with the file is where
// the walk starts, and ".." never leads above it; a link to an absolute path is walked from the
// root, and its end must lie in that folder or below. Whatever is swapped in on the way (a folder
// made a link, a file made a FIFO), the walk takes only what it opened itself.
OutsideFile::OutsideFile(const std::string& fileName) : FFileName(fileName) {
    Way way;
    const std::string start = ExtractFilePath(fileName);
    if (!way.Enter(::open(start.empty() ? "." : start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))) CannotOpen(fileName);
    struct stat home{};
    if (::fstat(way.Current(), &home) != 0) CannotOpen(fileName);
    bool fromRoot = false;
    std::vector<std::string> parts;
    PushParts(parts, ExtractFileName(fileName));
    for (int steps = 0;;) {
        const std::string part = std::move(parts.back());
        parts.pop_back();
        const bool last = parts.empty();
        if (part.empty() || part == "." || part == "..") {
            if (last) Refuse(fileName, "it is not a regular file");
            if (part == ".." && !way.Leave() && !fromRoot) Refuse(fileName, "it is a link out of its folder");
            continue;
        }
        const int at = way.Current();
        struct stat entry{};
        if (::fstatat(at, part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) CannotOpen(fileName);
        if (S_ISLNK(entry.st_mode)) {
            std::string target;
            if (++steps > MaxLinkSteps || !LinkTarget(at, part, target) || target.empty()) CannotOpen(fileName);
            if (target.front() == '/') {
                way.Clear();
                if (!way.Enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC))) CannotOpen(fileName);
                fromRoot = true;
            }
            PushParts(parts, target);
            continue;
        }
        if (!last) {
            if (!S_ISDIR(entry.st_mode)) CannotOpen(fileName);
            const int fd = ::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0 && way.Enter(fd)) continue;
            // Made a link since it was looked at: looked at again.
            if (++steps > MaxLinkSteps) CannotOpen(fileName);
            parts.push_back(part);
            continue;
        }
        if (!way.Passes(home.st_dev, home.st_ino)) Refuse(fileName, "it is a link out of its folder");
        if (!S_ISREG(entry.st_mode)) Refuse(fileName, "it is not a regular file");
        // Not blocking: a FIFO swapped in since is refused below instead of waited for.
        const int fd = ::openat(at, part.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ELOOP || ++steps > MaxLinkSteps) CannotOpen(fileName);
            parts.push_back(part);
            continue;
        }
        FFile = fd;
        FName = part;
        FFolder = way.TakeCurrent();
        break;
    }
    ScopeExit closeAll([this] {
        ::close(FFile);
        ::close(FFolder);
    });
    if (::fstat(FFile, &FStatus) != 0) throw EInOutError("Cannot read file \"" + fileName + "\".");
    if (!S_ISREG(FStatus.st_mode)) Refuse(fileName, "it is not a regular file");
    if (FStatus.st_nlink != 1) Refuse(fileName, "it has more than one name");
    if (static_cast<std::uintmax_t>(FStatus.st_size) > MaxListFileBytes) Refuse(fileName, "it is larger than 4 MB");
    closeAll.Release();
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
    struct stat now{};
    if (::fstatat(FFolder, FName.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != FStatus.st_dev ||
        now.st_ino != FStatus.st_ino) {
        throw EInOutError("Cannot replace file \"" + FFileName + "\": it changed while it was read.");
    }
    ReplaceFileBytesAt(FFolder, FName, bytes, FFileName, FStatus.st_mode & 07777);
}

void CheckOutsideFile(const std::string& fileName) { const OutsideFile file(fileName); }

std::string ReadOutsideFile(const std::string& fileName) { return OutsideFile(fileName).Read(); }

void CheckConfigText(const std::string& text, const std::string& fileName) {
    if (text.find('\0') != std::string::npos) Refuse(fileName, "it is damaged (it holds a zero byte)");
    size_t lines = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end - start > MaxConfigLineBytes) Refuse(fileName, "it is damaged (a line is longer than 64 KB)");
        if (++lines > MaxConfigLines) Refuse(fileName, "it is damaged (it has more than 4096 lines)");
        // CR LF, LF or CR ends a line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}
