/*
 * Translates between the lines of a device configuration and the texts that controls show, in both
 * directions. A line is split into name and value, and ShownValue picks the reading by the name;
 * DeviceKeyLine takes a shown text back to the device's token through a fixed order of per-key
 * tables. Capability flags, MAC lists, secondary SSIDs, address pools, data rates and address
 * ranges have readers or line builders of their own. State between calls lives only in the
 * capability set and in the key counters that a caller passes in.
 */
#include "DeviceConfigText.h"

#include <algorithm>
#include <initializer_list>

#include "ConfigText.h"
#include "FirmwareVersion.h"
#include "SysUtils.h"

namespace {

bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](const char* t) { return text == t; });
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A device token and the text a control shows for it.
struct TokenText {
    const char* Token;
    const char* Text;
};

// The Super G and Super A modes: the device's token and the shown text, both ways.
const std::initializer_list<TokenText> SuperGRows = {{"super_g_without_turbo", "Super G without Turbo"},
                                                     {"super_g_with_static_turbo", "Super G with Static Turbo"},
                                                     {"super_g_with_dynamic_turbo", "Super G with Dynamic Turbo"},
                                                     {"super_a_without_turbo", "Super A without turbo"},
                                                     {"super_a_with_static_turbo", "Super A with static turbo"},
                                                     {"super_a_with_dynamic_turbo", "Super A with dynamic turbo"},
                                                     {"enable", "Enable"},
                                                     {"disable", "Disable"}};

// The per-key vocabularies of the reader. `Other` is what any value without a row becomes;
// nullptr leaves it unchanged.
struct ReadVocabulary {
    std::initializer_list<const char*> Keys;
    std::initializer_list<TokenText> Rows;
    const char* Other;
};

// ShownValue stops at the first vocabulary that names the key, so a key belongs in one entry only.
// 80211g_ssid_suppress is shown inverted: "enable" reads as "Disable" and each other value as
// "Enable".
const ReadVocabulary ReadVocabularies[] = {
    {{"80211g_auth_type"},
     {{"both", "Open System/Shared Key"}, {"open", "Open"}, {"shared", "Shared"}, {"wpa_psk", "WPA-PSK"}},
     nullptr},
    {{"80211g_ssid_suppress"}, {{"enable", "Disable"}}, "Enable"},
    {{"80211g_tx_power"}, {{"half", "Half(-3dB)"}, {"quarter", "Quarter(-6dB)"}, {"eighth", "Eighth(-9dB)"}}, nullptr},
    {{"snmp_status"}, {{"enable", "Enable"}, {"disable", "Disable"}}, nullptr},
    {{"80211g_wmm", "80211a_iapp_status", "80211g_iapp_status", "ikcp_status"}, {{"enable", "Enable"}}, "Disable"},
    {{"80211g_preamble"}, {{"Short", "Short and Long"}, {"Long", "Long Only"}}, nullptr},
    {{"80211g_superg"}, SuperGRows, nullptr},
    {{"80211a_acl_mode", "80211g_acl_mode"}, {{"allow", "Accept"}, {"deny", "Reject"}}, nullptr},
};

// The per-key vocabularies of the writer: a shown text and the token written for it; other texts
// pass unchanged. `AnyCase`: the shown text is recognised whatever its letter case.
struct WriteVocabulary {
    std::initializer_list<const char*> Keys;
    std::initializer_list<TokenText> Rows;
    bool AnyCase = false;
};

// Shares its rows with the reader, so a Super G text that was shown finds the same token again.
const WriteVocabulary SuperGTokens = {{"80211g_superg"}, SuperGRows};
// The access-control modes: the 802.11g list shows "Accept" and "Reject", the 802.11a list "accept"
// and "reject"; the device's words for both radios are "allow" and "deny".
const WriteVocabulary AclTokens = {
    {"80211a_acl_mode", "80211g_acl_mode"}, {{"allow", "Accept"}, {"deny", "Reject"}}, true};
// Each table has a key of its own, so at most one of them changes a value. One row is enough for
// 80211g_auth_type, because DeviceKeyLine lower-cases the remaining texts afterwards.
const WriteVocabulary LateTokens[] = {
    {{"80211g_tx_power"}, {{"half", "Half(-3dB)"}, {"quarter", "Quarter(-6dB)"}, {"eighth", "Eighth(-9dB)"}}},
    {{"80211g_preamble"}, {{"Short", "Short and Long"}, {"Long", "Long Only"}}},
    {{"80211g_ssid_suppress"}, {{"disable", "Enable"}, {"enable", "Disable"}}},
    {{"80211g_auth_type"}, {{"both", "Open System/Shared Key"}}},
};

// Keys whose shown text is written in lower case.
const std::initializer_list<const char*> LowerCasedKeys = {
    "80211g_wmm",
    "80211a_iapp_status",
    "80211g_iapp_status",
    "ikcp_status",
    "80211g_channel_scan",
    "snmp_status",
    "IGMPSNP",
    "manage_wlan_status",
    "ping_control_status",
    "dhcp_client_status",
    "dhcps_status",
    "80211g_auth_type",
    "80211g_wep_status",
    "80211g_data_control_status",
};

// Texts that travel quoted: non-empty ones only, always, or only under USEASCII.
const std::initializer_list<const char*> QuotedWhenSet = {"device_name", "80211a_ssid", "80211g_ssid",
                                                          "80211g_passphrase"};
// Quoted even when empty: an empty community goes out as a pair of quotes.
const std::initializer_list<const char*> QuotedAlways = {"snmp_public_community", "snmp_private_community"};
// Bare text without character codes; with them, quoted and coded unless empty.
const std::initializer_list<const char*> QuotedUnderAscii = {"80211g_radius_secret", "80211g_radius_2ndsecret"};

bool HasKey(const std::initializer_list<const char*>& keys, const std::string& name) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return name == k; });
}

// The text of a vocabulary's row for the value, or the value itself.
std::string Written(const WriteVocabulary& vocabulary, const std::string& name, const std::string& value) {
    if (!HasKey(vocabulary.Keys, name)) return value;
    for (const TokenText& row : vocabulary.Rows) {
        // Only a few tables ignore letter case; for the others a text must match its row exactly,
        // or it passes on unchanged.
        if (vocabulary.AnyCase ? SameText(value, row.Text) : value == row.Text) return row.Token;
    }
    return value;
}

struct ApModeRow {
    const char* Token;
    const char* Text;     // before firmware 2.10, or without the string change
    const char* NewText;  // "" when it does not change
    bool ByFirmware;      // NewText from firmware 2.10 on, else with the string change
};

// "WDS with AP" and "WDS" each stand for two tokens, so a search by text would find only the first
// row. ApModeTokenOfText settles these two texts before it looks here.
const ApModeRow ApModeRows[] = {
    {"normal", "Access Point", "", false},
    {"bridge", "PtP Bridge", "WDS with AP", true},
    {"mbridge", "PtMP Bridge", "WDS with AP", true},
    {"repeater", "AP Repeater", "Universal Repeater", false},
    {"apclient", "AP Client", "Wireless Client", false},
    {"mbridge_without_ap", "WDS", "", false},
    {"bridge_without_ap", "WDS", "", false},
};

// Names of key lines that carry no key number; WepKeyOfLine numbers them by counting. They are in
// upper case because they are compared with an upper-cased name.
const char* const SixKeyLineNames[] = {"80211A_WEP64_KEY", "80211A_WEP128_KEY", "80211A_WEP152_KEY",
                                       "80211G_WEP64_KEY", "80211G_WEP128_KEY", "80211G_WEP152_KEY"};

}  // namespace

// ---- Lines and tokens ----

ConfigLine SplitConfigLine(const std::string& line) {
    // The first "=" splits the line, so a value may contain further ones.
    const size_t eq = line.find('=');
    // Without "=" the whole line becomes the value, and its empty name matches no key in the
    // tables.
    if (eq == std::string::npos) return {"", Trim(line)};
    return {Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

std::string ReadLineText(const ConfigLine& line) { return line.Name + "=" + line.Value; }

// The blank before "=" is lost again in SplitConfigLine, which trims both sides, so this form and
// that of ReadLineText split alike.
std::string DeviceLineText(const std::string& name, const std::string& value) { return name + " =" + value; }

// Runs of blanks separate like one, so no token is empty: "a  b" gives "a" and "b". A limit of
// std::string::npos takes all tokens; a smaller one drops the rest of the text.
std::vector<std::string> BlankTokens(const std::string& value, size_t limit) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (tokens.size() < limit) {
        while (i < value.size() && value[i] == ' ') ++i;
        if (i >= value.size()) break;
        // find gives npos for the last token, which min turns into the end of the text.
        const size_t end = std::min(value.find(' ', i), value.size());
        tokens.push_back(value.substr(i, end - i));
        i = end;
    }
    return tokens;
}

std::string TextAfterLastBlank(const std::string& value) {
    const size_t blank = value.rfind(' ');
    // A text that ends in a blank gives an empty result.
    return blank == std::string::npos ? value : value.substr(blank + 1);
}

// ---- Quoted texts and character codes ----

std::string CharCoded(const std::string& text, bool useAscii) { return useAscii ? EncodeCharCodes(text) : text; }

// The text is coded before the quotes go around it, so the quotes themselves stay plain.
std::string QuotedDeviceText(const std::string& text, bool useAscii) { return "\"" + CharCoded(text, useAscii) + "\""; }

// Each quote is removed on its own, so a value with only one of them loses that one, and a lone
// quote becomes empty. Decoding comes last, so only quotes that stand in the value as sent are
// taken as its delimiters.
std::string UnquotedDeviceText(const std::string& value, bool useAscii) {
    std::string text = value;
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    return useAscii ? DecodeCharCodes(text) : text;
}

// ---- Device tokens and shown texts ----

bool IsApModeKey(const std::string& name) { return name == "80211g_ap_mode"; }

bool IsBridgeModeToken(const std::string& token) {
    return OneOf(token, {"bridge", "mbridge", "bridge_without_ap", "mbridge_without_ap"});
}

bool BridgeModesShowWds(const std::string& firmwareVersion, const std::string& firmwareVersionText) {
    // One of the two version texts at 2.10 or later is enough.
    return FirmwareAtLeast(firmwareVersion, "2.10") || FirmwareAtLeast(firmwareVersionText, "2.10");
}

std::string ApModeTextOfToken(const std::string& token, const ReadingRules& rules) {
    for (const ApModeRow& row : ApModeRows) {
        if (token != row.Token) continue;
        // Two independent conditions: "bridge" and "mbridge" go by BridgeModesShowWds, the others
        // by ApModeStringChange. With the latter alone, "repeater" shows "Universal Repeater"
        // while "bridge" still shows "PtP Bridge".
        const bool changed = row.ByFirmware ? rules.BridgeModesShowWds : rules.ApModeStringChange;
        return changed && *row.NewText ? row.NewText : row.Text;
    }
    return token;
}

std::string ApModeTokenOfText(const std::string& text, const std::string& readApModeToken) {
    // The shown text alone cannot tell the two bridge kinds apart, so the token read earlier
    // decides. After "mbridge_without_ap" the text "WDS with AP" becomes "mbridge"; after "normal"
    // it becomes "bridge".
    const bool multi = Contains(readApModeToken, "mbridge");
    if (text == "WDS with AP") return multi ? "mbridge" : "bridge";
    if (text == "WDS") return multi ? "mbridge_without_ap" : "bridge_without_ap";
    for (const ApModeRow& row : ApModeRows) {
        // Old and new names are both accepted, whatever the firmware. The test for an empty
        // NewText keeps an empty text from matching a row that has no new name.
        if (text == row.Text || (*row.NewText && text == row.NewText)) return row.Token;
    }
    return text;
}

std::string ShownValue(const std::string& name, const std::string& value, const ReadingRules& rules) {
    if (IsApModeKey(name)) return ApModeTextOfToken(value, rules);
    if (name == "80211g_rate") {
        if (value == "auto") return "Auto";
        // "54" becomes "54 Mb", which RateToken cuts back; an empty rate stays empty instead of
        // showing a unit alone.
        return value.empty() ? value : value + " Mb";
    }
    for (const ReadVocabulary& vocabulary : ReadVocabularies) {
        if (!HasKey(vocabulary.Keys, name)) continue;
        for (const TokenText& row : vocabulary.Rows) {
            if (value == row.Token) return row.Text;
        }
        // Ends the search even when no row fits, so the tests below are not reached for a key that
        // has a vocabulary.
        return vocabulary.Other ? vocabulary.Other : value;
    }
    if (HasKey(QuotedWhenSet, name) || HasKey(QuotedAlways, name))
        return UnquotedDeviceText(value, rules.UseAsciiCodes);
    // Without character codes the value is shown as read, with the quotes it may hold.
    if (HasKey(QuotedUnderAscii, name)) return rules.UseAsciiCodes ? UnquotedDeviceText(value, true) : value;
    const std::string upper = UpperCase(name);
    if (Contains(upper, "KEY") && Contains(upper, "WEP")) return WepKeyFromDevice(value);
    return value;
}

// Carries a raw device value over from one character-code setting to the other. False means that
// the value was left alone because it contains a quote and its key is not among the known quoted
// texts; the caller has to handle that case.
bool RecodedDeviceValue(const std::string& name, std::string& value, bool fromAscii, bool toAscii) {
    if (fromAscii == toAscii) return true;
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (HasKey(QuotedWhenSet, name) || HasKey(QuotedAlways, name)) {
        // A name, SSID or pass phrase that lacks its pair of quotes stays as it is, while the
        // community texts are quoted in either case.
        if (quoted || HasKey(QuotedAlways, name))
            value = QuotedDeviceText(UnquotedDeviceText(value, fromAscii), toAscii);
        return true;
    }
    if (HasKey(QuotedUnderAscii, name)) {
        // Past the first test exactly one of the two flags is set. Coming from codes, the value is
        // unquoted and decoded and stays bare; going to codes, it is bare already and gets coded
        // and quoted unless empty.
        const std::string text = fromAscii ? UnquotedDeviceText(value, true) : value;
        value = toAscii && !text.empty() ? QuotedDeviceText(text, true) : text;
        return true;
    }
    return value.find('"') == std::string::npos;
}

namespace {

// A WEP key's line as the device takes it: named by the key's size under its radio's (or its
// secondary SSID's) prefix; a key left empty or as its template keeps the device's key.
ConfigLine WepKeyDeviceLine(const std::string& name, const std::string& value, WepKeyKind kind) {
    std::string key = Trim(value);
    // Must come before the line name is chosen: a template of 38 zeros and blanks would otherwise
    // count as a typed 128-bit key.
    if (IsUntouchedKeyTemplate(key)) key.clear();
    const bool secondary = kind == WepKeyKind::Secondary;
    // A secondary key's prefix is the first 18 characters of its name: "80211g_secondary1_key"
    // gives "80211g_secondary1_". This needs a one-digit number and the name starting with
    // "80211g_".
    const std::string prefix =
        secondary ? name.substr(0, 18) : (Contains(UpperCase(name), "80211A") ? "80211a_" : "80211g_");
    // Uses the length after clearing, so an empty key goes out under the wep64 name, as does the
    // word "empty" with its 5 characters.
    ConfigLine line{WepKeyLineName(prefix, key.size()), ""};
    if (key.empty()) {
        // An empty key still makes a full line of four groups. The word "keep" stands before them
        // for 802.11g and secondary keys, not for 802.11a.
        line.Value = secondary || prefix == "80211g_" ? "keep 0x00 0x00 0x00 0x00" : "0x00 0x00 0x00 0x00";
    } else if (key == "empty") {
        line.Value = "empty 0x00 0x00 0x00 0x00";
    } else {
        line.Value = WepKeyToDevice(key);
    }
    return line;
}

// A data rate as the device names it: "Auto" is "auto", "<n> Mb" is "<n>".
std::string RateToken(const std::string& shown) {
    if (shown == "Auto") return "auto";
    // The length test guards the subtraction, which would wrap around for a shorter text. It also
    // leaves a bare " Mb" unchanged instead of cutting it to nothing.
    if (shown.size() > 3 && shown.compare(shown.size() - 3, 3, " Mb") == 0) return shown.substr(0, shown.size() - 3);
    return shown;
}

}  // namespace

// Runs the shown value through its steps in a fixed order: table lookups, then quoting, then lower
// case. A key that a step does not name passes it unchanged. For 80211g_auth_type, "Open
// System/Shared Key" becomes "both" by table, while "WPA2-PSK" has no row and becomes "wpa2-psk"
// in the last step.
ConfigLine DeviceKeyLine(const std::string& name, const std::string& value, const WritingRules& rules) {
    const std::string written = Written(SuperGTokens, name, value);
    const WepKeyKind kind = WepKeyKindOf(name);
    // WEP keys leave here, because their line changes its name as well as its value.
    if (kind != WepKeyKind::None) return WepKeyDeviceLine(name, written, kind);

    const bool ascii = rules.UseAsciiCodes;
    ConfigLine line{name, written};
    if (HasKey(QuotedWhenSet, name)) {
        // An empty text goes out bare, not as a pair of quotes.
        if (!line.Value.empty()) line.Value = QuotedDeviceText(line.Value, ascii);
    } else {
        line.Value = Written(AclTokens, name, line.Value);
    }
    if (IsApModeKey(name)) line.Value = ApModeTokenOfText(line.Value, rules.ReadApModeToken);
    for (const WriteVocabulary& vocabulary : LateTokens) line.Value = Written(vocabulary, name, line.Value);
    if (name == "80211g_rate") line.Value = RateToken(line.Value);
    // An empty secret is no line under character codes either (the device keeps its own).
    if (HasKey(QuotedAlways, name) || (ascii && HasKey(QuotedUnderAscii, name) && !line.Value.empty())) {
        line.Value = QuotedDeviceText(line.Value, ascii);
    }
    // Must follow the tables, most of which compare with letter case: lower-casing first would
    // keep "Open System/Shared Key" from finding its token.
    if (HasKey(LowerCasedKeys, name)) line.Value = LowerCase(line.Value);
    return line;
}

// ---- WEP keys ----

std::string WepKeyFromDevice(const std::string& keyText) {
    // Upper case makes "0x" and "0X" alike and gives the digits one spelling: "0x1a 0x5" ends as
    // "1A 05".
    const std::string key = Trim(UpperCase(keyText));
    // The word decides, and the groups beside it are ignored. "EMPTY" must be shown as a word of
    // its own, since an empty result already stands for a kept key.
    if (Contains(key, "EMPTY")) return "empty";
    if (Contains(key, "KEEP")) return "";
    // Group by group, in one pass: a group runs from after its "0X" (or from its start) to the
    // next blank; the text after it is trimmed before the next group.
    std::string result;
    size_t i = 0;
    while (i < key.size()) {
        const size_t blank = std::min(key.find(' ', i), key.size());
        // Searches inside the current group only, so a group without a prefix does not pick up
        // that of the next one.
        const size_t prefix = key.substr(i, blank - i).find("0X");
        const size_t start = prefix == std::string::npos ? i : i + prefix + 2;
        // start is at most blank, because the prefix was found within the group, so the length
        // cannot wrap. A bare "0X" leaves an empty group, which the padding turns into "00".
        std::string group = key.substr(start, blank - start);
        while (group.size() < 2) group.insert(0, "0");
        if (!result.empty()) result += ' ';
        result += group;
        // Moves to the blank that ended the group; the skip after it passes the whole gap, so a
        // double blank makes no extra group.
        i = blank;
        while (i < key.size() && static_cast<unsigned char>(key[i]) <= 32) ++i;
    }
    return result;
}

// Puts "0x" at the start and after each blank: "61 62" becomes "0x61 0x62". The groups must be one
// blank apart and the text trimmed, since an extra blank would add a "0x" without digits.
std::string WepKeyToDevice(const std::string& keyText) {
    std::string out = "0x";
    out.reserve(keyText.size() * 2 + 2);
    for (char c : keyText) {
        out += c;
        if (c == ' ') out += "0x";
    }
    return out;
}

// A template is groups of "00" one blank apart, so n groups take 3n-1 characters (14 for 5
// groups). A key entered as zeros throughout looks the same and counts as untouched.
bool IsUntouchedKeyTemplate(const std::string& keyText) {
    const std::string key = Trim(keyText);
    if (key.empty() || (key.size() + 1) % 3 != 0) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        // Each third character, at index 2, 5, 8 and so on, must be a blank and the others a zero.
        if (key[i] != ((i % 3 == 2) ? ' ' : '0')) return false;
    }
    return true;
}

// Secondary names are tested first because they need not contain "WEP": "80211g_secondary1_key" is
// a key all the same. Their names with "INDEX" are ruled out, as they do not hold a key.
WepKeyKind WepKeyKindOf(const std::string& name) {
    const std::string upper = UpperCase(name);
    if (Contains(upper, "SECONDARY")) {
        return Contains(upper, "KEY") && !Contains(upper, "INDEX") ? WepKeyKind::Secondary : WepKeyKind::None;
    }
    return Contains(upper, "KEY") && Contains(upper, "WEP") ? WepKeyKind::Primary : WepKeyKind::None;
}

// keyLength counts the shown text with its blanks: 5 groups make 14 characters, 13 make 38 and 16
// make 47. WepKeySizeItem uses the same limits, so change both together.
std::string WepKeyLineName(const std::string& prefix, size_t keyLength) {
    if (keyLength <= 14) return prefix + "wep64_key";
    if (keyLength <= 38) return prefix + "wep128_key";
    return prefix + "wep152_key";
}

int WepKeySizeItem(const std::string& shownKey) {
    // Tested before the length, as the 5 characters of the word would otherwise pass for a 64-bit
    // key.
    if (shownKey == "empty") return 3;
    if (shownKey.size() <= 14) return 0;
    return shownKey.size() <= 38 ? 1 : 2;
}

// Gives a key line the name under which its key is kept. Primary lines do not say which key they
// hold, so their position does: the third 802.11g line gives "80211g_wep_key3", whatever its size.
// The counters carry over between calls, so each line must be passed once and in order.
std::string WepKeyOfLine(const std::string& name, WepKeyCounters& counters) {
    const std::string upper = UpperCase(name);
    if (!Contains(upper, "KEY") || !Contains(upper, "WEP")) return "";
    const int secondary = SecondaryNumber(upper, 3);
    if (secondary == 0) {
        const bool counted = std::any_of(std::begin(SixKeyLineNames), std::end(SixKeyLineNames),
                                         [&](const char* n) { return upper == n; });
        // Leaves the counters alone, so a related line between the keys does not shift their
        // numbers.
        if (!counted) return "";
        if (Contains(upper, "80211A")) return "80211a_wep_key" + IntToStr(++counters.Radio11a);
        return "80211g_wep_key" + IntToStr(++counters.Radio11g);
    }
    // A secondary SSID's key line names its SSID: it is that SSID's key, however many came before.
    return "80211g_secondary" + IntToStr(secondary) + "_key";
}

// Expects an upper-cased name and reads a single digit, so maxNumber must not exceed 9.
// "80211G_SECONDARY2_KEY" gives 2; a digit of 0 or above maxNumber does not count.
int SecondaryNumber(const std::string& upperName, int maxNumber) {
    const size_t at = upperName.find("SECONDARY");
    if (at == std::string::npos) return 0;
    // Goes on to later occurrences, so a first "SECONDARY" without a fitting digit does not hide a
    // numbered one behind it.
    for (size_t from = at; from != std::string::npos; from = upperName.find("SECONDARY", from + 1)) {
        // 9 is the length of "SECONDARY".
        const size_t digit = from + 9;
        if (digit < upperName.size() && upperName[digit] >= '1' && upperName[digit] - '0' <= maxNumber) {
            return upperName[digit] - '0';
        }
    }
    return 0;
}

// ---- Capability lines ----

namespace {

enum class Change {
    EnableSets,  // "enable" sets the flag
    DisableClears,
    IsEnable,  // the flag becomes whether the value is "enable"
};

struct CapabilityRow {
    Capability Which;
    const char* Key;
    // Empty in the rows behind the point where WrittenLines stops.
    const char* Line;
    // The flag's value on construction and after a reset.
    bool Start;
    bool Kept;  // not reset by a load
    Change Rule;
};

// In the order of the enumeration.
const CapabilityRow CapabilityRows[CapabilityCount] = {
    {Capability::SnmpSupported, "snmp_supported", "snmp_supported = enable", false, false, Change::EnableSets},
    {Capability::SnmpStatusSupported, "snmp_status_supported", "snmp_status_supported = enable", false, false,
     Change::EnableSets},
    {Capability::SysLogSupported, "sys_log_supported", "sys_log_supported = enable", false, false, Change::EnableSets},
    {Capability::RogueApSupported, "rogue_ap_supported", "rogue_ap_supported = enable", false, false,
     Change::EnableSets},
    {Capability::ClientInfo, "80211g_client_info", "80211g_client_info = enable", false, false, Change::EnableSets},
    {Capability::WmmSupported, "80211g_wmm_supported", "80211g_wmm_supported = enable", false, false,
     Change::EnableSets},
    {Capability::ConsoleSupported, "console_supported", "console_supported = enable", false, false, Change::EnableSets},
    {Capability::PreambleSupported, "80211g_preamble_supported", "80211g_preamble_supported = enable", false, false,
     Change::EnableSets},
    {Capability::IpFilterSupported, "ip_filter_supported", "ip_filter_supported = enable", false, true,
     Change::EnableSets},
    {Capability::GroupingSupported, "grouping_supported", "grouping_supported = enable", false, true, Change::IsEnable},
    {Capability::DataControlSupported, "80211g_data_control_supported", "80211g_data_control_supported = enable", false,
     true, Change::EnableSets},
    {Capability::MssidWdsSupported, "Mssid_Wds_supported", " Mssid_Wds_supported = enable", false, false,
     Change::EnableSets},
    {Capability::RepeaterWpaAuthSupported, "80211g_Repeater_wpa_auth_supported",
     "80211g_Repeater_wpa_auth_supported = enable", false, false, Change::EnableSets},
    {Capability::SsidBroadcastDisableSupported, "80211g_ssid_broadcast_disable_supported",
     "80211g_ssid_broadcast_disable_supported = enable", false, false, Change::EnableSets},
    {Capability::AprTurboSupported, "80211g_APR_Turbo_supported", "80211g_APR_Turbo_supported = disable", true, false,
     Change::DisableClears},
    {Capability::ApModeStringChangeSupported, "apmode_string_change_supported",
     " apmode_string_change_supported = true", false, false, Change::EnableSets},
    {Capability::SiteSurveySupported, "80211g_site_survey_supported", "", false, false, Change::EnableSets},
    {Capability::SnmpLbsSupported, "snmp_LBS_supported", "", true, false, Change::DisableClears},
    {Capability::TrapStatusSupport, "Trap_Status_Support", "", false, false, Change::EnableSets},
    {Capability::WdsForUs, "WDS_for_US", "", false, false, Change::EnableSets},
};

// Uses the enumeration value as the index, so a row out of order would give another capability's
// key and line.
const CapabilityRow& RowOf(Capability capability) { return CapabilityRows[static_cast<size_t>(capability)]; }

}  // namespace

const char* CapabilityKey(Capability capability) { return RowOf(capability).Key; }

const char* CapabilityLine(Capability capability) { return RowOf(capability).Line; }

DeviceCapabilitySet::DeviceCapabilitySet() {
    for (const CapabilityRow& row : CapabilityRows) Set(row.Which, row.Start);
}

void DeviceCapabilitySet::ResetForLoad(bool openedFile) {
    for (const CapabilityRow& row : CapabilityRows) {
        // A Kept flag survives each reset. Trap_Status_Support survives only when a file is opened
        // and otherwise returns to its start value.
        if (row.Kept || (openedFile && row.Which == Capability::TrapStatusSupport)) continue;
        Set(row.Which, row.Start);
    }
}

// The result says whether the name is a capability's, not whether a flag changed: "snmp_supported"
// with "disable" gives true and leaves the flag as it was. Names and values are compared with
// letter case.
bool DeviceCapabilitySet::ReadLine(const std::string& name, const std::string& value) {
    for (const CapabilityRow& row : CapabilityRows) {
        if (name != row.Key) continue;
        switch (row.Rule) {
            case Change::EnableSets:
                // One-way, like the rule below: no later line takes the flag back. Only IsEnable
                // follows the value in both directions.
                if (value == "enable") Set(row.Which, true);
                break;
            case Change::DisableClears:
                if (value == "disable") Set(row.Which, false);
                break;
            case Change::IsEnable:
                Set(row.Which, value == "enable");
                break;
        }
        return true;
    }
    return false;
}

std::vector<std::string> DeviceCapabilitySet::WrittenLines(const std::string& dataStatusText) const {
    std::vector<std::string> lines;
    for (const CapabilityRow& row : CapabilityRows) {
        // Ends the output here, so this row and those after it are not written. The order of the
        // rows is therefore part of what is sent.
        if (row.Which == Capability::ApModeStringChangeSupported) break;
        if (row.Which == Capability::AprTurboSupported) {
            // This flag starts set and its line says "disable", so the line is written when the
            // flag is off.
            if (!(*this)[row.Which]) lines.emplace_back(row.Line);
            continue;
        }
        if (!(*this)[row.Which]) continue;
        lines.emplace_back(row.Line);
        // A device holding no rate token is given none.
        if (row.Which == Capability::DataControlSupported && !dataStatusText.empty()) {
            lines.push_back("80211g_data_status = " + dataStatusText);
        }
    }
    return lines;
}

// ---- List lines and the other added lines ----

namespace {

struct MacListRow {
    MacList Which;
    const char* UpperAddName;
    const char* ClearLine;
    const char* AddPrefix;
};

// Must stand in the order of MacList, because RowOf uses its value as the index. The 802.11g clear
// lines carry "enable", while those of 802.11a end at the "=".
const MacListRow MacListRows[] = {
    {MacList::Acl11a, "80211A_ACL_MAC_ADD", "80211a_acl_clr =", "80211a_acl_mac_add ="},
    {MacList::Acl11g, "80211G_ACL_MAC_ADD", "80211g_acl_clr =enable", "80211g_acl_mac_add ="},
    {MacList::RemoteAp11a, "80211A_REMOTE_MAC_ADD", "80211a_remote_mac_clr =", "80211a_remote_mac_add ="},
    {MacList::RemoteAp11g, "80211G_REMOTE_MAC_ADD", "80211g_remote_mac_clr =enable", "80211g_remote_mac_add ="},
};

const MacListRow& RowOf(MacList list) { return MacListRows[static_cast<size_t>(list)]; }

}  // namespace

// list is assigned only on a match; with false it keeps the caller's value.
bool MacListOfLine(const std::string& name, MacList& list) {
    const std::string upper = UpperCase(name);
    for (const MacListRow& row : MacListRows) {
        if (upper == row.UpperAddName) {
            list = row.Which;
            return true;
        }
    }
    return false;
}

std::string MacListClearLine(MacList list) { return RowOf(list).ClearLine; }

std::string MacListAddLine(MacList list, const std::string& entry) { return RowOf(list).AddPrefix + entry; }

const char* const StaticPoolClearLine = "dhcps_static_entry =clear 0 0 0 0 0 0 0";

std::string StaticPoolLine(const std::string& entry) { return "dhcps_static_entry =" + entry; }

std::string MssidParaLine(int n, const std::string& para) {
    return "80211g_mssid_secondary" + IntToStr(n) + "_para=" + para;
}

std::string MssidAccountLine(int n, const std::string& setting) {
    return "80211g_mssid_secondary" + IntToStr(n) + "_account_setting =" + setting;
}

namespace {

// The words one blank apart, an empty word keeping its place.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    // An empty word leaves two blanks in a row, a gap that BlankTokens would skip when reading.
    for (size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : " ") + words[i];
    return text;
}

}  // namespace

std::string MssidWmmLine(const std::vector<std::string>& words) {
    return "80211g_mssid_secondary_wmm =" + Joined(words);
}

std::string MssidBroadcastLine(const std::vector<std::string>& words) {
    return "80211g_mssid_secondary_broadcast =" + Joined(words);
}

// Reads state, quoted SSID, security token and one more word, and then what the security type
// adds. pos carries the reading from one part to the next, so the order of the calls is the format
// itself.
MssidPara ReadMssidPara(const std::string& para, bool useAscii) {
    MssidPara p;
    int pos = 0;
    p.State = NextToken(pos, para, ' ');
    ++pos;  // the opening quote of the SSID
    // Read up to the closing quote, so the SSID may contain blanks.
    p.Ssid = NextToken(pos, para, '"');
    p.SecurityToken = NextToken(pos, para, ' ');
    p.WepState = NextToken(pos, para, ' ');
    if (useAscii) p.Ssid = DecodeCharCodes(p.Ssid);
    const std::string& t = p.SecurityToken;
    // Taken from the end of the text, so it does not depend on how many key groups or other words
    // stand before it.
    const std::string vlan = TextAfterLastBlank(para);
    if (t == "open" && p.WepState == "disable") {
        p.Security = "None";
        p.VlanId = vlan;
    } else if ((t == "open" || t == "shared") && p.WepState == "enable") {
        p.Security = t == "open" ? "Open" : "Shared";
        const std::string index = NextToken(pos, para, ' ');
        // A missing index or size leaves the value that MssidPara starts with.
        if (!index.empty()) p.KeyIndex = index;
        const std::string size = NextToken(pos, para, ' ');
        if (!size.empty()) p.KeySize = size;
        // The key's groups stand between the size and the VLAN id.
        const std::string rest = pos < static_cast<int>(para.size()) ? Trim(para.substr(static_cast<size_t>(pos))) : "";
        // The last blank parts the key from the VLAN id. Without one, rest holds a single word and
        // the key stays empty.
        const size_t blank = rest.rfind(' ');
        if (blank != std::string::npos) p.Key = Trim(rest.substr(0, blank));
        p.VlanId = vlan;
    } else if (OneOf(t, {"wpa-psk", "wpa2-psk", "wpa-auto-psk", "wpa-eap", "wpa2-eap", "wpa-auto-eap"})) {
        const bool psk = Contains(t, "psk");
        // Handled apart, because the rule below keeps only the part up to the first dash and would
        // turn "wpa-auto-psk" into "WPA-PSK".
        if (Contains(t, "auto")) {
            p.Security = psk ? "WPA-Auto-PSK" : "WPA-Auto-EAP";
        } else {
            // "wpa2-psk" gives "WPA2-" and "PSK".
            p.Security = UpperCase(t.substr(0, t.find('-') + 1)) + (psk ? "PSK" : "EAP");
        }
        p.Cipher = NextToken(pos, para, ' ');
        if (psk) {
            ++pos;  // the opening quote of the pass phrase
            p.PassPhrase = NextToken(pos, para, '"');
            if (useAscii) p.PassPhrase = DecodeCharCodes(p.PassPhrase);
        }
        p.VlanId = vlan;
    } else {
        // Also reached by "open" or "shared" with a WEP state that fits no branch above. The token
        // is kept as read, and the VLAN id is not set.
        p.Security = t;
    }
    return p;
}

// Cuts the leading fields at single blanks, then takes the quoted domain name and the state word
// from what is left. Two blanks in a row make an empty field here, unlike in BlankTokens.
DynamicPoolEntry ReadDynamicPoolEntry(const std::string& value, bool useAscii) {
    DynamicPoolEntry entry;
    std::string rest = value;
    for (std::string& field : entry.Fields) {
        const size_t blank = rest.find(' ');
        if (blank == std::string::npos) {
            // A value that ends early keeps its uncut remainder in Rest, and FieldsRead tells how
            // many fields were filled. Domain name and state are not read then.
            entry.Rest = rest;
            return entry;
        }
        field = rest.substr(0, blank);
        rest.erase(0, blank + 1);
        ++entry.FieldsRead;
    }
    // The last quote ends the domain name, so the name may contain blanks. Without a quote it is
    // empty, and the whole remainder is taken as the state.
    const size_t quote = rest.rfind('"');
    std::string domain = quote == std::string::npos ? std::string() : rest.substr(0, quote + 1);
    if (quote != std::string::npos) rest.erase(0, quote + 1);
    entry.DomainName = UnquotedDeviceText(Trim(domain), useAscii);
    entry.Enabled = Trim(rest) == "enable";
    return entry;
}

std::string DataStatusText(const std::vector<std::string>& rateTexts) {
    std::vector<std::string> words;
    for (const std::string& text : rateTexts) words.push_back(LowerCase(text));
    // These seven words follow the rates whatever the rates say.
    for (int i = 0; i < 7; ++i) words.emplace_back("enable");
    return Joined(words);
}

std::array<std::string, 12> DataRateTokensOf(const std::string& value) {
    std::array<std::string, 12> tokens;
    // The limit keeps the copy within the array. Missing tokens stay empty, and words past the
    // twelfth are ignored.
    const std::vector<std::string> read = BlankTokens(value, tokens.size());
    std::copy(read.begin(), read.end(), tokens.begin());
    return tokens;
}

// Changes only the words of rates that were changed on screen, so words the controls cannot show,
// and those after the last shown rate, stay as the device sent them.
std::string HeldDataStatusText(const std::string& held, const std::vector<ShownRate>& shown) {
    std::vector<std::string> words = BlankTokens(held, std::string::npos);
    for (size_t rate = 0; rate < shown.size(); ++rate) {
        const ShownRate& r = shown[rate];
        const std::string token = rate < words.size() ? words[rate] : std::string();
        // Where the control has no "basic", a held "basic" with "Enable" on screen is not a change
        // and must not be overwritten with "enable".
        const bool nearest = SameText(token, "basic") && r.Now == "Enable" && !r.OffersBasic;
        if (r.Now == r.AtLoad || SameText(r.Now, token) || nearest) continue;
        // The rates before it that the value does not name take their places as shown.
        for (size_t before = words.size(); before < rate; ++before) words.push_back(LowerCase(shown[before].Now));
        // After the filling, words has at least rate entries, so an appended word lands at its own
        // position. With two words held and rate 4 changed, places 2 and 3 are filled first and
        // the new word becomes the fifth.
        if (rate < words.size()) {
            words[rate] = LowerCase(r.Now);
        } else {
            words.push_back(LowerCase(r.Now));
        }
    }
    return Joined(words);
}

// One bit per band, so the sum is unique: 802.11a with 802.11g gives 9.
int RogueBandMask(bool band11a, bool band11b, bool band11g) {
    return (band11a ? 1 : 0) + (band11b ? 4 : 0) + (band11g ? 8 : 0);
}

bool RogueBandsOf(const std::string& value, bool& band11a, bool& band11b, bool& band11g) {
    band11a = band11b = band11g = false;
    // These are all the sums of 1, 4 and 8 except 0. Other values, and other spellings such as
    // "05", give false with the three flags cleared.
    for (int mask : {1, 4, 8, 5, 9, 12, 13}) {
        if (value == IntToStr(mask)) {
            band11a = mask & 1;
            band11b = mask & 4;
            band11g = mask & 8;
            return true;
        }
    }
    return false;
}

bool RogueSecurityBitsOf(const std::string& value, int& bits) {
    bits = 0;
    if (value.empty()) return true;
    // Nine digits at most keep std::stoi within the range of a 32-bit int, so it cannot throw
    // here. bits stays 0 when the value is refused.
    if (value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    // Keeps the low eight bits: 257 gives 1.
    bits = std::stoi(value) & 0xFF;
    return true;
}

std::string AdminIpLine(const std::vector<std::pair<std::string, std::string>>& ranges) {
    std::vector<std::string> words;
    for (size_t i = 0; i < 4; ++i) {
        words.push_back(i < ranges.size() ? ranges[i].first : "0.0.0.0");
        words.push_back(i < ranges.size() ? ranges[i].second : "0.0.0.0");
    }
    return "ip_filter_admin_ip =" + Joined(words);
}

std::vector<std::pair<std::string, std::string>> AdminIpRangesOf(const std::string& value) {
    std::vector<std::pair<std::string, std::string>> ranges;
    std::string rest = value;
    while (ranges.size() < 4) {
        const size_t blank = rest.find(' ');
        // A start address with nothing after it is no range and is left out.
        if (blank == std::string::npos) break;
        const std::string start = rest.substr(0, blank);
        // The first unused pair ends the reading, so a range behind a gap is not returned.
        if (start == "0.0.0.0") break;
        rest.erase(0, blank + 1);
        const size_t next = rest.find(' ');
        const std::string end = next == std::string::npos ? rest : rest.substr(0, next);
        // The last pair may end without a blank; rest is then emptied, and the next round stops.
        rest.erase(0, next == std::string::npos ? rest.size() : next + 1);
        ranges.emplace_back(start, end);
    }
    return ranges;
}
