// The steps both editors' readers take to load a configuration text into the form and to show it
// afterwards: templates over the editor form (either editor's class: the controls have one name in
// both). What differs between the firmware generations comes in as a parameter; each editor's
// reader keeps its own line rules, its state and the order of its steps.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "AclList.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigContent.h"
#include "ConfigLoad.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "KsIni.h"
#include "MainFormBase.h"
#include "PageControls.h"
#include "ScopeExit.h"
#include "SortOnce.h"
#include "StaticPool.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace config_reader {

// ---- Loading ----

// The file is read and checked before the form is reset: a file that cannot be read, or a file
// the user opened whose lines are no configuration the editor takes (IsEditorConfiguration; a
// device's upload is the device's own text), leaves the form as it was. `load(f, read,
// deviceFile)` loads the lines read (none: the form only reset). A paste's address serves only
// the file it was meant for.
template <class Form>
int LoadConfigurationFile(Form& f, const std::string& fileName, bool deviceFile,
                          int (*load)(Form&, const TStringList*, bool)) {
    if (fileName.empty()) {
        load(f, nullptr, deviceFile);
        f.LoadedContent = false;
        return -1;
    }
    const ScopeExit pasted([] { PasteTarget.PastePending = false; });
    TStringList read;
    // A file refused for its lines is left as it was: a plain one is not rewritten enciphered.
    std::function<bool(const TStringList&)> takes;
    if (!deviceFile) takes = [&f](const TStringList& lines) { return IsEditorConfiguration(lines, f); };
    if (f.ReadConfigFileLines(read, fileName, deviceFile, takes) != 0) {
        // Whatever the file, the form does not hold what this load was to bring: Apply writes
        // none of it until a load succeeds.
        f.LoadedContent = false;
        return -1;
    }
    const int result = load(f, &read, deviceFile);
    f.LoadedContent = result == 0;
    return result;
}

inline TListItem* SelectedDeviceRow() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

// The General page's two administrator addresses show the device's first range of
// "ip_filter_admin_ip"; 0.0.0.0, the empty address, when it has none.
template <class Form>
void ShowAdminAddressPanels(Form& f, const std::string& adminIp) {
    const auto ranges = AdminIpRangesOf(adminIp);
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP1, ranges.empty() ? "0.0.0.0" : ranges[0].first);
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP2, ranges.empty() ? "0.0.0.0" : ranges[0].second);
}

// The reset of the controls at the start of every load.
template <class Form>
void ResetLoadControls(Form& f) {
    f.ConfigListBox = f.LBoxCfgFile;
    for (TListBox* box : {f.LBoxCfgFile, f.LB11aAclMac, f.LB11bAclMac, f.LB11aRemoteAPMac, f.LB11gRemoteAPMac}) {
        box->Items()->Clear();
    }
    for (TListView* view :
         {f.LVStaticPool, f.LVRogueAPList, f.LVAPList, f.LVLog, f.LVMultiSSID, f.LVMultiSSID11g, f.LVSiteSurvey}) {
        view->Items()->Clear();
    }
    for (TComboBox* combo :
         {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4, f.CBox11gKeyType1,
          f.CBox11gKeyType2, f.CBox11gKeyType3, f.CBoxBand, f.CBoxMIndex, f.CBoxKeyType}) {
        combo->SetItemIndex(0);
    }
    for (TControl* mac : {static_cast<TControl*>(f.Ed11aRootMac), static_cast<TControl*>(f.Ed11gRootMac)}) {
        mac->SetVisible(false);
        mac->SetEnabled(false);
    }
    for (TControl* c :
         {static_cast<TControl*>(f.Label11aAPModeMacAddress), static_cast<TControl*>(f.Label11gAPModeMacAddress),
          static_cast<TControl*>(f.RemoteAPMacPanel11a), static_cast<TControl*>(f.RemoteAPMacPanel11g)}) {
        c->SetVisible(false);
    }
    f.LB11aRemoteAPMac->SetEnabled(false);
    f.LB11gRemoteAPMac->SetEnabled(false);
    f.TabShtMultiSSIDver->SetTabVisible(true);
    f.TabShtMultiSSID->SetTabVisible(true);
    f.TabShtSitesurvery->SetTabVisible(false);
    ShowAdminAddressPanels(f, "");
}

// One step of a load: an exception it throws fails the load (`result` -1) but ends only the step;
// the steps after it, the view among them, still run.
template <class Step>
void LoadStep(int& result, Step step) {
    try {
        step();
    } catch (const std::exception&) {
        result = -1;
    }
}

// A device writes its multi-SSID version after the profile lines that depend on it: the file's
// own version holds for the whole pass, or a first read would lose the profiles.
inline void ReadFileMssidVersion(const TStrings& lines, std::string& version) {
    for (int i = 0; i < lines.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(lines.Strings(i));
        if (line.Name == "80211g_mssid_version") version = line.Value;
    }
}

// Each line rewritten by `read(text)`, in file order. A line the form cannot take is kept
// nameless: it reaches no key.
template <class Read>
void ReadLines(TStrings& lines, Read read) {
    lines.BeginUpdate();
    const ScopeExit endUpdate([&lines] { lines.EndUpdate(); });
    for (int i = 0; i < lines.Count(); ++i) {
        try {
            lines.SetString(i, read(lines.Strings(i)));
        } catch (const std::exception&) {
            lines.SetString(i, "=" + Trim(lines.Strings(i)));
        }
    }
}

// Each bound key takes the first line of its name (ignoring case) and shows its value.
template <class Form>
void FillKeyTable(Form& f) {
    const TStrings& lines = *f.LBoxCfgFile->Items();
    std::unordered_map<std::string, int> first;
    for (int i = 0; i < lines.Count(); ++i) first.emplace(UpperCase(lines.Names(i)), i);
    TStringList& keys = *f.KeyTable;
    // The key table's first row of each control and of each name (ignoring case): a control
    // shows the value of the first row of its first row's name. Filling a row changes no name.
    std::unordered_map<const TObject*, int> controlRow;
    std::unordered_map<std::string, int> nameRow;
    for (int k = 0; k < keys.Count(); ++k) {
        controlRow.emplace(static_cast<const TObject*>(keys.Objects(k)), k);
        nameRow.emplace(UpperCase(keys.Names(k)), k);
    }
    for (int k = 0; k < keys.Count(); ++k) {
        const auto found = first.find(UpperCase(keys.Names(k)));
        if (found == first.end()) continue;
        keys.SetString(k, lines.Strings(found->second));
        const auto* control = static_cast<const TObject*>(keys.Objects(k));
        if (!control) continue;
        const int row = controlRow.at(control);
        const int shown = nameRow.at(UpperCase(keys.Names(row)));
        f.PutValueToControl(static_cast<TControl*>(const_cast<TObject*>(control)), keys.ValueFromIndex(shown));
    }
}

// The pass over the lines read: the file's multi-SSID version first, then every line through the
// editor's own line rules (`Pass(f, memory).Read`) with the lists that keep themselves sorted
// sorting once at the end, then the key table from the lines.
template <class Pass, class Form, class Memory>
void ReadConfigLines(Form& f, TStrings& lines, Memory& memory) {
    ReadFileMssidVersion(lines, f.SharedState.MssidVersion);
    Pass pass(f, memory);
    const SortOnce sortOnce({f.LVMultiSSID11g, f.LVStaticPool});
    ReadLines(lines, [&pass](const std::string& text) { return pass.Read(text); });
    FillKeyTable(f);
}

// ---- Line rules ----

inline bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A pending paste gives the "ip" line of the next device file its target's address, once.
inline void TakePastedAddress(const std::string& name, bool deviceFile, std::string& value) {
    if (name != "ip" || !deviceFile || !PasteTarget.PastePending) return;
    value = PasteTarget.PasteTargetIP;
    PasteTarget.PastePending = false;
}

// The Super G choices the device's turbo modes allow: by "80211g_turbo_allowed" when the device
// reports them, else by its AP mode (a repeater has only the two plain ones).
template <class Form>
void SuperGItemsOfLine(Form& f, const std::string& name, const std::string& raw, const std::string& value,
                       bool aprTurboSupported) {
    if (name == "80211g_turbo_allowed" && !value.empty() && aprTurboSupported) {
        if (value == "enable") {
            pages::SetItems(f.CBox11gSuperG, {"Disable", "Super G without Turbo", "Super G with Static Turbo",
                                              "Super G with Dynamic Turbo"});
        } else if (value == "disable" || value == "no_turbo") {
            pages::SetItems(f.CBox11gSuperG, {"Enable", "Disable"});
        } else if (value == "dynamic_only") {
            pages::SetItems(f.CBox11gSuperG, {"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
        }
    }
    if (name == "80211g_ap_mode" && !aprTurboSupported) {
        if (raw == "repeater") {
            pages::SetItems(f.CBox11gSuperG, {"Enable", "Disable"});
        } else {
            pages::SetItems(f.CBox11gSuperG, {"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
        }
    }
}

// The values a load remembers for the view after it: in the load's memory, and the rogue-AP and
// remote-log settings in the editor's state.
template <class Form>
void RememberValue(Form& f, ConfigLoadMemory& m, const std::string& name, const std::string& value) {
    struct Remembered {
        const char* Key;
        std::string ConfigLoadMemory::*Field;
    };
    static const Remembered remembered[] = {
        {"80211g_ap_mode", &ConfigLoadMemory::ApMode11g},
        {"snmp_status_notification", &ConfigLoadMemory::SnmpStatusNotification},
        {"ip_filter_admin_ip", &ConfigLoadMemory::AdminIp},
        {"snmp_trap_server_ip", &ConfigLoadMemory::TrapServerIp},
        {"trap_type_system", &ConfigLoadMemory::TrapTypeSystem},
        {"trap_type_wireless", &ConfigLoadMemory::TrapTypeWireless},
        {"trap_status", &ConfigLoadMemory::TrapStatus},
        {"ssh_option", &ConfigLoadMemory::SshOption},
        {"telnet_option", &ConfigLoadMemory::TelnetOption},
        {"80211g_multiple_ssid_state", &ConfigLoadMemory::MultipleSsidState},
        {"80211g_vlan_state", &ConfigLoadMemory::VlanState},
    };
    for (const Remembered& r : remembered) {
        if (name == r.Key) m.*r.Field = value;
    }
    if (name == "ip_filter_admin_ip") ShowAdminAddressPanels(f, value);
    static const char* const encryption[] = {"80211g_secondary1_encryption", "80211g_secondary2_encryption",
                                             "80211g_secondary3_encryption"};
    for (size_t i = 0; i < 3; ++i) {
        if (name == encryption[i]) m.SecondaryEncryption[i] = value;
    }
    if (name == "rogue_ap_bsstype") f.SharedState.RogueApBssType = value;
    if (name == "rogue_ap_band") f.SharedState.RogueApBand = value;
    if (name == "rogue_ap_security") f.SharedState.RogueApSecurity = value;
    if (name == "remote_log_state") f.SharedState.RemoteLogState = value;
}

// The editor's remembered settings of the primary SSID's WPA, which the multi-SSID pages share.
struct PrimaryWpaValues {
    std::string& RadiusServer;
    std::string& RadiusPort;
    std::string& RadiusSecret;
    std::string& GroupKeyInterval;
};

// The primary SSID's security lines beside their bound controls: the shown authentication, and
// the WPA settings remembered and shown on the multi-SSID pages; the master VLAN id. False when
// the line is none of them.
template <class Form>
bool ReadPrimarySecurityLine(Form& f, const std::string& name, const std::string& value, const PrimaryWpaValues& wpa) {
    if (name == "80211g_auth_type") {
        f.EdSecurity->SetText(value);
        pages::SelectText(f.CBoxMSecru, value);
    } else if (name == "80211g_radius_server") {
        wpa.RadiusServer = value;
        KsEditConstraintExt::SetPanelText(f.Ed11gMRadiusServer, value);
    } else if (name == "80211g_radius_port") {
        wpa.RadiusPort = value;
        f.Ed11gMRadiusPort->SetText(value);
    } else if (name == "80211g_radius_secret") {
        wpa.RadiusSecret = value;
    } else if (name == "80211g_group_key_update_interval") {
        wpa.GroupKeyInterval = value;
        f.Ed11gMGrpKeyUpdInteval->SetText(value);
    } else if (name == "80211g_master_vlan_id") {
        f.SharedState.MasterVlanId = value;
    } else {
        return false;
    }
    return true;
}

// A MAC list line adds its address to its list. False when the line is none. An access list takes
// only a whole address: a damaged entry is left out, so it is never written back.
template <class Form>
bool ReadMacListLine(Form& f, const std::string& name, const std::string& value) {
    MacList list;
    if (!MacListOfLine(name, list)) return false;
    const bool accessList = list == MacList::Acl11a || list == MacList::Acl11g;
    if (accessList && !IsMacAddress(value)) return true;
    TListBox* boxes[] = {f.LB11aAclMac, f.LB11bAclMac, f.LB11aRemoteAPMac, f.LB11gRemoteAPMac};
    boxes[static_cast<size_t>(list)]->Items()->Add(value);
    return true;
}

// An enabled profile becomes a row of the per-radio multi-SSID list, numbered by its line's name.
// With `lastNumber` (the older firmware) a line whose name has no number takes the number of the
// profile line before it.
template <class Form>
void ReadMssidProfileLine(Form& f, const std::string& value, const std::string& upper, bool useAsciiCodes,
                          int* lastNumber = nullptr) {
    int n = SecondaryNumber(upper, 7);
    if (lastNumber) {
        if (n != 0) *lastNumber = n;
        n = *lastNumber;
    }
    if (n == 0) return;
    const MssidPara para = ReadMssidPara(value, useAsciiCodes);
    if (para.State != "enable") return;
    TListItem* row = f.LVMultiSSID11g->Items()->Add();
    row->SetCaption("MSSID" + IntToStr(n));
    for (const std::string& text : {para.Ssid, std::string("11g"), para.Security, para.VlanId, para.KeyIndex, value}) {
        row->SubItems()->Add(text);
    }
}

// The entry is parsed and rebuilt by the form's static-pool entry reader; an entry it does not
// take adds no row.
template <class Form>
void ReadStaticPoolEntry(Form& f, std::string& value, bool asciiCodes) {
    const TStaticPoolEntryReader::Entry entry = f.StaticPoolEntries.Read(value, asciiCodes);
    value = entry.Line;
    if (value.empty()) return;
    TListItem* row = f.LVStaticPool->Items()->Add();
    row->SetCaption(entry.Mac);
    for (const std::string& text : {entry.Ip, entry.Status, value}) row->SubItems()->Add(text);
}

// The fields of the dynamic pool go to the DHCP page as far as they are complete. The line keeps
// the whole entry; with `keepRestOfShort` (the older firmware) an entry that ended early keeps
// only the part not consumed.
template <class Form>
void ReadDynamicPoolEntry(Form& f, std::string& value, bool useAsciiCodes, bool keepRestOfShort) {
    const DynamicPoolEntry entry = ::ReadDynamicPoolEntry(value, useAsciiCodes);
    const std::array<std::string, 7>& fields = entry.Fields;
    const int read = entry.FieldsRead;
    TPanel* panels[] = {f.DynaIP, f.DynaSubMask, f.DynaGateway};
    for (int i = 0; i < 3 && i < read; ++i) {
        KsEditConstraintExt::SetPanelText(panels[i], fields[static_cast<size_t>(i)]);
    }
    if (read > 3) f.EdDynaRange->SetText(fields[3]);
    if (read > 4) f.EdLeaseTime->SetText(fields[4]);
    if (read > 5) KsEditConstraintExt::SetPanelText(f.DynaDNS, fields[5]);
    if (read > 6) KsEditConstraintExt::SetPanelText(f.DynaWins, fields[6]);
    if (read < 7) {
        if (keepRestOfShort) value = entry.Rest;
        return;
    }
    f.EdDynaDomainName->SetText(entry.DomainName);
    f.CBoxDynaStatus->SetItemIndex(entry.Enabled ? 0 : 1);
}

// ---- The view after loading ----

// The texts the pages compare their entries with, the remembered pass phrase and RADIUS secret
// shown, then the form's view, the WEP status and the rogue-AP page.
struct OptionTexts {
    std::string& Channel11a;
    std::string& Channel11g;
    std::string& StaticTurbo11a;
    std::string& DynamicTurbo11a;
};
template <class Form>
void StartView(Form& f, const OptionTexts& options, const std::string& passPhrase, const std::string& radiusSecret) {
    options.Channel11a = f.EdChannelOption11a->Text();
    options.Channel11g = f.EdChannelOption11g->Text();
    options.StaticTurbo11a = f.EdStaticTurboOption11a->Text();
    options.DynamicTurbo11a = f.EdDynamicTurboOption11a->Text();
    f.Ed11gPassPhrase->SetText(passPhrase);
    f.Ed11gRadiusSecret->SetText(radiusSecret);
    f.AdjustConfigFormView();
    f.CBox11gWepStatusChange(f.CBox11gWepStatus);
    f.ApplyRogueApSettings();
}

// The extended-range choices where the file has them, no RADIUS secret for the open types, and
// the multi-SSID page of the device's version when it has profiles.
template <class Form>
void ShowReadChoices(Form& f, bool xr11g, bool xr11a, const std::string& mssidSupported) {
    f.LbgXR->SetVisible(xr11g);
    f.CBox11gXR->SetVisible(xr11g);
    f.LbaXR->SetVisible(xr11a);
    f.CBox11aXR->SetVisible(xr11a);
    if (pages::OneOf(f.CBox11gAuthType->Text(), {"Open", "Shared", "Open System/Shared Key"})) {
        f.Ed11gRadiusSecret->SetText("");
    }
    const bool mssid = mssidSupported == "enable";
    f.TabShtMultiSSIDver->SetTabVisible(f.SharedState.MssidVersion == "2" && mssid);
    f.TabShtMultiSSID->SetTabVisible(f.SharedState.MssidVersion != "2" && mssid);
}

// The AP-mode names the device's firmware shows, as a comma text.
inline const char* ApModeCommaText(bool apModeStringChange, const TRowFirmware& firmware) {
    if (apModeStringChange) return R"("Access Point","WDS with AP",WDS,"Universal Repeater","Wireless Client")";
    if (BridgeModesShowWds(firmware.FirmwareVersion, firmware.FirmwareVersionText)) {
        return R"("Access Point","WDS with AP",WDS,"AP Repeater","AP Client")";
    }
    return R"("Access Point","PtP Bridge","PtMP Bridge","AP Repeater","AP Client")";
}

// The selected device's country, kept in system.ini for the next start, and the 802.11a
// broadcast choice it allows.
template <class Form>
void ShowDeviceCountry(Form& f) {
    CountryId = NormalisedCountryId(CountryId);
    if (MainForm) {
        try {
            KsIni(MainForm->AppDir + "system.ini").WriteString("System", "CountryId", CountryId);
        } catch (const std::exception&) {
            // A program folder that cannot be written keeps its old setting; the load goes on.
        }
    }
    const bool eu = CountryId == "eu";
    if (eu) pages::SelectText(f.CBox11aSSIDSuppress, "enable");
    f.CBox11aSSIDSuppress->SetEnabled(!eu);
    f.CBox11aSSIDSuppress->SetVisible(!eu);
    f.Label11aSSIDBroadCast->SetVisible(!eu);
}

// The trap switches and the trap server as read, then their handlers.
template <class Form>
void ShowTrapStates(Form& f, const ConfigLoadMemory& m, bool lbsSupported, bool trapSupported) {
    f.ChkTrapSystem->SetChecked(m.TrapTypeSystem == "enable");
    f.ChkTrapWireless->SetChecked(m.TrapTypeWireless == "enable");
    f.ChkTrapstatus->SetChecked(m.TrapStatus == "enable");
    f.ChkTrapstatusClick(f.ChkTrapstatus);
    f.ChkLBS->SetChecked(m.SnmpStatusNotification == "enable");
    f.CBoxSNMPStatusChange(f.CBoxSNMPStatus);
    if (lbsSupported) KsEditConstraintExt::SetPanelText(f.PanelTrapIP_Old, m.TrapServerIp);
    if (trapSupported) KsEditConstraintExt::SetPanelText(f.PanelTrapIP, m.TrapServerIp);
}

// For a configuration that has a multi-SSID page: the secondary SSIDs of the page without VLANs,
// or the switches of the page with them (`vlanOn` the editor's flag of the VLAN switch,
// `radiusPort` the primary's RADIUS port it shows).
template <class Form>
void ShowMultiSsidState(Form& f, const ConfigLoadMemory& m, bool& vlanOn, const std::string& radiusPort) {
    if (!m.MssidPresent) return;
    if (f.TabShtMultiSSID->TabVisible()) {
        for (TComboBox* security : {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3}) {
            f.CBox11gSecurity1Change(security);
        }
        for (TCheckBox* status : {f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus3}) {
            f.Chk11gSSIDStatus1Click(status);
        }
        return;
    }
    const std::string& vlan = m.VlanState;
    const std::string& multiple = m.MultipleSsidState;
    if (vlan == "enable" && multiple == "enable") {
        f.ChkVLANState->SetChecked(true);
        f.ChkMultiSSIDver->SetChecked(true);
    } else if (vlan == "disable" && multiple == "enable") {
        f.ChkVLANState->SetChecked(false);
        f.ChkMultiSSIDver->SetChecked(true);
    } else if (vlan == "disable" && multiple == "disable") {
        f.ChkVLANState->SetChecked(false);
        f.ChkMultiSSIDver->SetChecked(false);
    }
    vlanOn = f.ChkVLANState->Checked();
    f.ChkVLANStateClick(f.ChkVLANState);
    f.EdGroupID->SetText(f.SharedState.MasterVlanId);
    f.Ed11gMRadiusPort->SetText(radiusPort);
    f.RefreshMssidVlanColumn();
}

// The switches as read, in the order both editors show them: a secondary SSID whose encryption
// was "disable" shows "None", then the DHCP client and channel-scan switches, the multi-SSID page
// (ShowMultiSsidState) and the DHCP server switch.
template <class Form>
void ShowReadSwitches(Form& f, const ConfigLoadMemory& m, bool& vlanOn, const std::string& radiusPort) {
    TComboBox* security[] = {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3};
    for (size_t i = 0; i < 3; ++i) {
        if (m.SecondaryEncryption[i] == "disable") pages::SelectText(security[i], "None");
    }
    f.CBoxDhcpCliStatusChange(f.CBoxDhcpCliStatus);
    f.CBoxAutoChannelScanChange(f.CBoxAutoChannelScan);
    ShowMultiSsidState(f, m, vlanOn, radiusPort);
    f.CBoxDHCPSvrControlChange(f.CBoxDHCPSvrControl);
}

// The console choices the device has, the one read selected (none for a pair that names none).
template <class Form>
void ShowConsoleProtocol(Form& f, const ConfigLoadMemory& m, bool consoleSupported) {
    TComboBox* console = f.CBoxConsoleProtocol;
    if (consoleSupported) {
        pages::SetItems(console, {"None", "Telnet", "SSH"});
        const std::string& ssh = m.SshOption;
        const std::string& telnet = m.TelnetOption;
        if (ssh == "disable" && telnet == "disable") {
            console->SetItemIndex(0);
        } else if (ssh == "disable" && telnet == "enable") {
            console->SetItemIndex(1);
        } else if (ssh == "enable" && telnet == "disable") {
            console->SetItemIndex(2);
        }
    } else {
        pages::SetItems(console, {"None", "Telnet"});
        console->SetItemIndex(m.TelnetOption == "enable" ? 1 : 0);
    }
    f.CBoxConsoleProtocolChange(console);
}

// The twelve rate lists select the rates read, while the device controls its rates.
template <class Form, class Tokens>
void ShowDataRates(Form& f, bool dataControlSupported, const Tokens& tokens) {
    f.GBox11gDateRate->SetVisible(dataControlSupported);
    if (!dataControlSupported) return;
    TComboBox* combos[] = {f.CBox11gRate1M,  f.CBox11gRate2M,  f.CBox11gRate5M,  f.CBox11gRate11M,
                           f.CBox11gRate6M,  f.CBox11gRate9M,  f.CBox11gRate12M, f.CBox11gRate18M,
                           f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M};
    for (size_t i = 0; i < tokens.size() && i < std::size(combos); ++i) pages::SelectText(combos[i], tokens[i]);
}

}  // namespace config_reader
