// Rules of the Wireless page that the AP Mode page applies too. Internal to the editor.
#pragma once

class TConfig_VNX_7350;

// SSID broadcast by the 802.11g AP mode: the repeater and client modes fix it at "Enable" unless
// the device can hide its SSID; other modes free it while the AP mode can be chosen.
void ApplySsidBroadcastRule(TConfig_VNX_7350& form);
// The 802.11g channel and the automatic channel scan by the AP mode.
void ApplyChannelRule(TConfig_VNX_7350& form);
// The 802.11g channel combo takes the 802.11g channel list and keeps its channel (the first
// channel when its own is not in the list).
void RefillChannels11g(TConfig_VNX_7350& form);
