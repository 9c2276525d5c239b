#include <gtest/gtest.h>
#include <net/if.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "QUMPTestSupport.h"

namespace {

using vantrel::test::Completion;
using vantrel::test::DiscoveryTable;

// True when the only interface of this network namespace is the loopback one.
bool AloneInNamespace() {
    struct if_nameindex* names = if_nameindex();
    if (!names) return false;
    bool alone = true;
    int count = 0;
    for (struct if_nameindex* n = names; n->if_index != 0; ++n, ++count) {
        if (std::string(n->if_name) != "lo") alone = false;
    }
    if_freenameindex(names);
    return alone && count == 1;
}

// Without any address setting, requests go to the limited broadcast address at port 64512 and
// replies must come from that port. Tried only inside a network namespace that this test makes,
// whose one interface is the loopback.
TEST(QUMPBroadcast, DefaultDestinationInsideOwnNamespace) {
    if (!std::getenv("VANTREL_QUMP_NETNS")) {
        if (std::system("unshare --net true >/dev/null 2>&1") != 0 || std::system("command -v ip >/dev/null") != 0) {
            GTEST_SKIP() << "no network namespace can be made here";
        }
        char self[4096] = {};
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
        const std::string command =
            "unshare --net sh -c 'ip link set lo up && ip route add broadcast 255.255.255.255 dev lo table local && "
            "VANTREL_QUMP_NETNS=1 exec \"$0\" --gtest_filter=QUMPBroadcast.*' " + std::string(self);
        EXPECT_EQ(std::system(command.c_str()), 0);
        return;
    }

    ASSERT_TRUE(AloneInNamespace()) << "refusing to broadcast outside a namespace of our own";
    unsetenv("VANTREL_QUMP_ADDRESS");
    SetQUMPAddress("");
    apsim::SimulatorOptions options;
    options.Address = 0;  // every local address, so that broadcasts arrive
    options.Port = 64512;
    apsim::Simulator sim(options);
    for (const char* mac : {"001122330001", "001122330002"}) {
        apsim::DeviceSettings s;
        s.Mac = mac;
        sim.AddDevice(s);
    }
    std::vector<Completion> calls;
    KsQUMPClient client(nullptr);
    EXPECT_EQ(client.Destination, (TInetAddress{0xFFFFFFFFu, 64512}));
    KsQUMPVarList vars(DiscoveryTable);
    client.SendRequest("FFFFFFFFFFFF", "", &vars, QUMP_DISCOVER,
                       [&](KsQUMPError* result, KsQUMPVarList* values) {
                           calls.push_back(Completion{*result, *values, GetTickCount64()});
                       },
                       30);
    ASSERT_TRUE(vantrel::test::PumpUntil([&] { return calls.size() == 3; }, 2000));
    EXPECT_EQ(calls[0].Result.Code, 0);
    EXPECT_EQ(calls[1].Result.Code, 0);
    EXPECT_EQ(calls[2].Result.Code, -1014);
    EXPECT_EQ(sim.RequestsReceived(), 1u);
}

}  // namespace
