// A wake-up counter (an eventfd) that one thread signals and the thread waiting on it clears:
// how a worker wakes the message loop, whose socket notifier watches the descriptor.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

// A new counter at zero that never blocks; -1 when the system has none to give.
inline int MakeWakeEvent() { return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

inline void SignalWakeEvent(int event) {
    const uint64_t one = 1;
    while (::write(event, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

inline void ClearWakeEvent(int event) {
    uint64_t count;
    while (::read(event, &count, sizeof count) < 0 && errno == EINTR) {
    }
}
