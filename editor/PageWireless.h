// The newer editor's Wireless rules on its own form; the rules both editors share: WirelessPage.h.
#pragma once

#include "WirelessPage.h"

class TConfig_VNX_7350;

// SSID broadcast and the 802.11g channel and scan by the 802.11g AP mode (WirelessPage.h).
void ApplySsidBroadcastRule(TConfig_VNX_7350& form);
void ApplyChannelRule(TConfig_VNX_7350& form);
// The 802.11g channel combo takes the 802.11g channel list and keeps its channel (the first
// channel when its own is not in the list).
void RefillChannels11g(TConfig_VNX_7350& form);
// Every 802.11g rate shows a state (ShowEveryRateState), the band's basic ones "Basic" where none
// was read.
void ShowEveryRateState(TConfig_VNX_7350& form);
