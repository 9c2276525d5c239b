#include "V240ConfigText.h"

#include "SysUtils.h"
#include "V240State.h"

namespace Vnx_7350v240 {

namespace {

struct FlagOf {
    Capability Which;
    bool* Flag;
};

const FlagOf Flags[] = {
    {Capability::SnmpSupported, &SnmpSupported},
    {Capability::SnmpStatusSupported, &SnmpStatusSupported},
    {Capability::SysLogSupported, &SysLogSupported},
    {Capability::RogueApSupported, &RogueApSupported},
    {Capability::ClientInfo, &ClientInfoSupported},
    {Capability::WmmSupported, &WmmSupported},
    {Capability::ConsoleSupported, &ConsoleSupported},
    {Capability::PreambleSupported, &PreambleSupported},
    {Capability::IpFilterSupported, &IpFilterSupported},
    {Capability::GroupingSupported, &GroupingSupported},
    {Capability::DataControlSupported, &DataControlSupported},
    {Capability::MssidWdsSupported, &MssidWdsSupported},
    {Capability::RepeaterWpaAuthSupported, &RepeaterWpaAuthSupported},
    {Capability::SsidBroadcastDisableSupported, &SsidBroadcastDisableSupported},
    {Capability::AprTurboSupported, &AprTurboSupported},
    {Capability::ApModeStringChangeSupported, &ApModeStringChangeSupported},
    {Capability::SiteSurveySupported, &SiteSurveySupported},
    {Capability::SnmpLbsSupported, &LbsSupported},
    {Capability::TrapStatusSupport, &TrapSupported},
    {Capability::WdsForUs, &WdsForUs},
};
static_assert(std::size(Flags) == CapabilityCount, "every capability has its flag");

}  // namespace

DeviceCapabilitySet CurrentCapabilities() {
    DeviceCapabilitySet set;
    for (const FlagOf& f : Flags) set.Set(f.Which, *f.Flag);
    return set;
}

void StoreCapabilities(const DeviceCapabilitySet& capabilities) {
    for (const FlagOf& f : Flags) *f.Flag = capabilities[f.Which];
}

std::string V240ShownValue(const std::string& name, const std::string& value, const ReadingRules& rules) {
    if (name == "80211a_ap_mode") return value;
    return ShownValue(name, value, rules);
}

ConfigLine V240DeviceKeyLine(const std::string& name, const std::string& value, const WritingRules& rules) {
    if (name == "snmp_status" || name == "80211g_channel_scan") return {name, value};
    if (name == "80211a_acl_mode") {
        const std::string lower = LowerCase(value);
        if (lower == "accept") return {name, "allow"};
        if (lower == "reject") return {name, "deny"};
    }
    return DeviceKeyLine(name, value, rules);
}

}  // namespace Vnx_7350v240
