// The one walk by which every file whose bytes come from outside the program is opened: from the
// folder named with the file, one folder at a time, never following a link; a link met on the way
// puts its target's parts in its place. The folder named with the file is where the walk starts,
// and ".." never leads above it; a link to an absolute path is walked from the root, and its end
// must lie in that folder or below. Only a regular file with no other name and within a size
// bound is taken, checked on the descriptor opened; whatever is swapped in on the way (a folder
// made a link, a file made a FIFO) the walk takes only what it opened itself, and a FIFO or a
// device is never waited for.
//
// Header only, on the system's calls alone: the program's layers and the saved device list's
// library (which links nothing of the program) walk alike.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace filewalk {

enum class Walked {
    Opened,      // the file and its folder are open
    Unreadable,  // missing, not to be opened, or a walk that does not end (too many links)
    LinkOut,     // a link that leads out of the folder named with the file
    NotRegular,  // a FIFO, a device, a folder, ...
    OtherNames,  // a regular file with more than one name (a hard link may be any file of the system)
    TooLarge,    // larger than the bound
};

// What the walk opened: the file (read only, not blocking) and the folder that holds it (for a
// link, its target's folder), as a path descriptor; both closed with the object.
struct WalkedFile {
    int File = -1;
    int Folder = -1;
    std::string Name;  // the file's name in Folder
    struct stat Status {};

    WalkedFile() = default;
    WalkedFile(const WalkedFile&) = delete;
    WalkedFile& operator=(const WalkedFile&) = delete;
    ~WalkedFile() { Close(); }
    void Close() {
        if (File >= 0) ::close(File);
        if (Folder >= 0) ::close(Folder);
        File = Folder = -1;
    }
    // The file's descriptor, handed over (the caller closes it).
    int TakeFile() {
        const int fd = File;
        File = -1;
        return fd;
    }
};

namespace detail {

// The most links one name may lead through (and looks taken again at an entry that changed while
// it was looked at), as many as the system itself follows.
constexpr int MaxLinkSteps = 40;

// The text of the link name in folder; false when it is no link (any more).
inline bool LinkTarget(int folder, const std::string& name, std::string& target) {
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
    Way() = default;
    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;
    ~Way() { Clear(); }

    // Enters the folder of the descriptor (taken over); false when it is no folder.
    bool Enter(int fd) {
        if (fd < 0) return false;
        struct stat st {};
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
inline void PushParts(std::vector<std::string>& parts, const std::string& path) {
    std::vector<std::string> split;
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        split.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    parts.insert(parts.end(), split.rbegin(), split.rend());
}

}  // namespace detail

// Opens fileName by the walk: Opened with out holding the file, or why not (out then holds
// nothing). A file larger than maxBytes is TooLarge.
inline Walked WalkToFile(const std::string& fileName, std::uintmax_t maxBytes, WalkedFile& out) {
    using namespace detail;
    out.Close();
    const size_t slash = fileName.rfind('/');
    const std::string start = slash == std::string::npos ? std::string(".") : fileName.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    Way way;
    if (!way.Enter(::open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))) return Walked::Unreadable;
    struct stat home {};
    if (::fstat(way.Current(), &home) != 0) return Walked::Unreadable;
    bool fromRoot = false;
    std::vector<std::string> parts;
    PushParts(parts, base);
    for (int steps = 0;;) {
        const std::string part = std::move(parts.back());
        parts.pop_back();
        const bool last = parts.empty();
        if (part.empty() || part == "." || part == "..") {
            if (last) return Walked::NotRegular;
            if (part == ".." && !way.Leave() && !fromRoot) return Walked::LinkOut;
            continue;
        }
        const int at = way.Current();
        struct stat entry {};
        if (::fstatat(at, part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return Walked::Unreadable;
        if (S_ISLNK(entry.st_mode)) {
            std::string target;
            if (++steps > MaxLinkSteps || !LinkTarget(at, part, target) || target.empty()) return Walked::Unreadable;
            if (target.front() == '/') {
                way.Clear();
                if (!way.Enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC))) return Walked::Unreadable;
                fromRoot = true;
            }
            PushParts(parts, target);
            continue;
        }
        if (!last) {
            if (!S_ISDIR(entry.st_mode)) return Walked::Unreadable;
            const int fd = ::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0 && way.Enter(fd)) continue;
            // Made a link since it was looked at: looked at again.
            if (++steps > MaxLinkSteps) return Walked::Unreadable;
            parts.push_back(part);
            continue;
        }
        if (!way.Passes(home.st_dev, home.st_ino)) return Walked::LinkOut;
        if (!S_ISREG(entry.st_mode)) return Walked::NotRegular;
        // Not blocking: a FIFO swapped in since is refused below instead of waited for.
        const int fd = ::openat(at, part.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ELOOP || ++steps > MaxLinkSteps) return Walked::Unreadable;
            parts.push_back(part);
            continue;
        }
        out.File = fd;
        out.Name = part;
        out.Folder = way.TakeCurrent();
        break;
    }
    Walked verdict = Walked::Opened;
    if (::fstat(out.File, &out.Status) != 0)
        verdict = Walked::Unreadable;
    else if (!S_ISREG(out.Status.st_mode))
        verdict = Walked::NotRegular;
    else if (out.Status.st_nlink != 1)
        verdict = Walked::OtherNames;
    else if (static_cast<std::uintmax_t>(out.Status.st_size) > maxBytes)
        verdict = Walked::TooLarge;
    if (verdict != Walked::Opened) out.Close();
    return verdict;
}

}  // namespace filewalk
