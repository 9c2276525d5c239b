/*
 * Decides from an AP-mode text what an editor offers and what it refuses. The 802.11g text is
 * first reduced to a class, from which the authentication types and most Super G choices follow.
 * The remote AP limits compare the mode text itself, because modes of one class differ there. The
 * functions use their arguments alone, so a caller must ask again when the mode or a capability
 * changes.
 */
#include "ApModeRules.h"

#include <initializer_list>

#include "DeviceConfigText.h"

namespace {

bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (text == t) return true;
    }
    return false;
}

constexpr const char* OneRemoteAp = "Only one Remote AP MAC address is available in bridge mode!";

}  // namespace

ApModeClass ApModeClassOf(const std::string& mode) {
    if (mode == "Access Point") return ApModeClass::AccessPoint;
    if (OneOf(mode, {"PtP Bridge", "PtMP Bridge", "WDS with AP", "WDS"})) return ApModeClass::Bridge;
    if (OneOf(mode, {"AP Repeater", "Universal Repeater"})) return ApModeClass::Repeater;
    if (OneOf(mode, {"AP Client", "Wireless Client"})) return ApModeClass::Client;
    return ApModeClass::Other;
}

std::vector<std::string> AuthTypeItems11g(ApModeClass modeClass, bool newFirmware, bool repeaterWpa,
                                          bool repeaterBoth) {
    switch (modeClass) {
        case ApModeClass::Bridge:
            if (newFirmware) return {"Open", "Shared", "Open System/Shared Key", "WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"};
            return {"Open", "Shared", "Open System/Shared Key"};
        case ApModeClass::Client:
            if (newFirmware) return {"Open", "Shared", "WPA-PSK", "WPA2-PSK"};
            return {"Open", "Shared", "WPA-PSK"};
        case ApModeClass::Repeater:
            // repeaterBoth counts only together with repeaterWpa; without WPA a repeater gets the
            // two plain types. newFirmware plays no part for this class.
            if (repeaterWpa && repeaterBoth) return {"Open", "Shared", "Open System/Shared Key", "WPA-PSK", "WPA2-PSK"};
            if (repeaterWpa) return {"Open", "Shared", "WPA-PSK", "WPA2-PSK"};
            return {"Open", "Shared"};
        case ApModeClass::AccessPoint:
        // Leaves the switch for the full lists below, so an unknown mode text is offered the same
        // types as an access point.
        case ApModeClass::Other:
            break;
    }
    if (newFirmware) {
        return {"Open",     "Shared",   "Open System/Shared Key", "WPA-EAP",     "WPA-PSK",
                "WPA2-EAP", "WPA2-PSK", "WPA-Auto-EAP",           "WPA-Auto-PSK"};
    }
    // "Both" stands here for "Open System/Shared Key"; DeviceKeyLine writes either one as "both".
    return {"Open", "Shared", "Both", "WPA-EAP", "WPA-PSK"};
}

std::optional<std::vector<std::string>> SuperGItemsWithoutAprTurbo(const std::string& mode) {
    const ApModeClass modeClass = ApModeClassOf(mode);
    if (modeClass == ApModeClass::Repeater) return {{"Enable", "Disable"}};
    if (modeClass == ApModeClass::AccessPoint || modeClass == ApModeClass::Client ||
        OneOf(mode, {"WDS with AP", "WDS"})) {
        return {{"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"}};
    }
    return std::nullopt;
}

std::vector<std::string> ApModeItems11g(bool apModeStringChange, const std::string& firmwareVersion,
                                        const std::string& firmwareVersionText) {
    // The announced name change wins over both version texts.
    if (apModeStringChange) return {"Access Point", "WDS with AP", "WDS", "Universal Repeater", "Wireless Client"};
    if (BridgeModesShowWds(firmwareVersion, firmwareVersionText)) {
        return {"Access Point", "WDS with AP", "WDS", "AP Repeater", "AP Client"};
    }
    return {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater", "AP Client"};
}

std::string RemoteApMacRefusal11a(const std::string& mode, size_t count) {
    // count is the length before the addition, so 1 already refuses a second address.
    if (mode == "bridge" && count >= 1) return OneRemoteAp;
    // Holds for each remaining mode text, whereas the 802.11g rule below sets no limit for a mode
    // it does not name.
    if (count >= 8) return "Only 8 Remote AP Mac addresses is available in mbridge mode!";
    return "";
}

std::string RemoteApMacRefusal11g(const std::string& mode, size_t count) {
    if (mode == "PtP Bridge" && count >= 1) return OneRemoteAp;
    if (count < 8) return "";
    if (mode == "PtMP Bridge") return "Only 8 Remote AP Mac addresses is available in mbridge mode!";
    if (mode == "WDS with AP") return "Only 8 Remote AP Mac addresses is available in WDS with AP mode!";
    if (mode == "WDS") return "Only 8 Remote AP Mac addresses is available in WDS mode!";
    return "";
}
