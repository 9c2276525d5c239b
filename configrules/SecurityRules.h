// The rules of the 802.11g and 802.11a authentication settings: which types are WPA, PSK or
// EAP, which cipher types a firmware offers in which AP mode, and the pass phrase check. Plain
// functions, shared by the editors.
#pragma once

#include <optional>
#include <string>
#include <vector>

// 802.11g authentication texts (exact comparison).
bool IsWpaAuthType(const std::string& authType);  // "WPA-EAP", "WPA-PSK", "WPA2-EAP", "WPA2-PSK", "WPA-Auto-..."
bool IsPskAuthType(const std::string& authType);  // "WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"
bool IsEapAuthType(const std::string& authType);  // "WPA-EAP", "WPA2-EAP", "WPA-Auto-EAP"

// The firmware chooses the 802.11g cipher types by AP mode: 2.20 and later, or 2.10 and later on
// a device with the "WDS_for_US" capability.
bool NewCipherRules(const std::string& firmwareVersion, const std::string& firmwareVersionText, bool wdsForUs);
// The cipher items of a PSK type under the new rules in that 802.11g AP mode; none for a mode
// that keeps the list as it is.
std::optional<std::vector<std::string>> PskCipherItems(const std::string& apMode);

// The pass phrase the 802.11a radio gets when WPA-PSK is chosen without one.
extern const char* const DefaultPassPhrase11a;

// What is wrong with a pass phrase, or "": a length outside 8 to 63 ("Valid pass phrase length
// is 8~63."), then a byte of 128 or more ("Invalid value in passphrase.").
std::string PassPhraseProblem(const std::string& passPhrase);
// "" for a RADIUS or accounting port from 1 to 65535; otherwise the refusal naming the field.
std::string PortProblem(const std::string& name, int port);
