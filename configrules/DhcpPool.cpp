/*
 * Splits dotted addresses as text at their last ".", so pool membership needs a matching network
 * part and a host number in range. Numbers typed in fields all pass through PoolNumber, for the
 * lease check and the entry line alike.
 */
#include "DhcpPool.h"

#include "ConfigText.h"
#include "DeviceConfigText.h"

std::string NetworkText(const std::string& address) {
    const size_t dot = address.rfind('.');
    return dot == std::string::npos ? std::string() : address.substr(0, dot + 1);
}

int HostNumber(const std::string& address) {
    const size_t dot = address.rfind('.');
    int host = -1;
    if (dot == std::string::npos || !DecimalToInt(address.substr(dot + 1), host) || host < 0) return -1;
    return host;
}

bool InDynamicPool(const std::string& start, int range, const std::string& address) {
    // Without the empty test, two texts that hold no "." would count as one network.
    if (range <= 0 || NetworkText(address).empty() || NetworkText(address) != NetworkText(start)) return false;
    const int s = HostNumber(start);
    const int a = HostNumber(address);
    if (s < 0 || a < 0) return false;
    // Widening keeps s + range from overflowing int; start 100 with range 50 covers 100 to 149.
    return a >= s && static_cast<long long>(a) < static_cast<long long>(s) + range;
}

int PoolNumber(const std::string& text) {
    int value = 0;
    return DecimalToInt(text, value) ? value : 0;
}

std::string LeaseTimeProblem(const std::string& text) {
    const int lease = PoolNumber(text);
    return lease < 60 || lease > 31536000 ? "Valid value: 60 ~ 31536000" : "";
}

std::string DynamicPoolLine(const DynamicPoolValues& v, bool useAscii) {
    return v.Address + " " + v.Mask + " " + v.Gateway + " " + std::to_string(PoolNumber(v.Range)) + " " +
           std::to_string(PoolNumber(v.Lease)) + " " + v.Dns + " " + v.Wins + " " +
           QuotedDeviceText(v.DomainName, useAscii) + (v.On ? " enable" : " disable");
}
