// Places where a write fails, also for a test run as root: a full disk (the file size limit of the
// process, so that a write past it fails as on a disk that is full) and a read-only folder (its
// rights taken away, and, for root, the file-system user of the thread made an ordinary one, who
// has no right to bypass them). Each holds for the scope of the object.
#pragma once

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace vantrel::test {

// Writes past `bytes` in any file fail (EFBIG) instead of ending the process.
class DiskFullAfter {
public:
    explicit DiskFullAfter(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Before);
        OldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullAfter() {
        ::setrlimit(RLIMIT_FSIZE, &Before);
        std::signal(SIGXFSZ, OldSignal);
    }
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    rlimit Before{};
    void (*OldSignal)(int) = nullptr;
};

// Nothing can be created, renamed or removed in the folder; its files stay readable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder) : Folder(folder) {
        struct stat st {};
        ::stat(Folder.c_str(), &st);
        Mode = st.st_mode & 07777;
        ::chmod(Folder.c_str(), 0555);
        // Root passes any rights; an ordinary file-system user does not (the thread's only).
        if (::geteuid() == 0) ::setfsuid(65534);
    }
    ~ReadOnlyFolder() {
        if (::geteuid() == 0) ::setfsuid(0);
        ::chmod(Folder.c_str(), Mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string Folder;
    mode_t Mode = 0700;
};

}  // namespace vantrel::test
