// The writer: the editor's key table, pages, lists and state as a configuration text of
// firmware below 2.50, built in LBoxCfgFile (the View File page) and saved plain, or enciphered
// when the configuration came enciphered from the device.
//
// The writer does not validate (Apply does that before the main window calls it). A file is
// replaced only by a complete text: it is written beside the target and renamed into place.
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "MssidProfile.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240ConfigText.h"
#include "V240State.h"
#include "VNX_7350V240.h"

using namespace Vnx_7350v240;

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

class ConfigWriter {
public:
    ConfigWriter(TVNX_7350V240& form, TListItem* device) : F(form), Device(device), Out(*form.LBoxCfgFile->Items()) {}

    void Build();

private:
    std::string KeyValue(const std::string& name, const std::string& value) const;
    void WriteKeyLines();
    void DropEmptyLines();
    void WriteLists();
    void WriteMultiSsid();
    void WriteMultiSsidVlan();
    void WriteMonitorPages();
    void WriteTraps();
    // The lines of that name written so far take the value (each keeps its blank before "=").
    void Rewrite(const std::string& name, const std::string& value);
    void Add(const std::string& line) { Out.Add(line); }
    void AddOnTop(const std::string& line) { Out.Insert(0, line); }

    TVNX_7350V240& F;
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
    F.State.DataRateText = DataStatusText(rates);

    Out.Clear();
    WriteKeyLines();
    DropEmptyLines();
    WriteLists();
    if (F.TabShtMultiSSID->TabVisible()) WriteMultiSsid();
    if (F.TabShtMultiSSIDver->TabVisible()) WriteMultiSsidVlan();
    WriteMonitorPages();
    WriteTraps();
    if (F.State.UseAsciiCodes) AddOnTop("USEASCII");
    for (const std::string& line : CurrentCapabilities(F.State).WrittenLines(F.State.DataRateText)) Add(line);
    Add("80211g_MSSID_supported = " + F.State.MssidSupported);
    Add("80211g_mssid_version = " + F.State.MssidVersion);
    Add(std::string("snmp_status_notification = ") + EnableWord(F.ChkLBS->Checked()));
    Add(std::string("ip_filter_State = ") + EnableWord(F.ChkAdminIP->Checked()));
    Add("ip_filter_admin_ip =" + F.PanelAdminIP1->Caption() + " " + F.PanelAdminIP2->Caption());
    if (F.State.ApModeStringChangeSupported) Add(CapabilityLine(Capability::ApModeStringChangeSupported));
    if (Device) AddOnTop(GetDeviceField(Device, "Model Name"));
}

// The value a key line is written with: most keys take the key table's, the primary network's
// WPA settings the remembered ones, and the network names the root AP's in the client mode.
std::string ConfigWriter::KeyValue(const std::string& name, const std::string& value) const {
    if (name == "80211g_ssid" || name == "80211a_ssid") {
        const bool client = OneOf(F.CBox11gAPMode->Text(), {"AP Client", "Wireless Client"});
        return client && (RowFirmware.FirmwareMajor >= 2 || F.State.WdsForUs) ? F.Ed11gRootSSID->Text() : value;
    }
    if (name == "80211g_passphrase") return F.State.PassPhrase11g;
    if (name == "80211g_radius_server") return F.State.RadiusServer11g;
    if (name == "80211g_radius_port") return F.State.RadiusPort11g;
    if (name == "80211g_radius_secret") return F.State.RadiusSecret11g;
    if (name == "80211g_group_key_update_interval") return F.State.GroupKeyInterval11g;
    return value;
}

void ConfigWriter::WriteKeyLines() {
    WritingRules rules;
    rules.UseAsciiCodes = F.State.UseAsciiCodes;
    rules.ReadApModeToken = F.State.BridgeModeToken;
    const TStringList& keys = *F.KeyTable;
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string name = keys.Names(i);
        const std::string value = KeyValue(name, Trim(keys.ValueFromIndex(i)));
        if (name == "device_name") {
            // The done step decodes the name with the character-code flag of the newer
            // firmware's editor: coded by that flag, the row shows the name as typed.
            WrittenDeviceName = CharCoded(value, ::UseAsciiCodes);
            WrittenDeviceMac = Device ? GetDeviceField(Device, "Mac Address") : std::string();
        }
        const ConfigLine line = V240DeviceKeyLine(name, value, rules);
        Add(DeviceLineText(line.Name, line.Value));
    }
}

// Lines without a value go; so do the lines that make a device unique when one configuration is
// written to several devices.
void ConfigWriter::DropEmptyLines() {
    const bool several = Device && ConfigWriteDeviceCount > 1;
    const bool multipleMode = several && !F.CopyMode;
    for (int i = 0; i < Out.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(Out.Strings(i));
        const bool unique = OneOf(line.Name, {"ip", "mask", "gateway"}) || (multipleMode && line.Name == "device_name");
        if (!line.Value.empty() && !(several && unique)) continue;
        // A name left out is no name for the device's row either.
        if (line.Name == "device_name") {
            WrittenDeviceName.clear();
            WrittenDeviceMac.clear();
        }
        Out.Delete(i--);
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

// The three secondary SSIDs of the page without VLANs.
void ConfigWriter::WriteMultiSsid() {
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
    if (F.State.SiteSurveySupported) Add("80211g_site_survey_supported =enable");
    if (F.TabShtClientInfo->TabVisible()) Add("80211g_client_info =enable");
    AddOnTop(std::string("80211g_multiple_ssid_state =") + EnableWord(anyOn));
}

void ConfigWriter::WriteMultiSsidVlan() {
    AddOnTop("80211g_MSSID_supported =enable");
    AddOnTop(std::string("80211g_multiple_ssid_state =") + EnableWord(F.ChkMultiSSIDver->Checked()));
    F.BuildMssidParaLines();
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
        // The 802.11a box, hidden on this form, counts only together with another band.
        const bool band11b = F.ChkBand11b->Checked();
        const bool band11g = F.ChkBand11g->Checked();
        const int band = band11b || band11g ? RogueBandMask(F.ChkBand11a->Checked(), band11b, band11g) : 0;
        Add("rogue_ap_band=" + IntToStr(band));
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
    if (F.State.LbsSupported) {
        Add("snmp_LBS_supported = enable");
        Add("snmp_trap_server_ip = " + F.PanelTrapIP_Old->Caption());
    }
    if (F.State.TrapSupported) {
        Add("snmp_LBS_supported = enable");
        Add("snmp_trap_server_ip = " + F.PanelTrapIP->Caption());
        Add(std::string("trap_status = ") + EnableWord(F.ChkTrapstatus->Checked()));
        Add(std::string("trap_type_system = ") + EnableWord(F.ChkTrapSystem->Checked()));
        Add(std::string("trap_type_wireless = ") + EnableWord(F.ChkTrapWireless->Checked()));
    }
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

int TVNX_7350V240::SaveConfigFile(TListItem* device, const std::string& fileName) {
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

std::string TVNX_7350V240::WepKeyToDevice(const std::string& keyText) { return ::WepKeyToDevice(keyText); }

void TVNX_7350V240::BuildMssidParaLines() {
    // The row that stands for each secondary network: its caption's last digit, 1 to 7; the
    // first such row wins.
    std::array<const TListItem*, 8> rows{};
    TListItems* items = LVMultiSSID->Items();
    for (int i = 0; i < items->Count(); ++i) {
        const TListItem* row = items->Item(i);
        if (row->Caption() == "Primary") continue;
        const int n = MssidNumberOfCaption(row->Caption());
        if (n >= 1 && n <= 7 && !rows[static_cast<size_t>(n)]) rows[static_cast<size_t>(n)] = row;
    }
    TStrings& out = *LBoxCfgFile->Items();
    for (int n = 1; n <= 7; ++n) {
        const TListItem* row = rows[static_cast<size_t>(n)];
        out.Add(MssidParaLine(n, row ? SubItem(row, MssidColValue) : std::string("disable")));
    }
}
