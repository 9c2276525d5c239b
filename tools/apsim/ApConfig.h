// The configuration a simulated access point of firmware 2.50 and later carries: a whole device
// configuration text with every key the editor binds, the device's own lines (country, channel
// lists, capabilities) and the list lines, plain, with its quoted texts as character codes
// ("USEASCII"), or in the enciphered envelope of configuration files. And the 802.11g channels of
// the device's country, which its channel list answers.
#pragma once

#include <string>
#include <vector>

#include "ApDevice.h"

namespace apsim {

// The firmware text names version 2.50 or later: the text from its first digit compares at least
// "2.50" ("2.50", "V2.60us"; not "2.40").
bool NewerFirmware(const std::string& firmware);

// The 802.11g channels of a country code ("us", "eu", "fr", "jp", ...); channels 1 to 11 for a
// code the table lacks.
std::vector<int> CountryChannels(const std::string& country);
// A channel list as the bitmap of the "Channellist" variable: hex digits, two per byte, bit n
// from the end standing for channel n (channels 1 to 11 give "0FFE").
std::string ChannelBitmap(const std::vector<int>& channels);
// The bitmap the device answers: its own Channels when given (even empty), else its country's.
std::string DeviceChannelBitmap(const DeviceSettings& settings);

// The whole configuration as the device stores and uploads it: the model name first, "USEASCII"
// when settings.UseAscii, the lines with the device's name, address, netmask and country;
// enciphered when settings.Enciphered.
std::string WholeConfiguration(const DeviceSettings& settings);

}  // namespace apsim
