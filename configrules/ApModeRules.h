// The rules of the 802.11g and 802.11a AP modes: the classes of the mode texts, the
// authentication types and Super G choices each mode offers, the AP-mode items of a firmware and
// the limits of the remote AP lists. Plain functions, shared by the editors.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The 802.11g mode texts by class (exact comparison); any other text ("normal", "") is Other.
enum class ApModeClass { AccessPoint, Bridge, Repeater, Client, Other };
ApModeClass ApModeClassOf(const std::string& mode);

// The 802.11g authentication types a mode offers. newFirmware: firmware 2.20 or later, or the
// "WDS_for_US" capability; repeaterWpa: the "80211g_Repeater_wpa_auth_supported" capability;
// repeaterBoth: a repeater with WPA also offers "Open System/Shared Key" (firmware below 2.50).
std::vector<std::string> AuthTypeItems11g(ApModeClass modeClass, bool newFirmware, bool repeaterWpa,
                                          bool repeaterBoth = false);

// The Super G items of a mode on a device without the "80211g_APR_Turbo_supported" capability;
// none where the list stays as it is ("PtP Bridge", "PtMP Bridge", other texts).
std::optional<std::vector<std::string>> SuperGItemsWithoutAprTurbo(const std::string& mode);

// The 802.11g AP-mode items: the changed mode names when the device announced them, the WDS
// names from firmware 2.10 on, the bridge names before.
std::vector<std::string> ApModeItems11g(bool apModeStringChange, const std::string& firmwareVersion,
                                        const std::string& firmwareVersionText);

// Why one more remote AP cannot be added to a list of `count` addresses in that mode, or "".
std::string RemoteApMacRefusal11a(const std::string& mode, size_t count);
std::string RemoteApMacRefusal11g(const std::string& mode, size_t count);
