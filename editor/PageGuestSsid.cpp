// The guest SSIDs of the first multi-SSID generation (the page's rules and handlers:
// GuestSsidPage.h; Apply's checks: GuestSsidRules.h, through TEditorForm).
#include "Config_VNX_7350.h"
#include "GuestSsidPage.h"

GUEST_SSID_PAGE_HANDLERS(TConfig_VNX_7350)
