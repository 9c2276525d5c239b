// An echo socket for tests: nothing leaves the process.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "IcmpSocket.h"
#include "KsNet.h"
#include "UdpSocket.h"

namespace vantrel::test {

// Answers the echo requests sent to the addresses in Present at once; the others time out at once.
// Requests may go out together: their replies wait in turn.
class ScriptedEcho : public TEchoSocket {
public:
    ScriptedEcho(const std::set<std::string>& present, std::vector<std::string>& pinged)
        : FPresent(present), FPinged(pinged) {}

    bool Send(const void* icmp, size_t length, uint32_t address) override {
        FPinged.push_back(InetAddressToString(address));
        if (FPresent.count(InetAddressToString(address)) == 0) return true;
        std::vector<uint8_t> reply(20, 0);
        reply[0] = 0x45;  // IPv4, 20-byte header
        reply.insert(reply.end(), static_cast<const uint8_t*>(icmp), static_cast<const uint8_t*>(icmp) + length);
        reply[20] = 0;  // echo reply
        FReplies.push_back({std::move(reply), address});
        return true;
    }
    bool WaitReadable(unsigned) override { return !FReplies.empty(); }
    int Handle() const override { return -1; }  // the replies are there as soon as Send returns
    long Receive(void* buffer, size_t capacity, uint32_t& from) override {
        if (FReplies.empty() || capacity < FReplies.front().first.size()) return -1;
        const auto [reply, sender] = FReplies.front();
        FReplies.pop_front();
        std::memcpy(buffer, reply.data(), reply.size());
        from = sender;
        return static_cast<long>(reply.size());
    }

private:
    const std::set<std::string>& FPresent;
    std::vector<std::string>& FPinged;
    std::deque<std::pair<std::vector<uint8_t>, uint32_t>> FReplies;
};

}  // namespace vantrel::test
