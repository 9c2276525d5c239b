// A thread's scheduler slice: a thread that runs a few microseconds at a time and then waits
// again (a TFTP worker, at every packet) asks for a short one, so that beside programs that use
// their whole slices it runs soon after what it waits for has come, where it would otherwise wait
// behind them. The priority stays as it is. Any slice shorter than other programs' also lets the
// worker take the processor from a client about to wait, which costs a little CPU time a block:
// 1 ms, a third of the usual, costs less of it than the shortest the scheduler grants (0.1 ms),
// and keeps the time gained beside other work (bench/README.md).
#pragma once

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace thread_slice {

struct TAttributes {  // the system's scheduling attributes of a thread
    uint32_t Size = sizeof(TAttributes);
    uint32_t Policy = 0;
    uint64_t Flags = 0;
    int32_t Nice = 0;
    uint32_t Priority = 0;
    uint64_t Runtime = 0;  // a normal thread's slice (ns), where the scheduler takes one
    uint64_t Deadline = 0;
    uint64_t Period = 0;
    uint32_t UtilMin = 0;
    uint32_t UtilMax = 0;
};

constexpr uint64_t Short = 1000000;  // ns

// The slice of the thread (0: the calling one) in ns; 0 when it cannot be read.
inline uint64_t SliceOf(int thread = 0) {
    TAttributes attributes;
    if (::syscall(SYS_sched_getattr, thread, &attributes, sizeof attributes, 0) != 0) return 0;
    return attributes.Runtime;
}

}  // namespace thread_slice

// The calling thread asks for the short slice. A scheduler that knows no such request, or
// refuses it, leaves the thread as it was; a thread of another policy than the normal one is left.
inline void AskForShortSlices() {
    thread_slice::TAttributes attributes;
    if (::syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0 || attributes.Policy != SCHED_OTHER)
        return;
    attributes.Size = sizeof attributes;
    attributes.Flags = 0;
    attributes.Runtime = thread_slice::Short;
    ::syscall(SYS_sched_setattr, 0, &attributes, 0);
}
