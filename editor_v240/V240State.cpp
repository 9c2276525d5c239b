#include "V240State.h"

namespace Vnx_7350v240 {

// ---- The form and the main window ----
bool UseAsciiCodes = false;
std::string PasteTargetIP;
bool PastePending = false;
std::string MssidSupported = "disable";
std::string MssidVersion = "1";
std::string AuthType11gText;
int LastPageIndex = 0;
bool DhcpClientEnabled = false;
bool LbsSupported = false;
bool TrapSupported = false;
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
bool VlanEnabled = false;
std::string MasterVlanId;
bool MssidWdsSupported = false;
std::string RadiusServer11g;
std::string RadiusPort11g = "1812";
std::string RadiusSecret11g;
std::string GroupKeyInterval11g;
std::string PassPhrase11g;
// -- end of the multi-SSID section --

// ---- Wireless and AP Mode pages ----
// -- end of the wireless section --

// ---- Filters, DHCP Server and monitor pages ----
// -- end of the filters, DHCP and monitor section --

// ---- Device read and copy ----
// -- end of the device operations' section --

}  // namespace Vnx_7350v240
