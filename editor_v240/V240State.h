// The editor for firmware below 2.50: the state its units share for the program's run, written
// mainly by the reader and read by the writer, Apply and the pages.
#pragma once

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
// False while a configuration read runs (true at program start and after a read): the page
// handlers then leave out the questions and warnings meant for a person's choice.
extern bool ConfigLoaded;
// The selected device row's firmware: characters 2 to 5 of its "F/W Version" (compared as text)
// and character 2 as a digit (-1 when it is none; 2 for a VNX-7450AP).
extern std::string FirmwareVersion;
extern int FirmwareMajor;
// Capabilities the device reported ("enable" sets each; "80211g_APR_Turbo_supported" is true
// unless the device reported "disable").
extern bool WdsForUs;                       // "WDS_for_US"
extern bool SiteSurveySupported;            // "80211g_site_survey_supported"
extern bool RepeaterWpaAuthSupported;       // "80211g_Repeater_wpa_auth_supported"
extern bool MssidWdsSupported;              // "Mssid_Wds_supported"
extern bool SsidBroadcastDisableSupported;  // "80211g_ssid_broadcast_disable_supported"
extern bool AprTurboSupported;              // "80211g_APR_Turbo_supported"
// -- end of the reader's section --

// ---- Writer ----
// -- end of the writer's section --

// ---- Apply ----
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
