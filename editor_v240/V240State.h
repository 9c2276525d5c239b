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
// -- end of the reader's section --

// ---- Writer ----
// -- end of the writer's section --

// ---- Apply ----
// -- end of Apply's section --

// ---- Security ----
// -- end of the security section --

// ---- Multi-SSID pages ----
// The VLAN state as last taken over from ChkVLANState (by the reader after a load, by the
// Multi-SSID page's Save); the VLAN ID column follows it.
extern bool VlanEnabled;
// "80211g_master_vlan_id": the primary SSID's VLAN id.
extern std::string MasterVlanId;
// The device reported "Mssid_Wds_supported" as "enable": under "WDS with AP" every secondary
// SSID takes the primary SSID's security.
extern bool MssidWdsSupported;
// The 802.11g WPA settings every SSID shares: RADIUS server, port and secret, the group key
// update interval, and the primary SSID's pass phrase as last read.
extern std::string RadiusServer11g;
extern std::string RadiusPort11g;  // "1812" until a configuration says otherwise
extern std::string RadiusSecret11g;
extern std::string GroupKeyInterval11g;
extern std::string PassPhrase11g;
// -- end of the multi-SSID section --

// ---- Wireless and AP Mode pages ----
// -- end of the wireless section --

// ---- Filters, DHCP Server and monitor pages ----
// -- end of the filters, DHCP and monitor section --

// ---- Device read and copy ----
// -- end of the device operations' section --

}  // namespace Vnx_7350v240
