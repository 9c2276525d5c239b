/*
 * Judges a configuration by the text of its lines and rewrites the address lines among them. One
 * pass walks the lines in order and gives up at the first that cannot be a setting; another
 * gathers their names in upper case and holds them against one of two fixed lists. Which list
 * applies is settled first, from the names alone, since the longer list contains the shorter one.
 */
#include "ConfigContent.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "Classes.h"
#include "ConfigForm.h"
#include "DeviceConfigText.h"
#include "SysUtils.h"

namespace {

// The cast matters where char is signed: byte 0xE9 would read as -23 and count as below 0x20.
// Bytes from 0x80 up therefore pass, as does a tab.
bool HasControlCharacter(const std::string& line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
    }
    return false;
}

bool IsKeyName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

}  // namespace

const char* const EditorModelName = "VNX-7350AP";

bool IsEditorConfiguration(const TStringList& lines, const TConfig_Form& form) {
    bool knownKey = false;
    // Lives across the whole loop because the key a WEP line stands for depends on the WEP lines
    // before it.
    WepKeyCounters counters;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Strings(i);
        // Tested before trimming, so a control character at either end counts too.
        if (HasControlCharacter(line)) return false;
        const std::string text = Trim(line);
        // The model line names the editors' model; another model's line is no line of theirs.
        if (text.empty() || text == "USEASCII" || (i == 0 && text == EditorModelName)) continue;
        // Only the first "=" splits the line: "a=b=c" is name "a", and its value is not examined
        // further.
        const size_t eq = text.find('=');
        if (eq == std::string::npos) return false;
        const std::string name = Trim(text.substr(0, eq));
        if (!IsKeyName(name)) return false;
        // A WEP key line is named by its key's size; the reader takes it as the radio's next key.
        const std::string key = WepKeyOfLine(name, counters);
        // An unknown name refuses nothing; it just doesn't count as the one known key needed.
        // Empty or blank-only lines therefore end in false.
        knownKey = knownKey || form.IndexOfKey(key.empty() ? name : key) >= 0;
    }
    return knownKey;
}

const std::vector<std::string> WholeConfigurationLines250 = {
    "80211g_MSSID_supported",
    "80211g_mssid_version",
    "snmp_status_notification",
    "managent_vlan_status",
    "80211g_radius_2ndmode",
    "80211g_account_mode",
    "80211g_account_2ndmode",
    "ip_filter_State",
    "ip_filter_admin_ip",
    "80211g_mssid_secondary1_account_setting",
    "80211g_mssid_secondary2_account_setting",
    "80211g_mssid_secondary3_account_setting",
    "80211g_mssid_secondary4_account_setting",
    "80211g_mssid_secondary5_account_setting",
    "80211g_mssid_secondary6_account_setting",
    "80211g_mssid_secondary7_account_setting",
    "80211g_mssid_secondary_wmm",
    "80211g_mssid_secondary_broadcast",
};

// Each name here is also in the longer list, so finding one says nothing about the generation.
const std::vector<std::string> WholeConfigurationLinesV240 = {
    "80211g_MSSID_supported", "80211g_mssid_version", "snmp_status_notification",
    "ip_filter_State",        "ip_filter_admin_ip",
};

namespace {

// Duplicates collapse and values are ignored: "name=" counts as held.
std::unordered_set<std::string> NamesOf(const TStringList& lines) {
    std::unordered_set<std::string> names;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Strings(i);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) names.insert(UpperCase(Trim(line.substr(0, eq))));
    }
    return names;
}

}  // namespace

// The reference is to one of the two lists above, so it outlives the lines passed in. No lines at
// all select the older list.
const std::vector<std::string>& WholeConfigurationLinesOf(const TStringList& lines) {
    const std::unordered_set<std::string> names = NamesOf(lines);
    // The lines only the newer generation writes. Some come before lines both generations write,
    // so a newer file cut anywhere lacks a line both write, or holds one of them and lacks another
    // of its own.
    for (const std::string& name : WholeConfigurationLines250) {
        const bool older = std::find(WholeConfigurationLinesV240.begin(), WholeConfigurationLinesV240.end(), name) !=
                           WholeConfigurationLinesV240.end();
        if (!older && names.count(UpperCase(name))) return WholeConfigurationLines250;
    }
    return WholeConfigurationLinesV240;
}

std::string MissingConfigurationLine(const TStringList& lines) {
    const std::unordered_set<std::string> names = NamesOf(lines);
    for (const std::string& name : WholeConfigurationLinesOf(lines)) {
        if (!names.count(UpperCase(name))) return name;
    }
    return "";
}

void KeepFormAddress(TStringList& lines, const TConfig_Form& form) {
    for (const char* name : {"ip", "mask", "gateway"}) {
        const int key = form.IndexOfKey(name);
        const std::string held = key >= 0 ? Trim(form.KeyTable->ValueFromIndex(key)) : std::string();
        // Runs from the end so that a deletion doesn't shift the lines still to visit; every
        // duplicate is treated.
        for (int i = lines.Count() - 1; i >= 0; --i) {
            const std::string& line = lines.Strings(i);
            const size_t eq = line.find('=');
            if (eq == std::string::npos || UpperCase(Trim(line.substr(0, eq))) != UpperCase(name)) continue;
            if (held.empty()) {
                lines.Delete(i);
            } else {
                lines.SetString(i, line.substr(0, eq + 1) + held);
            }
        }
    }
}
