// The PC's IPv4 interfaces as the TFTP steps see them.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include "CmdQueue.h"

namespace {

// A function-local static is built on first use, so a source can be set during static
// initialisation.
std::function<std::vector<PcInterface>()>& Source() {
    static std::function<std::vector<PcInterface>()> source;
    return source;
}

// Reads the address as IPv4; the caller has already checked the family.
std::string Dotted(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return text;
}

std::vector<PcInterface> SystemInterfaces() {
    std::vector<PcInterface> list;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return list;
    for (ifaddrs* it = all; it && list.size() < 10; it = it->ifa_next) {
        // Entries without an address or a netmask are skipped and do not count towards the ten.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !it->ifa_netmask) continue;
        list.push_back({Dotted(it->ifa_addr), Dotted(it->ifa_netmask)});
    }
    freeifaddrs(all);
    return list;
}

}  // namespace

std::vector<PcInterface> GetPcInterfaces() {
    std::vector<PcInterface> list = Source() ? Source()() : SystemInterfaces();
    // The limit also covers a replaced source: twelve entries become the first ten.
    if (list.size() > 10) list.resize(10);
    return list;
}

void SetPcInterfaceSource(std::function<std::vector<PcInterface>()> source) { Source() = std::move(source); }
