// The reader: a configuration text of firmware below 2.50 (a device's upload, or a .dcf file the
// user opened) into the editor's key table, its bound controls, its lists and its state; then
// the view after loading.
//
// Every load starts with a reset of the lists and most flags, reads the file, translates each line
// by the rules of its key, in file order, puts the lines of the bound keys into their controls and
// runs the pages' change handlers in their order. A key that the file lacks leaves its control,
// its line and its remembered value as they were. Nothing escapes a load: a failure ends it with
// -1 and the form consistent.
#include <exception>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigLoad.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "KsIni.h"
#include "MainFormBase.h"
#include "ScopeExit.h"
#include "SortOnce.h"
#include "StaticPool.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240ConfigText.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WepKeyPage.h"

using namespace Vnx_7350v240;

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (text == t) return true;
    }
    return false;
}

void SetItems(TComboBox* combo, std::initializer_list<const char*> items) {
    TStrings* list = combo->Items();
    list->BeginUpdate();
    list->Clear();
    for (const char* item : items) list->Add(item);
    list->EndUpdate();
}

// The item equal to the text, ignoring case; none when there is none.
void SelectItem(TComboBox* combo, const std::string& text) { combo->SetItemIndex(combo->Items()->IndexOf(text)); }

void Show(TControl* control, bool shown) { control->SetVisible(shown); }

// What one load reads from the lines for its later steps.
struct ReaderScan {
    bool DeviceFile = true;    // a device's upload (LoadConfigFile), not a file the user opened
    TListItem* Row = nullptr;  // the main window's selected device row
    std::string ApModeText;
    std::array<std::string, 3> SecondaryEncryption;
    std::string TrapServerIp;
    std::string TrapTypeSystem;
    std::string TrapTypeWireless;
    std::string TrapStatus;
    std::string SshOption;
    std::string TelnetOption;
    std::string MultipleSsidState;
    std::string VlanState;
    std::string SnmpStatusNotification;
    std::string AdminIpList;
    bool MssidKeySeen = false;
    WepKeyCounters Counters;
    int MssidNumber = 0;  // the secondary of the last para line read
};

// The rules of one line, in their order: the translations and what each key records, then the
// one exclusive rule that matches (WEP keys, multi-SSID entries, quoted texts, lists, pools).
class LineRules {
public:
    LineRules(TVNX_7350V240& form, ReaderScan& scan) : F(form), S(scan) {}

    // The line as the list box keeps it: name "=" value, both trimmed.
    std::string Read(const std::string& text);

private:
    void Record(const std::string& name, const std::string& raw, const std::string& value);
    void SetSuperGItems(std::initializer_list<const char*> items);
    void ReadMssidPara(const std::string& value, const std::string& upper);
    void ReadStaticEntry(std::string& value);
    void ReadDynamicEntry(std::string& value);

    TVNX_7350V240& F;
    ReaderScan& S;
};

std::string LineRules::Read(const std::string& text) {
    const ConfigLine line = SplitConfigLine(text);
    std::string name = line.Name;
    const std::string raw = line.Value;
    if (raw == "USEASCII") F.State.UseAsciiCodes = true;

    ReadingRules rules;
    rules.UseAsciiCodes = F.State.UseAsciiCodes;
    rules.ApModeStringChange = F.State.ApModeStringChangeSupported;
    rules.BridgeModesShowWds = BridgeModesShowWds(RowFirmware.FirmwareVersion, RowFirmware.FirmwareVersionText);
    std::string value = V240ShownValue(name, raw, rules);

    if (name == "80211g_ap_mode") {
        S.ApModeText = value;
        if (IsBridgeModeToken(raw)) F.State.BridgeModeToken = raw;
    }
    if (name == "80211g_auth_type") F.State.AuthType11gText = value;
    if (name == "ip" && S.DeviceFile && PasteTarget.PastePending) {
        value = PasteTarget.PasteTargetIP;
        PasteTarget.PastePending = false;
    }
    if (name == "Country") CountryId = value;
    if (name == "80211g_channellist") F.State.ChannelList11g = value;
    if (name == "80211g_turbo_allowed" && !value.empty() && F.State.AprTurboSupported) {
        if (value == "enable") {
            SetSuperGItems(
                {"Disable", "Super G without Turbo", "Super G with Static Turbo", "Super G with Dynamic Turbo"});
        } else if (value == "disable" || value == "no_turbo") {
            SetSuperGItems({"Enable", "Disable"});
        } else if (value == "dynamic_only") {
            SetSuperGItems({"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
        }
    }
    if (name == "80211g_ap_mode" && !F.State.AprTurboSupported) {
        if (raw == "repeater") {
            SetSuperGItems({"Enable", "Disable"});
        } else {
            SetSuperGItems({"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
        }
    }
    DeviceCapabilitySet capabilities = CurrentCapabilities(F.State);
    if (capabilities.ReadLine(name, raw)) StoreCapabilities(F.State, capabilities);
    if (name == "80211g_MSSID_supported") {
        F.State.MssidSupported = raw;
        S.MssidKeySeen = true;
    }
    if (name == "80211g_data_status") F.State.DataRateStatus = DataRateTokensOf(raw);
    Record(name, raw, value);

    const std::string upper = UpperCase(name);
    if (Contains(upper, "KEY") && Contains(upper, "WEP")) {
        WepKeyPage(F).ReadKeyLine(name, value, S.Counters, F.State.MssidVersion == "2");
    } else if (Contains(upper, "80211G_MSSID_SECONDARY") && Contains(upper, "PARA") && F.State.MssidVersion == "2") {
        ReadMssidPara(value, upper);
    } else if (OneOf(name, {"device_name", "80211g_passphrase", "80211g_ssid", "80211a_ssid"})) {
        // Unquoted and decoded with the line's translation.
        if (name == "80211g_ssid") F.EdMasterSSID->SetText(value);
        if (name == "80211g_passphrase") F.State.PassPhrase11g = value;
    } else if (MacList list; MacListOfLine(name, list)) {
        TListBox* boxes[] = {F.LB11aAclMac, F.LB11bAclMac, F.LB11aRemoteAPMac, F.LB11gRemoteAPMac};
        boxes[static_cast<size_t>(list)]->Items()->Add(value);
    } else if (upper == "DHCPS_STATIC_ENTRY") {
        ReadStaticEntry(value);
    } else if (upper == "DHCPS_DYNAMIC_ENTRY") {
        ReadDynamicEntry(value);
    }
    return ReadLineText({Trim(name), Trim(value)});
}

// What a line records beside its own value: scan fields, the editor's state and the controls that show them.
void LineRules::Record(const std::string& name, const std::string& raw, const std::string& value) {
    if (name == "80211g_mssid_version") {
        F.State.MssidVersion = raw;
    } else if (name == "snmp_status_notification") {
        S.SnmpStatusNotification = value;
    } else if (name == "ip_filter_admin_ip") {
        S.AdminIpList = value;
    } else if (name == "snmp_trap_server_ip") {
        S.TrapServerIp = value;
    } else if (name == "trap_type_system") {
        S.TrapTypeSystem = value;
    } else if (name == "trap_type_wireless") {
        S.TrapTypeWireless = value;
    } else if (name == "trap_status") {
        S.TrapStatus = value;
    } else if (name == "ssh_option") {
        S.SshOption = value;
    } else if (name == "telnet_option") {
        S.TelnetOption = value;
    } else if (name == "80211g_multiple_ssid_state") {
        S.MultipleSsidState = value;
    } else if (name == "80211g_vlan_state") {
        S.VlanState = value;
    } else if (name == "rogue_ap_bsstype") {
        F.State.RogueApBssType = value;
    } else if (name == "rogue_ap_band") {
        F.State.RogueApBand = value;
    } else if (name == "rogue_ap_security") {
        F.State.RogueApSecurity = value;
    } else if (name == "remote_log_state") {
        F.State.RemoteLogState = value;
    } else if (name == "ip_filter_State") {
        F.ChkAdminIP->SetChecked(value == "enable");
    } else if (name == "80211g_auth_type") {
        F.EdSecurity->SetText(value);
        SelectItem(F.CBoxMSecru, value);
    } else if (name == "80211g_radius_server") {
        F.State.RadiusServer11g = value;
        KsEditConstraintExt::SetPanelText(F.Ed11gMRadiusServer, value);
    } else if (name == "80211g_radius_port") {
        F.State.RadiusPort11g = value;
        F.Ed11gMRadiusPort->SetText(value);
    } else if (name == "80211g_group_key_update_interval") {
        F.State.GroupKeyInterval11g = value;
        F.Ed11gMGrpKeyUpdInteval->SetText(value);
    } else if (name == "80211g_radius_secret") {
        F.State.RadiusSecret11g = value;
    } else if (name == "80211g_master_vlan_id") {
        F.State.MasterVlanId = value;
    }
    static const char* const encryption[] = {"80211g_secondary1_encryption", "80211g_secondary2_encryption",
                                             "80211g_secondary3_encryption"};
    for (size_t i = 0; i < 3; ++i) {
        if (name == encryption[i]) S.SecondaryEncryption[i] = value;
    }
}

void LineRules::SetSuperGItems(std::initializer_list<const char*> items) { SetItems(F.CBox11gSuperG, items); }

// An enabled secondary network becomes a row of the store list of the page with VLANs.
void LineRules::ReadMssidPara(const std::string& value, const std::string& upper) {
    const int n = SecondaryNumber(upper, 7);
    if (n != 0) S.MssidNumber = n;
    if (S.MssidNumber == 0) return;
    const MssidPara para = ::ReadMssidPara(value, F.State.UseAsciiCodes);
    if (para.State != "enable") return;
    TListItem* row = F.LVMultiSSID11g->Items()->Add();
    row->SetCaption("MSSID" + IntToStr(S.MssidNumber));
    for (const std::string& text : {para.Ssid, std::string("11g"), para.Security, para.VlanId, para.KeyIndex, value}) {
        row->SubItems()->Add(text);
    }
}

// The entry is parsed and rebuilt by the static-pool dialog; an entry it does not take adds no row.
void LineRules::ReadStaticEntry(std::string& value) {
    std::unique_ptr<TStaticPoolForm> dialog(new TStaticPoolForm(&F, ""));
    StaticPoolForm = dialog.get();
    const ScopeExit gone([] { StaticPoolForm = nullptr; });
    dialog->SetEntry(value);
    value = dialog->GetEntry();
    if (value.empty()) return;
    TListItem* row = F.LVStaticPool->Items()->Add();
    row->SetCaption(dialog->EdMac->Text());
    row->SubItems()->Add(dialog->IP->Caption());
    row->SubItems()->Add(dialog->CBoxStatus->Text());
    row->SubItems()->Add(value);
}

// The fields of the dynamic pool go to the DHCP page as far as they are complete. The line keeps
// the whole entry, or only the part not consumed when the entry ended early.
void LineRules::ReadDynamicEntry(std::string& value) {
    const DynamicPoolEntry entry = ::ReadDynamicPoolEntry(value, F.State.UseAsciiCodes);
    const std::array<std::string, 7>& f = entry.Fields;
    const int read = entry.FieldsRead;
    TPanel* panels[] = {F.DynaIP, F.DynaSubMask, F.DynaGateway};
    for (int i = 0; i < 3 && i < read; ++i) KsEditConstraintExt::SetPanelText(panels[i], f[static_cast<size_t>(i)]);
    if (read > 3) F.EdDynaRange->SetText(f[3]);
    if (read > 4) F.EdLeaseTime->SetText(f[4]);
    if (read > 5) KsEditConstraintExt::SetPanelText(F.DynaDNS, f[5]);
    if (read > 6) KsEditConstraintExt::SetPanelText(F.DynaWins, f[6]);
    if (read < 7) {
        value = entry.Rest;
        return;
    }
    F.EdDynaDomainName->SetText(entry.DomainName);
    F.CBoxDynaStatus->SetItemIndex(entry.Enabled ? 0 : 1);
}

// ---------------------------------------------------------------------------------------------

// Before a load: the lists emptied, the start values of the editor's state.
void ResetForLoad(TVNX_7350V240& f, bool deviceFile) {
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

    f.State.UseAsciiCodes = false;
    f.State.AuthType11gText.clear();
    f.State.BridgeModeToken.clear();
    f.State.PassPhrase11g.clear();
    f.State.RadiusSecret11g.clear();
    f.State.DataRateStatus = {};
    DeviceCapabilitySet capabilities = CurrentCapabilities(f.State);
    capabilities.ResetForLoad(!deviceFile);
    StoreCapabilities(f.State, capabilities);
    f.State.VlanEnabled = !deviceFile;
    f.State.ConfigLoaded = false;
}

TListItem* SelectedDeviceRow() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

// The firmware of the selected device row.
void ReadFirmware(TListItem* row) {
    if (!row) return;
    RowFirmware.FirmwareVersionText = GetDeviceField(row, "F/W Version");
    RowFirmware.FirmwareVersion = Copy(RowFirmware.FirmwareVersionText, 2, 4);
    const char major = RowFirmware.FirmwareVersionText.size() > 1 ? RowFirmware.FirmwareVersionText[1] : '\0';
    RowFirmware.FirmwareMajor = major >= '0' && major <= '9' ? major - '0' : -1;
}

// Each bound key takes the first line of its name (ignoring case) and shows its value.
void FillKeyTable(TVNX_7350V240& f) {
    const TStrings& lines = *f.LBoxCfgFile->Items();
    std::unordered_map<std::string, int> first;
    for (int i = 0; i < lines.Count(); ++i) first.emplace(UpperCase(lines.Names(i)), i);
    TStringList& keys = *f.KeyTable;
    for (int k = 0; k < keys.Count(); ++k) {
        const auto found = first.find(UpperCase(keys.Names(k)));
        if (found == first.end()) continue;
        keys.SetString(k, lines.Strings(found->second));
        f.PutValueToControl(static_cast<TControl*>(static_cast<TObject*>(keys.Objects(k))));
    }
}

// The country, the AP-mode names and the 802.11a broadcast choice of the selected device.
void ReadDeviceRow(TVNX_7350V240& f, const ReaderScan& scan) {
    if (CountryId.empty()) CountryId = Copy(RowFirmware.FirmwareVersionText, 6, 2);
    if (f.State.ApModeStringChangeSupported) {
        f.State.ApModeList = R"("Access Point","WDS with AP",WDS,"Universal Repeater","Wireless Client")";
    } else if (BridgeModesShowWds(RowFirmware.FirmwareVersion, RowFirmware.FirmwareVersionText)) {
        f.State.ApModeList = R"("Access Point","WDS with AP",WDS,"AP Repeater","AP Client")";
    } else {
        f.State.ApModeList = R"("Access Point","PtP Bridge","PtMP Bridge","AP Repeater","AP Client")";
    }
    f.CBox11gAPMode->Items()->SetCommaText(f.State.ApModeList);
    SelectItem(f.CBox11gAPMode, scan.ApModeText);
    if (GetDeviceField(scan.Row, "Model Name") == "VNX-7450AP") RowFirmware.FirmwareMajor = 2;
    CountryId = NormalisedCountryId(CountryId);
    if (MainForm) {
        try {
            KsIni(MainForm->AppDir + "system.ini").WriteString("System", "CountryId", CountryId);
        } catch (const std::exception&) {
            // A program folder that cannot be written keeps its old setting; the load goes on.
        }
    }
    const bool eu = CountryId == "eu";
    if (eu) SelectItem(f.CBox11aSSIDSuppress, "enable");
    f.CBox11aSSIDSuppress->SetEnabled(!eu);
    Show(f.CBox11aSSIDSuppress, !eu);
    Show(f.Label11aSSIDBroadCast, !eu);
}

// The value of the key table's line of that key ("" when it has none).
std::string KeyValue(const TVNX_7350V240& f, const std::string& key) {
    const int i = f.IndexOfKey(key);
    return i < 0 ? std::string() : Trim(f.KeyTable->ValueFromIndex(i));
}

// The value of the first loaded line of that name, ignoring case, without its outer quotes.
std::string LoadedValue(const std::vector<std::string>& loaded, const std::string& key) {
    for (const std::string& text : loaded) {
        const ConfigLine line = SplitConfigLine(text);
        if (SameText(line.Name, key)) return UnquotedDeviceText(line.Value, false);
    }
    return "";
}

void ShowCapabilities(TVNX_7350V240& f) {
    f.TabShtClientInfo->SetTabVisible(f.State.ClientInfoSupported);
    f.TabShtLog->SetTabVisible(f.State.SysLogSupported);
    f.TabShtRogueAP->SetTabVisible(f.State.RogueApSupported);
    Show(f.LBwmm, f.State.WmmSupported);
    Show(f.CBox11gWMM, f.State.WmmSupported);
    Show(f.GBsnmp, f.State.SnmpSupported);
    Show(f.LabelSNMPStatus, f.State.SnmpStatusSupported);
    Show(f.CBoxSNMPStatus, f.State.SnmpStatusSupported);
    if (!f.State.SnmpStatusSupported) SelectItem(f.CBoxSNMPStatus, "Enable");
    Show(f.ChkLBS, f.State.LbsSupported);
    Show(f.PanelTrapIP_Old, f.State.LbsSupported);
    for (TControl* c : {static_cast<TControl*>(f.ChkTrapstatus), static_cast<TControl*>(f.PanelTrapIP),
                        static_cast<TControl*>(f.ChkTrapSystem), static_cast<TControl*>(f.ChkTrapWireless)}) {
        Show(c, f.State.TrapSupported);
    }
    Show(f.LabelTrapIP, f.State.LbsSupported || f.State.TrapSupported);
}

void ShowTraps(TVNX_7350V240& f, const ReaderScan& scan) {
    f.ChkTrapSystem->SetChecked(scan.TrapTypeSystem == "enable");
    f.ChkTrapWireless->SetChecked(scan.TrapTypeWireless == "enable");
    f.ChkTrapstatus->SetChecked(scan.TrapStatus == "enable");
    f.ChkTrapstatusClick(f.ChkTrapstatus);
    f.ChkLBS->SetChecked(scan.SnmpStatusNotification == "enable");
    f.CBoxSNMPStatusChange(f.CBoxSNMPStatus);
    if (f.State.LbsSupported) KsEditConstraintExt::SetPanelText(f.PanelTrapIP_Old, scan.TrapServerIp);
    if (f.State.TrapSupported) KsEditConstraintExt::SetPanelText(f.PanelTrapIP, scan.TrapServerIp);
}

// For a configuration that has a multi-SSID page: the secondary SSIDs of the page
// without VLANs, or the switches of the page with them.
void ShowMultiSsid(TVNX_7350V240& f, const ReaderScan& scan) {
    if (!scan.MssidKeySeen) return;
    if (f.TabShtMultiSSID->TabVisible()) {
        for (TComboBox* security : {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3}) {
            f.CBox11gSecurity1Change(security);
        }
        for (TCheckBox* status : {f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus3}) {
            f.Chk11gSSIDStatus1Click(status);
        }
        return;
    }
    const std::string& vlan = scan.VlanState;
    const std::string& multiple = scan.MultipleSsidState;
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
    f.State.VlanEnabled = f.ChkVLANState->Checked();
    f.ChkVLANStateClick(f.ChkVLANState);
    f.EdGroupID->SetText(f.State.MasterVlanId);
    f.Ed11gMRadiusPort->SetText(f.State.RadiusPort11g);
    f.RefreshMssidVlanColumn();
}

void ShowConsole(TVNX_7350V240& f, const ReaderScan& scan) {
    TComboBox* console = f.CBoxConsoleProtocol;
    if (f.State.ConsoleSupported) {
        SetItems(console, {"None", "Telnet", "SSH"});
        const std::string& ssh = scan.SshOption;
        const std::string& telnet = scan.TelnetOption;
        if (ssh == "disable" && telnet == "disable") {
            console->SetItemIndex(0);
        } else if (ssh == "disable" && telnet == "enable") {
            console->SetItemIndex(1);
        } else if (ssh == "enable" && telnet == "disable") {
            console->SetItemIndex(2);
        } else {
            console->SetItemIndex(-1);
        }
    } else {
        SetItems(console, {"None", "Telnet"});
        console->SetItemIndex(scan.TelnetOption == "enable" ? 1 : 0);
    }
    f.CBoxConsoleProtocolChange(console);
}

void ShowDataRates(TVNX_7350V240& f) {
    Show(f.LBpreamble, f.State.PreambleSupported);
    Show(f.CBox11gshortpreamble, f.State.PreambleSupported);
    Show(f.GroupAdminIP, f.State.IpFilterSupported);
    Show(f.GBox11gDateRate, f.State.DataControlSupported);
    if (!f.State.DataControlSupported) return;
    TComboBox* combos[] = {f.CBox11gRate1M,  f.CBox11gRate2M,  f.CBox11gRate5M,  f.CBox11gRate11M,
                           f.CBox11gRate6M,  f.CBox11gRate9M,  f.CBox11gRate12M, f.CBox11gRate18M,
                           f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M};
    for (size_t i = 0; i < f.State.DataRateStatus.size(); ++i) SelectItem(combos[i], f.State.DataRateStatus[i]);
}

// Two addresses in one value: "first second", the first empty when there is no blank; both "0.0.0.0" when empty.
void ShowAdminAddresses(TVNX_7350V240& f, const std::string& list) {
    std::string first = "0.0.0.0";
    std::string second = "0.0.0.0";
    if (!list.empty()) {
        const size_t blank = list.find(' ');
        first = blank == std::string::npos ? std::string() : list.substr(0, blank);
        second = blank == std::string::npos ? list : list.substr(blank + 1);
    }
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP1, first);
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP2, second);
}

// After the lines: the view after loading, the pages' change handlers in their order.
void RunView(TVNX_7350V240& f, const ReaderScan& scan, const std::vector<std::string>& loaded) {
    f.State.ChannelOption11a = f.EdChannelOption11a->Text();
    f.State.ChannelOption11g = f.EdChannelOption11g->Text();
    f.State.StaticTurboOption11a = f.EdStaticTurboOption11a->Text();
    f.State.DynamicTurboOption11a = f.EdDynamicTurboOption11a->Text();
    f.Ed11gPassPhrase->SetText(f.State.PassPhrase11g);
    f.Ed11gRadiusSecret->SetText(f.State.RadiusSecret11g);
    f.AdjustConfigFormView();
    f.CBox11gWepStatusChange(f.CBox11gWepStatus);
    f.ApplyRogueApSettings();
    const std::string apMode = f.CBox11gAPMode->Text();
    const bool client = apMode == "AP Client" || (scan.DeviceFile && apMode == "Wireless Client");
    if (client && f.IndexOfKey("80211g_ssid") >= 0) f.Ed11gRootSSID->SetText(KeyValue(f, "80211g_ssid"));
    const std::pair<const char*, TComboBox*> selected[] = {
        {"80211a_xr", f.CBox11aXR}, {"80211g_xr", f.CBox11gXR}, {"80211g_superg", f.CBox11gSuperG}};
    for (const auto& [key, combo] : selected) {
        if (f.IndexOfKey(key) >= 0) SelectItem(combo, KeyValue(f, key));
    }
    const bool xr11g = !LoadedValue(loaded, "80211g_xr").empty();
    const bool xr11a = !LoadedValue(loaded, "80211a_xr").empty();
    Show(f.LbgXR, xr11g);
    Show(f.CBox11gXR, xr11g);
    Show(f.LbaXR, xr11a);
    Show(f.CBox11aXR, xr11a);
    if (OneOf(f.CBox11gAuthType->Text(), {"Open", "Shared", "Open System/Shared Key"}))
        f.Ed11gRadiusSecret->SetText("");

    const bool mssid = f.State.MssidSupported == "enable";
    f.TabShtMultiSSIDver->SetTabVisible(f.State.MssidVersion == "2" && mssid);
    f.TabShtMultiSSID->SetTabVisible(f.State.MssidVersion != "2" && mssid);
    ShowCapabilities(f);
    ShowTraps(f, scan);
    TComboBox* security[] = {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3};
    for (size_t i = 0; i < 3; ++i) {
        if (scan.SecondaryEncryption[i] == "disable") SelectItem(security[i], "None");
    }
    f.CBoxDhcpCliStatusChange(f.CBoxDhcpCliStatus);
    f.CBoxAutoChannelScanChange(f.CBoxAutoChannelScan);
    ShowMultiSsid(f, scan);
    f.CBoxDHCPSvrControlChange(f.CBoxDHCPSvrControl);
    if (scan.DeviceFile) {
        f.CBox11gSuperGChange(f.CBox11gSuperG);
        f.CBox11gAPModeChange(f.CBox11bChannel);
    }
    f.CBox11gRateControlChange(f.CBox11gRateControl);
    if (f.State.RemoteLogState == "disable") f.ChkRemoteSyslogStatus->SetChecked(false);
    if (f.State.RemoteLogState == "enable") f.ChkRemoteSyslogStatus->SetChecked(true);
    ShowConsole(f, scan);
    ShowDataRates(f);
    ShowAdminAddresses(f, scan.AdminIpList);
    Show(f.GBoxGroup, f.State.GroupingSupported);
}

// The form from the lines read (none: the form only reset, for a read that follows).
int LoadConfiguration(TVNX_7350V240& f, const TStringList* read, bool deviceFile) {
    ReaderScan scan;
    scan.DeviceFile = deviceFile;
    int result = -1;
    // However the load ends, the handlers no longer hold back.
    const ScopeExit done([&f] { f.State.ConfigLoaded = true; });
    std::vector<std::string> loaded;
    try {
        ResetForLoad(f, deviceFile);
        if (read) {
            f.LBoxCfgFile->Items()->Assign(*read);
            result = 0;
        }
        scan.Row = SelectedDeviceRow();
        ReadFirmware(scan.Row);
        TStrings* lines = f.LBoxCfgFile->Items();
        for (int i = 0; i < lines->Count(); ++i) loaded.push_back(lines->Strings(i));
        // A device writes its multi-SSID version after the entry lines that depend on it: the
        // file's own version holds for the whole pass, or a first read would lose the entries.
        for (const std::string& text : loaded) {
            const ConfigLine line = SplitConfigLine(text);
            if (line.Name == "80211g_mssid_version") f.State.MssidVersion = line.Value;
        }
        LineRules rules(f, scan);
        const SortOnce sortOnce({f.LVMultiSSID11g, f.LVStaticPool});
        lines->BeginUpdate();
        const ScopeExit endUpdate([lines] { lines->EndUpdate(); });
        for (int i = 0; i < lines->Count(); ++i) {
            try {
                lines->SetString(i, rules.Read(lines->Strings(i)));
            } catch (const std::exception&) {
                // A line the form cannot take is kept nameless: it reaches no key.
                lines->SetString(i, "=" + Trim(lines->Strings(i)));
            }
        }
        FillKeyTable(f);
        if (scan.Row) ReadDeviceRow(f, scan);
    } catch (const std::exception&) {
        result = -1;
    }
    try {
        RunView(f, scan, loaded);
    } catch (const std::exception&) {
        result = -1;
    }
    f.State.ConfigLoaded = true;
    try {
        ShowLastPage(f.PageConfig, f.State.LastPageIndex);
        if (f.CBoxDHCPSvrControl->Text() == "Enable" && f.DynaIP->Caption() == "0.0.0.0") {
            f.ChkDynaPool->SetChecked(false);
        }
    } catch (const std::exception&) {
        result = -1;
    }
    return result;
}

// The file is read and checked before the form is reset: a file that cannot be read leaves the
// form and the device row as they were. A paste's address serves only the file it was meant for.
int LoadConfigurationFile(TVNX_7350V240& f, const std::string& fileName, bool deviceFile) {
    if (fileName.empty()) {
        LoadConfiguration(f, nullptr, deviceFile);
        f.LoadedContent = false;
        return -1;
    }
    const ScopeExit pasted([] { PasteTarget.PastePending = false; });
    TStringList read;
    if (f.ReadConfigFileLines(read, fileName, deviceFile) != 0) {
        // What the form holds is not that device's configuration: Apply writes none of it.
        if (deviceFile) f.LoadedContent = false;
        return -1;
    }
    const int result = LoadConfiguration(f, &read, deviceFile);
    f.LoadedContent = result == 0;
    return result;
}

}  // namespace

int TVNX_7350V240::LoadConfigFile(const std::string& fileName) { return LoadConfigurationFile(*this, fileName, true); }

int TVNX_7350V240::OpenConfigFile(const std::string& fileName) { return LoadConfigurationFile(*this, fileName, false); }

std::string TVNX_7350V240::WepKeyFromDevice(const std::string& keyText) { return ::WepKeyFromDevice(keyText); }
