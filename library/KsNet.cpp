/*
 * Sends ICMP echo requests and matches their replies, either blocking for one host or as a pass
 * over many hosts driven by the message loop. Both ways open their socket through the same helper,
 * build requests with the shared sequence counter and recognise a reply by sender, identifier and
 * sequence. The pass sends in batches, takes replies while sending and from a socket notifier, and
 * lets a timer end the wait. A delay that keeps serving messages and a listing of the local IPv4
 * addresses complete the services.
 */
#include "KsNet.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "Application.h"
#include "SocketNotifier.h"
#include "SysUtils.h"
#include "Timer.h"
#include "UdpSocket.h"

namespace {

uint16_t Sequence = 0;  // of every echo request of the program, wrapping at 16 bits
// While this is empty, the raw ICMP default is used.
TEchoSocketFactory Factory;

// The reason, when asked for, is filled on each failure, whereas the console hint for the default
// socket is printed once per program run.
std::unique_ptr<TEchoSocket> OpenEchoSocket(std::string* reason = nullptr) {
    if (Factory) {
        std::unique_ptr<TEchoSocket> socket = Factory();
        if (!socket && reason) *reason = "no ICMP echo socket";
        return socket;
    }
    auto socket = std::make_unique<TIcmpSocket>();
    if (socket->Open()) return socket;
    if (reason) *reason = socket->LastError();
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr,
                     "ICMP echo is not available (%s): the program needs root or the capability cap_net_raw "
                     "(see README).\n",
                     socket->LastError().c_str());
    }
    return nullptr;
}

// The identifier and sequence bytes (4 to 7) of an echo message.
uint32_t IdAndSequence(const unsigned char* icmp) {
    // The byte order chosen here does not matter as long as the request and the reply are packed
    // by this same function.
    return static_cast<uint32_t>(icmp[4]) | static_cast<uint32_t>(icmp[5]) << 8 | static_cast<uint32_t>(icmp[6]) << 16 |
           static_cast<uint32_t>(icmp[7]) << 24;
}

bool Resolve(const std::string& host, uint32_t& address) {
    if (ResolveHost(host, address)) return true;
    const Exception message("Unable to resolve ");
    if (Application)
        Application->ShowException(message);
    else
        std::fprintf(stderr, "%s\n", message.what());
    return false;
}

// Sends one request and waits up to a second for its reply, reading past anything else.
bool EchoOnce(TEchoSocket& socket, uint32_t address) {
    unsigned char request[12] = {};
    BuildEchoRequest(request, 0);
    if (!socket.Send(request, sizeof request, address)) return false;
    const uint64_t deadline = GetTickCount64() + 1000;
    for (uint64_t now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        if (!socket.WaitReadable(static_cast<unsigned>(deadline - now))) return false;
        unsigned char packet[1024];
        uint32_t from = 0;
        const long n = socket.Receive(packet, sizeof packet, from);
        if (n <= 0 || from != address || !IsEchoReply(packet, static_cast<int>(n))) continue;
        // The low four bits of the first byte give the IP header length in 32-bit words: 0x45
        // means 5 words, so the ICMP part starts at byte 20.
        const int header = 4 * (packet[0] & 0x0F);
        // Identifier and sequence sit where we put them in the request.
        if (std::memcmp(packet + header + 4, request + 4, 4) == 0) return true;
    }
    return false;
}

std::string Dotted(const sockaddr* sa) {
    // A missing netmask or broadcast address arrives as null and becomes the zero address.
    if (!sa || sa->sa_family != AF_INET) return "0.0.0.0";
    return InetAddressToString(ntohl(reinterpret_cast<const sockaddr_in*>(sa)->sin_addr.s_addr));
}

}  // namespace

void SetEchoSocketFactory(TEchoSocketFactory factory) { Factory = std::move(factory); }

uint16_t InternetChecksum(const unsigned char* data, int length) {
    uint32_t sum = 0;
    int i = 0;
    for (; i + 1 < length; i += 2) sum += static_cast<uint32_t>(data[i] | data[i + 1] << 8);
    // An odd last byte counts as if a zero byte followed it.
    if (i < length) sum += data[i];
    // The first fold can itself carry: 0x1FFFF becomes 0x10000, and the second fold brings that
    // carry back in, leaving 1 in the low 16 bits.
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum);
}

void BuildEchoRequest(unsigned char* buffer, int extraLength) {
    // Clears the checksum field too, which must be zero while the sum is formed. Only 12 bytes are
    // set here, so with a positive extraLength the caller must have filled the bytes behind them
    // beforehand.
    std::memset(buffer, 0, 12);
    const auto id = static_cast<uint16_t>(::getpid());
    const auto tick = static_cast<uint32_t>(GetTickCount64());
    buffer[0] = 8;
    buffer[4] = static_cast<unsigned char>(id);
    buffer[5] = static_cast<unsigned char>(id >> 8);
    buffer[6] = static_cast<unsigned char>(Sequence);
    buffer[7] = static_cast<unsigned char>(Sequence >> 8);
    for (int i = 0; i < 4; ++i) buffer[8 + i] = static_cast<unsigned char>(tick >> (8 * i));
    ++Sequence;
    const uint16_t sum = InternetChecksum(buffer, 12 + (extraLength > 0 ? extraLength : 0));
    buffer[2] = static_cast<unsigned char>(sum);
    buffer[3] = static_cast<unsigned char>(sum >> 8);
}

bool IsEchoReply(const unsigned char* ipPacket, int length) {
    if (!ipPacket || length <= 0) return false;
    const int header = 4 * (ipPacket[0] & 0x0F);
    // Callers read the identifier and sequence behind the header without a check of their own and
    // rely on this one. A 20-byte header needs at least 32 bytes in all.
    if (header + 12 > length) return false;
    return ipPacket[header] == 0;
}

bool PingHost(const std::string& host) {
    uint32_t address = 0;
    if (!Resolve(host, address)) return false;
    const std::unique_ptr<TEchoSocket> socket = OpenEchoSocket();
    return socket && EchoOnce(*socket, address);
}

bool PingWithReply(const std::string& host) {
    uint32_t address = 0;
    if (!Resolve(host, address)) return false;
    const std::unique_ptr<TEchoSocket> socket = OpenEchoSocket();
    if (!socket) return false;
    bool answered = false;
    // EchoOnce stands first so that all three requests go out even after one was answered;
    // swapped, the || would skip the remaining ones.
    for (int attempt = 0; attempt < 3; ++attempt) answered = EchoOnce(*socket, address) || answered;
    return answered;
}

TAsyncEchoPass::TAsyncEchoPass(const std::vector<std::string>& hosts) {
    FResult.Results.assign(hosts.size(), TEchoResult::NoAnswer);
    // One request per address, whose answer counts for every host that names it.
    std::unordered_map<uint32_t, size_t> index;
    for (size_t i = 0; i < hosts.size(); ++i) {
        uint32_t address = 0;
        if (!ResolveHost(hosts[i], address)) {
            FResult.Results[i] = TEchoResult::Unresolved;
            continue;
        }
        // The candidate index is the next free slot of FToSend. For an address already known,
        // emplace keeps the old slot, so the host joins that entry.
        const auto [it, added] = index.emplace(address, FToSend.size());
        if (added) FToSend.push_back({address, {}});
        FToSend[it->second].second.push_back(i);
    }
    if (!FToSend.empty()) FSocket = OpenEchoSocket(&FResult.Reason);
    if (!FToSend.empty() && !FSocket) FResult.Available = false;
    if (!FSocket) {
        FEnded = true;
        return;
    }
    SendSome();
    // Everything was answered or failed to send already. OnEnded cannot be set yet, so the caller
    // learns this from Ended().
    if (FWaiting.empty() && FSent == FToSend.size()) {
        FEnded = true;
        FSocket.reset();
        return;
    }
    // Without a usable handle there is no notifier; replies are then taken while sending and when
    // the timer fires.
    if (FSocket->Handle() >= 0)
        FNotifier = std::make_unique<TSocketNotifier>(FSocket->Handle(), [this] {
            TakeReplies();
            if (FWaiting.empty() && FSent == FToSend.size()) End();
        });
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->OnTimer = [this](TObject*) { DeadlineTick(); };
    FTimer->SetInterval(1000);
    if (FSent < FToSend.size()) PostSending();
}

// The requests go out SendsPerTurn at a time, the rest from the next turns of the message loop,
// so that a list of many thousand addresses does not hold the window; each has its second from
// its own send.
void TAsyncEchoPass::SendSome() {
    // 600 addresses go out as 256, 256 and 88.
    const size_t end = std::min(FToSend.size(), FSent + SendsPerTurn);
    for (; FSent < end; ++FSent) {
        const auto& [address, hosts] = FToSend[FSent];
        unsigned char request[12] = {};
        BuildEchoRequest(request, 0);
        // A failed send still counts as sent; its hosts keep NoAnswer and nothing waits for them.
        if (!FSocket->Send(request, sizeof request, address)) continue;
        std::vector<size_t>& waiting = FWaiting[{address, IdAndSequence(request)}];
        waiting.insert(waiting.end(), hosts.begin(), hosts.end());
        // Replies that have come meanwhile are taken at once, so that none is lost for want of room.
        TakeReplies();
    }
    // Each batch moves the deadline, so the last one decides when the pass may end.
    FDeadline = GetTickCount64() + 1000;
}

void TAsyncEchoPass::PostSending() {
    const std::shared_ptr<bool> alive = FAlive;
    const auto next = [this, alive] {
        // The flag is tested first because the pass may be gone by the time this runs, and FEnded
        // is one of its members.
        if (!*alive || FEnded) return;
        SendSome();
        if (FSent < FToSend.size()) {
            PostSending();
        } else if (FWaiting.empty()) {
            End();
        }
    };
    if (Application) {
        Application->Post(next);
    } else {
        while (FSent < FToSend.size()) SendSome();
    }
}

// Posted calls hold their own share of the flag, so they can still read it after the pass is
// destroyed.
TAsyncEchoPass::~TAsyncEchoPass() { *FAlive = false; }

void TAsyncEchoPass::TakeReplies() {
    // A bounded number at a time: a flood of other ICMP traffic cannot hold the loop (the socket
    // stays readable and is served again).
    for (int taken = 0; taken < 256 && !FWaiting.empty() && FSocket->WaitReadable(0); ++taken) {
        unsigned char packet[1024];
        uint32_t from = 0;
        const long n = FSocket->Receive(packet, sizeof packet, from);
        if (n < 0) return;
        if (!IsEchoReply(packet, static_cast<int>(n))) continue;
        const int header = 4 * (packet[0] & 0x0F);
        // A reply from another address, or a second copy of one already taken, finds no entry and
        // is ignored.
        const auto it = FWaiting.find({from, IdAndSequence(packet + header)});
        if (it == FWaiting.end()) continue;
        for (const size_t host : it->second) FResult.Results[host] = TEchoResult::Answered;
        FWaiting.erase(it);
    }
}

void TAsyncEchoPass::DeadlineTick() {
    const uint64_t now = GetTickCount64();
    // The timer may come a little early, or requests went out later: the rest of the last one's
    // second is waited for.
    if (now < FDeadline || FSent < FToSend.size()) {
        // With now at 5000 and the deadline at 5040 the timer is set to 40 ms. If the deadline has
        // passed but requests remain unsent, it is set to 1 ms, never to zero.
        FTimer->SetInterval(static_cast<unsigned>(std::max<uint64_t>(FDeadline, now + 1) - now));
        return;
    }
    // What came within the second and waits unread still counts.
    TakeReplies();
    End();
}

void TAsyncEchoPass::End() {
    if (FEnded) return;
    FEnded = true;
    // End can be running inside the handler of either object, so they are switched off here and
    // not destroyed.
    if (FNotifier) FNotifier->SetEnabled(false);
    FTimer->SetEnabled(false);
    const std::shared_ptr<bool> alive = FAlive;
    const auto ended = [this, alive] {
        if (!*alive || !OnEnded) return;
        const std::function<void()> call = OnEnded;  // the call may destroy the pass
        call();
    };
    if (Application) {
        Application->Post(ended);
    } else {
        ended();
    }
}

void DelaySeconds(int seconds) {
    if (seconds <= 0) return;
    const uint64_t deadline = GetTickCount64() + static_cast<uint64_t>(seconds) * 1000;
    // The wait may return early for a message, so the remaining time is worked out again each
    // turn.
    for (uint64_t now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        if (Application)
            Application->WaitMessage(static_cast<unsigned>(deadline - now));
        else
            Sleep(static_cast<unsigned>(deadline - now));
    }
}

int GetNetInterfaces(KsNetInterface out[10]) {
    for (int i = 0; i < 10; ++i) out[i] = KsNetInterface{};
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return 0;
    int count = 0;
    // An interface with several IPv4 addresses fills one record for each.
    for (const ifaddrs* a = list; a && count < 10; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        KsNetInterface& r = out[count++];
        r.Address = Dotted(a->ifa_addr);
        r.Netmask = Dotted(a->ifa_netmask);
        // The system shares this field with the peer address of point-to-point links, so the flag
        // decides whether it is a broadcast address.
        r.BroadcastAddress = (a->ifa_flags & IFF_BROADCAST) ? Dotted(a->ifa_broadaddr) : "0.0.0.0";
        r.SpareAddress = "0.0.0.0";
        r.IsUp = a->ifa_flags & IFF_UP;
        r.IsBroadcast = a->ifa_flags & IFF_BROADCAST;
        r.IsLoopback = a->ifa_flags & IFF_LOOPBACK;
        r.IsPointToPoint = a->ifa_flags & IFF_POINTOPOINT;
        r.IsMulticast = a->ifa_flags & IFF_MULTICAST;
    }
    ::freeifaddrs(list);
    return count;
}
