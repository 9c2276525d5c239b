// The editor for firmware below 2.50: the state its units share for the program's run, written
// mainly by the reader and read by the writer, Apply and the pages.
#pragma once

#include <array>
#include <string>

namespace Vnx_7350v240 {

// ---- The form and the main window ----
// Set by the reader when the configuration holds the "USEASCII" line: quoted texts then travel as
// character codes.
extern bool UseAsciiCodes;
// The paste target the main window sets and the reader consumes.
extern std::string PasteTargetIP;
extern bool PastePending;
// "80211g_MSSID_supported" and "80211g_mssid_version" as last read.
extern std::string MssidSupported;
extern std::string MssidVersion;
// The 802.11g authentication as the text of a CBox11gAuthType item.
extern std::string AuthType11gText;
// The page last shown; the reader shows it again at its end.
extern int LastPageIndex;
extern bool DhcpClientEnabled;
extern bool LbsSupported;
extern bool TrapSupported;
// -- end of the form's section --

// ---- Reader ----
// What the device says it supports: set by its capability lines ("enable" sets a flag unless
// noted). Every load resets them to their start values except where noted.
extern bool SiteSurveySupported;            // "80211g_site_survey_supported"
extern bool ClientInfoSupported;            // "80211g_client_info"
extern bool RogueApSupported;               // "rogue_ap_supported"
extern bool SysLogSupported;                // "sys_log_supported"
extern bool WmmSupported;                   // "80211g_wmm_supported"
extern bool SnmpSupported;                  // "snmp_supported"
extern bool SnmpStatusSupported;            // "snmp_status_supported"
extern bool ConsoleSupported;               // "console_supported"
extern bool PreambleSupported;              // "80211g_preamble_supported"
extern bool IpFilterSupported;              // "ip_filter_supported"; not reset
extern bool ApModeStringChangeSupported;    // "apmode_string_change_supported"
extern bool RepeaterWpaAuthSupported;       // "80211g_Repeater_wpa_auth_supported"
extern bool MssidWdsSupported;              // "Mssid_Wds_supported"
extern bool DataControlSupported;           // "80211g_data_control_supported"; true from the start, never cleared
extern bool GroupingSupported;              // "grouping_supported"; not reset, any other value clears it
extern bool WdsForUs;                       // "WDS_for_US"
extern bool SsidBroadcastDisableSupported;  // "80211g_ssid_broadcast_disable_supported"
extern bool AprTurboSupported;              // "80211g_APR_Turbo_supported"; starts true, "disable" clears it
// (LbsSupported, "snmp_LBS_supported": starts true, "disable" clears it; TrapSupported,
// "Trap_Status_Support": a file the user opens keeps it. Both in the form's section.)

// The selected device row's "F/W Version", its characters 2 to 5, and its character 2 as a digit
// (-1 when it is none; 2 for the VNX-7450AP). Kept while no row is selected.
extern std::string FirmwareVersionText;
extern std::string FirmwareVersion;
extern int FirmwareMajor;
// The 802.11g AP-mode names CBox11gAPMode offers, as a comma list.
extern std::string ApModeList;
// The raw token of the last bridge-type AP mode read, so that the writer keeps its family.
extern std::string BridgeModeToken;
// The primary 802.11g network's WPA settings, kept outside the key table. The pass phrase and the
// secret are reset by every load; the others keep their values (the port starts "1812").
extern std::string PassPhrase11g;
extern std::string RadiusServer11g;
extern std::string RadiusPort11g;
extern std::string RadiusSecret11g;
extern std::string GroupKeyInterval11g;
extern std::string MasterVlanId;
// (ChannelList11g and the four channel option texts: the wireless section.)
// The rogue-AP filter and the remote log state as read.
extern std::string RogueApBssType;
extern std::string RogueApBand;
extern std::string RogueApSecurity;
extern std::string RemoteLogState;
// The twelve tokens of "80211g_data_status" (rates 1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48, 54 Mb/s).
extern std::array<std::string, 12> DataRateStatus;
// The VLAN state of the multi-SSID page after a load (a file the user opens starts it true).
extern bool VlanEnabled;
// False while a load runs: handlers then skip the questions meant for the user.
extern bool ConfigLoaded;
// -- end of the reader's section --

// ---- Writer ----
// The "80211g_data_status" value of the last write: the twelve rate states and seven "enable".
extern std::string DataRateText;
// -- end of the writer's section --

// ---- Apply ----
// The rogue-AP security filter, one value per check box (0 when clear), summed by the writer.
extern std::array<int, 8> RogueSecurityBits;
// -- end of Apply's section --

// ---- Security ----
// -- end of the security section --

// ---- Multi-SSID pages ----
// -- end of the multi-SSID section --

// ---- Wireless and AP Mode pages ----
// The 802.11g channels the device reported ("80211g_channellist"): when set, they are the 802.11g
// channel list whatever the country.
extern std::string ChannelList11g;
// The channel lists in use, channel numbers separated by blanks (a comma separates too): after a
// read the texts of the hidden channel option edits; GetChannelsFromCountryId fills them from the
// country when a list is needed and empty.
extern std::string ChannelOption11a;
extern std::string ChannelOption11g;
extern std::string StaticTurboOption11a;
extern std::string DynamicTurboOption11a;
// -- end of the wireless section --

// ---- Filters, DHCP Server and monitor pages ----
// -- end of the filters, DHCP and monitor section --

// ---- Device read and copy ----
// -- end of the device operations' section --

}  // namespace Vnx_7350v240
