// The state both configuration editors keep of the configuration they read last, under one name
// each: what the reader remembers (the character-code flag, the primary 802.11g network's WPA
// settings, the multi-SSID, channel, data-rate and rogue-AP values) and what the writer, Apply and
// the pages read of it. Each editor's state derives from it (TConfigState, TV240State) and adds
// what is its own; the form base reaches it as TEditorFormBase::State. The form lives for
// the whole run, so a value keeps what the previous load left unless the reader's reset names it.
// Where the editors start a value differently, their own state sets it.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "SysUtils.h"

struct TEditorState {
    // ---- Set by the reader; reset at the start of every load as noted ----
    // What the device says it supports, by its capability lines (see DeviceCapabilitySet::ResetForLoad).
    DeviceCapabilitySet DeviceCapabilities;
    // The configuration holds the "USEASCII" line: quoted texts travel as character codes, the
    // device name, the static-pool and dynamic-pool domain names included. Reset to false.
    bool UseAsciiCodes = false;
    // The selected row's firmware, read before the line scan; kept while no row is selected.
    TRowFirmware RowFirmware;
    // "80211g_auth_type" as shown (the text of a CBox11gAuthType item); reset to "".
    std::string AuthType11gText;
    // The raw token of the last bridge-family AP mode read, so that the writer keeps its family;
    // reset to "".
    std::string BridgeModeToken;
    // The primary 802.11g network's WPA settings, kept outside the key table and shared by the
    // secondary SSIDs: "80211g_passphrase" (decoded), "80211g_radius_server", "80211g_radius_port",
    // "80211g_radius_secret", "80211g_group_key_update_interval". The pass phrase and the secret
    // are reset to "", the others kept.
    std::string PassPhrase11g;
    std::string RadiusServer11g;
    std::string RadiusPort11g;
    std::string RadiusSecret11g;
    std::string GroupKeyInterval11g;
    std::string MasterVlanId;    // "80211g_master_vlan_id"; kept
    std::string MssidSupported;  // "80211g_MSSID_supported"; kept
    std::string MssidVersion;    // "80211g_mssid_version"; kept
    // The 802.11g channels the device reported ("80211g_channellist"): when set, they are the
    // 802.11g channel list whatever the country; kept.
    std::string ChannelList11g;
    // The twelve tokens of "80211g_data_status" (rates 1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48,
    // 54 Mb/s); emptied by every load.
    std::array<std::string, 12> DataRateTokens;
    // The whole "80211g_data_status" value loaded (the configuration's or its origin's), every
    // token as it stands; set by every load (config_reader::ReadConfigLines).
    std::string DataStatusLoaded;
    // The twelve rate states the form showed when the last load ended (TakeLoadedLines): a rate
    // that shows another has been changed by the user.
    std::array<std::string, 12> DataRatesShownAtLoad;
    // The rogue-AP filter and the remote log state as read; kept.
    std::string RogueApBssType;
    std::string RogueApBand;
    std::string RogueApSecurity;
    std::string RemoteLogState;
    // The channel lists in use, channel numbers separated by blanks (a comma separates too): after
    // a read the texts of the hidden channel option edits; filled from the country when a list is
    // needed and empty; kept.
    std::string ChannelOption11a;
    std::string ChannelOption11g;
    std::string StaticTurboOption11a;
    std::string DynamicTurboOption11a;
    // The MAC address of the device whose own read gave the channel lists above; "" after a
    // paste. A write to several devices judges the others' channels by their own countries.
    std::string ChannelListsMac;
    // The VLAN state of the multi-SSID page; reset to false (true for a file the user opened).
    bool VlanEnabled = false;
    // False from the start of a load to the end of its view sequence (creation counts as a load;
    // a load that ends early leaves it true again): the handlers then hold back the questions and
    // warnings meant for the user.
    bool ConfigLoaded = false;
    // The page of PageConfig shown last (the page switch keeps it); a load shows it again.
    int LastPageIndex = 0;
    // The lines of the last read of the editor's own device (in an editor for one device; for a
    // paste, its target's): a setting a later load lacks shows this device's value. Empty in an
    // editor for several devices, and before any read.
    std::vector<std::string> DeviceLines;
    // The lines loaded begin with the loaded configuration's own, this many of them; the rest came
    // from its origin (config_origin::CompleteFromOrigin) and count as not held. -1: all its own.
    int OwnLineCount = -1;
    // The names (upper-cased) of the lines the last load read, as the form keeps them (a WEP key
    // line under its key's name); before any load every setting counts as held.
    std::set<std::string> HeldKeys;
    bool HeldKeysKnown = false;
    // Whether the loaded configuration holds a line of that name (ignoring case).
    bool Holds(const std::string& name) const { return !HeldKeysKnown || HeldKeys.count(UpperCase(name)) > 0; }
    // What the writer wrote for the form as the last load left it, before any edit, the held
    // rule aside: each line's name (upper-cased) with its values in the order written
    // (config_writer::TakeLoadedLines, at the end of every load that succeeded).
    std::map<std::string, std::vector<std::string>> LoadedLines;
    // A setting is written when the loaded configuration holds it or the user changed it: its
    // values differ from those the writer wrote right after the load. A setting neither held nor
    // changed stays out, so the device keeps its own value. Apply checks what is written.
    bool Writes(const std::string& name, const std::vector<std::string>& values) const;
    // Whether the user changed the setting: its values differ from those the writer wrote right
    // after the last load.
    bool Changed(const std::string& name, const std::vector<std::string>& values) const;
    bool Writes(const std::string& name, const std::string& value) const {
        const std::string written = Trim(value);
        return Writes(name, written.empty() ? std::vector<std::string>{} : std::vector<std::string>{written});
    }

    // ---- Set by the writer ----
    // The "80211g_data_status" value last written: the twelve rate states and seven "enable".
    std::string WrittenDataStatus;
    // While the writer takes the loaded lines (config_writer::TakeLoadedLines): every line stays.
    bool TakingLoadedLines = false;

    // ---- Set by the pages ----
    bool DhcpClientEnabled = false;          // the DHCP client page
    std::array<int, 8> RogueSecurityBits{};  // Apply: the rogue-AP security kinds, one bit each
};

inline bool TEditorState::Writes(const std::string& name, const std::vector<std::string>& values) const {
    return Holds(name) || Changed(name, values);
}

inline bool TEditorState::Changed(const std::string& name, const std::vector<std::string>& values) const {
    const auto loaded = LoadedLines.find(UpperCase(name));
    return loaded == LoadedLines.end() ? !values.empty() : loaded->second != values;
}
