// The keys the two configuration editors bind, each in its binding order (the order in which the
// writer gives them back): written once for the editors' and the simulated devices' tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace vantrel::test {

// The editor for firmware 2.50 and later: 124 keys.
inline const std::vector<std::string>& EditorKeys() {
    // The order is part of the data, so a new key belongs at the place where the editor binds it,
    // not at the end or in alphabetical order. Some places look irregular and must stay so: "id"
    // stands between the 802.11g SSID and beacon interval, and the secondary key indexes run 3, 2,
    // 1 while their neighbours run 1, 2, 3. Spellings such as "managent_vlan_id" and the capitals
    // of "IGMPSNP" are exact texts as well, since std::string compares byte by byte. Keys placed
    // after "lkcp_ethernet_link_state" stay out of the older editor's list; keys placed before it
    // enter both.
    static const std::vector<std::string> keys = {"80211a_channel_option",
                                                  "80211a_static_turbo_option",
                                                  "80211a_dynamic_turbo_option",
                                                  "80211g_channel_option",
                                                  "ip",
                                                  "mask",
                                                  "gateway",
                                                  "dhcp_client_status",
                                                  "device_name",
                                                  "11a_11b_connection",
                                                  "telnet_timeout",
                                                  "80211g_iapp_status",
                                                  "80211g_iapp_stano",
                                                  "ikcp_status",
                                                  "80211a_auth_type",
                                                  "80211a_wep_status",
                                                  "80211a_channel",
                                                  "80211a_rate",
                                                  "80211a_tx_power",
                                                  "80211a_ssid",
                                                  "80211a_beacon_interval",
                                                  "80211a_dtim",
                                                  "80211a_frag_threshold",
                                                  "80211a_rts_threshold",
                                                  "80211a_unipkt_sta2sta",
                                                  "80211a_broadpkt_ap2sta",
                                                  "80211a_active_key_index",
                                                  "80211a_ssid_suppress",
                                                  "80211a_radio_wave",
                                                  "80211a_xr",
                                                  "80211a_wep_key1",
                                                  "80211a_wep_key2",
                                                  "80211a_wep_key3",
                                                  "80211a_wep_key4",
                                                  "80211a_acl_mode",
                                                  "80211a_ap_mode",
                                                  "80211a_supera",
                                                  "80211a_passphrase",
                                                  "80211a_cipher_type",
                                                  "80211a_group_key_update_interval",
                                                  "80211a_domain_name_server_ip_address",
                                                  "80211a_domain_name_server",
                                                  "80211a_radius_server",
                                                  "80211a_radius_port",
                                                  "80211a_radius_secret",
                                                  "80211g_channel",
                                                  "80211g_rate",
                                                  "80211g_tx_power",
                                                  "80211g_ssid",
                                                  "id",
                                                  "80211g_beacon_interval",
                                                  "80211g_dtim",
                                                  "80211g_frag_threshold",
                                                  "80211g_rts_threshold",
                                                  "80211g_unipkt_sta2sta",
                                                  "80211g_broadpkt_ap2sta",
                                                  "80211g_active_key_index",
                                                  "80211g_ssid_suppress",
                                                  "80211g_bg_mode",
                                                  "80211g_ap_mode",
                                                  "80211g_superg",
                                                  "80211g_radio_wave",
                                                  "80211g_xr",
                                                  "80211g_channel_scan",
                                                  "80211g_auth_type",
                                                  "80211g_wep_status",
                                                  "80211g_wep_key1",
                                                  "80211g_wep_key2",
                                                  "80211g_wep_key3",
                                                  "80211g_wep_key4",
                                                  "80211g_acl_mode",
                                                  "80211g_root_mac_set",
                                                  "80211g_passphrase",
                                                  "80211g_cipher_type",
                                                  "80211g_group_key_update_interval",
                                                  "80211g_domain_name_server_ip_address",
                                                  "80211g_domain_name_server",
                                                  "80211g_radius_server",
                                                  "80211g_radius_port",
                                                  "80211g_radius_secret",
                                                  "80211g_data_control_status",
                                                  "dhcps_status",
                                                  "dhcps_dynamic_entry",
                                                  "80211g_master_vlan_id",
                                                  "80211g_vlan_state",
                                                  "80211g_secondary1_vlan_id",
                                                  "80211g_secondary2_vlan_id",
                                                  "80211g_secondary3_vlan_id",
                                                  "80211g_secondary3_key_index",
                                                  "80211g_secondary2_key_index",
                                                  "80211g_secondary1_key_index",
                                                  "80211g_secondary1_auth",
                                                  "80211g_secondary2_auth",
                                                  "80211g_secondary3_auth",
                                                  "80211g_secondary1_key",
                                                  "80211g_secondary2_key",
                                                  "80211g_secondary3_key",
                                                  "80211g_secondary1_ssid",
                                                  "80211g_secondary2_ssid",
                                                  "80211g_secondary3_ssid",
                                                  "80211g_secondary1_individual_state",
                                                  "80211g_secondary2_individual_state",
                                                  "80211g_secondary3_individual_state",
                                                  "sys_log_sys_level",
                                                  "sys_log_wireless_level",
                                                  "sys_log_notice_level",
                                                  "log_server_ip",
                                                  "80211g_wmm",
                                                  "80211g_preamble",
                                                  "snmp_status",
                                                  "snmp_public_community",
                                                  "snmp_private_community",
                                                  "lkcp_ethernet_link_state",
                                                  "IGMPSNP",
                                                  "manage_wlan_status",
                                                  "managent_vlan_id",
                                                  "ping_control_status",
                                                  "80211g_radius_2ndserver",
                                                  "80211g_radius_2ndport",
                                                  "80211g_radius_2ndsecret",
                                                  "80211g_account_server",
                                                  "80211g_account_port",
                                                  "80211g_account_2ndserver",
                                                  "80211g_account_2ndport"};
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference and iterators into it. As the function is inline, the test sources that
    // include this header share one list. It is const; a test that needs a variant has to copy it
    // first, as OlderEditorKeys does.
    return keys;
}

// The editor for firmware below 2.50: the same keys up to the Ethernet link state (113), with its
// 802.11g-only setting where the newer editor has the b/g mode.
inline const std::vector<std::string>& OlderEditorKeys() {
    // The lambda runs once, on the first call, and its result initialises the static list; later
    // calls skip it. Deriving the list instead of writing it out keeps the shared keys and their
    // order the same in both editors, so a change to the first 113 keys of EditorKeys reaches this
    // list without an edit here. The language guards the initialisation of a local static, so two
    // threads calling at once still build it a single time.
    static const std::vector<std::string> keys = [] {
        // Taken by reference, as it is just read here. The call also makes sure the newer list is
        // built before this one, whichever of the two functions a test calls first.
        const std::vector<std::string>& newer = EditorKeys();
        // The cut is found by the key's text and not by the number 113, so keys can be added or
        // removed before it without touching this line. The key must stay in the newer list: if it
        // were renamed there, find would return end(), and last + 1 below would point outside the
        // vector.
        const auto last = std::find(newer.begin(), newer.end(), "lkcp_ethernet_link_state");
        // A range's end is exclusive, so last + 1 is what takes the link state key itself along:
        // it has index 112, the range ends at 113, and the 11 keys from "IGMPSNP" on are left out.
        // The result is a copy, so the replacement that follows leaves the newer list as it is.
        // That replacement overwrites one element, at index 58, instead of erasing and inserting,
        // so the count and the place of the other keys hold. It relies on "80211g_bg_mode"
        // standing before the cut.
        std::vector<std::string> older(newer.begin(), last + 1);
        *std::find(older.begin(), older.end(), "80211g_bg_mode") = "80211g_11gonly";
        // Returned by value, since older is local to the lambda; the static list takes over the
        // strings and is const from then on.
        return older;
    }();
    // Here too the reference stays valid until the program ends. The older list is an object of
    // its own, so iterators from it must not be mixed with those from EditorKeys, even though 112
    // of its 113 texts are the same.
    return keys;
}

}  // namespace vantrel::test
