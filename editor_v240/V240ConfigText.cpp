#include "V240ConfigText.h"

#include "SysUtils.h"

namespace Vnx_7350v240 {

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
