// The multi-SSID profiles: the rows of the profile lists and the para value that carries one
// profile to the device ("80211g_mssid_secondary<n>_para"). Shared by the Multi-SSID page, the
// writer, the reader and Apply, and free of any form so that every editor can build on it.
//
// A para value is one blank-separated line; by the profile's security it is laid out as
//   None         enable "S" open disable V
//   Open/Shared  enable "S" open|shared enable I Z K V
//   PSK          enable "S" wpa-psk|wpa2-psk|wpa-auto-psk enable R "P" V
//   EAP          enable "S" wpa-eap|wpa2-eap|wpa-auto-eap enable R V
// with S the SSID and P the pass phrase (character-coded under USEASCII), I the key slot, Z the
// key size in bits, K the key's "0x" groups, R the cipher in lower case and V the VLAN id.
// Reading a value back is ReadMssidPara (DeviceConfigText.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DeviceConfigText.h"

// The columns of a profile row after its caption ("MSSID<n>", or "Primary" for the primary SSID).
enum MssidColumn { MssidColSsid, MssidColBand, MssidColEncryption, MssidColVlanId, MssidColKeyIndex, MssidColValue };

// A profile's fields as the page holds them.
struct MssidProfileFields {
    std::string Ssid;        // as typed, trimmed
    std::string Security;    // "None", "Open", "Shared", "WPA-PSK", ... (the shown text)
    std::string KeyIndex;    // "1" to "4"
    std::string KeySize;     // "64", "128", "152"
    std::string Key;         // device form: "0x01 0x02 ..."
    std::string Cipher;      // "Auto", "AES", "TKIP" as shown
    std::string PassPhrase;  // as typed
    std::string VlanId;      // "1" while VLAN ids are not used
};

// The para value of the fields; a security outside the layouts gives "enable" alone.
std::string BuildMssidPara(const MssidProfileFields& fields, bool useAscii);

// A key edit's text ("01 02 ..." in hex entry, "a b ..." in ASCII entry) in device form.
std::string MssidKeyToDevice(const std::string& keyEditText, bool asciiEntry);

// How a value rebuilt from an old one ends. The editor for firmware 2.50 and later writes the VLAN
// id after one blank; the older firmware's editor writes the old value's tail, from its last blank
// on, that blank included, after a blank of its own, so that two blanks stand before the VLAN id
// of a profile without security or with a pass phrase.
enum class MssidVlanTail { OneBlank, OldTail };

// The value rebuilt without security ("None" layout) from the SSID as stored and the VLAN id of
// an old value: what a profile becomes when WPA takes its key slot.
std::string MssidParaWithoutSecurity(const std::string& oldPara, MssidVlanTail tail);

// The value rebuilt without security when the primary SSID no longer serves a profile's EAP:
// "enable", the SSID between the value's first two quotes (quoted again), " open disable " and the
// old value from its last blank on, that blank included.
std::string MssidParaWithoutEap(const std::string& oldPara);

// An Open/Shared value rebuilt with another key size and key, its SSID, security, key slot and
// VLAN id kept: what a profile becomes when the key of its slot changes.
std::string MssidParaWithKey(const std::string& oldPara, const std::string& keySize, const std::string& deviceKey);

// The SSID of a value exactly as stored between its quotes (character codes not decoded).
std::string MssidStoredSsid(const std::string& para);

// The profile number of a caption: its last character as a digit ("MSSID5" gives 5); -1 when it
// is not one ("Primary-SSID", "Primary").
int MssidNumberOfCaption(const std::string& caption);

bool IsMssidWepSecurity(const std::string& security);  // "Open" or "Shared"

// The securities an entry may choose: EAP ones only while the primary SSID uses EAP (every SSID
// shares its RADIUS server), "Open System/Shared Key" only on the primary SSID's own entry.
std::vector<std::string> MssidSecurityItems(bool primaryEntry, bool primaryUsesEap);

// What is wrong with a secondary SSID as typed, or "": a leading blank, then a byte of 128 or more.
std::string MssidSsidProblem(const std::string& ssid);
// A VLAN id the page accepts: a decimal number from 1 to 4094.
bool IsMssidVlanId(const std::string& text);

// Under "WDS with AP" every secondary SSID takes the primary SSID's security. The primary's
// settings as its pages show them: authentication and WEP state, the entry list's security text,
// the active slot with its key size and key (device form), cipher and pass phrase.
struct MssidPrimarySecurity {
    std::string AuthType;
    std::string WepStatus;
    std::string Shown;
    std::string KeyIndex;
    std::string KeySize;
    std::string DeviceKey;
    std::string Cipher;
    std::string PassPhrase;
};
struct MssidRowSecurity {
    std::string Encryption;
    std::string KeyIndex;
    std::string Value;
};
// A row's security, slot and para value under the primary's security, its SSID as stored and its
// VLAN id kept (with the old value's tail, as the older firmware's editor writes it); none when the
// row keeps its own (an EAP primary, or "Open" with no WEP state).
std::optional<MssidRowSecurity> MssidRowWithPrimarySecurity(const std::string& oldPara, const MssidPrimarySecurity& p,
                                                            bool useAscii);
