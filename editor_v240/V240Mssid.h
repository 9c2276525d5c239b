// What the two units of the Multi-SSID with VLAN page share (V240PageMssidVlan.cpp: entries,
// switches, Save and Delete; V240MssidSecurity.cpp: an entry's security and key fields), on the
// page both editors have (MssidPage.h).
#pragma once

#include "MssidPage.h"

class TVNX_7350V240;
struct TV240State;

namespace v240mssid {

using Page = MssidPage;

// WPA takes key slots 2 and 3 (MssidPage::ApplyKeySlots); the entry `except` counts once saved.
void ApplyKeyIndexChoices(TVNX_7350V240& f, const std::string& except, bool primaryCounts);

}  // namespace v240mssid
