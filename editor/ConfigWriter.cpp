// The configuration writer: the editor's key map, pages, lists and unit state as a device
// configuration text, built in LBoxCfgFile (the View File page) and saved plain, or enciphered
// when the configuration came enciphered from the device.
//
// The writer does not validate (Apply does that before the main window calls it). A file is
// replaced only by a complete text: it is written beside the target and renamed into place.
#include <exception>
#include <string>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (text == t) return true;
    }
    return false;
}

const char* EnableWord(bool on) { return on ? "enable" : "disable"; }

// A sub-item of a list row, "" when the row has fewer.
std::string SubItem(const TListItem* row, int index) {
    const TStrings* items = row->SubItems();
    return index < items->Count() ? items->Strings(index) : std::string();
}

// The number of a profile row of the multi-SSID list: the last character of its caption as a
// digit; 0 for the primary row and for a caption that does not end in a digit.
int ProfileNumber(const TListItem* row) {
    const std::string& caption = row->Caption();
    if (caption == "Primary" || caption.empty()) return 0;
    const char last = caption.back();
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

// Walks the profile rows as the device numbers its secondaries 1 to 7: `row` for each profile
// (with the number it is written as), `gap` for each number without one.
template <class Row, class Gap>
void WalkProfiles(TListView* view, Row row, Gap gap) {
    int previous = 0;
    TListItems* rows = view->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* item = rows->Item(i);
        int n = ProfileNumber(item);
        if (n == 0) continue;
        for (int k = previous + 1; k < n; ++k) gap(k);
        if (n <= previous) n = previous + 1;
        row(item, n);
        previous = n;
    }
    for (int k = previous + 1; k <= 7; ++k) gap(k);
}

class ConfigWriter {
public:
    ConfigWriter(TConfig_VNX_7350& form, TListItem* device)
        : F(form), Device(device), Out(*form.LBoxCfgFile->Items()) {}

    void Build();

private:
    void WriteKeyLines();
    std::string KeyValue(const std::string& name, const std::string& value) const;
    void DropEmptyLines();
    void WriteLists();
    void WriteMultiSsid();
    void WriteMultiSsidVlan();
    void WriteMonitorPages();
    void WriteTraps();
    void WriteStates();
    // The key lines of that name, rewritten with the value.
    void Rewrite(const std::string& name, const std::string& value);
    void Add(const std::string& line) { Out.Add(line); }
    void AddOnTop(const std::string& line) { Out.Insert(0, line); }

    TConfig_VNX_7350& F;
    TListItem* Device;
    TStrings& Out;
};

void ConfigWriter::Build() {
    std::vector<std::string> rates;
    for (TComboBox* combo :
         {F.CBox11gRate1M, F.CBox11gRate2M, F.CBox11gRate5M, F.CBox11gRate11M, F.CBox11gRate6M, F.CBox11gRate9M,
          F.CBox11gRate12M, F.CBox11gRate18M, F.CBox11gRate24M, F.CBox11gRate36M, F.CBox11gRate48M, F.CBox11gRate54M}) {
        rates.push_back(combo->Text());
    }
    F.State.WrittenDataStatus = DataStatusText(rates);

    Out.Clear();
    WriteKeyLines();
    DropEmptyLines();
    WriteLists();
    if (F.TabShtMultiSSID->TabVisible()) WriteMultiSsid();
    if (F.TabShtMultiSSIDver->TabVisible()) WriteMultiSsidVlan();
    WriteMonitorPages();
    WriteTraps();
    if (UseAsciiCodes) AddOnTop("USEASCII");
    for (const std::string& line : F.State.DeviceCapabilities.WrittenLines(F.State.WrittenDataStatus)) Add(line);
    Add("80211g_MSSID_supported = " + F.State.MssidSupportedValue);
    Add("80211g_mssid_version = " + F.State.MssidVersion);
    WriteStates();
    F.WriteMssidAccountLines();
    if (F.State.DeviceCapabilities[Capability::ApModeStringChangeSupported]) {
        Add(CapabilityLine(Capability::ApModeStringChangeSupported));
    }
    if (Device) AddOnTop(GetDeviceField(Device, "Model Name"));
}

// The value a key line is written with: most keys take the key map's, some a global's or a
// control's, and the SSIDs the root SSID in the client and repeater modes.
std::string ConfigWriter::KeyValue(const std::string& name, const std::string& value) const {
    if (name == "80211g_ssid" || name == "80211a_ssid") {
        const bool rootSsid =
            OneOf(F.CBox11gAPMode->Text(), {"AP Client", "Wireless Client", "AP Repeater", "Universal Repeater"}) &&
            (RowFirmware.FirmwareMajor >= 2 || F.State.DeviceCapabilities[Capability::WdsForUs]);
        return rootSsid ? F.Ed11gRootSSID->Text() : value;
    }
    if (name == "80211g_passphrase") return F.State.StoredPassPhrase;
    if (name == "80211g_group_key_update_interval") return F.State.SharedGroupKeyInterval;
    if (name == "80211g_radius_server") return F.State.SharedRadiusServer;
    if (name == "80211g_radius_port") return F.State.SharedRadiusPort;
    if (name == "80211g_radius_secret") return F.State.SharedRadiusSecret;
    if (name == "80211g_radius_2ndport") return F.Ed11gSndRadiusPort->Text();
    if (name == "80211g_radius_2ndsecret") return F.Ed11gSndRadiusSecret->Text();
    if (name == "80211g_account_2ndport") return F.Ed11gSndAccountingPort->Text();
    return value;
}

void ConfigWriter::WriteKeyLines() {
    WritingRules rules;
    rules.UseAsciiCodes = UseAsciiCodes;
    rules.ReadApModeToken = F.State.ReadApModeToken;
    const TStringList& keys = *F.KeyTable;
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string name = keys.Names(i);
        const std::string value = KeyValue(name, Trim(keys.ValueFromIndex(i)));
        if (name == "device_name") {
            WrittenDeviceName = CharCoded(value, UseAsciiCodes);
            WrittenDeviceMac = Device ? GetDeviceField(Device, "Mac Address") : std::string();
        }
        const ConfigLine line = DeviceKeyLine(name, value, rules);
        Add(DeviceLineText(line.Name, line.Value));
    }
}

// Lines without a value go; so do the lines that make a device unique when one configuration is
// written to several devices. An 802.11a authentication of "Open System/Shared Key" changes
// places with the line after it.
void ConfigWriter::DropEmptyLines() {
    const bool several = Device && ConfigWriteDeviceCount > 1;
    const bool multipleMode = several && !F.CopyMode;
    for (int i = 0; i < Out.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(Out.Strings(i));
        const bool unique = OneOf(line.Name, {"ip", "mask", "gateway"}) || (multipleMode && line.Name == "device_name");
        if (line.Value.empty() || (several && unique)) {
            // A name left out is no name for the device's row either.
            if (line.Name == "device_name") {
                WrittenDeviceName.clear();
                WrittenDeviceMac.clear();
            }
            Out.Delete(i--);
        } else if (OneOf(line.Name, {"80211a_auth_type", "80211g_auth_type"}) &&
                   line.Value == "Open System/Shared Key" && i + 1 < Out.Count()) {
            Out.Exchange(i, i + 1);
            ++i;
        }
    }
}

void ConfigWriter::WriteLists() {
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
    for (int i = 0; i < rows->Count(); ++i) Add(StaticPoolLine(SubItem(rows->Item(i), 2)));
}

void ConfigWriter::Rewrite(const std::string& name, const std::string& value) {
    for (int i = 0; i < Out.Count(); ++i) {
        if (SplitConfigLine(Out.Strings(i)).Name == name) Out.SetString(i, DeviceLineText(name, value));
    }
}

// The secondary SSIDs of the per-radio multi-SSID page.
void ConfigWriter::WriteMultiSsid() {
    TComboBox* security[] = {F.CBox11gSecurity1, F.CBox11gSecurity2, F.CBox11gSecurity3};
    TCheckBox* status[] = {F.Chk11gSSIDStatus1, F.Chk11gSSIDStatus2, F.Chk11gSSIDStatus3};
    bool anyOn = false;
    for (int n = 1; n <= 3; ++n) {
        const bool none = security[n - 1]->Text() == "None";
        Add("80211g_secondary" + IntToStr(n) + "_encryption =" + EnableWord(!none));
    }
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

void ConfigWriter::WriteMultiSsidVlan() {
    AddOnTop("80211g_MSSID_supported =enable");
    AddOnTop(std::string("80211g_multiple_ssid_state =") + EnableWord(F.ChkMultiSSIDver->Checked()));
    F.WriteMssidParaLines();
    Add("80211g_master_vlan_id =" + F.State.MasterVlanId);
    Rewrite("80211g_vlan_state", EnableWord(F.ChkVLANState->Checked()));
}

void ConfigWriter::WriteMonitorPages() {
    if (F.TabShtRogueAP->TabVisible()) {
        std::string type = "any_bss";
        if (F.RBtnAPBss->Checked()) {
            type = "infrastructure";
        } else if (F.RBtnAPHoc->Checked()) {
            type = "ad_hoc";
        }
        Add("rogue_ap_bsstype=" + type);
        Add("rogue_ap_band=" +
            IntToStr(RogueBandMask(F.ChkBand11a->Checked(), F.ChkBand11b->Checked(), F.ChkBand11g->Checked())));
        int security = 0;
        for (int bit : F.State.RogueSecurityBits) security += bit;
        Add("rogue_ap_security=" + IntToStr(security));
    }
    if (F.TabShtLog->TabVisible()) {
        const bool remote = F.ChkRemoteSyslogStatus->Checked();
        Add(std::string("remote_log_state=") + EnableWord(remote));
        Add("log_server_ip=" + (remote ? F.PSyslogIP->Caption() : std::string("0.0.0.0")));
    }
    const std::string console = F.CBoxConsoleProtocol->Text();
    if (OneOf(console, {"Telnet", "SSH", "None"})) {
        Add(std::string("telnet_option=") + EnableWord(console == "Telnet"));
        Add(std::string("ssh_option=") + EnableWord(console == "SSH"));
    }
}

void ConfigWriter::WriteTraps() {
    if (F.State.DeviceCapabilities[Capability::SnmpLbsSupported]) {
        Add("snmp_LBS_supported = enable");
        Add("snmp_trap_server_ip = " + F.PanelTrapIP_Old->Caption());
    }
    if (F.State.DeviceCapabilities[Capability::TrapStatusSupport]) {
        Add("snmp_LBS_supported = enable");
        Add("snmp_trap_server_ip = " + F.PanelTrapIP->Caption());
        Add(std::string("trap_status = ") + EnableWord(F.ChkTrapstatus->Checked()));
        Add(std::string("trap_type_system = ") + EnableWord(F.ChkTrapSystem->Checked()));
        Add(std::string("trap_type_wireless = ") + EnableWord(F.ChkTrapWireless->Checked()));
    }
}

void ConfigWriter::WriteStates() {
    Add(std::string("snmp_status_notification = ") + EnableWord(F.ChkLBS->Checked()));
    Add(std::string("managent_vlan_status = ") + EnableWord(F.CbxAdminVID->ItemIndex() == 0));
    Add(std::string("80211g_radius_2ndmode = ") + EnableWord(F.chk11gSndRadiusMode->Checked()));
    Add(std::string("80211g_account_mode = ") + EnableWord(F.Chk11gAccountingMode->Checked()));
    Add(std::string("80211g_account_2ndmode = ") + EnableWord(F.Chk11gSndAccountingMode->Checked()));
    Add(std::string("ip_filter_State = ") + EnableWord(F.ChkLimitIp->Checked()));
    std::vector<std::pair<std::string, std::string>> ranges;
    TListItems* rows = F.LVLimitAdminIP->Items();
    for (int i = 0; i < rows->Count() && i < 4; ++i) {
        ranges.emplace_back(SubItem(rows->Item(i), 0), SubItem(rows->Item(i), 1));
    }
    Add(AdminIpLine(ranges));
}

// The text into the file: complete before it replaces what the file held.
void SaveText(const std::string& fileName, const std::string& bytes) {
    const std::string partial = fileName + ".part";
    try {
        WriteFileBytes(partial, bytes);
    } catch (const std::exception&) {
        DeleteFile(partial);
        throw;
    }
    if (!RenameFile(partial, fileName)) {
        DeleteFile(partial);
        throw EInOutError("Cannot replace file \"" + fileName + "\".");
    }
}

}  // namespace

int TConfig_VNX_7350::SaveConfigFile(TListItem* device, const std::string& fileName) {
    TStrings& out = *LBoxCfgFile->Items();
    out.BeginUpdate();
    const ScopeExit endUpdate([&out] { out.EndUpdate(); });
    try {
        ConfigWriter(*this, device).Build();
        const std::string text = ConfigText(out.List());
        SaveText(fileName, CipheredConfig ? EncipherConfigText(text) : text);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

void TConfig_VNX_7350::WriteMssidParaLines() {
    TStrings& out = *LBoxCfgFile->Items();
    WalkProfiles(
        LVMultiSSID, [&](TListItem* row, int n) { out.Add(MssidParaLine(n, SubItem(row, 5))); },
        [&](int k) { out.Add(MssidParaLine(k, "disable")); });
}

void TConfig_VNX_7350::WriteMssidAccountLines() {
    TStrings& out = *LBoxCfgFile->Items();
    std::vector<std::string> wmm;
    std::vector<std::string> broadcast;
    TListItems* settings = LVAddMultiSSID11g->Items();
    WalkProfiles(
        LVMultiSSID,
        [&](TListItem*, int n) {
            const TListItem* setting = n - 1 < settings->Count() ? settings->Item(n - 1) : nullptr;
            out.Add(MssidAccountLine(n, setting ? LowerCase(SubItem(setting, 0)) : std::string()));
            wmm.push_back(setting ? SubItem(setting, 1) : std::string());
            broadcast.push_back(setting ? SubItem(setting, 2) : std::string());
        },
        [&](int k) {
            out.Add(
                MssidAccountLine(k, "disable " + Panel11gAccountServer->Caption() + " " + Ed11gAccountingPort->Text()));
            wmm.emplace_back("enable");
            broadcast.emplace_back("enable");
        });
    out.Add(MssidWmmLine(wmm));
    out.Add(MssidBroadcastLine(broadcast));
}
