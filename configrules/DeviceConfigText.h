// The device configuration text: one configuration as lines of "name=value", the model name first
// and, when quoted texts travel as character codes, a "USEASCII" line after it.
//
// This unit knows the lines and nothing of forms: how a line splits into name and value, how the
// device's tokens become the texts that the controls show and back, how WEP keys, quoted texts,
// list lines and capability lines are spelt. The editors' readers and writers and the setup wizard
// build on it; every function is bounded by the text it is given and keeps no state of its own.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Lines and tokens

struct ConfigLine {
    std::string Name;   // the text before the first "=", trimmed; "" when the line has none
    std::string Value;  // the text after the first "=", trimmed; the whole trimmed line without "="
};

ConfigLine SplitConfigLine(const std::string& line);
// The line as the readers keep it: name, "=", value (a line without "=" becomes "=" and its text).
std::string ReadLineText(const ConfigLine& line);
// The line as the writers spell a key line: name, " =", value.
std::string DeviceLineText(const std::string& name, const std::string& value);

// The first `limit` blank-separated tokens of a value, in order (runs of blanks count as one).
std::vector<std::string> BlankTokens(const std::string& value, size_t limit);
// The text after the last blank of a value; the whole value when it has none.
std::string TextAfterLastBlank(const std::string& value);

// ---------------------------------------------------------------------------------------------
// Quoted texts and character codes (the "USEASCII" form)

// The text as it travels: its character codes (EncodeCharCodes) when useAscii is set, else as is.
std::string CharCoded(const std::string& text, bool useAscii);
// The text coded and put between double quotes.
std::string QuotedDeviceText(const std::string& text, bool useAscii);
// The reverse: one leading and one trailing double quote removed, then decoded when useAscii is
// set (a malformed code group gives "", as DecodeCharCodes does).
std::string UnquotedDeviceText(const std::string& value, bool useAscii);
// A key line's value, written by a device under one coding (`fromAscii`: "USEASCII"), as a device
// under the other writes it: the quoted and coded texts of the keys that have them re-coded, other
// values as they are. False when the value holds a quoted text this cannot re-code (a profile or
// pool entry): the line does not travel between the codings.
bool RecodedDeviceValue(const std::string& name, std::string& value, bool fromAscii, bool toAscii);

// ---------------------------------------------------------------------------------------------
// Device tokens and the texts the controls show

// "80211g_ap_mode": the only key whose values the controls show as AP-mode texts. The 802.11a
// AP-mode box lists the device tokens themselves ("normal", "bridge", ...): its value is shown and
// written as it is.
bool IsApModeKey(const std::string& name);
// "bridge", "mbridge", "bridge_without_ap", "mbridge_without_ap": the reader keeps the last one
// read (ReadApModeToken) so that the writer gives the two WDS modes back in the same family.
bool IsBridgeModeToken(const std::string& token);
// Firmware 2.10 and later shows the bridge modes as "WDS with AP": the version number of either
// text is at least 2.10 (FirmwareAtLeast).
bool BridgeModesShowWds(const std::string& firmwareVersion, const std::string& firmwareVersionText);

// What the reader knows when it translates a line.
struct ReadingRules {
    bool UseAsciiCodes = false;       // a "USEASCII" line came before
    bool ApModeStringChange = false;  // "apmode_string_change_supported" came before as "enable"
    bool BridgeModesShowWds = false;  // BridgeModesShowWds of the device's firmware
};

std::string ApModeTextOfToken(const std::string& token, const ReadingRules& rules);
// The token of a shown AP mode; the WDS modes follow the family of readApModeToken ("mbridge" in
// it gives "mbridge" and "mbridge_without_ap", else "bridge" and "bridge_without_ap").
std::string ApModeTokenOfText(const std::string& text, const std::string& readApModeToken);

// The value of a device line as the controls show it: AP-mode tokens (the 802.11g key only), the
// per-key tokens, the rate, quoted and coded texts, WEP keys (WepKeyFromDevice). Other values
// pass unchanged. Key names compare exactly.
std::string ShownValue(const std::string& name, const std::string& value, const ReadingRules& rules);

// What the writer knows when it translates a key line.
struct WritingRules {
    bool UseAsciiCodes = false;
    std::string ReadApModeToken;
};

// The device line of one key line of the key map, converted as the device reads it: Super G
// tokens, WEP key lines (renamed by the key's size), quoted and coded texts, access-control modes
// (either radio's "Accept" and "Reject", in any letter case, as "allow" and "deny"), AP-mode
// tokens, power, rate and preamble tokens, the inverted 802.11g broadcast setting and the
// lower-cased switches. The values that the writer takes from elsewhere (the pass phrase, the
// root SSID, the shared RADIUS settings) are given as value.
ConfigLine DeviceKeyLine(const std::string& name, const std::string& value, const WritingRules& rules);

// ---------------------------------------------------------------------------------------------
// WEP keys
//
// The form shows a key as two-digit hex groups separated by one blank ("01 02 03 04 05"), or
// "empty"; the device writes "0x" before every group and knows "EMPTY" and "KEEP".

std::string WepKeyFromDevice(const std::string& keyText);
std::string WepKeyToDevice(const std::string& keyText);

// A key edit left as its template: hex groups "00" only ("00 00 00 00 00"). It counts as empty,
// so no all-zero key the user did not type reaches a device.
bool IsUntouchedKeyTemplate(const std::string& keyText);

enum class WepKeyKind {
    None,       // not a WEP key
    Primary,    // the name holds "KEY" and "WEP" but not "SECONDARY" ("80211g_wep_key1")
    Secondary,  // the name holds "SECONDARY" and "KEY" but not "INDEX" ("80211g_secondary1_key")
};
WepKeyKind WepKeyKindOf(const std::string& name);

// The line name of a key of that length of the form's text: prefix + "wep64_key" (up to 14
// characters), "wep128_key" (up to 38) or "wep152_key".
std::string WepKeyLineName(const std::string& prefix, size_t keyLength);

// The key-size item of a shown key: 0 (64-bit) for an empty key or up to 14 characters, 1 (128)
// up to 38, 2 (152) beyond, 3 for "empty".
int WepKeySizeItem(const std::string& shownKey);

// The key lines of one text, counted per radio: the n-th key line of a radio is its key n,
// whatever size its name carries.
struct WepKeyCounters {
    int Radio11a = 0;
    int Radio11g = 0;
};
// The key-map name of a WEP key line ("80211g_wep_key2", counting it; "80211g_secondary2_key" for
// the line of secondary SSID 2, by the digit in its name); "" for a line that is no key line of
// the key map (a name without "KEY" and "WEP", or a primary name other than the six key-size
// names).
std::string WepKeyOfLine(const std::string& name, WepKeyCounters& counters);

// The number n of "SECONDARY<n>" in a name (upper case), 1 to maxNumber; 0 when there is none.
int SecondaryNumber(const std::string& upperName, int maxNumber);

// ---------------------------------------------------------------------------------------------
// Capability lines

// In the order in which the writer gives the flags back.
enum class Capability {
    SnmpSupported,
    SnmpStatusSupported,
    SysLogSupported,
    RogueApSupported,
    ClientInfo,
    WmmSupported,
    ConsoleSupported,
    PreambleSupported,
    IpFilterSupported,
    GroupingSupported,
    DataControlSupported,
    MssidWdsSupported,
    RepeaterWpaAuthSupported,
    SsidBroadcastDisableSupported,
    AprTurboSupported,
    ApModeStringChangeSupported,
    SiteSurveySupported,
    SnmpLbsSupported,
    TrapStatusSupport,
    WdsForUs,
};
constexpr size_t CapabilityCount = 20;

// The key that announces a capability ("sys_log_supported").
const char* CapabilityKey(Capability capability);
// The line that gives it back to the device ("sys_log_supported = enable"; " Mssid_Wds_supported
// = enable" with its leading blank; for "80211g_APR_Turbo_supported" the line written when the
// flag is off); "" for the capabilities written only through other lines.
const char* CapabilityLine(Capability capability);

// The flags one device announced.
class DeviceCapabilitySet {
public:
    // The flags at program start.
    DeviceCapabilitySet();

    bool operator[](Capability capability) const { return FFlags[static_cast<size_t>(capability)]; }
    void Set(Capability capability, bool on) { FFlags[static_cast<size_t>(capability)] = on; }

    // The start of a load: the reset flags take their start values; "ip_filter_supported",
    // "grouping_supported" and "80211g_data_control_supported" keep theirs, and so does
    // "Trap_Status_Support" for a file the user opened.
    void ResetForLoad(bool openedFile);
    // A capability line: changes its flag as the key's rule says and gives true; false for any
    // other name (compared exactly).
    bool ReadLine(const std::string& name, const std::string& value);

    // The capability lines of the writer, in order: the set flags' lines, "80211g_data_status = "
    // with dataStatusText after the data-control line (none when that text is empty), and the
    // turbo line when that flag is off.
    std::vector<std::string> WrittenLines(const std::string& dataStatusText) const;

private:
    std::array<bool, CapabilityCount> FFlags{};
};

// ---------------------------------------------------------------------------------------------
// List lines and the other added lines

// The four MAC address lists.
enum class MacList { Acl11a, Acl11g, RemoteAp11a, RemoteAp11g };
// The list a line adds to, by its name compared upper-cased ("80211g_acl_mac_add"); false when
// the line adds to none.
bool MacListOfLine(const std::string& name, MacList& list);
// The line that clears the list on the device, and the line that adds one entry.
std::string MacListClearLine(MacList list);
std::string MacListAddLine(MacList list, const std::string& entry);

// The static pool: the clearing line (written for devices only) and one entry.
extern const char* const StaticPoolClearLine;
std::string StaticPoolLine(const std::string& entry);

// The multi-SSID profile lines of secondary n (1 to 7).
std::string MssidParaLine(int n, const std::string& para);
std::string MssidAccountLine(int n, const std::string& setting);
std::string MssidWmmLine(const std::vector<std::string>& words);
std::string MssidBroadcastLine(const std::vector<std::string>& words);

// A profile's para value as a reader sees it: "enable", the quoted SSID, the security token, the
// WEP state, then by the security: key index, key size, the key's "0x" groups (open, shared);
// cipher and quoted pass phrase (PSK); cipher (EAP); the VLAN id last.
struct MssidPara {
    std::string State;          // "enable" or "disable"
    std::string Ssid;           // decoded under USEASCII
    std::string SecurityToken;  // "open", "shared", "wpa-psk", ...
    std::string WepState;
    std::string Security;  // shown: "None", "Open", "Shared", "WPA-PSK", ... or the token as read
    std::string KeyIndex = "0";
    std::string KeySize = "64";
    std::string Key;  // device form, "0x" groups
    std::string Cipher;
    std::string PassPhrase;  // decoded under USEASCII
    std::string VlanId = "1";
};
MssidPara ReadMssidPara(const std::string& para, bool useAscii);

// The DHCP server's dynamic pool: address, mask, gateway, range, lease time, DNS, WINS, the quoted
// domain name and "enable" or "disable", one blank apart.
struct DynamicPoolEntry {
    std::array<std::string, 7> Fields;  // address, mask, gateway, range, lease time, DNS, WINS
    int FieldsRead = 0;                 // fields followed by a blank; the parse stops at the first other
    std::string DomainName;             // outer quotes removed, decoded under USEASCII
    bool Enabled = false;
    std::string Rest;  // the part not consumed when the parse stopped early
};
DynamicPoolEntry ReadDynamicPoolEntry(const std::string& value, bool useAscii);

// The twelve 802.11g rate states (1, 2, 5.5, 11, 6, ... 54 Mb/s) and seven "enable" words, one
// blank apart: DataStatusText of the writer. Each rate text is lower-cased; a rate without a
// state keeps its place as an empty word.
std::string DataStatusText(const std::vector<std::string>& rateTexts);
// The first twelve tokens of an "80211g_data_status" value; missing tokens are empty.
std::array<std::string, 12> DataRateTokensOf(const std::string& value);
// A data rate as the form shows it: its state when the last load ended, its state now, and
// whether its list offers "Basic".
struct ShownRate {
    std::string AtLoad;
    std::string Now;
    bool OffersBasic = true;
};
// The "80211g_data_status" value a write gives back for the value `held` that was loaded: each of
// its tokens as held, the trailing ones too, but for the rates (`shown`, in rate order) the user
// changed, which take the state shown, lower-cased. A rate counts as changed when it shows neither
// its state at the load nor its token; a list without "Basic" shows a basic rate as "Enable", the
// nearest item. So a token the form cannot show, or shows otherwise after a rule changed its
// list, goes back as held. A rate the held value does not name is written only where a changed
// rate after it needs its place, with the state shown; nothing else is added, so a short value
// stays as short as the changes allow, and an empty one with no change stays empty.
std::string HeldDataStatusText(const std::string& held, const std::vector<ShownRate>& shown);

// "rogue_ap_band": 802.11a 1, 802.11b 4, 802.11g 8, summed.
int RogueBandMask(bool band11a, bool band11b, bool band11g);
// The bands a "rogue_ap_band" value names ("1", "4", "8", "5", "9", "12" or "13"); false, and no
// band, for any other value.
bool RogueBandsOf(const std::string& value, bool& band11a, bool& band11b, bool& band11g);
// "rogue_ap_security": a decimal number, empty counting as 0, whose bits 0 to 7 are the security
// kinds; false for any other text.
bool RogueSecurityBitsOf(const std::string& value, int& bits);

// "ip_filter_admin_ip": four ranges of a start and an end address, eight dotted quads one blank
// apart; the ranges missing from `ranges` are "0.0.0.0 0.0.0.0".
std::string AdminIpLine(const std::vector<std::pair<std::string, std::string>>& ranges);
// The ranges of such a value, at most four, up to the first start address "0.0.0.0".
std::vector<std::pair<std::string, std::string>> AdminIpRangesOf(const std::string& value);
