// A UDP socket on the message loop: non-blocking, with a readiness callback served by every
// message pump. Addresses are IPv4 in host byte order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TSocketNotifier;

struct TInetAddress {
    uint32_t Address = 0;  // host byte order
    uint16_t Port = 0;
    bool operator==(const TInetAddress&) const = default;
};

// "a.b.c.d" to an address; false when the text is not a dotted IPv4 address.
bool ParseInetAddress(const std::string& text, uint32_t& address);
std::string InetAddressToString(uint32_t address);
// Resolves a host name or dotted address; false when it cannot be resolved.
bool ResolveHost(const std::string& host, uint32_t& address);

// Tests: asked before every datagram any socket sends; an errno value refuses the send with that
// error, as the system refuses one (a firewall rule, a full connection-tracking table, no buffer
// room); 0 sends it. None by default.
using TUdpSendRefusal = int (*)(const void* data, size_t length, const TInetAddress& to);
extern std::atomic<TUdpSendRefusal> UdpSendRefusal;

// Now on the clock of ReceiveStamped's arrival times: ns of the monotonic clock.
int64_t ArrivalClockNow();

class TUdpSocket {
public:
    TUdpSocket();
    ~TUdpSocket();
    TUdpSocket(const TUdpSocket&) = delete;
    TUdpSocket& operator=(const TUdpSocket&) = delete;

    // Creates the socket and binds it to address:port (0 for any / an ephemeral port).
    // Returns false and sets LastError() when that fails.
    bool Open(uint32_t bindAddress = 0, uint16_t bindPort = 0, bool broadcast = false);
    void Close();
    bool IsOpen() const { return FFd >= 0; }
    int Handle() const { return FFd; }
    uint16_t LocalPort() const;
    bool SetReceiveBufferSize(int bytes);

    // Sends one datagram; returns false and sets LastError() when the system refuses it.
    bool SendTo(const void* data, size_t length, const TInetAddress& to);
    // Receives one datagram: its length, 0 for an empty one, or -1 when none is waiting or the
    // read failed. A datagram larger than capacity is dropped whole and reported as truncated.
    long ReceiveFrom(void* buffer, size_t capacity, TInetAddress& from, bool& truncated);

    // Has the system stamp each datagram with its arrival time; false when it will not.
    bool StampArrivals();
    // ReceiveFrom, also giving when the datagram arrived (StampArrivals): ns of the monotonic
    // clock (ArrivalClockNow), which no setting of the time steps; 0 when it carries no stamp.
    long ReceiveStamped(void* buffer, size_t capacity, TInetAddress& from, bool& truncated, int64_t& arrival);

    // Called from the message loop whenever a datagram is waiting.
    void SetOnReadable(std::function<void()> onReadable);

    const std::string& LastError() const { return FLastError; }
    // The system's error number of the last failed Open (0 after one that succeeded).
    int LastOpenError() const { return FLastOpenError; }

private:
    int FFd = -1;
    std::string FLastError;
    int FLastOpenError = 0;
    std::unique_ptr<TSocketNotifier> FNotifier;
};
