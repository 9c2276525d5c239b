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

// The whole configuration of a device of firmware below 2.50, as it stores and uploads it: the
// model name first, "USEASCII" when settings.UseAscii, then the lines of every key that editor
// binds (WEP keys named by their size, the N-th key line of a radio being its key N), the lines
// the device reports about itself (country, channel lists, capabilities, data rates, the
// multi-SSID version), the states that editor reads beside its keys (console, traps, SNMP
// notification, administrator addresses, rogue-AP filter, remote log) and the list lines
// (access control, remote APs, static pool). settings.MssidVersion "1" gives the three secondary
// SSIDs' encryption lines, "2" the seven secondary SSIDs' para lines (one enabled). Lines whose
// value would be empty are left out; enciphered when settings.Enciphered.
std::string OlderWholeConfiguration(const DeviceSettings& settings);

// The access password a configuration text sets: the value of its "password" line without its
// double quotes, read from character codes when a "USEASCII" line comes before it; an enciphered
// text is read through its envelope. False when the text has no such line (or cannot be read).
bool ConfigurationPassword(const std::string& config, std::string& password);

}  // namespace apsim
