// The rules of the DHCP server's address pools, free of any form.
//
// Addresses compare as text: two addresses are on one network when their texts agree up to and
// including the last ".", and the number after it is the host. The dynamic pool that starts at
// host S and holds R addresses covers S to S + R - 1 of its network: one rule for the static
// entries, the device's own address and the check before a write.
#pragma once

#include <string>

// The text up to and including the last "." ("" when there is none).
std::string NetworkText(const std::string& address);
// The decimal number after the last "." (-1 when it is not one).
int HostNumber(const std::string& address);

// True when the address lies in the pool of range addresses from start on.
bool InDynamicPool(const std::string& start, int range, const std::string& address);

// A field's text as the pool's number: a decimal number, 0 when the text is not one.
int PoolNumber(const std::string& text);

// What is wrong with a lease time typed for the dynamic pool, or "": its number (PoolNumber) must
// be from 60 to 31536000 seconds, else "Valid value: 60 ~ 31536000".
std::string LeaseTimeProblem(const std::string& text);

// The dynamic-pool entry line: address, mask, gateway, range, lease time, DNS, WINS, the domain
// name quoted (as character codes while useAscii is set) and "enable" or "disable", one blank
// apart.
struct DynamicPoolValues {
    std::string Address, Mask, Gateway, Range, Lease, Dns, Wins, DomainName;
    bool On = false;
};
std::string DynamicPoolLine(const DynamicPoolValues& values, bool useAscii);
