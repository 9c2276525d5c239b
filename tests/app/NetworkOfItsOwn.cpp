// Linked into every program test. Before main, while the process has one thread, the test
// program moves into a network namespace of its own with its loopback up: the program's
// single-instance marker lives in the namespace, so the program tests run side by side, and test
// runs of other worktrees and a program the user runs meanwhile cannot see their markers (nor
// they theirs). Where the system refuses a namespace, the test program holds a lock on a file
// shared by every such run for as long as it lives, so that those that share the marker take
// turns (the build also runs them one at a time then, see CMakeLists.txt).
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantrel::test {

namespace {

bool MakeOwnNetwork() {
    if (::unshare(CLONE_NEWNET) != 0) return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

// Waits for the shared lock and keeps it (the descriptor stays open) until the process ends.
void TakeSharedMarkerLock() {
    const char* path = "/tmp/vantrel-test-instance-marker.lock";
    const int fd = ::open(path, O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "no network namespace and no lock file %s: %s\n", path, std::strerror(errno));
        return;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

}  // namespace

extern const bool OwnNetwork = [] {
    if (MakeOwnNetwork()) return true;
    TakeSharedMarkerLock();
    return false;
}();

}  // namespace vantrel::test
