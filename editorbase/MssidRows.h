// The rows of the multi-SSID profile lists as both editors keep them: the store (one row per
// secondary SSID, in caption order) and the visible list (a "Primary" row first, then a copy of
// every stored row), and the rules that walk them when a profile is saved or WPA takes key slots.
// Rows follow the columns of MssidColumn (MssidProfile.h).
#pragma once

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "MssidProfile.h"
#include "StdCtrls.h"

// The caption of the primary SSID's row of the visible list.
inline constexpr const char* MssidPrimaryCaption = "Primary";

// The first row captioned so, or none.
TListItem* MssidRowCaptioned(TListView* view, const std::string& caption);

// The caption and every column of one row copied into another.
void CopyMssidRow(const TListItem* from, TListItem* to);

// Every row of the store appended to the visible list, in order.
void AppendMssidRows(TListView* store, TListView* visible);

// The VLAN ID column of every visible row: "OFF" while VLANs are off; otherwise the primary's
// VLAN id for a row without a para value (the "Primary" row) and the para value's last token for
// the others.
void RefreshMssidVlanColumn(TListView* visible, bool vlanOn, const std::string& masterVlanId);

// A profile row stored under its caption, after the last row numbered below it (first when none
// is), with the six column texts; the new row.
TListItem* InsertMssidRow(TListView* store, const std::string& caption, const std::vector<std::string>& columns);

// WPA takes key slots 2 and 3: every row on one of them goes without security ("None", index
// "0", the no-security para value ending as `tail` says; the "Primary" row keeps no para value),
// with the notice once. True when a row changed.
bool FreeWpaKeySlots(TListItems* rows, MssidVlanTail tail);

// A row other than the "Primary" row and the row captioned `except` uses WPA.
bool MssidRowsUseWpa(const TListItems* rows, const std::string& except);

// WPA in use leaves the key slots "1" and "4", else all four; the combo keeps its choice where it
// can, its first item otherwise.
void SetMssidKeyIndexChoices(TComboBox* combo, bool wpaInUse);

// A WEP key saved for a slot is the key of every other Open or Shared row on that slot: their
// para values take the size and the key (device form), keeping their SSID, security, slot and
// VLAN id. True when a row shares the slot.
bool ShareMssidSlotKey(TListItems* rows, const std::string& except, const std::string& slot, const std::string& keySize,
                       const std::string& deviceKey);

// Which shared settings a saved profile changes for other SSIDs (the rows other than `except`):
// the RADIUS server for an EAP row, the group key interval for a PSK row or a "Primary" row on
// WPA (with `noneUsesNoInterval` a "Primary" row without security counts as not using it).
struct MssidSharedSettingUse {
    bool Radius = false;
    bool Interval = false;
};
MssidSharedSettingUse MssidSharedSettingsUsed(const TListItems* rows, const std::string& except, bool radiusDiffers,
                                              bool intervalDiffers, bool noneUsesNoInterval = false);
// Which shared settings the primary SSID's new ones change for the profiles (every row but the
// "Primary" row): the RADIUS server for an EAP row, the group key interval for a WPA row.
MssidSharedSettingUse MssidPrimarySharedUse(const TListItems* rows, bool radiusDiffers, bool intervalDiffers);

// WPA takes key slots 2 and 3 when a row other than the "Primary" row uses WPA, or when the
// primary SSID (its authentication `primaryAuth`) does and another row exists.
bool WpaTakesKeySlots(const TListItems* rows, const std::string& primaryAuth);

// Rows other than the "Primary" row that use EAP lose their security (the primary SSID no longer
// serves them); true when one did.
bool DropEapRows(TListItems* rows);
