/*
 * Builds the complete text configuration of a simulated wireless access point from its
 * DeviceSettings, in two forms, and picks the password out of a configuration text. A built-in
 * country table supplies the radio channels, both as lists in the text and as a hexadecimal
 * bitmap. Each builder collects lines in order, joins them with CR LF and passes the finished text
 * through EncipherConfigText when the settings ask for it. The password reader goes the other way:
 * it gets the text from ConfigurationText, splits it into lines and undoes quoting and character
 * codes. Nothing is kept between calls; the country table is constant.
 */
#include "ApConfig.h"

#include <cstdio>
#include <cstring>

#include "ApStore.h"
#include "ConfigEnvelope.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"

namespace apsim {

namespace {

// One country's radio channels. The 802.11a channels have gaps and are kept as ready text, while
// the 802.11g channels are consecutive, so their two ends are enough.
struct CountryRow {
    const char* Code;
    // Blank-separated and written to the configuration exactly as it stands here, so the spacing
    // matters.
    const char* Channels11a;
    // Both ends are included: 10 and 13 stand for channels 10, 11, 12 and 13.
    int First11g;
    int Last11g;
};

// The first row is the default.
const CountryRow Countries[] = {
    {"us", "36 40 44 48 52 56 60 64 149 153 157 161 165", 1, 11},
    {"eu", "36 40 44 48 52 56 60 64 100 104 108 112 116 120 124 128 132 136 140", 1, 13},
    {"fr", "36 40 44 48 52 56 60 64", 10, 13},
    {"jp", "34 38 42 46", 1, 14},
    {"au", "36 40 44 48 52 56 60 64 149 153 157 161", 1, 13},
    {"tw", "56 60 64 149 153 157 161", 1, 11},
    {"sg", "36 40 44 48 149 153 157 161 165", 1, 13},
    {"ca", "36 40 44 48 52 56 60 64 149 153 157 161 165", 1, 11},
};

// The code must match exactly, including lower case. The result refers to the constant table, so
// callers may hold on to it.
const CountryRow& CountryOf(const std::string& code) {
    for (const CountryRow& row : Countries) {
        if (code == row.Code) return row;
    }
    // An unknown or empty code gets the channels of the first row, so lookups cannot fail. The
    // builders still write the code from the settings in the Country line, not the code of the row
    // found.
    return Countries[0];
}

// Writes the numbers with single blanks between them and none at the ends: 10, 11, 12 becomes "10
// 11 12". An empty list gives an empty string.
std::string Joined(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

// The device's character codes: each byte as a signed three-digit number and a blank.
std::string Codes(const std::string& text) {
    // "A1" becomes "065 049 ", with the blank after the last code kept. An empty text gives no
    // codes at all.
    std::string codes;
    for (char c : text) {
        // The longest group is "-128 ", five characters and the terminator, so eight bytes are
        // enough.
        char group[8];
        // Plain char is signed on some platforms and unsigned on others; the cast gives the same
        // codes on both. Byte 0xE9 is written as "-23" and byte 0xFF as "-01", since the sign
        // counts towards the width of three.
        std::snprintf(group, sizeof group, "%03d ", static_cast<int>(static_cast<signed char>(c)));
        codes += group;
    }
    return codes;
}

// The address's network with the host 254: the gateway and name server of the device's LAN.
std::string OnNetwork(const std::string& ip, const char* host) {
    // Only the text after the last dot is replaced, and the netmask is not consulted: a.b.c.7 with
    // host "20" gives a.b.c.20. The host is whatever the caller passes; the builders also use it
    // for servers, address pools and filter entries.
    const size_t dot = ip.rfind('.');
    // The substring keeps the dot itself. An address without a dot is kept whole and the host is
    // appended to it, so an empty address yields just the host.
    return (dot == std::string::npos ? ip : ip.substr(0, dot + 1)) + host;
}

}  // namespace

// Tells whether the firmware text, read from its first digit, sorts at or after "2.50". Any prefix
// before that digit is ignored.
bool NewerFirmware(const std::string& firmware) {
    const size_t digit = firmware.find_first_of("0123456789");
    // The comparison is by characters, not by numeric value: "V2.50" and "V2.50(X)" pass, "V2.41"
    // does not because '4' sorts before '5'. Text without a digit is not newer, and testing for
    // that first matters, since compare would throw on a position of npos.
    return digit != std::string::npos && firmware.compare(digit, std::string::npos, "2.50") >= 0;
}

// Expands the country's 802.11g range into single channels in rising order. The channel bitmap and
// the channel lists of both configurations come from here, so they agree for a given country. An
// unknown code yields the default row's 1 to 11.
std::vector<int> CountryChannels(const std::string& country) {
    const CountryRow& row = CountryOf(country);
    std::vector<int> channels;
    for (int c = row.First11g; c <= row.Last11g; ++c) channels.push_back(c);
    return channels;
}

// Sets bit n for channel n, so bit 0 stays clear, and writes the result as upper-case hexadecimal.
// Channels 1 to 11 give "0FFE", 1 to 14 give "7FFE", 10 to 13 give "3C00" and an empty list gives
// "0000".
std::string ChannelBitmap(const std::vector<int>& channels) {
    uint32_t bits = 0;
    for (int c : channels) {
        // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such
        // numbers are skipped, as is 0. A channel listed twice changes nothing, because the bits
        // are or-ed.
        if (c > 0 && c < 32) bits |= 1u << c;
    }
    char text[16];
    // Four digits cover channels up to 15. A higher channel switches to eight digits: channel 16
    // alone gives "00010000".
    std::snprintf(text, sizeof text, bits > 0xFFFF ? "%08X" : "%04X", bits);
    return text;
}

std::string DeviceChannelBitmap(const DeviceSettings& settings) {
    // A bitmap given in the settings wins over the country's and is returned unchanged, without
    // being checked against the country's channels.
    return settings.Channels ? *settings.Channels : ChannelBitmap(CountryChannels(settings.Country));
}

// Puts together the model line, the optional USEASCII line and the body, in that order, and
// enciphers the result if asked. Names, addresses, country and channels follow the settings; the
// rest of the body is fixed sample content.
std::string WholeConfiguration(const DeviceSettings& s) {
    const bool ascii = s.UseAscii;
    // Quotes are added in both modes; only the text between them changes. The name "ap" becomes
    // "ap" in quotes, or the quoted codes 097 112 with a blank after each when USEASCII is on.
    // Quotes inside the text are not escaped.
    auto quoted = [ascii](const std::string& text) { return "\"" + (ascii ? Codes(text) : text) + "\""; };
    const CountryRow& country = CountryOf(s.Country);
    const std::string gateway = OnNetwork(s.Ip, "254");
    const std::string channels11g = Joined(CountryChannels(s.Country));

    std::vector<std::string> lines = {s.Model};
    // The marker has to come before the values it governs: ConfigurationPassword notes it while
    // walking down the lines and decodes only what follows.
    if (ascii) lines.emplace_back("USEASCII");
    // Order matters for repeated names such as 80211g_wep64_key, which carry no index and are told
    // apart only by position. Some values, such as id and the guest SSIDs, are written without
    // quotes or codes in either mode, and the 802.11g RADIUS secrets are quoted only under
    // USEASCII. For countries other than "us" the two turbo option lines stay in place with
    // nothing after the equals sign.
    const std::vector<std::string> body = {
        // What the device reports about itself.
        "Country=" + s.Country,
        "80211g_channellist=" + channels11g,
        "80211g_turbo_allowed=enable",
        "80211a_channel_option=" + std::string(country.Channels11a),
        std::string("80211a_static_turbo_option=") + (s.Country == "us" ? "42 50 58 152 160" : ""),
        std::string("80211a_dynamic_turbo_option=") + (s.Country == "us" ? "40 48 56 153 161" : ""),
        "80211g_channel_option=" + channels11g,
        "lkcp_ethernet_link_state=100M Full Duplex",
        // General.
        "ip=" + s.Ip,
        "mask=" + s.Netmask,
        "gateway=" + gateway,
        "dhcp_client_status=disable",
        "device_name =" + quoted(s.Name),
        "11a_11b_connection=Enable",
        "telnet_timeout=5",
        "80211g_iapp_status=enable",
        "80211g_iapp_stano=32",
        "ikcp_status=disable",
        // 802.11a.
        "80211a_auth_type=open",
        "80211a_wep_status=disable",
        "80211a_channel=36",
        "80211a_rate=auto",
        "80211a_tx_power=full",
        "80211a_ssid=" + quoted(s.Name + "-a"),
        "80211a_beacon_interval=100",
        "80211a_dtim=1",
        "80211a_frag_threshold=2346",
        "80211a_rts_threshold=2346",
        "80211a_unipkt_sta2sta=enable",
        "80211a_broadpkt_ap2sta=enable",
        "80211a_active_key_index=1",
        "80211a_ssid_suppress=disable",
        "80211a_radio_wave=enable",
        "80211a_xr=disable",
        "80211a_wep64_key=0x1a 0x2b 0x3c 0x4d 0x5e",
        "80211a_wep64_key=empty 0x00 0x00 0x00 0x00",
        "80211a_wep64_key=empty 0x00 0x00 0x00 0x00",
        "80211a_wep64_key=empty 0x00 0x00 0x00 0x00",
        "80211a_acl_mode=disable",
        "80211a_ap_mode=normal",
        "80211a_supera=disable",
        "80211a_passphrase=a-radio-phrase",
        "80211a_cipher_type=Auto",
        "80211a_group_key_update_interval=1800",
        "80211a_domain_name_server_ip_address=" + gateway,
        "80211a_domain_name_server=ns.lan",
        "80211a_radius_server=radius.lan",
        "80211a_radius_port=1812",
        "80211a_radius_secret=a-secret",
        // 802.11g.
        "80211g_channel=6",
        "80211g_rate=54",
        "80211g_tx_power=Full",
        "80211g_ssid=" + quoted(s.Name),
        "id=" + s.Name + "-root",
        "80211g_beacon_interval=100",
        "80211g_dtim=1",
        "80211g_frag_threshold=2346",
        "80211g_rts_threshold=2346",
        "80211g_unipkt_sta2sta=Enable",
        "80211g_broadpkt_ap2sta=Enable",
        "80211g_active_key_index=1",
        "80211g_ssid_suppress=disable",
        "80211g_bg_mode=Mixed",
        "80211g_ap_mode=normal",
        "80211g_superg=disable",
        "80211g_radio_wave=Enable",
        "80211g_xr=disable",
        "80211g_channel_scan=disable",
        "80211g_auth_type=open",
        "80211g_wep_status=disable",
        "80211g_wep64_key=0x01 0x02 0x03 0x04 0x05",
        "80211g_wep128_key=0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c",
        "80211g_wep64_key=0x00 0x00 0x00 0x00 0x00",
        "80211g_wep64_key=0x00 0x00 0x00 0x00 0x00",
        "80211g_acl_mode=allow",
        "80211g_root_mac_set=00:00:00:00:00:00",
        "80211g_passphrase=" + quoted("g-radio-phrase"),
        "80211g_cipher_type=Auto",
        "80211g_group_key_update_interval=1800",
        "80211g_domain_name_server_ip_address=" + gateway,
        "80211g_domain_name_server=ns.lan",
        "80211g_radius_server=" + OnNetwork(s.Ip, "20"),
        "80211g_radius_port=1812",
        "80211g_radius_secret=" + (ascii ? quoted("g-secret") : "g-secret"),
        "80211g_data_control_status=disable",
        // DHCP server, VLANs and the older secondary SSIDs.
        "dhcps_status=disable",
        "dhcps_dynamic_entry=" + OnNetwork(s.Ip, "100") + " " + s.Netmask + " " + gateway + " 50 86400 " + gateway +
            " 0.0.0.0 " + quoted("lan") + " disable",
        "80211g_master_vlan_id=1",
        "80211g_vlan_state=disable",
        "80211g_secondary1_vlan_id=2",
        "80211g_secondary2_vlan_id=3",
        "80211g_secondary3_vlan_id=4",
        "80211g_secondary3_key_index=1",
        "80211g_secondary2_key_index=1",
        "80211g_secondary1_key_index=1",
        "80211g_secondary1_auth=None",
        "80211g_secondary2_auth=None",
        "80211g_secondary3_auth=None",
        "80211g_secondary1_wep64_key=0x00 0x00 0x00 0x00 0x00",
        "80211g_secondary2_wep64_key=0x00 0x00 0x00 0x00 0x00",
        "80211g_secondary3_wep64_key=0x00 0x00 0x00 0x00 0x00",
        "80211g_secondary1_ssid=" + s.Name + "-guest1",
        "80211g_secondary2_ssid=" + s.Name + "-guest2",
        "80211g_secondary3_ssid=" + s.Name + "-guest3",
        "80211g_secondary1_individual_state=disable",
        "80211g_secondary2_individual_state=disable",
        "80211g_secondary3_individual_state=disable",
        "80211g_secondary1_encryption=disable",
        "80211g_secondary2_encryption=disable",
        "80211g_secondary3_encryption=disable",
        // Log, SNMP, administration.
        "sys_log_sys_level=Enable",
        "sys_log_wireless_level=Enable",
        "sys_log_notice_level=Disable",
        "log_server_ip=0.0.0.0",
        "remote_log_state=disable",
        "80211g_wmm=enable",
        "80211g_preamble=Long",
        "snmp_status=enable",
        "snmp_public_community=" + quoted("public"),
        "snmp_private_community=" + quoted("private"),
        "IGMPSNP=disable",
        "manage_wlan_status=enable",
        "managent_vlan_id=1",
        "managent_vlan_status=disable",
        "ping_control_status=enable",
        "80211g_radius_2ndmode=disable",
        "80211g_radius_2ndserver=0.0.0.0",
        "80211g_radius_2ndport=1812",
        "80211g_radius_2ndsecret=" + (ascii ? quoted("g-secret-2") : "g-secret-2"),
        "80211g_account_mode=disable",
        "80211g_account_server=0.0.0.0",
        "80211g_account_port=1813",
        "80211g_account_2ndmode=disable",
        "80211g_account_2ndserver=0.0.0.0",
        "80211g_account_2ndport=1813",
        "telnet_option=enable",
        "ssh_option=disable",
        "ip_filter_State=disable",
        "ip_filter_admin_ip=" + OnNetwork(s.Ip, "1") + " " + OnNetwork(s.Ip, "9") +
            " 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0",
        "snmp_status_notification=disable",
        "snmp_trap_server_ip=0.0.0.0",
        "trap_status=disable",
        "trap_type_system=enable",
        "trap_type_wireless=disable",
        "rogue_ap_bsstype=any_bss",
        "rogue_ap_band=12",
        "rogue_ap_security=6",
        // Lists.
        "80211g_acl_mac_add=00:A0:C5:00:00:01",
        "80211g_acl_mac_add=00:A0:C5:00:00:02",
        "80211a_acl_mac_add=00:A0:C5:00:00:03",
        "dhcps_static_entry=" + OnNetwork(s.Ip, "50") + " " + s.Netmask + " " + gateway + " " + gateway + " 0.0.0.0 " +
            quoted("lan") + " 00:A0:C5:00:00:50 enable",
        // Multi-SSID with VLAN: one profile on, six off.
        "80211g_multiple_ssid_state=enable",
        "80211g_mssid_secondary1_para=enable " + quoted(s.Name + "-staff") + " wpa2-psk enable tkip " +
            quoted("staff-phrase") + " 1",
        "80211g_mssid_secondary2_para=disable",
        "80211g_mssid_secondary3_para=disable",
        "80211g_mssid_secondary4_para=disable",
        "80211g_mssid_secondary5_para=disable",
        "80211g_mssid_secondary6_para=disable",
        "80211g_mssid_secondary7_para=disable",
        "80211g_mssid_secondary1_account_setting=disable 0.0.0.0 1813",
        "80211g_mssid_secondary2_account_setting=disable 0.0.0.0 1813",
        "80211g_mssid_secondary3_account_setting=disable 0.0.0.0 1813",
        "80211g_mssid_secondary4_account_setting=disable 0.0.0.0 1813",
        "80211g_mssid_secondary5_account_setting=disable 0.0.0.0 1813",
        "80211g_mssid_secondary6_account_setting=disable 0.0.0.0 1813",
        "80211g_mssid_secondary7_account_setting=disable 0.0.0.0 1813",
        "80211g_mssid_secondary_wmm=enable enable enable enable enable enable enable",
        "80211g_mssid_secondary_broadcast=enable enable enable enable enable enable enable",
        // Capabilities: some on, some off.
        "snmp_supported=enable",
        "snmp_status_supported=enable",
        "sys_log_supported=enable",
        "rogue_ap_supported=enable",
        "80211g_client_info=enable",
        "80211g_site_survey_supported=enable",
        "80211g_wmm_supported=enable",
        "console_supported=enable",
        "80211g_preamble_supported=enable",
        "ip_filter_supported=enable",
        "grouping_supported=disable",
        "80211g_data_control_supported=enable",
        "80211g_data_status=basic basic enable enable enable enable enable enable enable enable enable enable "
        "enable enable enable enable enable enable enable",
        "Mssid_Wds_supported=disable",
        "80211g_Repeater_wpa_auth_supported=disable",
        "80211g_ssid_broadcast_disable_supported=enable",
        "80211g_APR_Turbo_supported=enable",
        "apmode_string_change_supported=disable",
        "snmp_LBS_supported=enable",
        "Trap_Status_Support=disable",
        "WDS_for_US=disable",
        "80211g_MSSID_supported=enable",
        "80211g_mssid_version=2",
    };
    lines.insert(lines.end(), body.begin(), body.end());
    std::string text;
    // The last line ends in CR LF as well, so the text closes with a line break.
    for (const std::string& line : lines) text += line + "\r\n";
    // Enciphering takes the finished text as a whole, model line and line breaks included, so it
    // has to be the last step.
    return s.Enciphered ? EncipherConfigText(text) : text;
}

// Has the same frame as WholeConfiguration but its own set of lines: key bytes in upper-case
// hexadecimal, an 80211g_11gonly line in place of 80211g_bg_mode, a 152-bit key and remote MAC
// entries. It also varies with MssidVersion and leaves out lines without a value. A change to a
// line the two share has to be made in both lists.
std::string OlderWholeConfiguration(const DeviceSettings& s) {
    const bool ascii = s.UseAscii;
    auto quoted = [ascii](const std::string& text) { return "\"" + (ascii ? Codes(text) : text) + "\""; };
    const CountryRow& country = CountryOf(s.Country);
    const std::string gateway = OnNetwork(s.Ip, "254");
    const std::string channels11g = Joined(CountryChannels(s.Country));
    // Only the exact text "2" selects the multiple-SSID profiles; any other version, an empty one
    // included, selects the older secondary SSID lines.
    const bool vlanPage = s.MssidVersion == "2";

    std::vector<std::string> lines = {s.Model};
    if (ascii) lines.emplace_back("USEASCII");
    // Not constant, unlike the list in WholeConfiguration, because two further groups are appended
    // below. Lines may be written here with an empty value; the filter at the end takes them out.
    std::vector<std::string> body = {
        // What the device reports about itself.
        "Country=" + s.Country,
        "80211g_channellist=" + channels11g,
        "80211g_turbo_allowed=enable",
        "80211a_channel_option=" + std::string(country.Channels11a),
        std::string("80211a_static_turbo_option=") + (s.Country == "us" ? "42 50 58 152 160" : ""),
        std::string("80211a_dynamic_turbo_option=") + (s.Country == "us" ? "40 48 56 153 161" : ""),
        "80211g_channel_option=" + channels11g,
        // General.
        "ip=" + s.Ip,
        "mask=" + s.Netmask,
        "gateway=" + gateway,
        "dhcp_client_status=disable",
        "device_name =" + quoted(s.Name),
        "11a_11b_connection=Enable",
        "telnet_timeout=5",
        "80211g_iapp_status=enable",
        "80211g_iapp_stano=32",
        "ikcp_status=disable",
        // 802.11a.
        "80211a_auth_type=open",
        "80211a_wep_status=disable",
        "80211a_channel=36",
        "80211a_rate=auto",
        "80211a_tx_power=full",
        "80211a_ssid=" + quoted(s.Name + "-a"),
        "80211a_beacon_interval=100",
        "80211a_dtim=1",
        "80211a_frag_threshold=2346",
        "80211a_rts_threshold=2346",
        "80211a_unipkt_sta2sta=enable",
        "80211a_broadpkt_ap2sta=enable",
        "80211a_active_key_index=1",
        "80211a_ssid_suppress=disable",
        "80211a_radio_wave=enable",
        "80211a_xr=disable",
        "80211a_wep64_key=0x1A 0x2B 0x3C 0x4D 0x5E",
        "80211a_wep64_key=empty 0x00 0x00 0x00 0x00",
        "80211a_wep64_key=empty 0x00 0x00 0x00 0x00",
        "80211a_wep64_key=empty 0x00 0x00 0x00 0x00",
        "80211a_acl_mode=disable",
        "80211a_ap_mode=normal",
        "80211a_supera=disable",
        "80211a_passphrase=a-radio-phrase",
        "80211a_cipher_type=Auto",
        "80211a_group_key_update_interval=1800",
        "80211a_domain_name_server_ip_address=" + gateway,
        "80211a_domain_name_server=ns.lan",
        "80211a_radius_server=radius.lan",
        "80211a_radius_port=1812",
        "80211a_radius_secret=a-secret",
        // 802.11g.
        "80211g_channel=6",
        "80211g_rate=54",
        "80211g_tx_power=half",
        "80211g_ssid=" + quoted(s.Name),
        "id=" + s.Name + "-root",
        "80211g_beacon_interval=100",
        "80211g_dtim=1",
        "80211g_frag_threshold=2346",
        "80211g_rts_threshold=2346",
        "80211g_unipkt_sta2sta=Enable",
        "80211g_broadpkt_ap2sta=Enable",
        "80211g_active_key_index=1",
        "80211g_ssid_suppress=disable",
        "80211g_11gonly=Disable",
        "80211g_ap_mode=normal",
        "80211g_superg=disable",
        "80211g_radio_wave=Enable",
        "80211g_xr=disable",
        "80211g_channel_scan=disable",
        "80211g_auth_type=open",
        "80211g_wep_status=disable",
        "80211g_wep64_key=0x01 0x02 0x03 0x04 0x05",
        "80211g_wep128_key=0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1A 0x1B 0x1C",
        "80211g_wep152_key=0x20 0x21 0x22 0x23 0x24 0x25 0x26 0x27 0x28 0x29 0x2A 0x2B 0x2C 0x2D 0x2E 0x2F",
        "80211g_wep64_key=0x31 0x32 0x33 0x34 0x35",
        "80211g_acl_mode=allow",
        "80211g_root_mac_set=00:00:00:00:00:00",
        "80211g_passphrase=" + quoted("g-radio-phrase"),
        "80211g_cipher_type=Auto",
        "80211g_group_key_update_interval=1800",
        "80211g_domain_name_server_ip_address=" + gateway,
        "80211g_domain_name_server=ns.lan",
        "80211g_radius_server=" + OnNetwork(s.Ip, "20"),
        "80211g_radius_port=1812",
        "80211g_radius_secret=" + (ascii ? quoted("g-secret") : "g-secret"),
        "80211g_data_control_status=disable",
        // DHCP server.
        "dhcps_status=disable",
        "dhcps_dynamic_entry=" + OnNetwork(s.Ip, "100") + " " + s.Netmask + " " + gateway + " 50 86400 " + gateway +
            " 0.0.0.0 " + quoted("lan") + " disable",
        // Secondary SSIDs and VLANs.
        "80211g_master_vlan_id=1",
        "80211g_vlan_state=disable",
        "80211g_secondary1_vlan_id=2",
        "80211g_secondary2_vlan_id=3",
        "80211g_secondary3_vlan_id=4",
        "80211g_secondary3_key_index=1",
        "80211g_secondary2_key_index=1",
        "80211g_secondary1_key_index=1",
        "80211g_secondary1_auth=None",
        "80211g_secondary2_auth=None",
        "80211g_secondary3_auth=None",
        "80211g_secondary1_wep64_key=0x41 0x42 0x43 0x44 0x45",
        "80211g_secondary2_wep64_key=0x46 0x47 0x48 0x49 0x4A",
        "80211g_secondary3_wep64_key=0x4B 0x4C 0x4D 0x4E 0x4F",
        "80211g_secondary1_ssid=" + s.Name + "-guest1",
        "80211g_secondary2_ssid=" + s.Name + "-guest2",
        "80211g_secondary3_ssid=" + s.Name + "-guest3",
        "80211g_secondary1_individual_state=disable",
        "80211g_secondary2_individual_state=disable",
        "80211g_secondary3_individual_state=disable",
        // Log, wireless extras, SNMP.
        "sys_log_sys_level=Enable",
        "sys_log_wireless_level=Enable",
        "sys_log_notice_level=Disable",
        "log_server_ip=0.0.0.0",
        "80211g_wmm=enable",
        "80211g_preamble=Long",
        "snmp_status=enable",
        "snmp_public_community=" + quoted("public"),
        "snmp_private_community=" + quoted("private"),
        "lkcp_ethernet_link_state=100M Full Duplex",
        // States read beside the keys.
        "remote_log_state=disable",
        "telnet_option=enable",
        "ssh_option=disable",
        "snmp_status_notification=disable",
        "snmp_trap_server_ip=0.0.0.0",
        "trap_status=disable",
        "trap_type_system=enable",
        "trap_type_wireless=disable",
        "ip_filter_State=disable",
        "ip_filter_admin_ip=" + OnNetwork(s.Ip, "1") + " " + OnNetwork(s.Ip, "9"),
        "rogue_ap_bsstype=any_bss",
        "rogue_ap_band=12",
        "rogue_ap_security=6",
        // Lists.
        "80211g_acl_mac_add=00:A0:C5:00:00:01",
        "80211g_acl_mac_add=00:A0:C5:00:00:02",
        "80211a_acl_mac_add=00:A0:C5:00:00:03",
        "80211g_remote_mac_add=00:A0:C5:00:00:04",
        "80211a_remote_mac_add=00:A0:C5:00:00:05",
        "dhcps_static_entry=" + OnNetwork(s.Ip, "50") + " " + s.Netmask + " " + gateway + " " + gateway + " 0.0.0.0 " +
            quoted("lan") + " 00:A0:C5:00:00:50 enable",
    };
    // Version "2" writes the multiple-SSID state as enabled, with seven profiles of which only the
    // first is on. The last field of that profile is 2 here, while WholeConfiguration writes 1.
    if (vlanPage) {
        body.insert(body.end(), {
                                    "80211g_multiple_ssid_state=enable",
                                    "80211g_mssid_secondary1_para=enable " + quoted(s.Name + "-staff") +
                                        " wpa-psk enable tkip " + quoted("staff-phrase") + " 2",
                                    "80211g_mssid_secondary2_para=disable",
                                    "80211g_mssid_secondary3_para=disable",
                                    "80211g_mssid_secondary4_para=disable",
                                    "80211g_mssid_secondary5_para=disable",
                                    "80211g_mssid_secondary6_para=disable",
                                    "80211g_mssid_secondary7_para=disable",
                                });
    } else {
        // Here the multiple-SSID state is disabled, and the three secondary SSIDs listed above get
        // their encryption lines instead.
        body.insert(body.end(), {
                                    "80211g_multiple_ssid_state=disable",
                                    "80211g_secondary1_encryption=disable",
                                    "80211g_secondary2_encryption=disable",
                                    "80211g_secondary3_encryption=disable",
                                });
    }
    // Appended after either branch, so the capabilities close the configuration in both cases. The
    // version line repeats the setting that chose the branch, which keeps the two consistent; an
    // empty version leaves the line without a value, and it is then dropped.
    body.insert(body.end(), {
                                // Capabilities: some on, some off.
                                "snmp_supported=enable",
                                "snmp_status_supported=enable",
                                "sys_log_supported=enable",
                                "rogue_ap_supported=enable",
                                "80211g_client_info=enable",
                                "80211g_site_survey_supported=enable",
                                "80211g_wmm_supported=enable",
                                "console_supported=enable",
                                "80211g_preamble_supported=enable",
                                "ip_filter_supported=enable",
                                "grouping_supported=disable",
                                "80211g_data_control_supported=enable",
                                "80211g_data_status=basic basic enable enable enable enable enable enable enable "
                                "enable enable enable enable enable enable enable enable enable enable",
                                "Mssid_Wds_supported=disable",
                                "80211g_Repeater_wpa_auth_supported=disable",
                                "80211g_ssid_broadcast_disable_supported=enable",
                                "80211g_APR_Turbo_supported=enable",
                                "apmode_string_change_supported=disable",
                                "snmp_LBS_supported=enable",
                                "Trap_Status_Support=disable",
                                "WDS_for_US=disable",
                                "80211g_MSSID_supported=enable",
                                "80211g_mssid_version=" + s.MssidVersion,
                            });
    for (const std::string& line : body) {
        // A line ending in the equals sign has no value and is left out: with country "eu" both
        // turbo option lines disappear. A quoted empty name survives, since its line ends in a
        // quote. Calling back() needs a non-empty line, which holds because each body line starts
        // with its name. The model and USEASCII lines are already in the list and are not tested.
        if (line.back() != '=') lines.push_back(line);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // The filter runs before this point, so the enciphered and the plain form contain the same
    // lines.
    return s.Enciphered ? EncipherConfigText(text) : text;
}

// Returns the value of the first line named password, without its quotes and decoded if USEASCII
// came earlier. On false, the caller's password is left untouched. Neither builder above writes a
// line of that name.
bool ConfigurationPassword(const std::string& config, std::string& password) {
    std::string text;
    // A configuration that ConfigurationText rejects ends the search here, before any line is
    // looked at.
    if (!ConfigurationText(config, text)) return false;
    bool ascii = false;
    size_t start = 0;
    while (start < text.size()) {
        // Either character ends a line, so CR LF yields an extra empty line between the two. For
        // "a\r\nb" the pieces are "a", "" and "b"; the empty one matches neither test below and is
        // passed over.
        size_t end = text.find_first_of("\r\n", start);
        // The last line may lack a line break. Then end is the text's size, start moves one past
        // it and the loop stops.
        if (end == std::string::npos) end = text.size();
        const ConfigLine line = SplitConfigLine(text.substr(start, end - start));
        start = end + 1;
        // The marker has no equals sign, so it is recognised by an empty name with the whole word
        // as its value. It affects only lines after it.
        if (line.Name.empty() && line.Value == "USEASCII") ascii = true;
        if (line.Name != "password") continue;
        std::string value = line.Value;
        // The quotes go only as a pair. The size test keeps a lone quote character from counting
        // as both ends, and a pair with nothing between gives an empty value. This must precede
        // decoding, as the codes stand inside the quotes.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        password = ascii ? DecodeCharCodes(value) : value;
        // The first match ends the search, so later password lines are ignored. An empty password
        // still counts as found.
        return true;
    }
    return false;
}

}  // namespace apsim
