// The host-address rule, one case on each side of each of its limits: how a dotted text is read,
// the ranges of a unicast host, and the reserved and broadcast addresses of each class.
#include <gtest/gtest.h>

#include "ConfigText.h"

TEST(HostAddressRule, EachLimitFromBothSides) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        // Read leniently: a missing "." leaves an empty part, a part that is no decimal number
        // reads as 0, a sign or leading zeros are part of a number.
        {"10.1.5", true},
        {"10..1.5", true},
        {"10.1.1.+5", true},
        {"10.1.1.05", true},
        {"10", false},
        {"10.1.1.1.1", false},
        {"10.1.1. 5", false},
        {"10.1.1.99999999999", false},
        // The ranges: first part 1..223, middle parts 0..255, last part 1..255.
        {"1.0.0.1", true},
        {"0.1.1.1", false},
        {"223.1.1.1", true},
        {"224.1.1.1", false},
        {"1.255.255.1", true},
        {"1.256.1.1", false},
        {"1.1.256.1", false},
        {"1.1.1.0", false},
        {"1.1.1.255", true},
        {"1.1.1.256", false},
        {"0.0.0.0", false},
        {"255.255.255.255", false},
        // Loopback, and the reserved blocks 128.0 and 129.255.
        {"127.1.1.1", false},
        {"126.1.1.1", true},
        {"128.0.1.1", false},
        {"128.1.1.1", true},
        {"129.255.1.1", false},
        {"129.254.1.1", true},
        // The broadcast of a class-A network from 64 on (below it the host part may be all ones).
        {"63.255.255.255", true},
        {"64.255.255.255", false},
        {"126.255.255.255", false},
        {"64.255.255.254", true},
        {"64.1.255.255", true},
        // Of a class-B network.
        {"128.1.255.255", false},
        {"191.1.255.255", false},
        {"191.1.255.254", true},
        {"191.1.254.255", true},
        // Of a class-C network.
        {"192.168.1.255", false},
        {"223.1.1.255", false},
        {"223.255.255.254", true},
        // And the two of network 11.
        {"11.127.255.255", false},
        {"11.255.255.255", false},
        {"11.128.255.255", true},
        {"11.127.255.254", true},
        {"12.127.255.255", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidIPAddress(c.address), c.valid) << c.address;
}
