// The configuration text of firmware below 2.50 as far as it differs from the newer firmware's
// (configrules/DeviceConfigText.h holds the lines, tokens, quoted texts, WEP keys and capability lines
// both share). Free of any form, so the reader, the writer and their tests build on it.
#pragma once

#include <string>

#include "DeviceConfigText.h"

namespace Vnx_7350v240 {

// A key line as this editor writes it: as the newer firmware's, except that "snmp_status" and
// "80211g_channel_scan" keep the shown text.
ConfigLine V240DeviceKeyLine(const std::string& name, const std::string& value, const WritingRules& rules);

}  // namespace Vnx_7350v240
