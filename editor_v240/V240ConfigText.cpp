#include "V240ConfigText.h"

#include "SysUtils.h"
#include "V240State.h"

namespace Vnx_7350v240 {

namespace {

struct FlagOf {
    Capability Which;
    bool TV240State::*Flag;
};

const FlagOf Flags[] = {
    {Capability::SnmpSupported, &TV240State::SnmpSupported},
    {Capability::SnmpStatusSupported, &TV240State::SnmpStatusSupported},
    {Capability::SysLogSupported, &TV240State::SysLogSupported},
    {Capability::RogueApSupported, &TV240State::RogueApSupported},
    {Capability::ClientInfo, &TV240State::ClientInfoSupported},
    {Capability::WmmSupported, &TV240State::WmmSupported},
    {Capability::ConsoleSupported, &TV240State::ConsoleSupported},
    {Capability::PreambleSupported, &TV240State::PreambleSupported},
    {Capability::IpFilterSupported, &TV240State::IpFilterSupported},
    {Capability::GroupingSupported, &TV240State::GroupingSupported},
    {Capability::DataControlSupported, &TV240State::DataControlSupported},
    {Capability::MssidWdsSupported, &TV240State::MssidWdsSupported},
    {Capability::RepeaterWpaAuthSupported, &TV240State::RepeaterWpaAuthSupported},
    {Capability::SsidBroadcastDisableSupported, &TV240State::SsidBroadcastDisableSupported},
    {Capability::AprTurboSupported, &TV240State::AprTurboSupported},
    {Capability::ApModeStringChangeSupported, &TV240State::ApModeStringChangeSupported},
    {Capability::SiteSurveySupported, &TV240State::SiteSurveySupported},
    {Capability::SnmpLbsSupported, &TV240State::LbsSupported},
    {Capability::TrapStatusSupport, &TV240State::TrapSupported},
    {Capability::WdsForUs, &TV240State::WdsForUs},
};
static_assert(std::size(Flags) == CapabilityCount, "every capability has its flag");

}  // namespace

DeviceCapabilitySet CurrentCapabilities(const TV240State& state) {
    DeviceCapabilitySet set;
    for (const FlagOf& f : Flags) set.Set(f.Which, state.*f.Flag);
    return set;
}

void StoreCapabilities(TV240State& state, const DeviceCapabilitySet& capabilities) {
    for (const FlagOf& f : Flags) state.*f.Flag = capabilities[f.Which];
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
