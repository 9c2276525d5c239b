#include "WriterSteps.h"

#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ApplySteps.h"
#include "ChannelLists.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigContent.h"
#include "ConfigEnvelope.h"
#include "ConfigLoad.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "FirmwareVersion.h"
#include "PageControls.h"
#include "ScopeExit.h"
#include "StaticPool.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WirelessPage.h"

std::string config_writer::DataRatesText(const TEditorFormBase& f) {
    const std::vector<TComboBox*> combos = DataRateCombos(f);
    std::vector<std::string> rates;
    for (const TComboBox* combo : combos) rates.push_back(combo->Text());
    // Before any load the rates are the form's alone.
    if (!f.State.HeldKeysKnown) return DataStatusText(rates);
    std::vector<ShownRate> shown;
    for (size_t i = 0; i < combos.size() && i < f.State.DataRatesShownAtLoad.size(); ++i) {
        shown.push_back({f.State.DataRatesShownAtLoad[i], rates[i], combos[i]->Items()->IndexOf("Basic") >= 0});
    }
    return HeldDataStatusText(f.State.DataStatusLoaded, shown);
}

void config_writer::WriterSteps::Add(const std::string& line) { Out.Add(line); }

void config_writer::WriterSteps::AddOnTop(const std::string& line) { Out.Insert(0, line); }

void config_writer::WriterSteps::Rewrite(const std::string& name, const std::string& value) {
    for (int i = 0; i < Out.Count(); ++i) {
        if (SplitConfigLine(Out.Strings(i)).Name == name) Out.SetString(i, DeviceLineText(name, value));
    }
}

bool config_writer::WriterSteps::Has(const std::string& name) const {
    for (int i = 0; i < Out.Count(); ++i) {
        if (SplitConfigLine(Out.Strings(i)).Name == name) return true;
    }
    return false;
}

void config_writer::WriterSteps::Remove(const std::string& name) {
    for (int i = Out.Count() - 1; i >= 0; --i) {
        if (SplitConfigLine(Out.Strings(i)).Name == name) Out.Delete(i);
    }
}

void config_writer::WriterSteps::DropEmptyLines() {
    const bool authBeforeNext = F.Generation.AuthLineBeforeNext;
    const bool several = Device && ConfigWriteDeviceCount > 1;
    const bool multipleMode = several && !F.CopyMode;
    // Besides its address and name, a device's channel and turbo option lists describe it alone
    // (they follow its country): the lines of another device (a paste, a file opened, a write to
    // several) would give the device that one's lists. They go to a device only as the user changed
    // them; a device's own lists left out it keeps as they are, as it keeps every setting a write
    // does not name.
    const auto ownList = [this](const ConfigLine& line) {
        return pages::OneOf(line.Name, {"80211a_channel_option", "80211a_static_turbo_option",
                                        "80211a_dynamic_turbo_option", "80211g_channel_option"}) &&
               !F.State.Changed(line.Name, {line.Value});
    };
    // A device keeps its own address and name unless the user ticked their boxes: a configuration
    // read from another device or a file must not give it that device's address or name.
    const bool ownAddress = Device && !F.ChkIP->Checked();
    const bool ownName = Device && !F.ChkDeviceName->Checked();
    const TStringList& lines = Out.List();
    TStringList kept;
    for (int i = 0; i < lines.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(lines.Strings(i));
        const bool address = pages::OneOf(line.Name, {"ip", "mask", "gateway"});
        const bool name = line.Name == "device_name";
        const bool unique = address || (multipleMode && name);
        if (line.Value.empty() || (several && unique) || (Device && ownList(line)) || (ownAddress && address) ||
            (ownName && name)) {
            // A name left out is no name for the device's row either.
            if (name) ForgetWrittenName();
        } else if (authBeforeNext && pages::OneOf(line.Name, {"80211a_auth_type", "80211g_auth_type"}) &&
                   line.Value == "Open System/Shared Key" && i + 1 < lines.Count()) {
            kept.Add(lines.Strings(i + 1));
            kept.Add(lines.Strings(i));
            ++i;
        } else {
            kept.Add(lines.Strings(i));
        }
    }
    Out.Assign(kept);
    DropChannelsOutsideLists();
}

void config_writer::WriterSteps::DropChannelsOutsideLists() {
    if (!Device) return;
    const TEditorState& s = F.State;
    ChannelLists lists =
        DeviceChannelLists({s.ChannelOption11a, s.StaticTurboOption11a, s.DynamicTurboOption11a, s.ChannelOption11g},
                           CountryId, s.ChannelList11g);
    const std::string mac = GetDeviceField(Device, "Mac Address");
    const std::string country = FirmwareCountryFrom(GetDeviceField(Device, "F/W Version"));
    if (ConfigWriteDeviceCount > 1 && mac != s.ChannelListsMac && !country.empty()) {
        lists = DeviceChannelLists({}, NormalisedCountryId(country), "");
    }
    const struct {
        const char* Key;
        const char* Radio;
        const std::string& List;
    } channels[] = {{"80211g_channel", "802.11g", lists.Channels11g},
                    {"80211a_channel", "802.11a", Channels11aOf(lists, F.CBox11aSuperA->Text())}};
    for (const auto& c : channels) {
        for (int i = Out.Count() - 1; i >= 0; --i) {
            const ConfigLine line = SplitConfigLine(Out.Strings(i));
            if (line.Name != c.Key || c.List.empty() || ListHoldsChannel(c.List, line.Value)) continue;
            Out.Delete(i);
            if (ConfigFileLog) {
                ConfigFileLog(mac + " keeps its " + c.Radio + " channel: channel " + line.Value +
                              " is not among its channels (" + c.List + ").");
            }
        }
    }
}

void config_writer::WriterSteps::ForgetWrittenName() {
    WrittenDeviceName.clear();
    WrittenDeviceNameCoded = false;
    WrittenDeviceMac.clear();
}

void config_writer::WriterSteps::AddListLine(const std::string& line) {
    ListNames.insert(UpperCase(SplitConfigLine(line).Name));
    Add(line);
}

void config_writer::WriterSteps::KeepWrittenSettings() {
    const TEditorState& state = F.State;
    if (state.TakingLoadedLines) return;
    std::map<std::string, std::vector<std::string>> values;
    for (int i = 0; i < Out.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(Out.Strings(i));
        if (!line.Name.empty()) values[UpperCase(line.Name)].push_back(line.Value);
    }
    const auto written = [&](const std::string& name) {
        const std::string upper = UpperCase(name);
        return name.empty() || ListNames.count(upper) || HeldLineNames.count(upper) ||
               state.Writes(name, values[upper]);
    };
    TStringList kept;
    for (int i = 0; i < Out.Count(); ++i) {
        if (written(SplitConfigLine(Out.Strings(i)).Name)) kept.Add(Out.Strings(i));
    }
    // A file keeps its generation's whole lines: the generation of what it holds, so a file of an
    // older configuration stays one unless the user changed a setting only the newer firmware has.
    std::set<std::string> wholeNames;
    if (!Device) {
        for (const std::string& name : WholeConfigurationLinesOf(kept)) wholeNames.insert(UpperCase(name));
    }
    kept.Clear();
    for (int i = 0; i < Out.Count(); ++i) {
        const std::string name = SplitConfigLine(Out.Strings(i)).Name;
        if (written(name) || wholeNames.count(UpperCase(name))) {
            kept.Add(Out.Strings(i));
        } else if (name == "device_name") {
            ForgetWrittenName();
        }
    }
    Out.Assign(kept);
    if (!Device) {
        const std::string missing = MissingConfigurationLine(kept);
        if (!missing.empty()) throw std::runtime_error("the configuration's line " + missing + " was not written");
    }
}

void config_writer::TakeLoadedLines(TEditorFormBase& f) {
    TEditorState& state = f.State;
    TStringList& keys = *f.KeyTable;
    for (int i = 0; i < keys.Count(); ++i) {
        if (keys.Objects(i) && !state.Holds(keys.Names(i))) f.ExitControl(static_cast<TObject*>(keys.Objects(i)));
    }
    // What the rates show now is what the user leaves unchanged.
    const std::vector<TComboBox*> rates = DataRateCombos(f);
    for (size_t i = 0; i < rates.size() && i < state.DataRatesShownAtLoad.size(); ++i) {
        state.DataRatesShownAtLoad[i] = rates[i]->Text();
    }
    const TEditorState stateBefore = state;
    TStringList keysBefore;
    keysBefore.Assign(keys);
    TStrings& shown = *f.LBoxCfgFile->Items();
    TStringList shownBefore;
    shownBefore.Assign(shown.List());
    const std::string name = WrittenDeviceName;
    const bool nameCoded = WrittenDeviceNameCoded;
    const std::string mac = WrittenDeviceMac;
    state.TakingLoadedLines = true;
    try {
        // Apply hands the writer the primary network's WPA settings as the controls show them.
        config_apply::ShareWpaValues(f);
        f.BuildConfigLines(nullptr);
    } catch (const std::exception&) {
        // A text that cannot be written (a static entry no line carries) fails Apply's write
        // too; what was built so far stands for the load.
    }
    std::map<std::string, std::vector<std::string>> loaded;
    for (int i = 0; i < shown.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(shown.Strings(i));
        if (!line.Name.empty()) loaded[UpperCase(line.Name)].push_back(line.Value);
    }
    state = stateBefore;
    for (int i = 0; i < keys.Count(); ++i) keys.SetString(i, keysBefore.Strings(i));
    shown.Assign(shownBefore);
    WrittenDeviceName = name;
    WrittenDeviceNameCoded = nameCoded;
    WrittenDeviceMac = mac;
    state.LoadedLines = std::move(loaded);
}

void config_writer::WriterSteps::WriteLists() {
    const std::pair<TListBox*, MacList> lists[] = {{F.LB11aAclMac, MacList::Acl11a},
                                                   {F.LB11bAclMac, MacList::Acl11g},
                                                   {F.LB11aRemoteAPMac, MacList::RemoteAp11a},
                                                   {F.LB11gRemoteAPMac, MacList::RemoteAp11g}};
    for (const auto& [box, list] : lists) {
        if (!box->Enabled()) continue;
        AddListLine(MacListClearLine(list));
        for (int i = 0; i < box->Items()->Count(); ++i) AddListLine(MacListAddLine(list, box->Items()->Strings(i)));
    }
    if (!F.LVStaticPool->Enabled()) return;
    if (Device) AddListLine(StaticPoolClearLine);
    TListItems* rows = F.LVStaticPool->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        // Every entry goes as it stands; one that no line can carry (Apply refuses it first)
        // fails the write rather than reach the device cut, or not at all.
        const std::string entry = pages::SubItemText(rows->Item(i), 2);
        if (!StaticPoolEntryCarried(entry)) {
            throw std::runtime_error("the static DHCP entry of " + rows->Item(i)->Caption() + " cannot be written");
        }
        AddListLine(StaticPoolLine(entry));
    }
}

void config_writer::WriterSteps::WriteMultiSsid() {
    TComboBox* security[] = {F.CBox11gSecurity1, F.CBox11gSecurity2, F.CBox11gSecurity3};
    TCheckBox* status[] = {F.Chk11gSSIDStatus1, F.Chk11gSSIDStatus2, F.Chk11gSSIDStatus3};
    for (int n = 1; n <= 3; ++n) {
        const bool none = security[n - 1]->Text() == "None";
        Add("80211g_secondary" + IntToStr(n) + "_encryption =" + EnableWord(!none));
    }
    bool anyOn = false;
    for (int n = 1; n <= 3; ++n) {
        const bool on = status[n - 1]->Checked();
        anyOn = anyOn || on;
        Rewrite("80211g_secondary" + IntToStr(n) + "_individual_state", EnableWord(on));
    }
    Rewrite("80211g_vlan_state", EnableWord(F.Chk11gVLanStatus->Checked()));
    if (anyOn) Rewrite("80211g_ap_mode", "normal");
    AddOnTop("80211g_MSSID_supported =enable");
    if (F.State.DeviceCapabilities[Capability::SiteSurveySupported]) Add("80211g_site_survey_supported =enable");
    if (F.TabShtClientInfo->TabVisible()) Add("80211g_client_info =enable");
    AddOnTop(std::string("80211g_multiple_ssid_state =") + EnableWord(anyOn));
}

void config_writer::WriterSteps::WriteMonitorPages() {
    if (F.TabShtRogueAP->TabVisible()) {
        std::string type = "any_bss";
        if (F.RBtnAPBss->Checked()) {
            type = "infrastructure";
        } else if (F.RBtnAPHoc->Checked()) {
            type = "ad_hoc";
        }
        Add("rogue_ap_bsstype=" + type);
        const bool band11b = F.ChkBand11b->Checked();
        const bool band11g = F.ChkBand11g->Checked();
        const bool anyBand = !F.Generation.Band11aOnlyWithOthers || band11b || band11g;
        Add("rogue_ap_band=" + IntToStr(anyBand ? RogueBandMask(F.ChkBand11a->Checked(), band11b, band11g) : 0));
        int security = 0;
        for (int bit : F.State.RogueSecurityBits) security += bit;
        Add("rogue_ap_security=" + IntToStr(security));
    }
    if (F.TabShtLog->TabVisible()) {
        const bool remote = F.ChkRemoteSyslogStatus->Checked();
        Add(std::string("remote_log_state=") + EnableWord(remote));
        // The page's server stands for the key line of the same name: one line per key.
        Remove("log_server_ip");
        Add("log_server_ip=" + (remote ? F.PSyslogIP->Caption() : std::string("0.0.0.0")));
    }
    const std::string console = F.CBoxConsoleProtocol->Text();
    if (pages::OneOf(console, {"Telnet", "SSH", "None"})) {
        Add(std::string("telnet_option=") + EnableWord(console == "Telnet"));
        Add(std::string("ssh_option=") + EnableWord(console == "SSH"));
    }
}

void config_writer::WriterSteps::WriteTraps() {
    const DeviceCapabilitySet& capabilities = F.State.DeviceCapabilities;
    if (capabilities[Capability::SnmpLbsSupported]) {
        Add("snmp_LBS_supported = enable");
        Add("snmp_trap_server_ip = " + F.PanelTrapIP_Old->Caption());
    }
    if (capabilities[Capability::TrapStatusSupport]) {
        Add("snmp_LBS_supported = enable");
        Add("snmp_trap_server_ip = " + F.PanelTrapIP->Caption());
        Add(std::string("trap_status = ") + EnableWord(F.ChkTrapstatus->Checked()));
        Add(std::string("trap_type_system = ") + EnableWord(F.ChkTrapSystem->Checked()));
        Add(std::string("trap_type_wireless = ") + EnableWord(F.ChkTrapWireless->Checked()));
    }
}

void config_writer::WriterSteps::WriteCapabilityLines() {
    const DeviceCapabilitySet& capabilities = F.State.DeviceCapabilities;
    if (F.State.UseAsciiCodes) AddOnTop("USEASCII");
    // A capability the multi-SSID page wrote already ("80211g_client_info") is not written twice.
    // The multi-SSID support stands here as the device reported it, besides on top where the page
    // put it for the key lines the device reads by it.
    auto addOnce = [this](const std::string& line) {
        if (!Has(SplitConfigLine(line).Name)) Add(line);
    };
    for (const std::string& line : capabilities.WrittenLines(F.State.WrittenDataStatus)) addOnce(line);
    Add("80211g_MSSID_supported = " + F.State.MssidSupported);
    Add("80211g_mssid_version = " + F.State.MssidVersion);
}
