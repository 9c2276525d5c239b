// The configuration editor's unit state: what the reader remembers of the configuration it read
// last (capabilities, firmware, shared RADIUS and group-key values, multi-SSID and rogue-AP
// settings) and what the writer, Apply and the pages read of it. The form lives for the whole run,
// so each value keeps what the previous load left unless the reader's reset names it.
//
// UseAsciiCodes (config/ConfigText.h), CountryId (engine/CmdQueue.h) and WrittenDeviceName
// (engine/EditorLinks.h) are kept by the units that their other readers link against.
#pragma once

#include <array>
#include <string>

#include "DeviceConfigText.h"

// ---- Set by the reader; reset at the start of every load as noted ----
extern DeviceCapabilitySet DeviceCapabilities;  // see DeviceCapabilitySet::ResetForLoad
extern std::string AuthTypeDisplay;             // "80211g_auth_type" as shown; reset to ""
extern std::string ReadApModeToken;             // the last bridge-family AP-mode token read; reset to ""
extern std::string StoredPassPhrase;            // "80211g_passphrase", decoded; reset to ""
// Shared by the primary SSID and the secondary SSIDs. The secret is reset to "", the others kept.
extern std::string SharedRadiusServer;
extern std::string SharedRadiusPort;
extern std::string SharedRadiusSecret;
extern std::string SharedGroupKeyInterval;
// The second RADIUS server; kept.
extern std::string SecondRadiusServer;
extern std::string SecondRadiusPort;
extern std::string SecondRadiusSecret;
extern std::string MasterVlanId;         // "80211g_master_vlan_id"; kept
extern std::string MssidSupportedValue;  // "80211g_MSSID_supported"; kept
extern std::string MssidVersion;         // "80211g_mssid_version"; kept
extern std::string DeviceChannelList;    // "80211g_channellist"; kept
// The states of the twelve 802.11g rates (1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48, 54 Mb/s) as
// read; DataRateTokens is emptied by every load, DataRateTokensRead only by a load that has them.
extern std::array<std::string, 12> DataRateTokens;
extern std::array<std::string, 12> DataRateTokensRead;
// The rogue-AP filter and the remote log state as read; kept.
extern std::string RogueApBssType;
extern std::string RogueApBand;
extern std::string RogueApSecurity;
extern std::string RemoteLogState;
// The selected device row's "F/W Version" text, its characters 2 to 5, and its character 2 as a
// digit (-1 when it is none; 2 for the VNX-7450AP); kept when no row is selected.
extern std::string FirmwareVersionText;
extern std::string FirmwareVersion;
extern int FirmwareMajor;
// The device's channel and turbo option lists as read into the hidden option edits; kept.
extern std::string ChannelOptionText11a;
extern std::string ChannelOptionText11g;
extern std::string StaticTurboOptionText11a;
extern std::string DynamicTurboOptionText11a;
// False from the start of a load to the end of its view sequence (and after any load that ended
// early it is true again): the AP mode and Super G handlers hold back while it is false.
extern bool ConfigLoaded;
// The VLAN state of the multi-SSID page; reset to false (true for a file the user opened).
extern bool VlanStateOn;
// The page of PageConfig shown last (the page switch keeps it); a load shows it again.
extern int ActivePageIndex;

// ---- The paste of one device's configuration onto another ----
// Set by the main window before the copy's read; the load of a device file takes the target's
// address for "ip" and every load of a file clears PastePending, so no later read takes it.
extern std::string PasteTargetIP;
extern bool PastePending;

// ---- Set by the writer ----
// The twelve rate states and seven "enable" words last written (the text of DataStatusText).
extern std::string WrittenDataStatus;

// ---- Set by other pages ----
extern bool DhcpClientEnabled;                // the DHCP client page
extern std::array<int, 8> RogueSecurityBits;  // Apply: the rogue-AP security kinds, one bit each
