// The one way a file the program keeps is replaced: the new bytes are written whole into an
// unnamed file of its folder, synced, given the replacement name and renamed over the file; where
// the file system has no unnamed files, the file of the replacement name is written instead. A
// failure at any step leaves the file as it was and nothing beside it; a kill at any moment leaves
// the old file or the new one, and at most the replacement name beside it (the new bytes, whole
// with an unnamed file), which the next replacement of that file removes.
//
// Header only, on the system's calls alone: the program's layers and the saved device list's
// library (which links nothing of the program) replace their files alike.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ScopeExit.h"

namespace filereplace {

// The name a replacement of the file name takes in its folder before it is renamed over it.
inline std::string ReplacementName(const std::string& name) { return name + ".new"; }

// What a replacement of the file name that was stopped (the program killed) left in the folder of
// the descriptor is removed.
inline void RemoveLeftover(int folder, const std::string& name) {
    (void)::unlinkat(folder, ReplacementName(name).c_str(), 0);
}

namespace detail {

// The unnamed file given the name in folder; false when it cannot be.
inline bool NameUnnamedFile(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc, the descriptor itself (a right the process may lack).
    return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace detail

// Replaces the file name in the folder of the descriptor by bytes, with the rights given (without,
// those the process gives a new file). Each step passed ("created", "written", "named",
// "replaced") is told to step, when there is one. 0 when the file holds the bytes, else the
// system's error of the step that failed (the file then holds what it held).
inline int ReplaceAt(int folder, const std::string& name, std::string_view bytes, std::optional<mode_t> mode,
                     const std::function<void(const char* step)>& step = {}) {
    const auto tell = [&step](const char* what) {
        if (step) step(what);
    };
    const std::string temp = ReplacementName(name);
    RemoveLeftover(folder, name);
    bool named = false;
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file system without unnamed files: the new file has its name from the start.
        fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        named = fd >= 0;
    }
    if (fd < 0) return errno;
    bool replaced = false;
    const ScopeExit cleanup([&] {
        if (fd >= 0) ::close(fd);
        if (named && !replaced) ::unlinkat(folder, temp.c_str(), 0);
    });
    // The rights kept exactly, whatever the process's mask takes away.
    if (mode) (void)::fchmod(fd, *mode);
    tell("created");
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return errno;
    tell("written");
    if (!named) {
        if (!detail::NameUnnamedFile(fd, folder, temp)) return errno;
        named = true;
    }
    tell("named");
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    fd = -1;
    if (!closed) return closeError;
    if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) return errno;
    replaced = true;
    tell("replaced");
    // The new name is lasting once its folder is synced too.
    const int sync = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sync >= 0) {
        (void)::fsync(sync);
        ::close(sync);
    }
    return 0;
}

// The same for the file at path (in the current folder when it names none). A file that is there
// keeps its rights; a new one takes those the process gives.
inline int Replace(const std::string& path, std::string_view bytes,
                   const std::function<void(const char* step)>& step = {}) {
    const size_t slash = path.rfind('/');
    const std::string folderName = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int folder = ::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    const ScopeExit closeFolder([folder] { ::close(folder); });
    struct stat old {};
    std::optional<mode_t> mode;
    if (::fstatat(folder, name.c_str(), &old, 0) == 0) mode = old.st_mode & 07777;
    return ReplaceAt(folder, name, bytes, mode, step);
}

}  // namespace filereplace
