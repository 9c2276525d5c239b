// The editor for firmware below 2.50: the state its units share, held by the form, written mainly
// by the reader and read by the writer, Apply and the pages. The form lives for the program's run,
// and so does its state. A pending paste is the main window's (PasteTarget in EditorLinks.h),
// shared with the newer editor.
#pragma once

#include <array>
#include <string>

#include "EditorLinks.h"

struct TV240State {
    // ---- The form ----
    // Set by the reader when the configuration holds the "USEASCII" line: quoted texts then travel
    // as character codes.
    bool UseAsciiCodes = false;
    // The selected row's firmware, read before the line scan; kept while no row is selected.
    TRowFirmware RowFirmware;
    // "80211g_MSSID_supported" and "80211g_mssid_version" as last read.
    std::string MssidSupported = "disable";
    std::string MssidVersion = "1";
    // The 802.11g authentication as the text of a CBox11gAuthType item.
    std::string AuthType11gText;
    // The page last shown; the reader shows it again at its end.
    int LastPageIndex = 0;
    bool DhcpClientEnabled = false;
    bool LbsSupported = false;
    bool TrapSupported = false;
    // -- end of the form's section --

    // ---- Reader ----
    // What the device says it supports: set by its capability lines ("enable" sets a flag unless
    // noted). Every load resets them to their start values except where noted.
    bool SiteSurveySupported = false;            // "80211g_site_survey_supported"
    bool ClientInfoSupported = false;            // "80211g_client_info"
    bool RogueApSupported = false;               // "rogue_ap_supported"
    bool SysLogSupported = false;                // "sys_log_supported"
    bool WmmSupported = false;                   // "80211g_wmm_supported"
    bool SnmpSupported = false;                  // "snmp_supported"
    bool SnmpStatusSupported = false;            // "snmp_status_supported"
    bool ConsoleSupported = false;               // "console_supported"
    bool PreambleSupported = false;              // "80211g_preamble_supported"
    bool IpFilterSupported = false;              // "ip_filter_supported"; not reset
    bool ApModeStringChangeSupported = false;    // "apmode_string_change_supported"
    bool RepeaterWpaAuthSupported = false;       // "80211g_Repeater_wpa_auth_supported"
    bool MssidWdsSupported = false;              // "Mssid_Wds_supported"
    bool DataControlSupported = true;            // "80211g_data_control_supported"; true from the start, never cleared
    bool GroupingSupported = false;              // "grouping_supported"; not reset, any other value clears it
    bool WdsForUs = false;                       // "WDS_for_US"
    bool SsidBroadcastDisableSupported = false;  // "80211g_ssid_broadcast_disable_supported"
    bool AprTurboSupported = true;               // "80211g_APR_Turbo_supported"; starts true, "disable" clears it
    // (LbsSupported, "snmp_LBS_supported": starts true, "disable" clears it; TrapSupported,
    // "Trap_Status_Support": a file the user opens keeps it. Both in the form's section.)

    // The 802.11g AP-mode names CBox11gAPMode offers, as a comma list.
    std::string ApModeList;
    // The raw token of the last bridge-type AP mode read, so that the writer keeps its family.
    std::string BridgeModeToken;
    // The primary 802.11g network's WPA settings, kept outside the key table. The pass phrase and
    // the secret are reset by every load; the others keep their values (the port starts "1812").
    std::string PassPhrase11g;
    std::string RadiusServer11g;
    std::string RadiusPort11g = "1812";
    std::string RadiusSecret11g;
    std::string GroupKeyInterval11g;
    std::string MasterVlanId;
    // (ChannelList11g and the four channel option texts: the wireless section.)
    // The rogue-AP filter and the remote log state as read.
    std::string RogueApBssType;
    std::string RogueApBand;
    std::string RogueApSecurity;
    std::string RemoteLogState;
    // The twelve tokens of "80211g_data_status" (rates 1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48,
    // 54 Mb/s).
    std::array<std::string, 12> DataRateStatus;
    // The VLAN state of the multi-SSID page after a load (a file the user opens starts it true).
    bool VlanEnabled = false;
    // False while a load runs: handlers then skip the questions meant for the user.
    bool ConfigLoaded = true;
    // -- end of the reader's section --

    // ---- Writer ----
    // The "80211g_data_status" value of the last write: the twelve rate states and seven "enable".
    std::string DataRateText;
    // -- end of the writer's section --

    // ---- Apply ----
    // The rogue-AP security filter, one value per check box (0 when clear), summed by the writer.
    std::array<int, 8> RogueSecurityBits{};
    // -- end of Apply's section --

    // ---- Wireless and AP Mode pages ----
    // The 802.11g channels the device reported ("80211g_channellist"): when set, they are the
    // 802.11g channel list whatever the country.
    std::string ChannelList11g;
    // The channel lists in use, channel numbers separated by blanks (a comma separates too): after
    // a read the texts of the hidden channel option edits; GetChannelsFromCountryId fills them
    // from the country when a list is needed and empty.
    std::string ChannelOption11a;
    std::string ChannelOption11g;
    std::string StaticTurboOption11a;
    std::string DynamicTurboOption11a;
    // -- end of the wireless section --

    // ---- Filters, DHCP Server and monitor pages ----
    // The RogueAP list last left with a row selected, which Del acts on: 1 the rogue-AP list, 2
    // the AP list, 0 neither. Kept for the program's run.
    int LastRogueList = 0;
    // -- end of the filters, DHCP and monitor section --
};

// The names under which the main window hands a paste target to this editor: they are the shared
// holder's fields.
namespace Vnx_7350v240 {
inline std::string& PasteTargetIP = PasteTarget.PasteTargetIP;
inline bool& PastePending = PasteTarget.PastePending;
}  // namespace Vnx_7350v240
