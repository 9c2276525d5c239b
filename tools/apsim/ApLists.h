// The lists a simulated access point uploads on request (site survey, clients, rogue APs, its AP
// list, the system log) as the device writes them, and what it does to them when asked: an entry
// of the rogue-AP list accepted into the AP list, an entry deleted from either list, the log
// cleared.
#pragma once

#include <string>

#include "ApDevice.h"

namespace apsim {

// Lists of some dozens of rows with odd but valid values (SSIDs with blanks, bytes above 127, an
// empty SSID, the longest one, codes the PC shows as they are), the same for the same MAC.
std::string SiteSurveyList(const std::string& mac, int rows = 40);
std::string ClientList(const std::string& mac, int rows = 24);
std::string RogueApList(const std::string& mac, int rows = 20);
std::string AcceptedApList(const std::string& mac, int rows = 8);
std::string SystemLogText(const std::string& mac, int rows = 36);

// Gives every list the device has not been given its generated one.
void GiveLists(DeviceSettings& settings);

// The entries of a rogue-AP or AP list file: its lines that hold a double quote.
int ListEntryCount(const std::string& list);
// Takes the entry (1-based) out of the list: false when there is none such.
bool TakeListEntry(std::string& list, int entry, std::string& line);
void AppendListEntry(std::string& list, const std::string& line);

// The most entries the device's AP list holds.
inline constexpr int MaxApListEntries = 30;

}  // namespace apsim
