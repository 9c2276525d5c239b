// Services that touch the PC's network stack directly: ICMP echo (presence checks and the
// address-in-use check), a delay that keeps the user interface alive, and the local IPv4
// interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IcmpSocket.h"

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
// A presence pass: one echo request to each host, all sent together, and the replies collected
// within one common second (each request has at least a second from its sending). Each host
// gets what PingHost would give it alone, without the message box of an unresolvable name.
// Blocks without processing messages.
struct TEchoPass {
    // False when no echo could be sent at all (no socket): the results say nothing then, and
    // Reason says why.
    bool Available = true;
    std::string Reason;
    std::vector<TEchoResult> Results;  // one per host, in the hosts' order
};
TEchoPass PingHosts(const std::vector<std::string>& hosts);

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
