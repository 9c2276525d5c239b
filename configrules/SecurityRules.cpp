/*
 * Holds the security rules as pure functions of the texts shown on the pages: the kind of
 * authentication, the ciphers on offer, and messages for bad input, where an empty text means no
 * problem. Names match exactly, case included.
 */
#include "SecurityRules.h"

#include <initializer_list>

#include "ConfigText.h"
#include "FirmwareVersion.h"
#include "SysUtils.h"

namespace {

bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (text == t) return true;
    }
    return false;
}

}  // namespace

const char* const DefaultPassPhrase11a = "58204713";

bool IsPskAuthType(const std::string& authType) { return OneOf(authType, {"WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"}); }

bool IsEapAuthType(const std::string& authType) { return OneOf(authType, {"WPA-EAP", "WPA2-EAP", "WPA-Auto-EAP"}); }

bool IsWpaAuthType(const std::string& authType) { return IsPskAuthType(authType) || IsEapAuthType(authType); }

bool NewCipherRules(const std::string& firmwareVersion, const std::string& firmwareVersionText, bool wdsForUs) {
    // Version 2.15 fails the first test, yet passes through the second when wdsForUs is set and
    // the version text reads 2.10 or later.
    return FirmwareAtLeast(firmwareVersion, "2.20") || (wdsForUs && FirmwareAtLeast(firmwareVersionText, "2.10"));
}

std::optional<std::vector<std::string>> PskCipherItems(const std::string& apMode) {
    if (OneOf(apMode, {"Access Point", "AP Repeater", "Universal Repeater"})) return {{"Auto", "AES", "TKIP"}};
    if (apMode == "WDS with AP") return {{"Auto", "AES"}};
    if (apMode == "WDS") return {{"AES"}};
    if (OneOf(apMode, {"AP Client", "Wireless Client"})) return {{"AES", "TKIP"}};
    // No value means an unknown mode, which callers must tell apart from a list.
    return std::nullopt;
}

std::string PortProblem(const std::string& name, int port) {
    if (port >= 1 && port <= 65535) return {};
    return name + " must between 1 to 65535!\nPlease check...";
}

std::string PassPhraseProblem(const std::string& passPhrase) {
    // Length counts bytes and is judged before the characters.
    if (passPhrase.size() < 8 || passPhrase.size() > 63) return "Valid pass phrase length is 8~63.";
    if (!IsAscii(passPhrase)) return "Invalid value in passphrase.";
    return "";
}
