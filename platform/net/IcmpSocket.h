// ICMP echo sockets: a raw socket (root or cap_net_raw), or, where that is refused, the
// unprivileged ICMP datagram socket when net.ipv4.ping_group_range admits our group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the echo operations need of a socket; tests put a scripted one in its place.
class TEchoSocket {
public:
    virtual ~TEchoSocket() = default;
    // Sends one ICMP message (from its type byte on) to the address (host byte order).
    virtual bool Send(const void* icmp, size_t length, uint32_t address) = 0;
    // Blocks up to ms milliseconds until something can be read; false on time-out.
    virtual bool WaitReadable(unsigned ms) = 0;
    // Receives one packet as an IP datagram (IP header, then the ICMP message): its length, or
    // -1 when nothing could be read. from is the sender (host byte order).
    virtual long Receive(void* buffer, size_t capacity, uint32_t& from) = 0;
    // A descriptor that polls readable while a packet waits, for the message loop to watch; -1
    // for a socket whose packets are all there as soon as its Send returns (they are read after
    // each send, and what remains when the second is over).
    virtual int Handle() const = 0;
};

class TIcmpSocket : public TEchoSocket {
public:
    TIcmpSocket() = default;
    ~TIcmpSocket() override;
    TIcmpSocket(const TIcmpSocket&) = delete;
    TIcmpSocket& operator=(const TIcmpSocket&) = delete;

    // Opens a raw ICMP socket, else a datagram one; false with LastError() when neither works.
    bool Open();
    bool IsRaw() const { return FRaw; }
    const std::string& LastError() const { return FLastError; }

    bool Send(const void* icmp, size_t length, uint32_t address) override;
    bool WaitReadable(unsigned ms) override;
    long Receive(void* buffer, size_t capacity, uint32_t& from) override;
    int Handle() const override { return FFd; }

private:
    int FFd = -1;
    bool FRaw = false;
    uint16_t FPort = 0;           // datagram socket: the identifier the system puts into requests
    uint8_t FIdentifier[2] = {};  // the identifier bytes of our last request
    std::string FLastError;
};
