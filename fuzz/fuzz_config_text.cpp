// Arbitrary bytes as the lines of a device configuration text: every line through the text's
// parsers and translations, under its own name and under the names of the keys that have rules.
// A text written for the device and read back must give the text the control showed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "DeviceConfigText.h"
#include "FuzzAccepted.h"
#include "MssidProfile.h"

namespace {

const char* const Keys[] = {
    "80211g_ap_mode",        "80211a_ap_mode",
    "80211g_rate",           "80211g_ssid_suppress",
    "80211g_tx_power",       "80211g_preamble",
    "80211g_acl_mode",       "80211g_auth_type",
    "80211g_superg",         "80211g_wmm",
    "snmp_status",           "device_name",
    "80211a_ssid",           "80211g_passphrase",
    "snmp_public_community", "80211g_radius_secret",
    "80211g_wep_key1",       "80211a_wep_key2",
    "80211g_secondary1_key", "80211G_WEP128_KEY",
    "80211g_channel_scan",   "80211g_secondary2_ssid",
};

void Check(bool condition) {
    if (!condition) std::abort();
}

// Reading and writing one value under a set of rules (a mask of the three flags).
void Translate(const std::string& name, const std::string& value, WepKeyCounters& counters, int rules) {
    {
        ReadingRules read;
        read.UseAsciiCodes = rules & 1;
        read.ApModeStringChange = rules & 2;
        read.BridgeModesShowWds = rules & 4;
        (void)ShownValue(name, value, read);
        WritingRules write;
        write.UseAsciiCodes = rules & 1;
        write.ReadApModeToken = rules & 2 ? "mbridge" : value;
        const ConfigLine device = DeviceKeyLine(name, value, write);
        (void)ShownValue(device.Name, device.Value, read);
    }
    (void)WepKeyOfLine(name, counters);
    (void)WepKeyKindOf(name);
    (void)SecondaryNumber(name, 7);
    MacList list;
    (void)MacListOfLine(name, list);
}

// The parsers of the list and profile values.
void ParseValue(const std::string& value) {
    (void)BlankTokens(value, 12);
    (void)TextAfterLastBlank(value);
    (void)WepKeyFromDevice(value);
    (void)WepKeyToDevice(value);
    (void)IsUntouchedKeyTemplate(value);
    (void)WepKeySizeItem(value);
    (void)ReadMssidPara(value, false);
    (void)ReadMssidPara(value, true);
    (void)MssidParaWithoutSecurity(value, MssidVlanTail::OneBlank);
    (void)MssidParaWithoutSecurity(value, MssidVlanTail::OldTail);
    (void)MssidParaWithKey(value, "64", "0x01 0x02 0x03 0x04 0x05");
    (void)ReadDynamicPoolEntry(value, false);
    (void)ReadDynamicPoolEntry(value, true);
    (void)DataRateTokensOf(value);
    bool a = false, b = false, g = false;
    (void)RogueBandsOf(value, a, b, g);
    int bits = 0;
    if (RogueSecurityBitsOf(value, bits)) Check(bits >= 0 && bits <= 255);
    Check(AdminIpRangesOf(value).size() <= 4);
    (void)UnquotedDeviceText(value, false);
    (void)UnquotedDeviceText(value, true);
}

// Texts that the form can hold come back as they were written.
void RoundTrip(const std::string& value) {
    // Character codes carry 7-bit texts exactly.
    std::string ascii;
    for (char c : value) ascii += static_cast<char>(c & 0x7F);
    WritingRules coded;
    coded.UseAsciiCodes = true;
    ReadingRules decoding;
    decoding.UseAsciiCodes = true;
    for (const char* key : {"device_name", "80211g_ssid", "80211a_ssid", "snmp_private_community"}) {
        const ConfigLine device = DeviceKeyLine(key, ascii, coded);
        Check(ShownValue(device.Name, SplitConfigLine(DeviceLineText(device.Name, device.Value)).Value, decoding) ==
              ascii);
    }
    // A key of two-digit hex groups.
    static const char hex[] = "0123456789ABCDEF";
    std::string key;
    for (size_t i = 0; i < value.size() && i < 16; ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        key += std::string(key.empty() ? "" : " ") + hex[byte >> 4] + hex[byte & 15];
    }
    if (!key.empty()) Check(WepKeyFromDevice(WepKeyToDevice(key)) == key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DeviceCapabilitySet capabilities;
    WepKeyCounters counters;
    size_t start = 0;
    bool keyLine = false;  // a line read as a key and its value
    // Each line under other rules; a bounded number of lines per input keeps the runs short.
    for (int index = 0; start <= bytes.size() && index < 8; ++index) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string text = bytes.substr(start, end - start);
        const ConfigLine line = SplitConfigLine(text);
        Check(line.Name.size() + line.Value.size() <= text.size());
        keyLine = keyLine || !line.Name.empty();
        (void)ReadLineText(line);
        (void)capabilities.ReadLine(line.Name, line.Value);
        const int rules = index % 8;
        Translate(line.Name, line.Value.substr(0, 256), counters, rules);
        // Under three of the names that have rules, in turn, a value of the length a control holds.
        const std::string value = line.Value.substr(0, 64);
        for (int k = 0; k < 3; ++k) Translate(Keys[(index * 3 + k) % std::size(Keys)], value, counters, rules);
        ParseValue(line.Value);
        RoundTrip(value);
        start = end + 1;
    }
    (void)capabilities.WrittenLines(bytes.substr(0, 64));
    FuzzAccepted(keyLine);
    return 0;
}
