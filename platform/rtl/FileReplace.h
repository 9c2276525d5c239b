// The one way a file the program keeps is replaced: the new bytes are written whole into an
// unnamed file of its folder, synced, given a name of their own and renamed over the file; where
// the file system has no unnamed files, the file of that name is written instead. That name is
// the file's name, ".new-" and eight hex digits drawn afresh for each replacement (another drawn
// while one is taken), so nothing that stands in the folder (a folder, a file that cannot be
// removed) is ever in its way. A failure at any step leaves the file as it was and nothing beside
// it; a kill at any moment leaves the old file or the new one, and at most one such name beside
// it (the new bytes, whole with an unnamed file), which the next replacement of that file
// removes, as it removes the "<name>.new" that replacements once used.
//
// Header only, on the system's calls alone: the program's layers and the saved device list's
// library (which links nothing of the program) replace their files alike.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScopeExit.h"

namespace filereplace {

// The name replacements of the file name took before their names were drawn afresh: a file
// under it is only ever a leftover.
inline std::string FormerReplacementName(const std::string& name) { return name + ".new"; }

namespace detail {

inline constexpr std::string_view Mark = ".new-";
inline constexpr size_t Digits = 8;

// The file's name as a replacement's name begins, cut so that the whole name fits a folder entry.
inline std::string Stem(const std::string& name) {
    return name.substr(0, std::min(name.size(), size_t{NAME_MAX} - Mark.size() - Digits));
}

// A replacement's name for the file name: its stem, the mark and eight hex digits, random.
inline std::string FreshName(const std::string& name) {
    uint32_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
        // Without the system's random numbers: the time, the process and a count, mixed.
        static std::atomic<uint64_t> count{0};
        uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     (static_cast<uint64_t>(::getpid()) << 32) ^ (++count * 0x9E3779B97F4A7C15ull);
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 29;
        value = static_cast<uint32_t>(x);
    }
    static const char hex[] = "0123456789abcdef";
    std::string fresh = Stem(name) + std::string(Mark);
    for (size_t i = 0; i < Digits; ++i) fresh += hex[(value >> (28 - 4 * i)) & 0xF];
    return fresh;
}

// Whether entry is a name a replacement of the file name takes.
inline bool IsReplacementName(std::string_view entry, const std::string& name) {
    const std::string head = Stem(name) + std::string(Mark);
    if (entry.size() != head.size() + Digits || entry.substr(0, head.size()) != head) return false;
    for (const char c : entry.substr(head.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// How many names a replacement draws before it gives up (each taken one gives EEXIST).
inline constexpr int Draws = 16;

// The unnamed file given the name in folder: 0, or the system's error (EEXIST: the name is taken).
inline int NameUnnamedFile(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    // Without /proc, the descriptor itself (a right the process may lack).
    return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

}  // namespace detail

// What replacements of the file name that were stopped (the program killed) left in the folder of
// the descriptor is removed: any file under a replacement's name, and the former name.
inline void RemoveLeftover(int folder, const std::string& name) {
    (void)::unlinkat(folder, FormerReplacementName(name).c_str(), 0);
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(dir)) {
        if (detail::IsReplacementName(entry->d_name, name)) left.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // A folder under such a name is no leftover: it is not removed (unlinkat refuses it).
    for (const std::string& entry : left) (void)::unlinkat(folder, entry.c_str(), 0);
}

// Replaces the file name in the folder of the descriptor by bytes, with the rights given (without,
// those the process gives a new file). Each step passed ("created", "written", "named",
// "replaced") is told to step, when there is one. 0 when the file holds the bytes, else the
// system's error of the step that failed (the file then holds what it held).
inline int ReplaceAt(int folder, const std::string& name, std::string_view bytes, std::optional<mode_t> mode,
                     const std::function<void(const char* step)>& step = {}) {
    const auto tell = [&step](const char* what) {
        if (step) step(what);
    };
    RemoveLeftover(folder, name);
    std::string temp;
    bool named = false;
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file system without unnamed files: the new file has its name from the start.
        for (int draw = 0; draw < detail::Draws && fd < 0; ++draw) {
            temp = detail::FreshName(name);
            fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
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
        int error = EEXIST;
        for (int draw = 0; draw < detail::Draws && error == EEXIST; ++draw) {
            temp = detail::FreshName(name);
            error = detail::NameUnnamedFile(fd, folder, temp);
        }
        if (error != 0) return error;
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
