// Services that touch the PC's network stack directly: ICMP echo (presence checks and the
// address-in-use check), a delay that keeps the user interface alive, and the local IPv4
// interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IcmpSocket.h"

class TSocketNotifier;
class TTimer;

// One local IPv4 interface.
struct KsNetInterface {
    std::string Address;           // dotted quad
    std::string BroadcastAddress;  // the interface's broadcast address, "0.0.0.0" when it has none
    std::string SpareAddress;      // "0.0.0.0"
    std::string Netmask;           // dotted quad
    bool IsUp = false;
    bool IsBroadcast = false;
    bool IsLoopback = false;
    bool IsPointToPoint = false;
    bool IsMulticast = false;
};

// One echo request; true when the host's echo reply to it (our identifier and sequence) arrives
// within one second. Blocks without processing messages.
bool PingHost(const std::string& host);
// Three requests, one second each; true when any of them got its reply.
bool PingWithReply(const std::string& host);

// What one echo of a presence pass found for its host.
enum class TEchoResult {
    Answered,    // the host's reply to our request came within the second
    NoAnswer,    // no reply in time (or the request could not be sent to it)
    Unresolved,  // the text names no address: nothing was sent
};
// What a presence pass found.
struct TEchoPass {
    // False when no echo could be sent at all (no socket): the results say nothing then, and
    // Reason says why.
    bool Available = true;
    std::string Reason;
    std::vector<TEchoResult> Results;  // one per host, in the hosts' order
};

// A presence pass that leaves the message loop free while it waits. One echo request goes to
// each address the hosts name, once however many hosts name it (a host that does not resolve is
// Unresolved, without the message box of PingHost): the first SendsPerTurn from the constructor,
// the others from the next turns of the message loop. The replies are taken from the message
// loop as they arrive, and the pass ends when every request has its reply or one second after
// the last request went out, so each request has at least its second. Each host gets what
// PingHost would give it alone.
// A pass with nothing to wait for (every reply taken while sending, nothing to send, no socket)
// has ended when the constructor returns. Any other runs OnEnded once from the message loop,
// outside the socket's and the timer's handlers, so OnEnded may destroy the pass. Destroying a
// pass that has not ended drops it: OnEnded never runs.
class TAsyncEchoPass {
public:
    explicit TAsyncEchoPass(const std::vector<std::string>& hosts);
    ~TAsyncEchoPass();
    TAsyncEchoPass(const TAsyncEchoPass&) = delete;
    TAsyncEchoPass& operator=(const TAsyncEchoPass&) = delete;

    bool Ended() const { return FEnded; }
    // Final once the pass has ended.
    const TEchoPass& Result() const { return FResult; }
    std::function<void()> OnEnded;

    static constexpr size_t SendsPerTurn = 256;

private:
    void SendSome();
    void PostSending();
    void TakeReplies();
    void DeadlineTick();
    void End();

    TEchoPass FResult;
    bool FEnded = false;
    // Each address to ask with the hosts that name it, and how many of them were asked so far.
    std::vector<std::pair<uint32_t, std::vector<size_t>>> FToSend;
    size_t FSent = 0;
    std::unique_ptr<TEchoSocket> FSocket;
    // The requests still waiting for their reply, by sender and identifier with sequence (a
    // wrapped sequence number may stand for several hosts).
    std::map<std::pair<uint32_t, uint32_t>, std::vector<size_t>> FWaiting;
    uint64_t FDeadline = 0;
    std::unique_ptr<TSocketNotifier> FNotifier;
    std::unique_ptr<TTimer> FTimer;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // for the posted OnEnded call
};

// An IP packet that carries an ICMP echo reply (type 0) with at least 12 bytes.
bool IsEchoReply(const unsigned char* ipPacket, int length);
// Fills the 12-byte echo request (type 8, our process's identifier, the next sequence number,
// the tick count as data) and its checksum over 12 + extraLength bytes.
void BuildEchoRequest(unsigned char* buffer, int extraLength);
// The Internet checksum (RFC 1071) of the bytes, as stored into a packet in the PC's byte order.
uint16_t InternetChecksum(const unsigned char* data, int length);

// Waits the given seconds while the application processes its messages.
void DelaySeconds(int seconds);

// Fills up to ten records with the PC's IPv4 interfaces (the others are cleared) and returns
// how many were filled.
int GetNetInterfaces(KsNetInterface out[10]);

// Makes the socket of every echo operation; nullptr when none can be opened (the presence pass
// then reports the echo unavailable). Empty restores the default (raw ICMP, else the ICMP
// datagram socket).
using TEchoSocketFactory = std::function<std::unique_ptr<TEchoSocket>()>;
void SetEchoSocketFactory(TEchoSocketFactory factory);
