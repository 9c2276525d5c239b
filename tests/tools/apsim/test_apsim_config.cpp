// The whole configuration that simulated devices of firmware 2.50 and later carry, read as the
// editor reads it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ApConfig.h"
#include "ApOptions.h"
#include "ApStore.h"
#include "ConfigEnvelope.h"
#include "DeviceConfigText.h"
#include "EditorKeys.h"

namespace {

using namespace apsim;
using vantrel::test::EditorKeys;
using vantrel::test::OlderEditorKeys;

// Splits the text at CR LF and returns the lines without their endings. Empty text gives no lines,
// and a blank line is kept as an empty string.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // The expectation above does not end the function, so the loop has to. Without the break,
        // npos + 2 would wrap round to 1 and the text would be scanned again from there.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The lines under the names the editor's key map gives them, with the values it shows.
std::map<std::string, std::vector<std::string>> ReadAsTheEditor(const std::string& text) {
    std::map<std::string, std::vector<std::string>> keys;
    // Rules and counters live across the whole loop because the meaning of a line depends on those
    // before it: USEASCII changes how later texts are decoded, and WEP key lines that share a name
    // are told apart by their order.
    ReadingRules rules;
    WepKeyCounters counters;
    // The range is evaluated before the loop variable comes into scope, so Lines still gets the
    // function's parameter although both are called text.
    for (const std::string& text : Lines(text)) {
        const ConfigLine line = SplitConfigLine(text);
        // USEASCII stands on a line of its own without "=", and such a line is recognised by its
        // value, not its name.
        if (line.Value == "USEASCII") rules.UseAsciiCodes = true;
        const std::string key = WepKeyOfLine(line.Name, counters);
        // Values are collected and not overwritten, so a test can tell a name that occurs twice
        // from one that occurs once. An empty key means that the line is no WEP key and keeps its
        // own name.
        keys[key.empty() ? line.Name : key].push_back(ShownValue(line.Name, line.Value, rules));
    }
    return keys;
}

// Base settings for the tests below. Fields not set here keep their defaults, and the tests rely
// on some of them, such as the country "us".
DeviceSettings Lobby() {
    DeviceSettings s;
    s.Ip = "127.0.0.11";
    s.Netmask = "255.0.0.0";
    s.Name = "Lobby";
    return s;
}

// A written configuration's password line becomes the device's access password.
TEST(ApsimConfig, TheWrittenConfigurationsPassword) {
    // The coded case holds each character as three decimal digits and a space: 110, 051 and 119
    // are "n", "3" and "w". An empty password counts as found, and a name that merely ends in
    // "password" does not match.
    const struct {
        std::string config;
        bool found;
        const char* password;
    } cases[] = {
        {"VNX-7350AP\r\npassword =\"n3w\"\r\n", true, "n3w"},
        {"VNX-7350AP\r\npassword =\"\"\r\n", true, ""},
        {"VNX-7350AP\r\nUSEASCII\r\npassword =\"110 051 119 \"\r\n", true, "n3w"},
        {EncipherConfigText("VNX-7350AP\r\npassword=abc\r\n"), true, "abc"},
        {"VNX-7350AP\r\nmy_password =\"x\"\r\n", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        // A starting value that no case contains shows that the output is left alone when no
        // password line is found.
        std::string password = "unchanged";
        EXPECT_EQ(ConfigurationPassword(c.config, password), c.found) << c.config;
        EXPECT_EQ(password, c.found ? c.password : "unchanged") << c.config;
    }
}

// What the store keeps of a write: a store or a write that is no configuration gives the write
// whole; quoted texts the write codes otherwise are recoded; a list entry already held is not
// added twice; the written name is the device's.
TEST(ApsimConfig, TheStoreMergesAWriteIntoWhatItHolds) {
    // In the expected results a replaced line keeps its place, while a new name goes to the end.
    // An entry already held stays in its stored spelling, so "01" keeps its line without the space
    // and "02" follows it. With USEASCII in the write, the stored "AB" becomes "065 066 ". The
    // clear line empties the list and is not itself stored.
    const std::string stored = "VNX-7350AP\r\ndevice_name =\"AB\"\r\nid=x\r\n80211g_acl_mac_add=01\r\n";
    const struct {
        std::string stored, written, merged, name;
    } cases[] = {
        {"", "VNX-7350AP\r\nip=1\r\n", "VNX-7350AP\r\nip=1\r\n", ""},
        {stored, "not a configuration", "not a configuration", ""},
        {stored, "VNX-7350AP\r\nid=y\r\n80211g_acl_mac_add =01\r\n80211g_acl_mac_add =02\r\n",
         "VNX-7350AP\r\ndevice_name =\"AB\"\r\nid=y\r\n80211g_acl_mac_add=01\r\n80211g_acl_mac_add =02\r\n", "AB"},
        {stored, "VNX-7350AP\r\nUSEASCII\r\n80211g_ssid =\"067 \"\r\n",
         "VNX-7350AP\r\nUSEASCII\r\ndevice_name =\"065 066 \"\r\nid=x\r\n80211g_acl_mac_add=01\r\n80211g_ssid =\"067 "
         "\"\r\n",
         "AB"},
        {stored, "VNX-7350AP\r\ndevice_name =\"Hall\"\r\n80211g_acl_clr =enable\r\n",
         "VNX-7350AP\r\ndevice_name =\"Hall\"\r\nid=x\r\n", "Hall"},
    };
    for (const auto& c : cases) {
        const std::string merged = MergedConfiguration(c.stored, c.written);
        EXPECT_EQ(merged, c.merged) << c.written;
        std::string name;
        // An empty name in the table means that the merged text has no device name: the call must
        // return false and leave name empty.
        EXPECT_EQ(ConfigurationDeviceName(merged, name), !c.name.empty()) << c.written;
        EXPECT_EQ(name, c.name) << c.written;
    }
    // An enciphered store stays enciphered.
    const std::string merged = MergedConfiguration(EncipherConfigText(stored), "VNX-7350AP\r\nid=y\r\n");
    std::string text;
    ASSERT_TRUE(ConfigurationText(merged, text));
    // Enciphering the deciphered text again has to give the very same bytes, which shows that the
    // result is an envelope around exactly this text.
    EXPECT_EQ(merged, EncipherConfigText(text));
    EXPECT_EQ(text, "VNX-7350AP\r\ndevice_name =\"AB\"\r\nid=y\r\n80211g_acl_mac_add=01\r\n");
}

}  // namespace

TEST(ApsimConfig, TheWholeConfigurationHoldsEveryKeyTheEditorBindsOnce) {
    const std::string text = WholeConfiguration(Lobby());
    const std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "VNX-7350AP");
    EXPECT_TRUE(IsPlainConfigHead(lines[0]));

    auto keys = ReadAsTheEditor(text);
    int count = 0;
    for (const std::string& name : EditorKeys()) {
        // Looking up an absent name adds it with an empty list, so a missing key shows up here as
        // size 0 and a repeated one as 2 or more.
        EXPECT_EQ(keys[name].size(), 1u) << name;
        ++count;
    }
    // Pins the length of the key list itself, as a list that lost names would otherwise pass the
    // loop unnoticed.
    EXPECT_EQ(count, 124);
    EXPECT_EQ(keys["device_name"][0], "Lobby");
    EXPECT_EQ(keys["ip"][0], "127.0.0.11");
    // The second WEP key of this radio is 13 bytes, shown as upper-case hex without the 0x of the
    // configuration line. The other radio's second key is unset and shows as "empty".
    EXPECT_EQ(keys["80211g_wep_key2"][0], "10 11 12 13 14 15 16 17 18 19 1A 1B 1C");
    EXPECT_EQ(keys["80211a_wep_key2"][0], "empty");
    EXPECT_EQ(keys["80211g_rate"][0], "54 Mb");
    EXPECT_EQ(keys["Country"][0], "us");
    EXPECT_EQ(keys["80211g_channellist"][0], "1 2 3 4 5 6 7 8 9 10 11");

    // Some capabilities on, some off; and every profile line of the multi-SSID page.
    DeviceCapabilitySet capabilities;
    // Each line is offered to the capability set, as they are spread through the configuration.
    // The checks below need both outcomes, so a reader that turned everything on or off would
    // fail.
    for (const std::string& line : lines)
        capabilities.ReadLine(SplitConfigLine(line).Name, SplitConfigLine(line).Value);
    EXPECT_TRUE(capabilities[Capability::SysLogSupported]);
    EXPECT_TRUE(capabilities[Capability::RogueApSupported]);
    EXPECT_TRUE(capabilities[Capability::SiteSurveySupported]);
    EXPECT_FALSE(capabilities[Capability::GroupingSupported]);
    EXPECT_FALSE(capabilities[Capability::MssidWdsSupported]);
    EXPECT_FALSE(capabilities[Capability::ApModeStringChangeSupported]);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(keys["80211g_mssid_secondary" + std::to_string(n) + "_para"].size(), 1u) << n;
    }
    // The flag says whether the texts inside the value are character codes. It is false here
    // because these settings leave UseAscii at its default; the coded variant below passes true.
    const MssidPara staff = ReadMssidPara(keys["80211g_mssid_secondary1_para"][0], false);
    EXPECT_EQ(staff.Ssid, "Lobby-staff");
    EXPECT_EQ(staff.Security, "WPA2-PSK");
}

TEST(ApsimConfig, UseAsciiAndEncipheredVariants) {
    DeviceSettings s = Lobby();
    s.UseAscii = true;
    s.Country = "eu";
    const std::string coded = WholeConfiguration(s);
    const std::vector<std::string> lines = Lines(coded);
    ASSERT_GE(lines.size(), 2u);
    // The marker has to come before the quoted texts, because ReadAsTheEditor decodes a line by
    // the rules gathered up to that point.
    EXPECT_EQ(lines[1], "USEASCII");
    // "Lobby" as codes: L is 76, o 111, b 98 and y 121, each padded to three digits and followed
    // by a space, the last one included.
    EXPECT_NE(coded.find("device_name =\"076 111 098 098 121 \"\r\n"), std::string::npos);
    auto keys = ReadAsTheEditor(coded);
    const std::map<std::string, std::string> decoded = {
        {"device_name", "Lobby"},
        {"80211g_ssid", "Lobby"},
        {"80211a_ssid", "Lobby-a"},
        {"80211g_passphrase", "g-radio-phrase"},
        {"snmp_public_community", "public"},
        {"80211g_radius_secret", "g-secret"},
        {"80211g_radius_2ndsecret", "g-secret-2"},
    };
    for (const auto& [key, value] : decoded) EXPECT_EQ(keys[key][0], value) << key;
    // The profile and pool lines pack several fields into one value, so their texts are decoded by
    // their own readers, which are told about the coding.
    EXPECT_EQ(ReadMssidPara(keys["80211g_mssid_secondary1_para"][0], true).PassPhrase, "staff-phrase");
    EXPECT_EQ(ReadDynamicPoolEntry(keys["dhcps_dynamic_entry"][0], true).DomainName, "lan");
    EXPECT_EQ(keys["Country"][0], "eu");

    // Only the enciphering changes from here on, so the deciphered text must equal the coded one
    // built above.
    s.Enciphered = true;
    const std::string envelope = WholeConfiguration(s);
    std::string text;
    // Starts out false, so the check below passes only if the call sets it.
    bool matches = false;
    ASSERT_TRUE(DecipherConfigText(envelope, text, matches));
    EXPECT_TRUE(matches);
    EXPECT_EQ(text, coded);
    // The plain head line must not show through, or a reader that goes by the head could take the
    // envelope for plain text.
    EXPECT_EQ(envelope.find("VNX"), std::string::npos);
}

TEST(ApsimConfig, CommandLineChoosesTheConfigurationPerDevice) {
    const CommandLine line =
        ParseCommandLine({"--device", "mac=001122334401,name=Lobby", "--device",
                          "mac=001122334402,fw=V2.60eu,country=eu,encoding=useascii+enciphered", "--device",
                          "mac=001122334403,fw=2.40", "--device", "mac=001122334404,config=ip=10.0.0.2", "--device",
                          "mac=001122334405,encoding=useascii", "--generate", "1"});
    // Five devices are given and one is generated. The generated one is named by its place in the
    // list, so it becomes AP-6.
    ASSERT_EQ(line.Devices.size(), 6u);
    EXPECT_EQ(line.Devices[0].Config, WholeConfiguration(line.Devices[0]));
    EXPECT_NE(line.Devices[0].Config.find("device_name =\"Lobby\"\r\n"), std::string::npos);
    std::string text;
    bool matches = false;
    ASSERT_TRUE(DecipherConfigText(line.Devices[1].Config, text, matches));
    EXPECT_TRUE(matches);
    // 22 characters are the first two lines with their endings: 10 + 2 for the head and 8 + 2 for
    // USEASCII.
    EXPECT_EQ(text.substr(0, 22), "VNX-7350AP\r\nUSEASCII\r\n");
    EXPECT_NE(text.find("Country=eu\r\n"), std::string::npos);
    EXPECT_EQ(line.Devices[2].Config, OlderWholeConfiguration(line.Devices[2]));  // older firmware: its own
    // Only the first "=" separates name from value, so the configuration may hold further ones. A
    // configuration given in the device text is taken as it stands, with no generated lines around
    // it.
    EXPECT_EQ(line.Devices[3].Config, "ip=10.0.0.2");
    EXPECT_EQ(line.Devices[4].Config.substr(0, 22), "VNX-7350AP\r\nUSEASCII\r\n");
    EXPECT_NE(line.Devices[5].Config.find("device_name =\"AP-6\"\r\n"), std::string::npos);

    // A country needs exactly two letters: "usa" is too long and "u1" has a digit. This checks the
    // form only, as a well-formed code the devices do not know is accepted elsewhere.
    for (const char* bad : {"encoding=ascii", "country=usa", "country=u1", "mssid=3"}) {
        EXPECT_THROW(ParseDeviceSpec(bad), std::invalid_argument) << bad;
    }
    // The border lies between 2.45 and 2.50. A leading V and a trailing region do not matter, and
    // text without a version counts as older.
    EXPECT_TRUE(NewerFirmware("2.50"));
    EXPECT_TRUE(NewerFirmware("V2.60us"));
    EXPECT_FALSE(NewerFirmware("V2.45"));
    EXPECT_FALSE(NewerFirmware("Unknown"));
}

// What that editor reads beside its keys.
const char* const OlderReadLines =
    "Country 80211g_channellist 80211g_turbo_allowed remote_log_state telnet_option ssh_option "
    "snmp_status_notification snmp_trap_server_ip trap_status trap_type_system trap_type_wireless ip_filter_State "
    "ip_filter_admin_ip rogue_ap_bsstype rogue_ap_band rogue_ap_security 80211g_multiple_ssid_state "
    "80211g_data_status 80211g_MSSID_supported 80211g_mssid_version dhcps_static_entry";

TEST(ApsimConfig, TheOlderFirmwaresConfigurationHoldsEveryKeyOfItsEditorOnce) {
    DeviceSettings s = Lobby();
    s.Firmware = "2.40";
    // The two multi-SSID versions write the secondary networks in different lines, so everything
    // is checked for both.
    for (const char* version : {"1", "2"}) {
        s.MssidVersion = version;
        const std::string text = OlderWholeConfiguration(s);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "VNX-7350AP");
        auto keys = ReadAsTheEditor(text);
        std::vector<std::string> names = OlderEditorKeys();
        // The stream splits the list at white space, so each literal above has to end in a space
        // for its last name not to run into the next.
        std::istringstream read(OlderReadLines);
        for (std::string name; read >> name;) names.push_back(name);
        int count = 0;
        for (const std::string& name : names) {
            EXPECT_EQ(keys[name].size(), 1u) << name << " " << version;
            ++count;
        }
        // 113 keys of the older editor and the 21 names listed above; both lists have to keep
        // their length.
        EXPECT_EQ(count, 113 + 21);
        EXPECT_EQ(keys["80211g_mssid_version"][0], version);
        // The keys of the newer firmware only are not there.
        for (const char* newer : {"80211g_bg_mode", "IGMPSNP", "80211g_radius_2ndserver", "managent_vlan_id"}) {
            // count is used here because a lookup with brackets would itself add the name to the
            // map.
            EXPECT_EQ(keys.count(newer), 0u) << newer;
        }
        EXPECT_EQ(keys["80211g_wep_key3"][0], "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F");
        EXPECT_EQ(keys["80211g_secondary2_key"][0], "46 47 48 49 4A");
        // Access-control entries repeat one line name, one line for each address, which is why
        // this name cannot be among those expected once.
        EXPECT_EQ(keys["80211g_acl_mac_add"].size(), 2u);
        EXPECT_EQ(keys["80211g_remote_mac_add"].size(), 1u);
        // Version 2 packs a secondary network into one parameter line, version 1 gives its
        // settings lines of their own, and neither may carry the other's form. The std::string
        // makes this a comparison of text and not of pointers.
        EXPECT_EQ(keys["80211g_mssid_secondary1_para"].size(), version == std::string("2") ? 1u : 0u);
        EXPECT_EQ(keys["80211g_secondary1_encryption"].size(), version == std::string("1") ? 1u : 0u);
        for (const std::string& line : lines) EXPECT_NE(line.back(), '=') << "no empty values: " << line;
    }

    // Through the command line: a device of older firmware carries it in the encoding asked for.
    const CommandLine line =
        ParseCommandLine({"--device", "mac=001122334401,fw=V2.40eu,country=eu,mssid=1,encoding=useascii+enciphered"});
    ASSERT_EQ(line.Devices.size(), 1u);
    std::string text;
    bool matches = false;
    ASSERT_TRUE(DecipherConfigText(line.Devices[0].Config, text, matches));
    EXPECT_TRUE(matches);
    EXPECT_EQ(text.substr(0, 22), "VNX-7350AP\r\nUSEASCII\r\n");
    EXPECT_NE(text.find("80211g_mssid_version=1\r\n"), std::string::npos);
    // The device text gives no name, so the default "AP" is used: A is 65 and P is 80. Unlike a
    // generated device, it gets no number.
    EXPECT_NE(text.find("device_name =\"065 080 \"\r\n"), std::string::npos);
    EXPECT_EQ(text.find("80211a_static_turbo_option"), std::string::npos);  // none outside "us"
}
