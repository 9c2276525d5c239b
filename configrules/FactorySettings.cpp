/*
 * Picks from one constant table the settings lines that suit a firmware generation and hands them
 * out as ready lists. FactorySettingLines is the only way in: its first call has LinesOf walk the
 * table once for each generation and keeps both results for the rest of the run. Later calls
 * merely choose between the two by the flag. The table is constant data, in place before any
 * dynamic initialiser runs, so no setup call has to come first.
 */
#include "FactorySettings.h"

namespace {

// Newer and Older do two jobs: they tag a table row, and they name the list that LinesOf is to
// build. Both belongs on rows only; passed to LinesOf it would select just the shared rows and
// drop those tied to one generation.
enum class Generation { Both, Newer, Older };

// One row of the table. It stays a plain aggregate of a literal and a tag, which lets the whole
// table be initialised as a constant, without running code at start-up.
struct FactorySetting {
    // Name and value in one text, copied into the lists unchanged, so letter case ("Enable" beside
    // "enable") and the quotes around the SNMP communities reach the caller as written here. It
    // points to a string literal, which lives as long as the program, and must never be null
    // because a std::string is built from it.
    const char* Line;
    // Decides which lists take the row: Both puts it in the two of them, another tag in that
    // generation's list alone.
    Generation Of;
};

// Row order is the order of the lines in the lists. A setting that differs between generations
// takes two rows: 80211g_tx_power is "Full" for the newer and "half" for the older, and
// 80211g_bg_mode stands where the older has 80211g_11gonly. Nothing looks for duplicates, so a
// name that has a Both row must not get a Newer or Older row too, or that generation's list would
// hold it twice.
const FactorySetting Table[] = {
    // General.
    {"dhcp_client_status=disable", Generation::Both},
    {"11a_11b_connection=Enable", Generation::Both},
    {"telnet_timeout=5", Generation::Both},
    {"80211g_iapp_status=enable", Generation::Both},
    {"80211g_iapp_stano=32", Generation::Both},
    {"ikcp_status=disable", Generation::Both},
    // 802.11a.
    {"80211a_auth_type=open", Generation::Both},
    {"80211a_wep_status=disable", Generation::Both},
    {"80211a_channel=36", Generation::Both},
    {"80211a_rate=auto", Generation::Both},
    {"80211a_tx_power=full", Generation::Both},
    {"80211a_beacon_interval=100", Generation::Both},
    {"80211a_dtim=1", Generation::Both},
    {"80211a_frag_threshold=2346", Generation::Both},
    {"80211a_rts_threshold=2346", Generation::Both},
    {"80211a_unipkt_sta2sta=enable", Generation::Both},
    {"80211a_broadpkt_ap2sta=enable", Generation::Both},
    {"80211a_active_key_index=1", Generation::Both},
    {"80211a_ssid_suppress=disable", Generation::Both},
    {"80211a_radio_wave=enable", Generation::Both},
    {"80211a_xr=disable", Generation::Both},
    {"80211a_acl_mode=disable", Generation::Both},
    {"80211a_ap_mode=normal", Generation::Both},
    {"80211a_supera=disable", Generation::Both},
    {"80211a_cipher_type=Auto", Generation::Both},
    {"80211a_group_key_update_interval=1800", Generation::Both},
    {"80211a_radius_port=1812", Generation::Both},
    // 802.11g.
    {"80211g_channel=6", Generation::Both},
    {"80211g_rate=54", Generation::Both},
    {"80211g_tx_power=Full", Generation::Newer},
    {"80211g_tx_power=half", Generation::Older},
    {"80211g_beacon_interval=100", Generation::Both},
    {"80211g_dtim=1", Generation::Both},
    {"80211g_frag_threshold=2346", Generation::Both},
    {"80211g_rts_threshold=2346", Generation::Both},
    {"80211g_unipkt_sta2sta=Enable", Generation::Both},
    {"80211g_broadpkt_ap2sta=Enable", Generation::Both},
    {"80211g_active_key_index=1", Generation::Both},
    {"80211g_ssid_suppress=disable", Generation::Both},
    {"80211g_bg_mode=Mixed", Generation::Newer},
    {"80211g_11gonly=Disable", Generation::Older},
    {"80211g_ap_mode=normal", Generation::Both},
    {"80211g_superg=disable", Generation::Both},
    {"80211g_radio_wave=Enable", Generation::Both},
    {"80211g_xr=disable", Generation::Both},
    {"80211g_channel_scan=disable", Generation::Both},
    {"80211g_auth_type=open", Generation::Both},
    {"80211g_wep_status=disable", Generation::Both},
    {"80211g_acl_mode=allow", Generation::Both},
    {"80211g_root_mac_set=00:00:00:00:00:00", Generation::Both},
    {"80211g_cipher_type=Auto", Generation::Both},
    {"80211g_group_key_update_interval=1800", Generation::Both},
    {"80211g_radius_port=1812", Generation::Both},
    {"80211g_data_control_status=disable", Generation::Both},
    {"80211g_data_status=basic basic enable enable enable enable enable enable enable enable enable enable enable "
     "enable enable enable enable enable enable",
     Generation::Both},
    // DHCP server, VLANs and the secondary SSIDs.
    {"dhcps_status=disable", Generation::Both},
    {"80211g_master_vlan_id=1", Generation::Both},
    {"80211g_vlan_state=disable", Generation::Both},
    {"80211g_secondary1_vlan_id=2", Generation::Both},
    {"80211g_secondary2_vlan_id=3", Generation::Both},
    {"80211g_secondary3_vlan_id=4", Generation::Both},
    {"80211g_secondary1_key_index=1", Generation::Both},
    {"80211g_secondary2_key_index=1", Generation::Both},
    {"80211g_secondary3_key_index=1", Generation::Both},
    {"80211g_secondary1_auth=None", Generation::Both},
    {"80211g_secondary2_auth=None", Generation::Both},
    {"80211g_secondary3_auth=None", Generation::Both},
    {"80211g_secondary1_individual_state=disable", Generation::Both},
    {"80211g_secondary2_individual_state=disable", Generation::Both},
    {"80211g_secondary3_individual_state=disable", Generation::Both},
    {"80211g_secondary1_encryption=disable", Generation::Both},
    {"80211g_secondary2_encryption=disable", Generation::Both},
    {"80211g_secondary3_encryption=disable", Generation::Both},
    {"80211g_multiple_ssid_state=disable", Generation::Both},
    {"80211g_mssid_secondary1_para=disable", Generation::Both},
    {"80211g_mssid_secondary2_para=disable", Generation::Both},
    {"80211g_mssid_secondary3_para=disable", Generation::Both},
    {"80211g_mssid_secondary4_para=disable", Generation::Both},
    {"80211g_mssid_secondary5_para=disable", Generation::Both},
    {"80211g_mssid_secondary6_para=disable", Generation::Both},
    {"80211g_mssid_secondary7_para=disable", Generation::Both},
    // Log, SNMP, administration.
    {"sys_log_sys_level=Enable", Generation::Both},
    {"sys_log_wireless_level=Enable", Generation::Both},
    {"sys_log_notice_level=Disable", Generation::Both},
    {"log_server_ip=0.0.0.0", Generation::Both},
    {"remote_log_state=disable", Generation::Both},
    {"80211g_wmm=enable", Generation::Both},
    {"80211g_preamble=Long", Generation::Both},
    {"snmp_status=enable", Generation::Both},
    {"snmp_public_community=\"public\"", Generation::Both},
    {"snmp_private_community=\"private\"", Generation::Both},
    {"IGMPSNP=disable", Generation::Newer},
    {"manage_wlan_status=enable", Generation::Newer},
    {"managent_vlan_id=1", Generation::Newer},
    {"managent_vlan_status=disable", Generation::Newer},
    {"ping_control_status=enable", Generation::Newer},
    {"80211g_radius_2ndmode=disable", Generation::Newer},
    {"80211g_radius_2ndserver=0.0.0.0", Generation::Newer},
    {"80211g_radius_2ndport=1812", Generation::Newer},
    {"80211g_account_mode=disable", Generation::Newer},
    {"80211g_account_server=0.0.0.0", Generation::Newer},
    {"80211g_account_port=1813", Generation::Newer},
    {"80211g_account_2ndmode=disable", Generation::Newer},
    {"80211g_account_2ndserver=0.0.0.0", Generation::Newer},
    {"80211g_account_2ndport=1813", Generation::Newer},
    {"telnet_option=enable", Generation::Both},
    {"ssh_option=disable", Generation::Both},
    {"ip_filter_State=disable", Generation::Both},
    {"snmp_status_notification=disable", Generation::Both},
    {"snmp_trap_server_ip=0.0.0.0", Generation::Both},
    {"trap_status=disable", Generation::Both},
    {"trap_type_system=enable", Generation::Both},
    {"trap_type_wireless=disable", Generation::Both},
    {"rogue_ap_bsstype=any_bss", Generation::Both},
    {"rogue_ap_band=12", Generation::Both},
    {"rogue_ap_security=6", Generation::Both},
    // The secondary SSIDs' accounting and switches of the newer page.
    {"80211g_mssid_secondary1_account_setting=disable 0.0.0.0 1813", Generation::Newer},
    {"80211g_mssid_secondary2_account_setting=disable 0.0.0.0 1813", Generation::Newer},
    {"80211g_mssid_secondary3_account_setting=disable 0.0.0.0 1813", Generation::Newer},
    {"80211g_mssid_secondary4_account_setting=disable 0.0.0.0 1813", Generation::Newer},
    {"80211g_mssid_secondary5_account_setting=disable 0.0.0.0 1813", Generation::Newer},
    {"80211g_mssid_secondary6_account_setting=disable 0.0.0.0 1813", Generation::Newer},
    {"80211g_mssid_secondary7_account_setting=disable 0.0.0.0 1813", Generation::Newer},
    {"80211g_mssid_secondary_wmm=enable enable enable enable enable enable enable", Generation::Newer},
    {"80211g_mssid_secondary_broadcast=enable enable enable enable enable enable enable", Generation::Newer},
};

// Filters the table in one pass and returns owned copies of the matching lines, in table order. It
// runs over every row on each call, which is why FactorySettingLines keeps the results.
std::vector<std::string> LinesOf(Generation generation) {
    std::vector<std::string> lines;
    for (const FactorySetting& setting : Table) {
        // For Newer, "80211g_tx_power=Full" passes by the second test and "80211g_tx_power=half"
        // fails both, while "80211g_channel=6" passes by the first whatever generation is asked
        // for.
        if (setting.Of == Generation::Both || setting.Of == generation) lines.emplace_back(setting.Line);
    }
    return lines;
}

}  // namespace

// Returns a reference to a list that lives until the program's statics are destroyed, so a caller
// may hold on to it without copying. The contents are const and shared by all callers; an editor
// that wants to change a line needs its own copy.
const std::vector<std::string>& FactorySettingLines(bool newer) {
    // Both lists are built on the first call, whichever is asked for; the language guarantees that
    // this happens once even when threads arrive together.
    static const std::vector<std::string> newerLines = LinesOf(Generation::Newer);
    static const std::vector<std::string> olderLines = LinesOf(Generation::Older);
    return newer ? newerLines : olderLines;
}
