// What the two units of the Multi-SSID with VLAN page share (V240PageMssidVlan.cpp: entries,
// switches, Save and Delete; V240MssidSecurity.cpp: an entry's security and key fields).
#pragma once

#include <string>

class TVNX_7350V240;
class TListItem;
class TObject;

namespace v240mssid {

// The CBoxMIndex entry of the primary SSID.
inline constexpr const char* PrimaryChoice = "Primary-SSID";

// The primary SSID's security as its row shows it: its authentication, "None" for "Open" without
// WEP.
std::string PrimaryEncryption(const TVNX_7350V240& f);

// WPA is in use when a visible row other than the "Primary" row and `except` uses it, or when
// `primaryCounts` and the primary SSID uses it: both key index lists then offer "1" and "4",
// otherwise all four; then the WEP page's key index rule runs.
void ApplyKeyIndexChoices(TVNX_7350V240& f, const std::string& except, bool primaryCounts);

// The typed key's length for the page's key type and the size text (HEX 10, 26, 32; ASCII 5,
// 13, 16), made the user key edit's limit; 0 (limit kept) for no size.
int SetEntryLength(TVNX_7350V240& f, const std::string& sizeText);

void FocusAgain(TObject* sender);

}  // namespace v240mssid
