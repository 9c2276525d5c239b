/*
 * Moves IPv4 datagrams through a non-blocking socket, turning host byte order at the interface
 * into network byte order at the system calls. Open first closes what was open before, and a step
 * that fails after creation closes the new socket too, so the descriptor is either bound or -1.
 * Reading has a plain path and one that also gives the arrival time, which needs StampArrivals on
 * the open socket beforehand. Closing also drops the readiness callback, so SetOnReadable has to
 * be called again after each Open.
 */
#include "UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "SocketNotifier.h"

bool ParseInetAddress(const std::string& text, uint32_t& address) {
    in_addr a{};
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    address = ntohl(a.s_addr);
    return true;
}

std::string InetAddressToString(uint32_t address) {
    in_addr a{};
    a.s_addr = htonl(address);
    char buf[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

bool ResolveHost(const std::string& host, uint32_t& address) {
    // A dotted address is answered here, without asking the resolver.
    if (ParseInetAddress(host, address)) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    // The hints admit IPv4 results alone, which makes this cast valid. When a name has several
    // addresses, the first one listed is taken.
    address = ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(res);
    return true;
}

std::atomic<TUdpSendRefusal> UdpSendRefusal{nullptr};

namespace {

int64_t Now(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The system stamps arrivals on the real-time clock, which whoever sets the time steps. The
// stamp's age by that clock now, taken from the monotonic clock now, places the arrival where
// no later step moves it; only a step between the arrival and this read moves it, by the step.
// An age below zero (the clock was set back meanwhile) counts as none.
int64_t OnArrivalClock(int64_t realStamp) {
    // With a stamp of 1000, a real-time clock now at 1400 and a monotonic clock now at 9000, the
    // age is 400 and the arrival 8600.
    const int64_t age = std::max<int64_t>(Now(CLOCK_REALTIME) - realStamp, 0);
    // The result is at least 1, because 0 tells the caller that the datagram carried no stamp.
    return std::max<int64_t>(ArrivalClockNow() - age, 1);
}

}  // namespace

int64_t ArrivalClockNow() { return Now(CLOCK_MONOTONIC); }

TUdpSocket::TUdpSocket() = default;

TUdpSocket::~TUdpSocket() { Close(); }

bool TUdpSocket::Open(uint32_t bindAddress, uint16_t bindPort, bool broadcast) {
    Close();
    FLastOpenError = 0;
    FFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FFd < 0) {
        FLastOpenError = errno;
        FLastError = std::strerror(errno);
        return false;
    }
    const int on = 1;
    if (broadcast && ::setsockopt(FFd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        // The error is recorded before Close, whose own system call may change errno.
        FLastOpenError = errno;
        FLastError = std::strerror(errno);
        Close();
        return false;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(bindAddress);
    sa.sin_port = htons(bindPort);
    if (::bind(FFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        FLastOpenError = errno;
        FLastError = std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

void TUdpSocket::Close() {
    // The notifier goes before the descriptor, so that it does not watch a number the system may
    // already have given to another file.
    FNotifier.reset();
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
}

uint16_t TUdpSocket::LocalPort() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    // 0 means that the socket is closed or that its address could not be read; a bound socket has
    // a port above 0.
    if (FFd < 0 || ::getsockname(FFd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohs(sa.sin_port);
}

bool TUdpSocket::SetReceiveBufferSize(int bytes) {
    if (FFd < 0) return false;
    // SO_RCVBUFFORCE passes the system limit when we may (root); otherwise take what is allowed.
    if (::setsockopt(FFd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) == 0) return true;
    return ::setsockopt(FFd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

bool TUdpSocket::SendTo(const void* data, size_t length, const TInetAddress& to) {
    if (FFd < 0) {
        FLastError = "socket is not open";
        return false;
    }
    // The hook is loaded once into a local, so that a change from another thread between the test
    // and the call cannot leave a null pointer to be called.
    if (const TUdpSendRefusal refusal = UdpSendRefusal.load(std::memory_order_acquire)) {
        if (const int error = refusal(data, length, to)) {
            // errno is set as well, so that a caller who reads it finds what a refusal by sendto
            // would have left.
            errno = error;
            FLastError = std::strerror(error);
            return false;
        }
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(to.Address);
    sa.sin_port = htons(to.Port);
    for (;;) {
        const ssize_t n = ::sendto(FFd, data, length, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        if (n == static_cast<ssize_t>(length)) return true;
        // Only an interrupted call is repeated. A full send buffer (EAGAIN) is reported as a
        // failure, as this socket does not wait.
        if (n < 0 && errno == EINTR) continue;
        FLastError = n < 0 ? std::strerror(errno) : "short send";
        return false;
    }
}

long TUdpSocket::ReceiveFrom(void* buffer, size_t capacity, TInetAddress& from, bool& truncated) {
    truncated = false;
    if (FFd < 0) return -1;
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    // MSG_TRUNC: the datagram's whole length, also of one larger than the buffer (a plain
    // recvfrom costs less than a recvmsg, which a TFTP transfer makes once a block).
    ssize_t n;
    do {
        n = ::recvfrom(FFd, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sa), &length);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // An empty queue is the normal end of a read loop, so it leaves LastError as it was.
        if (errno != EAGAIN && errno != EWOULDBLOCK) FLastError = std::strerror(errno);
        return -1;
    }
    from.Address = ntohl(sa.sin_addr.s_addr);
    from.Port = ntohs(sa.sin_port);
    // A 600-byte datagram read into 512 bytes gives n = 600 and is refused. The sender is already
    // filled in by then, so the caller can still tell whose datagram was dropped.
    if (static_cast<size_t>(n) > capacity) {
        truncated = true;
        return -1;
    }
    return static_cast<long>(n);
}

bool TUdpSocket::StampArrivals() {
    const int on = 1;
    return FFd >= 0 && ::setsockopt(FFd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) == 0;
}

long TUdpSocket::ReceiveStamped(void* buffer, size_t capacity, TInetAddress& from, bool& truncated, int64_t& arrival) {
    truncated = false;
    arrival = 0;
    if (FFd < 0) return -1;
    sockaddr_in sender{};
    iovec iov{buffer, capacity};
    // The CMSG macros read headers in place, hence the alignment. There is room for one timestamp
    // message.
    alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(timespec))];
    msghdr msg{};
    msg.msg_name = &sender;
    msg.msg_namelen = sizeof sender;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = ::recvmsg(FFd, &msg, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) FLastError = std::strerror(errno);
        return -1;
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS || c->cmsg_len < CMSG_LEN(sizeof(timespec)))
            continue;
        timespec stamp{};
        // Copied out instead of read through a cast, since CMSG_DATA does not promise the
        // alignment of a timespec.
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        arrival = OnArrivalClock(static_cast<int64_t>(stamp.tv_sec) * 1000000000 + stamp.tv_nsec);
    }
    from.Address = ntohl(sender.sin_addr.s_addr);
    from.Port = ntohs(sender.sin_port);
    // Without MSG_TRUNC among the call's flags, n counts only the bytes that were copied, so the
    // flag in the result is what reveals a datagram larger than the buffer.
    if (msg.msg_flags & MSG_TRUNC) {
        truncated = true;
        return -1;
    }
    return static_cast<long>(n);
}

void TUdpSocket::SetOnReadable(std::function<void()> onReadable) {
    // The old callback ends here in every case, so passing an empty function switches notification
    // off.
    FNotifier.reset();
    if (FFd >= 0 && onReadable) FNotifier = std::make_unique<TSocketNotifier>(FFd, std::move(onReadable));
}
