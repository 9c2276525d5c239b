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
// -- end of the multi-SSID section --

// ---- Wireless and AP Mode pages ----
// -- end of the wireless section --

// ---- Filters, DHCP Server and monitor pages ----
// The RogueAP list last left with a row selected, which Del acts on: 1 the rogue-AP list, 2 the AP
// list, 0 neither. Kept for the program's run.
extern int LastRogueList;
// -- end of the filters, DHCP and monitor section --

// ---- Device read and copy ----
// -- end of the device operations' section --

}  // namespace Vnx_7350v240
