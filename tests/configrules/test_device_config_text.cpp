/*
 * Checks the translation between a device's configuration lines and the texts a form shows for
 * them, in both directions. A device line is split into name and value, and the value is turned
 * into shown text under reading rules; a shown text goes back through writing rules to a device
 * line, whose name may differ from the key it came from. Most tests are tables of input and
 * expected text run through one loop, and a round-trip test joins the two directions. The
 * remaining tests cover firmware version comparison, capability flags and the list lines (MAC
 * lists, address pools, profiles, rates, admin ranges). Where a test keeps one object across its
 * calls, as with the WEP key counters and the capability set, the order of the calls is part of
 * what is checked.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DeviceConfigText.h"
#include "FirmwareVersion.h"

namespace {

// Starts from the default rules and switches one flag on, so a case that uses it differs from a
// `{}` case by that flag alone. With it, quoted text is read as groups of three decimal digits and
// a blank: "065 066 " becomes "AB".
ReadingRules Ascii() {
    ReadingRules r;
    r.UseAsciiCodes = true;
    return r;
}

// The flag changes the wording for bridge modes: mbridge then shows as "WDS with AP" where the
// default rules give "PtMP Bridge".
ReadingRules Firmware210() {
    ReadingRules r;
    r.BridgeModesShowWds = true;
    return r;
}

// Selects the other names for two modes: repeater shows as "Universal Repeater", and apclient as
// "Wireless Client" in place of "AP Client".
ReadingRules StringChange() {
    ReadingRules r;
    r.ApModeStringChange = true;
    return r;
}

// A device line read with the rules: name and shown value, as the reader keeps it.
std::string Read(const std::string& line, const ReadingRules& rules = {}) {
    // The name goes into the translation along with the value because the same token is treated
    // differently from key to key. The result is joined as name=value with no blank before the
    // equals sign, so an expected text covers name and value in one comparison.
    const ConfigLine split = SplitConfigLine(line);
    return ReadLineText({split.Name, ShownValue(split.Name, split.Value, rules)});
}

// A key line of the key map as the writer puts it to the device.
std::string Write(const std::string& keyLine, const WritingRules& rules = {}) {
    // The name must be taken from the translated line and not from the split one, since WEP keys
    // are renamed on the way out: 80211g_wep_key1 may leave as 80211g_wep64_key. The device form
    // has a blank before the equals sign, unlike the form the reader keeps.
    const ConfigLine split = SplitConfigLine(keyLine);
    const ConfigLine line = DeviceKeyLine(split.Name, split.Value, rules);
    return DeviceLineText(line.Name, line.Value);
}

}  // namespace

TEST(ConfigLines, NameBeforeTheFirstEqualsValueAfterItBothTrimmed) {
    // Later equals signs belong to the value, so "dhcps_dynamic_entry =a=b" gives "a=b". A line
    // with no equals sign becomes a value with an empty name, which keeps bare words such as
    // USEASCII apart from keys with an empty value. Quotes survive the split, because removing
    // them depends on the key and happens later.
    struct Case {
        const char* line;
        const char* name;
        const char* value;
    } cases[] = {
        {"80211g_rate=54", "80211g_rate", "54"},
        {"  device_name  =  \"AB\"  ", "device_name", "\"AB\""},
        {"dhcps_dynamic_entry =a=b", "dhcps_dynamic_entry", "a=b"},
        {"USEASCII", "", "USEASCII"},
        {"  VNX-7350AP ", "", "VNX-7350AP"},
        {"=", "", ""},
        {"", "", ""},
        {"key=", "key", ""},
    };
    for (const Case& c : cases) {
        const ConfigLine line = SplitConfigLine(c.line);
        EXPECT_EQ(line.Name, c.name) << c.line;
        EXPECT_EQ(line.Value, c.value) << c.line;
    }
    // A bare word comes back with an equals sign in front, as its name is empty. Code that looks
    // for such a word among the kept lines has to expect "=USEASCII".
    EXPECT_EQ(ReadLineText(SplitConfigLine("USEASCII")), "=USEASCII");
    EXPECT_EQ(DeviceLineText("80211g_rate", "54"), "80211g_rate =54");
}

TEST(ConfigLines, BlankTokensAndTheLastWord) {
    // Runs of blanks count as one separator and yield no empty tokens. The second argument is an
    // upper limit: with 2, "a b c d" gives a and b, and the rest is dropped rather than joined to
    // the last token.
    EXPECT_EQ(BlankTokens("  a  b c ", 12), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(BlankTokens("a b c d", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(BlankTokens("   ", 5).empty());
    EXPECT_EQ(TextAfterLastBlank("enable \"Lab\" open disable 12"), "12");
    EXPECT_EQ(TextAfterLastBlank("enable"), "enable");
    // A trailing blank gives an empty text, not the word before it, while a text without blanks is
    // returned whole. The caller therefore has to deal with an empty result.
    EXPECT_EQ(TextAfterLastBlank("trailing "), "");
}

TEST(ConfigReading, DeviceTokensBecomeTheTextsTheControlsShow) {
    // The 802.11g suppress key is inverted: the device's "disable" shows as "Enable" and the
    // reverse, and the unknown word "odd" also ends as "Enable". The 802.11a key of the same name
    // is passed through, so the radio prefix matters. Values without a translation, such as
    // wpa2-psk or Country=GB, come out as they went in.
    struct Case {
        const char* line;
        ReadingRules rules;
        const char* shown;
    } cases[] = {
        {"80211g_rate=54", {}, "80211g_rate=54 Mb"},
        {"80211g_rate=5.5", {}, "80211g_rate=5.5 Mb"},
        {"80211g_rate=auto", {}, "80211g_rate=Auto"},
        {"80211g_rate=", {}, "80211g_rate="},  // no rate, no " Mb"
        {"80211g_ssid_suppress=disable", {}, "80211g_ssid_suppress=Enable"},
        {"80211g_ssid_suppress=enable", {}, "80211g_ssid_suppress=Disable"},
        {"80211g_ssid_suppress=odd", {}, "80211g_ssid_suppress=Enable"},
        {"80211a_ssid_suppress=disable", {}, "80211a_ssid_suppress=disable"},  // shown as the device says
        {"80211g_tx_power=half", {}, "80211g_tx_power=Half(-3dB)"},
        {"80211g_tx_power=Full", {}, "80211g_tx_power=Full"},
        {"80211g_preamble=Short", {}, "80211g_preamble=Short and Long"},
        {"80211g_preamble=Long", {}, "80211g_preamble=Long Only"},
        {"80211g_acl_mode=allow", {}, "80211g_acl_mode=Accept"},
        {"80211a_acl_mode=deny", {}, "80211a_acl_mode=Reject"},
        {"80211g_auth_type=both", {}, "80211g_auth_type=Open System/Shared Key"},
        {"80211g_auth_type=wpa_psk", {}, "80211g_auth_type=WPA-PSK"},
        {"80211g_auth_type=wpa2-psk", {}, "80211g_auth_type=wpa2-psk"},
        {"80211g_wmm=enable", {}, "80211g_wmm=Enable"},
        {"ikcp_status=off", {}, "ikcp_status=Disable"},
        {"snmp_status=disable", {}, "snmp_status=Disable"},
        {"80211g_superg=super_g_with_static_turbo", {}, "80211g_superg=Super G with Static Turbo"},
        {"80211g_superg=super_a_without_turbo", {}, "80211g_superg=Super A without turbo"},
        {"Country=GB", {}, "Country=GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.line, c.rules), c.shown) << c.line;
}

TEST(ConfigReading, ApModeTokensAreTranslatedInTheApModeKeysOnly) {
    // Both bridge_without_ap and mbridge_without_ap show as "WDS", so the shown text alone cannot
    // tell which one the device had. Writing it back needs the token that was read, which is why
    // the writing rules carry ReadApModeToken.
    struct Case {
        const char* line;
        ReadingRules rules;
        const char* shown;
    } cases[] = {
        {"80211g_ap_mode=normal", {}, "80211g_ap_mode=Access Point"},
        {"80211a_ap_mode=repeater", {}, "80211a_ap_mode=repeater"},  // its list shows the device tokens
        {"80211a_ap_mode=bridge", Firmware210(), "80211a_ap_mode=bridge"},
        {"80211g_ap_mode=repeater", StringChange(), "80211g_ap_mode=Universal Repeater"},
        {"80211g_ap_mode=apclient", {}, "80211g_ap_mode=AP Client"},
        {"80211g_ap_mode=apclient", StringChange(), "80211g_ap_mode=Wireless Client"},
        {"80211g_ap_mode=bridge", {}, "80211g_ap_mode=PtP Bridge"},
        {"80211g_ap_mode=mbridge", {}, "80211g_ap_mode=PtMP Bridge"},
        {"80211g_ap_mode=mbridge", Firmware210(), "80211g_ap_mode=WDS with AP"},
        {"80211g_ap_mode=bridge_without_ap", {}, "80211g_ap_mode=WDS"},
        {"80211g_ap_mode=mbridge_without_ap", {}, "80211g_ap_mode=WDS"},
        // Free texts that happen to be AP-mode tokens stay as they are.
        {"device_name=\"normal\"", {}, "device_name=normal"},
        {"80211g_secondary1_ssid=bridge", {}, "80211g_secondary1_ssid=bridge"},
        {"80211g_passphrase=\"repeater\"", {}, "80211g_passphrase=repeater"},
        {"80211a_radius_secret=apclient", {}, "80211a_radius_secret=apclient"},
        {"80211g_domain_name_server=mbridge", {}, "80211g_domain_name_server=mbridge"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.line, c.rules), c.shown) << c.line;

    EXPECT_TRUE(IsBridgeModeToken("mbridge"));
    EXPECT_TRUE(IsBridgeModeToken("bridge_without_ap"));
    EXPECT_FALSE(IsBridgeModeToken("repeater"));
    // Either of the two version texts is enough when it reaches 2.10, even if the other is empty.
    // Here the first call passes on its first text and the second call on its second.
    EXPECT_TRUE(BridgeModesShowWds("2.50", ""));
    EXPECT_TRUE(BridgeModesShowWds("", "2.10"));
    // The devices' texts: the version number decides, not the letter before it.
    EXPECT_FALSE(BridgeModesShowWds("2.05", "V2.05us"));
    EXPECT_TRUE(BridgeModesShowWds("2.10", "V2.10us"));
    // A comparison character by character would put "12.05us" below "2.10", since '1' sorts before
    // '2'. As a number 12.05 is larger, so this second text passes although the first, 2.05, does
    // not.
    EXPECT_TRUE(BridgeModesShowWds("2.05", "12.05us"));
}

// Firmware texts as devices report them compare by the number after their leading letters.
TEST(ConfigReading, FirmwareVersionsCompareByTheirNumber) {
    // The part after the dot counts as decimal places, not as a number of its own. So v2.9 reaches
    // 2.50, because 2.9 is more than 2.50 although 9 is less than 50; V2.1 equals 2.10; and
    // V02.100 reaches 2.10 but not 2.50. A bare V2 stays below 2.10, and a text where no version
    // starts reaches neither limit.
    struct Case {
        const char* Version;
        bool AtLeast210;
        bool AtLeast250;
    } cases[] = {
        {"V2.05us", false, false}, {"V2.10", true, false},  {"v2.9", true, true},         {"2.10", true, false},
        {"V10.1", true, true},     {"V2.50us", true, true}, {"V2.1", true, false},        {"V2", false, false},
        {"V02.100", true, false},  {"", false, false},      {"garbage", false, false},    {"V.10", false, false},
        {"Vx.yyus", false, false}, {"2.60", true, true},    {"Updated:u2", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirmwareAtLeast(c.Version, "2.10"), c.AtLeast210) << c.Version;
        // The required version may carry a leading letter too: "V2.50" has to work as 2.50 does,
        // so both arguments go through the same reading.
        EXPECT_EQ(FirmwareAtLeast(c.Version, "V2.50"), c.AtLeast250) << c.Version;
    }
    // A least that is no version is reached by none.
    EXPECT_FALSE(FirmwareAtLeast("V9.99", "garbage"));
    // Where the version starts: after the leading letters, or at once.
    EXPECT_EQ(FirmwareVersionFrom("V2.05us"), "2.05us");
    EXPECT_EQ(FirmwareVersionFrom("2.60"), "2.60");
    EXPECT_EQ(FirmwareVersionFrom("Updated:us"), "");
    // The digit has to follow the leading letters directly. In "Updated:u2" the colon ends the
    // letters, so the 2 further on is not taken for a version and the result is empty.
    EXPECT_EQ(FirmwareVersionFrom("Updated:u2"), "");
}

// The region stands after the version's digits, wherever the version starts and however long it is.
TEST(ConfigReading, TheRegionIsReadAfterTheVersionsDigits) {
    // A further dotted part belongs to the version, so "V2.40.1fr" gives "fr" and not ".1fr". A
    // leading blank is skipped and a version without a dot still has a region. "Updated:us" gives
    // nothing, because its letters follow no version digits.
    const std::pair<const char*, const char*> cases[] = {
        {"V2.05us", "us"}, {"2.60eu", "eu"}, {"V10.1fr", "fr"}, {" V2.5jp", "jp"},  {"V2.40.1fr", "fr"},
        {"V2.50", ""},     {"2.60", ""},     {"V2eu", "eu"},    {"Updated:us", ""}, {"", ""},
    };
    for (const auto& [text, region] : cases) EXPECT_EQ(FirmwareCountryFrom(text), region) << text;
}

TEST(ConfigReading, QuotedTextsLoseOnePairOfQuotesAndAreDecodedUnderUseAscii) {
    // Just the outer pair of quotes is removed, so "a\"b" keeps its inner one. Without the code
    // flag "065 066 " stays as it is, trailing blank included. With the flag, a group that is not
    // three digits empties the whole text rather than leaving part of it. Whether quotes are
    // removed at all depends on the key: the second radius secret and the secondary SSIDs keep
    // theirs under the default rules.
    struct Case {
        const char* line;
        ReadingRules rules;
        const char* shown;
    } cases[] = {
        {"device_name =\"065 066 \"", Ascii(), "device_name=AB"},
        {"device_name =\"065 066 \"", {}, "device_name=065 066 "},
        {"80211g_ssid=\"home\"", {}, "80211g_ssid=home"},
        {"80211a_ssid=\"104 111 109 101 \"", Ascii(), "80211a_ssid=home"},  // as the 802.11g SSID
        {"80211a_ssid=\"Lab\"", {}, "80211a_ssid=Lab"},
        {"80211g_ssid=\"a\"b\"", {}, "80211g_ssid=a\"b"},
        {"80211g_passphrase=\"abcdefgh\"", {}, "80211g_passphrase=abcdefgh"},
        {"80211g_ssid=\"06x \"", Ascii(), "80211g_ssid="},  // a malformed code group
        {"snmp_public_community=\"\"", {}, "snmp_public_community="},
        {"snmp_private_community=\"112 \"", Ascii(), "snmp_private_community=p"},
        {"80211g_radius_secret=\"115 \"", Ascii(), "80211g_radius_secret=s"},
        {"80211g_radius_2ndsecret=\"s\"", {}, "80211g_radius_2ndsecret=\"s\""},  // quoted only under USEASCII
        {"80211g_secondary1_ssid=\"guest\"", {}, "80211g_secondary1_ssid=\"guest\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.line, c.rules), c.shown) << c.line;
}

TEST(ConfigWriting, ShownTextsBecomeDeviceTokens) {
    WritingRules ascii;
    ascii.UseAsciiCodes = true;
    // "WDS" stands for two device tokens, and the one read earlier decides between them. After
    // mbridge it is written as mbridge_without_ap, and with nothing remembered as
    // bridge_without_ap. "WDS with AP" follows the same rule and gives mbridge or bridge.
    WritingRules afterMbridge;
    afterMbridge.ReadApModeToken = "mbridge";
    // Quoting belongs to the key and not to the value. An empty device_name is written with
    // nothing after the equals sign, while an empty snmp_public_community is written as a pair of
    // quotes. Under the code flag the second 802.11g radius secret is coded and quoted, but the
    // 802.11a radius secret stays plain. Adding a key therefore means checking its empty, plain
    // and coded forms one by one.
    struct Case {
        const char* keyLine;
        WritingRules rules;
        const char* written;
    } cases[] = {
        {"80211g_ssid_suppress=Enable", {}, "80211g_ssid_suppress =disable"},
        {"80211g_ssid_suppress=Disable", {}, "80211g_ssid_suppress =enable"},
        {"80211a_ssid_suppress=disable", {}, "80211a_ssid_suppress =disable"},
        {"80211g_rate=54 Mb", {}, "80211g_rate =54"},
        {"80211g_rate=5.5 Mb", {}, "80211g_rate =5.5"},
        {"80211g_rate=Auto", {}, "80211g_rate =auto"},
        {"80211g_tx_power=Half(-3dB)", {}, "80211g_tx_power =half"},
        {"80211g_tx_power=Full", {}, "80211g_tx_power =Full"},
        {"80211g_preamble=Short and Long", {}, "80211g_preamble =Short"},
        {"80211g_preamble=Long Only", {}, "80211g_preamble =Long"},
        {"80211g_acl_mode=Accept", {}, "80211g_acl_mode =allow"},
        {"80211a_acl_mode=Reject", {}, "80211a_acl_mode =deny"},
        // The 802.11a list shows the modes in lower case: the device's words all the same.
        {"80211a_acl_mode=accept", {}, "80211a_acl_mode =allow"},
        {"80211a_acl_mode=reject", {}, "80211a_acl_mode =deny"},
        {"80211g_acl_mode=Disable", {}, "80211g_acl_mode =Disable"},
        {"80211g_ap_mode=WDS", afterMbridge, "80211g_ap_mode =mbridge_without_ap"},
        {"80211g_ap_mode=WDS", {}, "80211g_ap_mode =bridge_without_ap"},
        {"80211g_ap_mode=WDS with AP", afterMbridge, "80211g_ap_mode =mbridge"},
        {"80211g_ap_mode=WDS with AP", {}, "80211g_ap_mode =bridge"},
        {"80211g_ap_mode=Universal Repeater", {}, "80211g_ap_mode =repeater"},
        {"80211a_ap_mode=normal", {}, "80211a_ap_mode =normal"},
        {"80211a_ap_mode=apclient", {}, "80211a_ap_mode =apclient"},
        {"80211a_ap_mode=mbridge", afterMbridge, "80211a_ap_mode =mbridge"},
        {"device_name=Access Point", {}, "device_name =\"Access Point\""},  // no AP-mode token in free text
        {"80211g_secondary2_ssid=WDS", {}, "80211g_secondary2_ssid =WDS"},
        {"80211g_superg=Super G with Dynamic Turbo", {}, "80211g_superg =super_g_with_dynamic_turbo"},
        {"80211g_superg=Disable", {}, "80211g_superg =disable"},
        {"80211g_auth_type=Open System/Shared Key", {}, "80211g_auth_type =both"},
        {"80211g_auth_type=WPA-PSK", {}, "80211g_auth_type =wpa-psk"},
        {"80211a_auth_type=Open System/Shared Key", {}, "80211a_auth_type =Open System/Shared Key"},
        {"80211g_channel_scan=Enable", {}, "80211g_channel_scan =enable"},
        {"IGMPSNP=Disable", {}, "IGMPSNP =disable"},
        {"80211g_unipkt_sta2sta=Enable", {}, "80211g_unipkt_sta2sta =Enable"},
        {"device_name=AB", ascii, "device_name =\"065 066 \""},
        {"device_name=two words", {}, "device_name =\"two words\""},
        {"device_name=", {}, "device_name ="},
        {"80211a_ssid=AB", ascii, "80211a_ssid =\"065 066 \""},
        {"80211g_passphrase=abcdefgh", {}, "80211g_passphrase =\"abcdefgh\""},
        {"snmp_public_community=", {}, "snmp_public_community =\"\""},
        {"snmp_private_community=p", ascii, "snmp_private_community =\"112 \""},
        {"80211g_radius_secret=s", {}, "80211g_radius_secret =s"},
        {"80211g_radius_2ndsecret=s", ascii, "80211g_radius_2ndsecret =\"115 \""},
        {"80211a_radius_secret=s", ascii, "80211a_radius_secret =s"},
    };
    for (const Case& c : cases) EXPECT_EQ(Write(c.keyLine, c.rules), c.written) << c.keyLine;
}

TEST(ConfigWriting, WepKeyLinesAreNamedByTheKeyLength) {
    const std::string key5 = "01 02 03 04 05";
    const std::string key13 = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D";
    // Three more groups after the thirteen make sixteen. With two digits a group and a blank
    // between neighbours, the keys are 14, 38 and 47 characters long, and the tables below expect
    // the wep64, wep128 and wep152 names for them.
    const std::string key16 = key13 + " 0E 0F 10";
    struct Case {
        // Owns its text because the lines are put together from a literal and a key. A const char*
        // into such a temporary string would dangle once the table was built.
        std::string keyLine;
        // The key's number is lost from a primary key's line: 80211g_wep_key2 with 13 groups
        // becomes 80211g_wep128_key. The secondary keys keep their digit. With no key typed, the
        // 802.11g and secondary lines say "keep" before four zero groups, while the 802.11a lines
        // have the four zero groups alone. The word "empty" is written out for both radios. One
        // digit other than zero is enough to make the template a real key.
        const char* written;
    } cases[] = {
        {"80211g_wep_key1=" + key5, "80211g_wep64_key =0x01 0x02 0x03 0x04 0x05"},
        {"80211g_wep_key2=" + key13,
         "80211g_wep128_key =0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D"},
        {"80211a_wep_key4=" + key16,
         "80211a_wep152_key =0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D 0x0E 0x0F 0x10"},
        {"80211g_wep_key3=", "80211g_wep64_key =keep 0x00 0x00 0x00 0x00"},
        {"80211a_wep_key3=", "80211a_wep64_key =0x00 0x00 0x00 0x00"},
        {"80211g_wep_key4=empty", "80211g_wep64_key =empty 0x00 0x00 0x00 0x00"},
        {"80211a_wep_key1=empty", "80211a_wep64_key =empty 0x00 0x00 0x00 0x00"},
        // An untouched template is no key the user typed.
        {"80211g_wep_key1=00 00 00 00 00", "80211g_wep64_key =keep 0x00 0x00 0x00 0x00"},
        {"80211a_wep_key2=00 00 00 00 00 00 00 00 00 00 00 00 00", "80211a_wep64_key =0x00 0x00 0x00 0x00"},
        {"80211g_wep_key1=00 00 00 00 01", "80211g_wep64_key =0x00 0x00 0x00 0x00 0x01"},
        {"80211g_secondary2_key=" + key5, "80211g_secondary2_wep64_key =0x01 0x02 0x03 0x04 0x05"},
        {"80211g_secondary3_key=", "80211g_secondary3_wep64_key =keep 0x00 0x00 0x00 0x00"},
        {"80211g_secondary1_key=empty", "80211g_secondary1_wep64_key =empty 0x00 0x00 0x00 0x00"},
        {"80211g_secondary1_key_index=2", "80211g_secondary1_key_index =2"},  // an ordinary key
    };
    for (const Case& c : cases) EXPECT_EQ(Write(c.keyLine), c.written) << c.keyLine;
}

TEST(ConfigWriting, EveryShownTextReadsBackAsItWasWritten) {
    // Each text a control offers, written and read again, is the same text.
    struct Case {
        const char* key;
        std::vector<std::string> texts;
        ReadingRules rules;
        // The token that the device is taken to have sent at the load. It matters for the texts
        // that more than one token can produce: "WDS with AP" comes back as itself here because
        // mbridge is written and then read under the WDS wording.
        std::string readApModeToken;
    } cases[] = {
        {"80211g_ap_mode", {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater", "AP Client"}, {}, ""},
        {"80211g_ap_mode",
         {"Access Point", "WDS with AP", "Universal Repeater", "Wireless Client"},
         [] {
             // Two flags are needed at once, since this row mixes "WDS with AP" with "Universal
             // Repeater" and "Wireless Client", so the rules are built in place from the one-flag
             // helper.
             ReadingRules r = StringChange();
             r.BridgeModesShowWds = true;
             return r;
         }(),
         "mbridge"},
        {"80211g_ap_mode", {"WDS"}, {}, "bridge"},
        {"80211g_superg",
         {"Super G without Turbo", "Super G with Static Turbo", "Super G with Dynamic Turbo", "Super A without turbo",
          "Super A with static turbo", "Super A with dynamic turbo", "Enable", "Disable"},
         {},
         ""},
        {"80211g_tx_power", {"Full", "Half(-3dB)", "Quarter(-6dB)", "Eighth(-9dB)", "Min"}, {}, ""},
        {"80211g_rate", {"Auto", "1 Mb", "5.5 Mb", "54 Mb"}, {}, ""},
        {"80211g_preamble", {"Short and Long", "Long Only"}, {}, ""},
        {"80211g_ssid_suppress", {"Enable", "Disable"}, {}, ""},
        {"80211g_acl_mode", {"Accept", "Reject"}, {}, ""},
        {"80211g_auth_type", {"Open System/Shared Key", "Open", "Shared"}, {}, ""},
        {"80211g_wmm", {"Enable", "Disable"}, {}, ""},
        {"snmp_status", {"Enable", "Disable"}, {}, ""},
        {"device_name", {"AB", "two words", "x\"y"}, {}, ""},
        {"device_name", {"AB", "\xe9t\xe9", "a\"b"}, Ascii(), ""},
        {"80211a_ssid", {"Lab", "l a b"}, Ascii(), ""},
        {"snmp_public_community", {"", "public"}, Ascii(), ""},
        {"80211g_radius_secret", {"s3cret"}, Ascii(), ""},
        {"80211g_wep_key1", {"", "empty", "01 02 03 04 05", "0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16"}, {}, ""},
    };
    for (const Case& c : cases) {
        WritingRules w;
        // Writing and reading must agree on the codes, or a coded text would be shown as its
        // digits. The row with bytes above 127 also needs them treated as unsigned: 0xE9 has to
        // become 233, since a negative number would not fit a three-digit group.
        w.UseAsciiCodes = c.rules.UseAsciiCodes;
        w.ReadApModeToken = c.readApModeToken;
        for (const std::string& text : c.texts) {
            const ConfigLine device = DeviceKeyLine(c.key, text, w);
            // Reads with the name the writer produced and not with the key of the table. For an
            // empty 80211g_wep_key1 the writer gives 80211g_wep64_key with "keep 0x00 0x00 0x00
            // 0x00", and reading that has to lead back to the empty text.
            EXPECT_EQ(ShownValue(device.Name, device.Value, c.rules), text) << c.key << " " << text;
        }
    }
}

TEST(WepKeys, DeviceFormAndFormForm) {
    // Each group loses one prefix, is put in upper case and is filled to two digits, so "0xa"
    // gives "0A" and a bare "0x" gives "00". A second prefix within a group is not removed:
    // "0x0x0x" leaves "0X0X". The words are matched in either case, and "keep" shows as no key at
    // all.
    struct Case {
        const char* device;
        const char* shown;
    } cases[] = {
        {"0x01 0x02 0x03 0x04 0x05", "01 02 03 04 05"},
        {"0xa 0xbc 0xD 0x0e 0x5", "0A BC 0D 0E 05"},
        {"  0x01   0x02  ", "01 02"},
        {"01 02 3", "01 02 03"},
        {"empty 0x00 0x00 0x00 0x00", "empty"},
        {"EMPTY", "empty"},
        {"keep 0x00 0x00 0x00 0x00", ""},
        {"", ""},
        {"0x", "00"},
        {"AB 0x01", "AB 01"},  // a group without its prefix before one with it
        {"0x0x0x", "0X0X"},
    };
    for (const Case& c : cases) EXPECT_EQ(WepKeyFromDevice(c.device), c.shown) << c.device;

    EXPECT_EQ(WepKeyToDevice("01 02 03 04 05"), "0x01 0x02 0x03 0x04 0x05");
    // A hostile line of a million groups is read in one pass.
    std::string huge;
    for (int i = 0; i < 500000; ++i) huge += "0x1 ";
    // Each group "0x1 " becomes two digits, with a blank between neighbours but none at the end:
    // 500000 times 3, less 1, is 1499999 characters.
    EXPECT_EQ(WepKeyFromDevice(huge).size(), 500000u * 3 - 1);
    // A trailing blank opens another group, which leaves a prefix without digits. Read back, that
    // bare prefix would count as a zero group, so the key has to be trimmed before it gets here if
    // no extra group is wanted.
    EXPECT_EQ(WepKeyToDevice("01 "), "0x01 0x");
    EXPECT_EQ(WepKeyFromDevice(WepKeyToDevice("0A BC 0D 0E 05")), "0A BC 0D 0E 05");

    for (const char* untouched : {"00 00 00 00 00", " 00 00 ", "00"}) EXPECT_TRUE(IsUntouchedKeyTemplate(untouched));
    // The template is strictly pairs of zeros with single blanks between them; blanks at the ends
    // do not matter. Three zeros, a double blank or single zeros make it something else. The empty
    // text is not a template either, so a caller that means "no key" has to test for both.
    for (const char* typed : {"", "00 00 00 00 01", "000 00", "00  00", "0 0 0 0 0", "empty"}) {
        EXPECT_FALSE(IsUntouchedKeyTemplate(typed)) << typed;
    }

    // The limits are the lengths of full keys: up to 14 characters (5 groups) gives item 0, 15 to
    // 38 (13 groups) item 1, and 39 or more item 2. The word "empty" has to be recognised before
    // the length is used, since its five characters would otherwise give item 0 and not 3.
    struct Size {
        std::string key;
        int item;
    } sizes[] = {{"", 0},
                 {"empty", 3},
                 {std::string(14, 'x'), 0},
                 {std::string(15, 'x'), 1},
                 {std::string(38, 'x'), 1},
                 {std::string(39, 'x'), 2}};
    for (const Size& s : sizes) EXPECT_EQ(WepKeySizeItem(s.key), s.item) << s.key.size();
}

TEST(WepKeys, TheNthKeyLineOfARadioIsItsKeyN) {
    const char* lines[] = {
        "80211G_WEP128_KEY",
        "80211g_wep64_key",
        "80211a_wep64_key",
        "80211g_wep152_key",
        "80211g_wep64_key",
        "80211g_wep64_key",
        "80211a_wep128_key",
        "80211g_secondary2_wep64_key",
        "80211g_wep_status",
        "80211g_wep_key_odd",
        "80211g_secondary3_wep128_key",
    };
    const char* keys[] = {
        "80211g_wep_key1",
        "80211g_wep_key2",
        "80211a_wep_key1",
        "80211g_wep_key3",
        "80211g_wep_key4",
        "80211g_wep_key5",  // no control has it
        "80211a_wep_key2",
        "80211g_secondary2_key",  // by its digit, not by the secondary key lines before it
        "",
        "",
        "80211g_secondary3_key",
    };
    // Holds the running count for each radio, so one object has to serve all lines of a text, in
    // their order. The name 80211g_wep64_key occurs three times here and gives key 2, then key 4,
    // then key 5, as the lines between are counted too. The size in the name has no influence, and
    // 802.11a starts at its own key 1.
    WepKeyCounters counters;
    for (size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(WepKeyOfLine(lines[i], counters), keys[i]) << lines[i];

    EXPECT_EQ(SecondaryNumber("80211G_MSSID_SECONDARY7_PARA", 7), 7);
    // The second argument is the highest number accepted. A 7 with a limit of 3 gives 0, the same
    // answer as for a name with no digit, so 0 means that there is no usable secondary.
    EXPECT_EQ(SecondaryNumber("80211G_MSSID_SECONDARY7_PARA", 3), 0);
    EXPECT_EQ(SecondaryNumber("80211G_MSSID_SECONDARY_WMM", 7), 0);
    EXPECT_EQ(SecondaryNumber("SECONDARY", 7), 0);
    // The name has to end with the key part: a suffix such as _index makes it an ordinary setting,
    // which must not be handled as key material. Case does not matter for the kinds.
    EXPECT_EQ(WepKeyKindOf("80211g_secondary1_key_index"), WepKeyKind::None);
    EXPECT_EQ(WepKeyKindOf("80211G_SECONDARY1_KEY"), WepKeyKind::Secondary);
    EXPECT_EQ(WepKeyKindOf("80211a_wep_key1"), WepKeyKind::Primary);
    EXPECT_EQ(WepKeyKindOf("80211a_active_key_index"), WepKeyKind::None);
}

TEST(Capabilities, StartResetReadAndWrite) {
    DeviceCapabilitySet caps;
    EXPECT_TRUE(caps[Capability::AprTurboSupported]);
    EXPECT_TRUE(caps[Capability::SnmpLbsSupported]);
    EXPECT_FALSE(caps[Capability::SysLogSupported]);
    // Nothing is written for a new set, although two flags are already on. The Turbo flag starts
    // on and gets a line once it has been turned off, and the data status passed in is left out as
    // long as data control is not supported.
    EXPECT_EQ(caps.WrittenLines("x"), std::vector<std::string>{});

    struct Line {
        const char* name;
        const char* value;
        // Tells whether the name was recognised, not whether a flag changed: "snmp_supported" with
        // "yes" is known and yet leaves its flag alone.
        bool known;
    } lines[] = {
        {"sys_log_supported", "enable", true},
        {"snmp_supported", "yes", true},  // any other value leaves the flag
        {"Mssid_Wds_supported", "enable", true},
        {"80211g_APR_Turbo_supported", "disable", true},
        {"snmp_LBS_supported", "disable", true},
        {"ip_filter_supported", "enable", true},
        {"grouping_supported", "enable", true},
        {"80211g_data_control_supported", "enable", true},
        {"Trap_Status_Support", "enable", true},
        {"apmode_string_change_supported", "enable", true},
        {"SYS_LOG_SUPPORTED", "enable", false},  // names compare exactly
        {"80211g_MSSID_supported", "enable", false},
    };
    for (const Line& l : lines) EXPECT_EQ(caps.ReadLine(l.name, l.value), l.known) << l.name;
    // Depends on all the lines read just before, as they add up in the same set. The argument
    // appears as the data status directly after the data control line. The trap and string-change
    // flags were read too but give no line here. The blank in front of the Mssid_Wds line is part
    // of the expected text.
    EXPECT_EQ(caps.WrittenLines("basic enable"),
              (std::vector<std::string>{"sys_log_supported = enable", "ip_filter_supported = enable",
                                        "grouping_supported = enable", "80211g_data_control_supported = enable",
                                        "80211g_data_status = basic enable", " Mssid_Wds_supported = enable",
                                        "80211g_APR_Turbo_supported = disable"}));
    EXPECT_EQ(std::string(CapabilityLine(Capability::ApModeStringChangeSupported)),
              " apmode_string_change_supported = true");

    // A load resets all but the three kept flags (and the trap flag for an opened file).
    caps.ResetForLoad(true);
    EXPECT_TRUE(caps[Capability::TrapStatusSupport]);
    EXPECT_FALSE(caps[Capability::SysLogSupported]);
    // The table above had turned this flag off, so finding it on shows that a reset goes back to
    // the starting values and does not simply clear everything.
    EXPECT_TRUE(caps[Capability::AprTurboSupported]);
    EXPECT_TRUE(caps[Capability::IpFilterSupported]);
    caps.ResetForLoad(false);
    EXPECT_FALSE(caps[Capability::TrapStatusSupport]);
    EXPECT_TRUE(caps[Capability::GroupingSupported]);
    caps.ReadLine("grouping_supported", "disable");  // set to whether the value is "enable"
    EXPECT_FALSE(caps[Capability::GroupingSupported]);
}

TEST(ListLines, MacListsStaticPoolAndProfiles) {
    // Starts at a value other than the first expected one, so the check shows that the call really
    // sets it. The call's result has to be tested first: a clear line is no add line and gives
    // false.
    MacList list = MacList::Acl11a;
    EXPECT_TRUE(MacListOfLine("80211G_acl_MAC_add", list));
    EXPECT_EQ(list, MacList::Acl11g);
    EXPECT_TRUE(MacListOfLine("80211a_remote_mac_add", list));
    EXPECT_EQ(list, MacList::RemoteAp11a);
    EXPECT_FALSE(MacListOfLine("80211a_acl_clr", list));
    // The two kinds of list are cleared in different ways: the access list by a line with no
    // value, the remote list by the value "enable". They cannot share one pattern.
    EXPECT_EQ(MacListClearLine(MacList::Acl11a), "80211a_acl_clr =");
    EXPECT_EQ(MacListClearLine(MacList::RemoteAp11g), "80211g_remote_mac_clr =enable");
    EXPECT_EQ(MacListAddLine(MacList::Acl11g, "00:11:22:33:44:55"), "80211g_acl_mac_add =00:11:22:33:44:55");
    EXPECT_EQ(std::string(StaticPoolClearLine), "dhcps_static_entry =clear 0 0 0 0 0 0 0");
    // This line has no blank before the equals sign, while the account, WMM and broadcast lines
    // have one. The exact spacing is what is compared.
    EXPECT_EQ(MssidParaLine(3, "disable"), "80211g_mssid_secondary3_para=disable");
    EXPECT_EQ(MssidAccountLine(1, "disable 0.0.0.0 1813"),
              "80211g_mssid_secondary1_account_setting =disable 0.0.0.0 1813");
    EXPECT_EQ(MssidWmmLine({"enable", "disable"}), "80211g_mssid_secondary_wmm =enable disable");
    EXPECT_EQ(MssidBroadcastLine({}), "80211g_mssid_secondary_broadcast =");
}

TEST(ListLines, ProfileParaValues) {
    // The SSID may contain blanks, so it is taken between its quotes before the rest is split into
    // words. For "open enable 2 64 0x01 ... 12" the key index is 2, the size 64 is passed over,
    // the prefixed groups form the key and the last word is the VLAN. In the PSK forms the cipher
    // comes before the quoted pass phrase. A text that breaks off early keeps the defaults, key
    // index 0 and VLAN 1.
    struct Case {
        const char* para;
        bool ascii;
        const char* state;
        const char* ssid;
        const char* security;
        const char* index;
        const char* key;
        const char* passPhrase;
        const char* vlan;
    } cases[] = {
        {"enable \"Lab\" open disable 12", false, "enable", "Lab", "None", "0", "", "", "12"},
        {"enable \"Lab\" open enable 2 64 0x01 0x02 0x03 0x04 0x05 12", false, "enable", "Lab", "Open", "2",
         "0x01 0x02 0x03 0x04 0x05", "", "12"},
        {"enable \"L x\" shared enable 4 64 0x0a 7", false, "enable", "L x", "Shared", "4", "0x0a", "", "7"},
        {"enable \"Lab\" wpa2-psk enable tkip \"secret pass\" 3", false, "enable", "Lab", "WPA2-PSK", "0", "",
         "secret pass", "3"},
        {"enable \"065 066 \" wpa-auto-psk enable aes \"112 \" 1", true, "enable", "AB", "WPA-Auto-PSK", "0", "", "p",
         "1"},
        {"enable \"Lab\" wpa-eap enable auto 5", false, "enable", "Lab", "WPA-EAP", "0", "", "", "5"},
        {"enable \"Lab\" shared disable 9", false, "enable", "Lab", "shared", "0", "", "", "1"},
        {"disable", false, "disable", "", "", "0", "", "", "1"},
        {"", false, "", "", "", "0", "", "", "1"},
        {"enable \"unterminated", false, "enable", "unterminated", "", "0", "", "", "1"},
        {"enable \"Lab\" wpa-psk enable tkip \"open", false, "enable", "Lab", "WPA-PSK", "0", "", "open", "\"open"},
    };
    for (const Case& c : cases) {
        const MssidPara p = ReadMssidPara(c.para, c.ascii);
        EXPECT_EQ(p.State, c.state) << c.para;
        EXPECT_EQ(p.Ssid, c.ssid) << c.para;
        EXPECT_EQ(p.Security, c.security) << c.para;
        EXPECT_EQ(p.KeyIndex, c.index) << c.para;
        EXPECT_EQ(p.Key, c.key) << c.para;
        EXPECT_EQ(p.PassPhrase, c.passPhrase) << c.para;
        EXPECT_EQ(p.VlanId, c.vlan) << c.para;
    }
}

TEST(ListLines, DynamicPoolEntry) {
    const DynamicPoolEntry full = ReadDynamicPoolEntry(
        "192.168.1.100 255.255.255.0 192.168.1.254 50 86400 192.168.1.254 0.0.0.0 \"my lan\" enable", false);
    // Seven plain fields come first, then the quoted domain name, then the state. The name can
    // hold a blank, as "my lan" does, so it cannot be read as one more blank-separated field.
    EXPECT_EQ(full.FieldsRead, 7);
    EXPECT_EQ(full.Fields[0], "192.168.1.100");
    EXPECT_EQ(full.Fields[3], "50");
    EXPECT_EQ(full.Fields[6], "0.0.0.0");
    EXPECT_EQ(full.DomainName, "my lan");
    EXPECT_TRUE(full.Enabled);
    EXPECT_EQ(full.Rest, "");

    const DynamicPoolEntry coded = ReadDynamicPoolEntry("1 2 3 4 5 6 7 \"097 \" disable", true);
    EXPECT_EQ(coded.DomainName, "a");
    EXPECT_FALSE(coded.Enabled);
    const DynamicPoolEntry empty = ReadDynamicPoolEntry("1 2 3 4 5 6 7 \"\" enable", false);
    EXPECT_EQ(empty.DomainName, "");
    EXPECT_TRUE(empty.Enabled);

    const DynamicPoolEntry cut = ReadDynamicPoolEntry("10.0.0.1 255.0.0.0 10.0.0.254", false);
    // A field counts once the blank after it has been found. The third address ends the text
    // without one, so it is left in Rest and Fields[2] stays empty, although three words are
    // present.
    EXPECT_EQ(cut.FieldsRead, 2);
    EXPECT_EQ(cut.Fields[1], "255.0.0.0");
    EXPECT_EQ(cut.Fields[2], "");
    EXPECT_EQ(cut.Rest, "10.0.0.254");
}

TEST(ListLines, RatesRogueFiltersAndAdminRanges) {
    const std::vector<std::string> rates = {"Basic",  "Basic",  "Enable", "Enable", "Disable", "Enable",
                                            "Enable", "Enable", "Enable", "Enable", "Enable",  "Enable"};
    // The twelve rates are written in lower case and followed by seven fixed "enable" words, which
    // makes the 19 words of the line.
    const std::string status = DataStatusText(rates);
    EXPECT_EQ(status,
              "basic basic enable enable disable enable enable enable enable enable enable enable "
              "enable enable enable enable enable enable enable");
    const auto tokens = DataRateTokensOf(status);
    EXPECT_EQ(tokens[0], "basic");
    EXPECT_EQ(tokens[4], "disable");
    EXPECT_EQ(DataRateTokensOf("basic enable")[2], "");
    // A rate without a state (a form that loaded nothing) keeps its place: 19 words whatever.
    const std::string seven = " enable enable enable enable enable enable enable";
    const struct {
        std::vector<std::string> Rates;
        std::string Status;
    } unset[] = {
        {std::vector<std::string>(12), std::string(11, ' ') + seven},
        {{"", "Basic", "", "", "", "", "", "", "", "", "", "Enable"},
         " basic" + std::string(9, ' ') + " enable" + seven},
    };
    for (const auto& u : unset) EXPECT_EQ(DataStatusText(u.Rates), u.Status);

    // The bands add up as a = 1, b = 4 and g = 8, so b with g is 12 and all three are 13. The loop
    // goes both ways, and a mask of 0 is reported as false with no band set.
    struct Band {
        bool a, b, g;
        int mask;
    } bands[] = {{false, false, false, 0},
                 {true, false, false, 1},
                 {true, true, false, 5},
                 {false, true, true, 12},
                 {true, true, true, 13}};
    for (const Band& band : bands) {
        EXPECT_EQ(RogueBandMask(band.a, band.b, band.g), band.mask);
        bool a = false, b = false, g = false;
        EXPECT_EQ(RogueBandsOf(std::to_string(band.mask), a, b, g), band.mask != 0);
        EXPECT_EQ(std::vector<bool>({a, b, g}), std::vector<bool>({band.a, band.b, band.g})) << band.mask;
    }
    // All three start as true so that the clearing can be seen. The mask 3 contains a 2, which
    // belongs to none of the bands, and the whole text is then refused, including its valid 1.
    bool a = true, b = true, g = true;
    EXPECT_FALSE(RogueBandsOf("3", a, b, g));
    EXPECT_FALSE(a || b || g);

    // An empty text is accepted as 0, and 511 is accepted but comes back as 255. A sign, a hex
    // prefix, a trailing blank or a number too large to hold is refused.
    int bits = -1;
    EXPECT_TRUE(RogueSecurityBitsOf("6", bits));
    EXPECT_EQ(bits, 6);
    EXPECT_TRUE(RogueSecurityBitsOf("", bits));
    EXPECT_EQ(bits, 0);
    EXPECT_TRUE(RogueSecurityBitsOf("511", bits));
    EXPECT_EQ(bits, 255);
    for (const char* bad : {"-1", "0x10", "6 ", "99999999999"}) EXPECT_FALSE(RogueSecurityBitsOf(bad, bits)) << bad;

    // The line has room for four ranges, that is eight addresses, and unused places are filled
    // with 0.0.0.0.
    EXPECT_EQ(AdminIpLine({{"10.0.0.1", "10.0.0.9"}}),
              "ip_filter_admin_ip =10.0.0.1 10.0.0.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0");
    using Ranges = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(AdminIpRangesOf("1.1.1.1 1.1.1.9 2.2.2.1 2.2.2.9"),
              (Ranges{{"1.1.1.1", "1.1.1.9"}, {"2.2.2.1", "2.2.2.9"}}));
    // Reading stops at the first pair of zero addresses, so the range behind the gap is not
    // returned. Ranges have to be stored without gaps between them. A single address without its
    // partner gives no range.
    EXPECT_EQ(AdminIpRangesOf("1.1.1.1 1.1.1.9 0.0.0.0 0.0.0.0 3.3.3.3 3.3.3.4"), (Ranges{{"1.1.1.1", "1.1.1.9"}}));
    EXPECT_EQ(AdminIpRangesOf("1.1.1.1"), Ranges{});
    EXPECT_EQ(AdminIpRangesOf(""), Ranges{});
    // The 20 characters cut off are the name and " =", which leaves the value. Five ranges go in
    // and four come back, so the fifth is dropped by the writer.
    EXPECT_EQ(AdminIpRangesOf(AdminIpLine({{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}, {"i", "j"}}).substr(20)),
              (Ranges{{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}));
}

// The rate line written back: every token as held, but the rates the user changed; a rate the
// held line does not name is filled only up to a changed rate after it.
TEST(ListLines, RatesGoBackAsHeldButForTheChangedOnes) {
    // What the form showed at the load, which need not match the held line: in basic6 the third
    // and fourth rates are "enable" where the form shows "Basic". Such differences must not count
    // as changes by the user.
    const std::vector<std::string> atLoad = {"Basic",  "Basic",  "Basic",  "Basic",  "Enable", "Enable",
                                             "Enable", "Enable", "Enable", "Enable", "Enable", "Enable"};
    // The rates as shown at the load, but those given, which show that text now from a list with
    // or without "Basic".
    struct Change {
        size_t Rate;
        const char* Now;
        bool OffersBasic;
    };
    const auto with = [&atLoad](std::initializer_list<Change> changes) {
        std::vector<ShownRate> shown;
        for (const std::string& state : atLoad) shown.push_back({state, state, true});
        // Keeps the text from the load beside the new one, since a change is found by comparing
        // those two and not by comparing with the held line. A new text equal to the old one, as
        // for rate 4 with "Enable", leaves the held "basic" in place.
        for (const Change& c : changes) shown[c.Rate] = {atLoad[c.Rate], c.Now, c.OffersBasic};
        return shown;
    };
    const std::string basic6 =
        "basic basic enable enable basic enable enable enable enable enable enable enable "
        "enable enable enable enable enable enable enable";
    const struct {
        const char* Name;
        std::string Held;
        std::vector<ShownRate> Shown;
        std::string Written;
    } cases[] = {
        {"unchanged: a token the form shows otherwise", basic6, with({}), basic6},
        {"unchanged: short, odd blanks and case", "disable  Basic enable", with({}), "disable Basic enable"},
        {"unchanged: empty", "", with({}), ""},
        {"a basic rate shown as the nearest item", basic6, with({{4, "Enable", false}}), basic6},
        {"a list with Basic shows it as enabled", basic6, with({{4, "Enable", true}}), basic6},
        {"one rate changed", basic6, with({{11, "Disable", false}}),
         "basic basic enable enable basic enable enable enable enable enable enable disable "
         "enable enable enable enable enable enable enable"},
        {"one rate changed, one shown as its token", basic6, with({{0, "Enable", true}, {4, "Basic", true}}),
         "enable basic enable enable basic enable enable enable enable enable enable enable "
         "enable enable enable enable enable enable enable"},
        {"changed past a short line's end", "disable basic enable", with({{5, "Disable", false}}),
         "disable basic enable basic enable disable"},
        {"changed on an empty line", "", with({{0, "Enable", true}}), "enable"},
    };
    // In the short-line case the held line has three tokens and rate 5 changes. Rates 3 and 4 are
    // filled from what the form shows, "basic" and "enable", then comes "disable", and nothing
    // follows it. Unlike the full status text, this line is not extended to 19 words. Held tokens
    // keep their case, but runs of blanks shrink to one.
    for (const auto& c : cases) EXPECT_EQ(HeldDataStatusText(c.Held, c.Shown), c.Written) << c.Name;
}
