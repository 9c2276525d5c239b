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
bool ConfigLoaded = true;
std::string FirmwareVersion;
int FirmwareMajor = -1;
bool WdsForUs = false;
bool SiteSurveySupported = false;
bool RepeaterWpaAuthSupported = false;
bool MssidWdsSupported = false;
bool SsidBroadcastDisableSupported = false;
bool AprTurboSupported = true;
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
std::string ChannelList11g;
std::string ChannelOption11a;
std::string ChannelOption11g;
std::string StaticTurboOption11a;
std::string DynamicTurboOption11a;
// -- end of the wireless section --

// ---- Filters, DHCP Server and monitor pages ----
// -- end of the filters, DHCP and monitor section --

// ---- Device read and copy ----
// -- end of the device operations' section --

}  // namespace Vnx_7350v240
