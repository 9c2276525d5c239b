// What one load of a configuration hands from the reader's pass over the lines to the view that
// follows it, in both editors (the reader's shared steps: ReaderSteps.h). Internal to the editors.
#pragma once

#include <array>
#include <string>

class TListItem;
class TPageControl;

struct ConfigLoadMemory {
    bool DeviceFile = true;     // a device's file (LoadConfigFile), not one the user opened
    TListItem* Row = nullptr;   // the main window's selected device row, if any
    bool MssidPresent = false;  // an "80211g_MSSID_supported" line was read
    // Values remembered from the lines, all "" when the file lacks the key.
    std::string ApMode11g;  // "80211g_ap_mode" as shown
    std::array<std::string, 3> SecondaryEncryption;
    std::string TrapServerIp;
    std::string TrapTypeSystem;
    std::string TrapTypeWireless;
    std::string TrapStatus;
    std::string SnmpStatusNotification;
    std::string AdminIp;
    std::string SshOption;
    std::string TelnetOption;
    std::string MultipleSsidState;
    std::string VlanState;
    std::string BgMode;
    std::string TurboAllowed;
};

// After a load, both editors show the page last shown again, unless its tab is hidden now: then
// the page the view left shown stays.
void ShowLastPage(TPageControl* pages, int index);

// The country codes the program keeps; any other becomes "us".
std::string NormalisedCountryId(const std::string& country);
