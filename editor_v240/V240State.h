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
// -- end of the reader's section --

// ---- Writer ----
// -- end of the writer's section --

// ---- Apply ----
// Read by Apply, written where noted. The reader sets FirmwareMajor (the major firmware number of
// the device read: 2 for the VNX-7450AP model, -1 when the version has no digit there), WdsForUs
// ("WDS_for_US" = "enable") and MssidWdsSupported ("Mssid_Wds_supported" = "enable").
extern int FirmwareMajor;
extern bool WdsForUs;
extern bool MssidWdsSupported;
// The 802.11g WPA settings as read or as last applied; the pass phrase also as the Security page
// last recorded it.
extern std::string PassPhrase11g;
extern std::string RadiusServer11g;
extern std::string RadiusPort11g;
extern std::string RadiusSecret11g;
extern std::string GroupKeyInterval11g;
// The rogue-AP security kinds Apply took from the RogueAP page, one value per kind (1, 2, 4, ...
// 128, or 0 when not chosen); the writer sends their sum.
extern std::array<int, 8> RogueSecurityBits;
// -- end of Apply's section --

// ---- Security ----
// -- end of the security section --

// ---- Multi-SSID pages ----
// -- end of the multi-SSID section --

// ---- Wireless and AP Mode pages ----
// -- end of the wireless section --

// ---- Filters, DHCP Server and monitor pages ----
// -- end of the filters, DHCP and monitor section --

// ---- Device read and copy ----
// -- end of the device operations' section --

}  // namespace Vnx_7350v240
