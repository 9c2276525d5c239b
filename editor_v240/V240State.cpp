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
bool SiteSurveySupported = false;
bool ClientInfoSupported = false;
bool RogueApSupported = false;
bool SysLogSupported = false;
bool WmmSupported = false;
bool SnmpSupported = false;
bool SnmpStatusSupported = false;
bool ConsoleSupported = false;
bool PreambleSupported = false;
bool IpFilterSupported = false;
bool ApModeStringChangeSupported = false;
bool RepeaterWpaAuthSupported = false;
bool MssidWdsSupported = false;
bool DataControlSupported = true;
bool GroupingSupported = false;
bool WdsForUs = false;
bool SsidBroadcastDisableSupported = false;
bool AprTurboSupported = true;
std::string FirmwareVersionText;
std::string FirmwareVersion;
int FirmwareMajor = -1;
std::string ApModeList;
std::string BridgeModeToken;
std::string PassPhrase11g;
std::string RadiusServer11g;
std::string RadiusPort11g = "1812";
std::string RadiusSecret11g;
std::string GroupKeyInterval11g;
std::string MasterVlanId;
std::string RogueApBssType;
std::string RogueApBand;
std::string RogueApSecurity;
std::string RemoteLogState;
std::array<std::string, 12> DataRateStatus;
bool VlanEnabled = false;
bool ConfigLoaded = true;
// -- end of the reader's section --

// ---- Writer ----
std::string DataRateText;
// -- end of the writer's section --

// ---- Apply ----
std::array<int, 8> RogueSecurityBits{};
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
