// The steps both editors' writers take to build a device configuration text in LBoxCfgFile (the
// View File page) and to save it: templates over the editor form (either editor's class: the
// controls have one name in both). What differs between the firmware generations comes in as a
// parameter; each editor's writer keeps its key values and the order of its steps.
//
// A file is replaced only by a complete text (ReplaceFileBytes), enciphered in memory when it is
// to be enciphered.
#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "PageControls.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace config_writer {

inline const char* EnableWord(bool on) { return on ? "enable" : "disable"; }

// The twelve 802.11g rate lists as the "80211g_data_status" value.
template <class Form>
std::string DataRatesText(const Form& f) {
    std::vector<std::string> rates;
    for (TComboBox* combo :
         {f.CBox11gRate1M, f.CBox11gRate2M, f.CBox11gRate5M, f.CBox11gRate11M, f.CBox11gRate6M, f.CBox11gRate9M,
          f.CBox11gRate12M, f.CBox11gRate18M, f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M}) {
        rates.push_back(combo->Text());
    }
    return DataStatusText(rates);
}

// The form's configuration built by `build` into LBoxCfgFile and saved, enciphered when it came
// enciphered from the device. 0 when saved, -1 when building or saving failed.
template <class Form, class Build>
int SaveConfigText(Form& f, const std::string& fileName, Build build) {
    TStrings& out = *f.LBoxCfgFile->Items();
    out.BeginUpdate();
    const ScopeExit endUpdate([&out] { out.EndUpdate(); });
    try {
        build();
        const std::string text = ConfigText(out.List());
        ReplaceFileBytes(fileName, f.CipheredConfig ? EncipherConfigText(text) : text);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// The lines of the text being built and the steps on them that both writers take.
template <class Form>
class WriterSteps {
public:
    WriterSteps(Form& form, TListItem* device) : F(form), Device(device), Out(*form.LBoxCfgFile->Items()) {}

protected:
    void Add(const std::string& line) { Out.Add(line); }
    void AddOnTop(const std::string& line) { Out.Insert(0, line); }

    // The lines of that name written so far take the value (each keeps its blank before "=").
    void Rewrite(const std::string& name, const std::string& value) {
        for (int i = 0; i < Out.Count(); ++i) {
            if (SplitConfigLine(Out.Strings(i)).Name == name) Out.SetString(i, DeviceLineText(name, value));
        }
    }

    // A line per key of the key table, its value from `keyValue(name, value)` and its line from
    // `keyLine(name, value, rules)`. The device name is remembered for the device's row as it is
    // written, character-coded by the rules.
    template <class KeyValue, class KeyLine>
    void WriteKeyLines(const WritingRules& rules, KeyValue keyValue, KeyLine keyLine) {
        const TStringList& keys = *F.KeyTable;
        for (int i = 0; i < keys.Count(); ++i) {
            const std::string name = keys.Names(i);
            const std::string value = keyValue(name, Trim(keys.ValueFromIndex(i)));
            if (name == "device_name") {
                WrittenDeviceName = CharCoded(value, rules.UseAsciiCodes);
                WrittenDeviceNameCoded = rules.UseAsciiCodes;
                WrittenDeviceMac = Device ? GetDeviceField(Device, "Mac Address") : std::string();
            }
            const ConfigLine line = keyLine(name, value, rules);
            Add(DeviceLineText(line.Name, line.Value));
        }
    }

    // Lines without a value go; so do the lines that make a device unique when one configuration
    // is written to several devices. With `authBeforeNext` (the newer firmware), an authentication
    // line of "Open System/Shared Key" changes places with the line after it, and the pass goes on
    // after both. One pass over the lines.
    void DropEmptyLines(bool authBeforeNext) {
        const bool several = Device && ConfigWriteDeviceCount > 1;
        const bool multipleMode = several && !F.CopyMode;
        const TStringList& lines = Out.List();
        TStringList kept;
        for (int i = 0; i < lines.Count(); ++i) {
            const ConfigLine line = SplitConfigLine(lines.Strings(i));
            const bool unique =
                pages::OneOf(line.Name, {"ip", "mask", "gateway"}) || (multipleMode && line.Name == "device_name");
            if (line.Value.empty() || (several && unique)) {
                // A name left out is no name for the device's row either.
                if (line.Name == "device_name") {
                    WrittenDeviceName.clear();
                    WrittenDeviceNameCoded = false;
                    WrittenDeviceMac.clear();
                }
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
    }

    void WriteLists() {
        const std::pair<TListBox*, MacList> lists[] = {{F.LB11aAclMac, MacList::Acl11a},
                                                       {F.LB11bAclMac, MacList::Acl11g},
                                                       {F.LB11aRemoteAPMac, MacList::RemoteAp11a},
                                                       {F.LB11gRemoteAPMac, MacList::RemoteAp11g}};
        for (const auto& [box, list] : lists) {
            if (!box->Enabled()) continue;
            Add(MacListClearLine(list));
            for (int i = 0; i < box->Items()->Count(); ++i) Add(MacListAddLine(list, box->Items()->Strings(i)));
        }
        if (!F.LVStaticPool->Enabled()) return;
        if (Device) Add(StaticPoolClearLine);
        TListItems* rows = F.LVStaticPool->Items();
        for (int i = 0; i < rows->Count(); ++i) Add(StaticPoolLine(pages::SubItemText(rows->Item(i), 2)));
    }

    // The three secondary SSIDs of the multi-SSID page without VLANs.
    void WriteMultiSsid(bool siteSurveySupported) {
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
        if (siteSurveySupported) Add("80211g_site_survey_supported =enable");
        if (F.TabShtClientInfo->TabVisible()) Add("80211g_client_info =enable");
        AddOnTop(std::string("80211g_multiple_ssid_state =") + EnableWord(anyOn));
    }

    // The multi-SSID page with VLANs; `paraLines` adds the profiles' lines.
    template <class ParaLines>
    void WriteMultiSsidVlan(ParaLines paraLines) {
        AddOnTop("80211g_MSSID_supported =enable");
        AddOnTop(std::string("80211g_multiple_ssid_state =") + EnableWord(F.ChkMultiSSIDver->Checked()));
        paraLines();
        Add("80211g_master_vlan_id =" + F.SharedState.MasterVlanId);
        Rewrite("80211g_vlan_state", EnableWord(F.ChkVLANState->Checked()));
    }

    // The rogue-AP and log pages while their tabs are shown, and the console. With
    // `band11aOnlyWithOthers` (the older firmware, whose form hides the 802.11a box) the 802.11a
    // band counts only together with another band.
    void WriteMonitorPages(bool band11aOnlyWithOthers) {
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
            const bool anyBand = !band11aOnlyWithOthers || band11b || band11g;
            Add("rogue_ap_band=" + IntToStr(anyBand ? RogueBandMask(F.ChkBand11a->Checked(), band11b, band11g) : 0));
            int security = 0;
            for (int bit : F.SharedState.RogueSecurityBits) security += bit;
            Add("rogue_ap_security=" + IntToStr(security));
        }
        if (F.TabShtLog->TabVisible()) {
            const bool remote = F.ChkRemoteSyslogStatus->Checked();
            Add(std::string("remote_log_state=") + EnableWord(remote));
            Add("log_server_ip=" + (remote ? F.PSyslogIP->Caption() : std::string("0.0.0.0")));
        }
        const std::string console = F.CBoxConsoleProtocol->Text();
        if (pages::OneOf(console, {"Telnet", "SSH", "None"})) {
            Add(std::string("telnet_option=") + EnableWord(console == "Telnet"));
            Add(std::string("ssh_option=") + EnableWord(console == "SSH"));
        }
    }

    void WriteTraps(bool lbsSupported, bool trapSupported) {
        if (lbsSupported) {
            Add("snmp_LBS_supported = enable");
            Add("snmp_trap_server_ip = " + F.PanelTrapIP_Old->Caption());
        }
        if (trapSupported) {
            Add("snmp_LBS_supported = enable");
            Add("snmp_trap_server_ip = " + F.PanelTrapIP->Caption());
            Add(std::string("trap_status = ") + EnableWord(F.ChkTrapstatus->Checked()));
            Add(std::string("trap_type_system = ") + EnableWord(F.ChkTrapSystem->Checked()));
            Add(std::string("trap_type_wireless = ") + EnableWord(F.ChkTrapWireless->Checked()));
        }
    }

    Form& F;
    TListItem* Device;
    TStrings& Out;
};

}  // namespace config_writer
