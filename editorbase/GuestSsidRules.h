// Apply's rule for the guest SSIDs of the first multi-SSID generation, shared by both editors:
// their forms name these controls alike. Internal to the editors.
#pragma once

class TEditorFormBase;

// Only while the guest SSID page is shown: no guest SSID may repeat the master SSID or another
// guest's, and no key index the master's or another guest's (a pair counts only while both of
// its controls are enabled; the master SSID edit is read-only, so only the guest's state counts
// there). The first clash is shown and the result is false. Guests switched on then put the
// 802.11g AP mode to "Access Point" (its change handler runs).
bool ApplyGuestSsidRules(TEditorFormBase& f);
