// The Multi-SSID page: up to three guest SSIDs beside the 802.11g master SSID. The page, its rules
// and handlers are the same in both editors (GuestSsidPage.h; Apply's checks: GuestSsidRules.h).
#include "GuestSsidPage.h"
#include "VNX_7350V240.h"

GUEST_SSID_PAGE_HANDLERS(TVNX_7350V240)
