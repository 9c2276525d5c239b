/*
 * Sends and receives ICMP messages through whichever of two socket kinds the system grants, and
 * makes both look alike to the caller. Open picks the kind and, for the datagram one, learns the
 * identifier the system writes into requests; Send keeps the identifier the caller chose; Receive
 * uses both to rebuild what a raw socket would have delivered. Until Open succeeds, Send and
 * WaitReadable return false and Receive returns -1.
 */
#include "IcmpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TIcmpSocket::~TIcmpSocket() {
    if (FFd >= 0) ::close(FFd);
}

namespace {

// Room for the replies of a presence pass over a large list (the system may grant less).
constexpr int ReceiveBufferBytes = 4 << 20;

void EnlargeReceiveBuffer(int fd) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof ReceiveBufferBytes);
}

}  // namespace

bool TIcmpSocket::Open() {
    FFd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (FFd >= 0) {
        FRaw = true;
        EnlargeReceiveBuffer(FFd);
        return true;
    }
    // Kept now because the second socket call may overwrite errno, and the message reports both
    // failures.
    const int rawError = errno;
    FFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (FFd < 0) {
        FLastError = std::string("raw ICMP socket: ") + std::strerror(rawError) +
                     "; ICMP datagram socket: " + std::strerror(errno);
        return false;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    socklen_t len = sizeof sa;
    // Port 0 leaves the choice to the system. On an ICMP datagram socket the chosen port is the
    // echo identifier, so it is read back for Receive to compare with.
    if (::bind(FFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::getsockname(FFd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        FLastError = std::string("ICMP datagram socket: ") + std::strerror(errno);
        ::close(FFd);
        FFd = -1;
        return false;
    }
    FPort = ntohs(sa.sin_port);
    EnlargeReceiveBuffer(FFd);
    return true;
}

bool TIcmpSocket::Send(const void* icmp, size_t length, uint32_t address) {
    if (FFd < 0) return false;
    // Bytes 4 and 5 of an echo message are its identifier. One pair is kept, so requests awaiting
    // replies together must share it.
    if (length >= 6) std::memcpy(FIdentifier, static_cast<const uint8_t*>(icmp) + 4, 2);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    ssize_t n;
    do {
        n = ::sendto(FFd, icmp, length, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(length);
}

bool TIcmpSocket::WaitReadable(unsigned ms) {
    if (FFd < 0) return false;
    pollfd p{FFd, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, static_cast<int>(ms));
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

long TIcmpSocket::Receive(void* buffer, size_t capacity, uint32_t& from) {
    if (FFd < 0) return -1;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    auto* out = static_cast<uint8_t*>(buffer);
    if (FRaw) {
        const ssize_t n = ::recvfrom(FFd, out, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sa), &len);
        if (n < 0) return -1;
        from = ntohl(sa.sin_addr.s_addr);
        return static_cast<long>(n);
    }
    // The datagram socket delivers the ICMP message alone: put a plain IP header before it, and
    // the identifier of our request back where the system put its own.
    constexpr size_t Header = 20;
    if (capacity < Header) return -1;
    const ssize_t n =
        ::recvfrom(FFd, out + Header, capacity - Header, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sa), &len);
    if (n < 0) return -1;
    from = ntohl(sa.sin_addr.s_addr);
    std::memset(out, 0, Header);
    out[0] = 0x45;
    // The length goes in high byte first: a 64-byte message gives 84, stored as 0x00 0x54.
    const size_t total = Header + static_cast<size_t>(n);
    out[2] = static_cast<uint8_t>(total >> 8);
    out[3] = static_cast<uint8_t>(total);
    out[8] = 64;
    out[9] = IPPROTO_ICMP;
    std::memcpy(out + 12, &sa.sin_addr.s_addr, 4);
    // A message with another identifier, or one too short to hold any, passes unchanged.
    if (n >= 6 && (out[Header + 4] << 8 | out[Header + 5]) == FPort) std::memcpy(out + Header + 4, FIdentifier, 2);
    return static_cast<long>(total);
}
