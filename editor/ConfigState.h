// The configuration editor's state: what the reader remembers of the configuration it read last
// (capabilities, shared RADIUS and group-key values, multi-SSID and rogue-AP settings) and what the
// writer, Apply and the pages read of it. The form holds one (TConfig_VNX_7350::State) and lives
// for the whole run, so each value keeps what the previous load left unless the reader's reset
// names it.
//
// What the editor shares with other units lives where those units see it: a pending paste in
// engine/EditorLinks.h (PasteTarget, both editors), CountryId in engine/CmdQueue.h,
// WrittenDeviceName in engine/EditorLinks.h.
#pragma once

#include <array>
#include <string>

#include "DeviceConfigText.h"
#include "EditorLinks.h"

struct TConfigState {
    // ---- Set by the reader; reset at the start of every load as noted ----
    DeviceCapabilitySet DeviceCapabilities;  // see DeviceCapabilitySet::ResetForLoad
    TRowFirmware RowFirmware;                // the selected row's, before the line scan; kept without a row
    std::string AuthTypeDisplay;             // "80211g_auth_type" as shown; reset to ""
    std::string ReadApModeToken;             // the last bridge-family AP-mode token read; reset to ""
    std::string StoredPassPhrase;            // "80211g_passphrase", decoded; reset to ""
    // Shared by the primary SSID and the secondary SSIDs. The secret is reset to "", the others kept.
    std::string SharedRadiusServer;
    std::string SharedRadiusPort;
    std::string SharedRadiusSecret;
    std::string SharedGroupKeyInterval;
    // The second RADIUS server; kept.
    std::string SecondRadiusServer;
    std::string SecondRadiusPort;
    std::string SecondRadiusSecret;
    std::string MasterVlanId;         // "80211g_master_vlan_id"; kept
    std::string MssidSupportedValue;  // "80211g_MSSID_supported"; kept
    std::string MssidVersion;         // "80211g_mssid_version"; kept
    std::string DeviceChannelList;    // "80211g_channellist"; kept
    // The states of the twelve 802.11g rates (1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48, 54 Mb/s) as
    // read; DataRateTokens is emptied by every load, DataRateTokensRead only by a load that has them.
    std::array<std::string, 12> DataRateTokens;
    std::array<std::string, 12> DataRateTokensRead;
    // The rogue-AP filter and the remote log state as read; kept.
    std::string RogueApBssType;
    std::string RogueApBand;
    std::string RogueApSecurity;
    std::string RemoteLogState;
    // The device's channel and turbo option lists as read into the hidden option edits; kept.
    std::string ChannelOptionText11a;
    std::string ChannelOptionText11g;
    std::string StaticTurboOptionText11a;
    std::string DynamicTurboOptionText11a;
    // False from the start of a load to the end of its view sequence (and after any load that ended
    // early it is true again): the AP mode and Super G handlers hold back while it is false.
    bool ConfigLoaded = false;
    // The VLAN state of the multi-SSID page; reset to false (true for a file the user opened).
    bool VlanStateOn = false;
    // The page of PageConfig shown last (the page switch keeps it); a load shows it again.
    int ActivePageIndex = 0;

    // ---- Set by the writer ----
    // The twelve rate states and seven "enable" words last written (the text of DataStatusText).
    std::string WrittenDataStatus;

    // ---- Set by other pages ----
    bool DhcpClientEnabled = false;          // the DHCP client page
    std::array<int, 8> RogueSecurityBits{};  // Apply: the rogue-AP security kinds, one bit each
};
