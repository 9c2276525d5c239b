// Rules on the rows of a multi-SSID profile list (columns of MssidProfile.h) that both editors'
// pages and Apply share.
#pragma once

class TListItems;

// The caption of the primary SSID's row.
inline constexpr const char* MssidPrimaryCaption = "Primary";

// WPA on the primary SSID takes key slots 2 and 3: every row on one of them goes without security
// (key slot "0", "None", the para value rebuilt without security), told once. The primary SSID's
// row keeps no para value: its own pages carry its settings. True when a row changed.
bool FreeWpaKeySlots(TListItems* rows);
