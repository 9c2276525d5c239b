/*
 * Builds one key line, handing all but two names to the shared DeviceKeyLine.
 */
#include "V240ConfigText.h"

#include "SysUtils.h"

namespace Vnx_7350v240 {

// Names match case-sensitively; for those two, rules has no effect.
ConfigLine V240DeviceKeyLine(const std::string& name, const std::string& value, const WritingRules& rules) {
    if (name == "snmp_status" || name == "80211g_channel_scan") return {name, value};
    return DeviceKeyLine(name, value, rules);
}

}  // namespace Vnx_7350v240
