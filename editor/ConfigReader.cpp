// The configuration reader: a device's configuration text (or a .dcf file the user opened) into
// the editor's key map, its bound controls, its list controls and the unit state; then the view
// after loading (ConfigView.cpp).
//
// Every load starts with a reset of the lists and most flags, reads the file, translates each line
// by the rules of its key, puts the lines of the bound keys into their controls and derives the
// view. A key that the file lacks leaves its control, its line and its remembered value as they
// were. Nothing escapes a load: a failure ends it with -1 and the form consistent.
#include <exception>
#include <memory>
#include <unordered_map>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigLoad.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "ScopeExit.h"
#include "SortOnce.h"
#include "StaticPool.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyPage.h"

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A sub-item of a list row, the sub-items before it made as needed.
void SetSubItem(TListItem* row, int index, const std::string& text) {
    TStrings* items = row->SubItems();
    while (items->Count() <= index) items->Add("");
    items->SetString(index, text);
}

// The pass over one configuration's lines: each line's translation and its effects on the form
// and the unit state, in the order of the rules.
class LinePass {
public:
    LinePass(TConfig_VNX_7350& form, ConfigLoadMemory& memory) : F(form), M(memory) {}

    // The line's text as the key map takes it: name "=" value, both trimmed and translated.
    std::string Read(const std::string& text);

private:
    void ReadRememberedValue(const std::string& name, const std::string& value);
    void ReadControlLine(const std::string& name, const std::string& value);
    bool ReadListLine(std::string& name, std::string& value, const std::string& upper);
    void ReadMssidProfileLine(const std::string& value, const std::string& upper);
    void ReadMssidColumnLine(const std::string& value, int column);
    void ReadStaticPoolEntry(std::string& value);
    void ReadDynamicPoolEntry(const std::string& value);
    void SetSuperGItems(std::initializer_list<const char*> items);

    TConfig_VNX_7350& F;
    ConfigLoadMemory& M;
    WepKeyCounters Counters;
};

std::string LinePass::Read(const std::string& text) {
    ConfigLine line = SplitConfigLine(text);
    const std::string& name = line.Name;
    const std::string raw = line.Value;
    if (raw == "USEASCII") UseAsciiCodes = true;

    ReadingRules rules;
    rules.UseAsciiCodes = UseAsciiCodes;
    rules.ApModeStringChange = F.State.DeviceCapabilities[Capability::ApModeStringChangeSupported];
    rules.BridgeModesShowWds = BridgeModesShowWds(RowFirmware.FirmwareVersion, RowFirmware.FirmwareVersionText);
    std::string value = ShownValue(name, raw, rules);

    if (IsApModeKey(name) && IsBridgeModeToken(raw)) F.State.ReadApModeToken = raw;
    if (name == "80211g_auth_type") F.State.AuthTypeDisplay = value;
    if (name == "ip" && M.DeviceFile && PasteTarget.PastePending) {
        value = PasteTarget.PasteTargetIP;
        PasteTarget.PastePending = false;
    }
    if (name == "80211g_bg_mode" && M.DeviceFile) M.BgMode = value;
    if (name == "Country") CountryId = value;
    if (name == "80211g_channellist") F.State.DeviceChannelList = value;
    if (name == "80211g_turbo_allowed") {
        M.TurboAllowed = value;
        if (!value.empty() && F.State.DeviceCapabilities[Capability::AprTurboSupported]) {
            if (value == "enable") {
                SetSuperGItems(
                    {"Disable", "Super G without Turbo", "Super G with Static Turbo", "Super G with Dynamic Turbo"});
            } else if (value == "disable" || value == "no_turbo") {
                SetSuperGItems({"Enable", "Disable"});
            } else if (value == "dynamic_only") {
                SetSuperGItems({"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
            }
        }
    }
    if (name == "80211g_ap_mode" && !F.State.DeviceCapabilities[Capability::AprTurboSupported]) {
        if (raw == "repeater") {
            SetSuperGItems({"Enable", "Disable"});
        } else {
            SetSuperGItems({"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
        }
    }
    if (F.State.DeviceCapabilities.ReadLine(name, raw)) {
        // A capability flag; nothing else reads the line.
    } else if (name == "80211g_MSSID_supported") {
        F.State.MssidSupportedValue = raw;
        M.MssidPresent = true;
    } else if (name == "80211g_mssid_version") {
        F.State.MssidVersion = raw;
    }
    if (name == "80211g_data_status") {
        F.State.DataRateTokens = DataRateTokensOf(raw);
        F.State.DataRateTokensRead = F.State.DataRateTokens;
    }
    ReadRememberedValue(name, value);
    ReadControlLine(name, value);

    std::string outName = name;
    ReadListLine(outName, value, UpperCase(name));
    return ReadLineText({outName, value});
}

void LinePass::SetSuperGItems(std::initializer_list<const char*> items) {
    TStrings* list = F.CBox11gSuperG->Items();
    list->BeginUpdate();
    list->Clear();
    for (const char* item : items) list->Add(item);
    list->EndUpdate();
}

void LinePass::ReadRememberedValue(const std::string& name, const std::string& value) {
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
        if (name == r.Key) M.*r.Field = value;
    }
    static const char* const encryption[] = {"80211g_secondary1_encryption", "80211g_secondary2_encryption",
                                             "80211g_secondary3_encryption"};
    for (size_t i = 0; i < 3; ++i) {
        if (name == encryption[i]) M.SecondaryEncryption[i] = value;
    }
    if (name == "rogue_ap_bsstype") F.State.RogueApBssType = value;
    if (name == "rogue_ap_band") F.State.RogueApBand = value;
    if (name == "rogue_ap_security") F.State.RogueApSecurity = value;
    if (name == "remote_log_state") F.State.RemoteLogState = value;
}

// The lines whose values go to controls and globals beside their bound control.
void LinePass::ReadControlLine(const std::string& name, const std::string& value) {
    const bool enable = value == "enable";
    if (name == "managent_vlan_status") {
        F.CbxAdminVID->SetItemIndex(enable ? 0 : 1);
        if (!enable) F.EdVID->SetEnabled(false);
    } else if (name == "80211g_radius_2ndmode") {
        F.chk11gSndRadiusMode->SetChecked(enable);
    } else if (name == "80211g_account_mode") {
        F.Chk11gAccountingMode->SetChecked(enable);
        if (M.DeviceFile) F.Chk11gAccountingModeToUser->SetChecked(enable);
    } else if (name == "80211g_account_2ndmode") {
        F.Chk11gSndAccountingMode->SetChecked(enable);
    } else if (name == "ip_filter_State") {
        F.ChkLimitIp->SetChecked(enable);
    } else if (name == "80211g_auth_type") {
        F.EdSecurity->SetText(value);
        F.CBoxMSecru->SetItemIndex(F.CBoxMSecru->Items()->IndexOf(value));
    } else if (name == "80211g_radius_server") {
        F.State.SharedRadiusServer = value;
        KsEditConstraintExt::SetPanelText(F.Ed11gMRadiusServer, value);
    } else if (name == "80211g_radius_port") {
        F.State.SharedRadiusPort = value;
        F.Ed11gMRadiusPort->SetText(value);
    } else if (name == "80211g_radius_secret") {
        F.State.SharedRadiusSecret = value;
    } else if (name == "80211g_radius_2ndserver") {
        F.State.SecondRadiusServer = value;
        KsEditConstraintExt::SetPanelText(F.Panel11gSndRadiusServer, value);
    } else if (name == "80211g_radius_2ndport") {
        F.State.SecondRadiusPort = value;
        F.Ed11gSndRadiusPort->SetText(value);
    } else if (name == "80211g_radius_2ndsecret") {
        F.State.SecondRadiusSecret = value;
        F.Ed11gSndRadiusSecret->SetText(value);
    } else if (name == "80211g_group_key_update_interval") {
        F.State.SharedGroupKeyInterval = value;
        F.Ed11gMGrpKeyUpdInteval->SetText(value);
    } else if (name == "80211g_master_vlan_id") {
        F.State.MasterVlanId = value;
    }
}

// The list and key lines: at most one of them applies. False when none does.
bool LinePass::ReadListLine(std::string& name, std::string& value, const std::string& upper) {
    const bool profiles = F.State.MssidVersion == "2" && Contains(upper, "80211G_MSSID_SECONDARY");
    if (Contains(upper, "KEY") && Contains(upper, "WEP")) {
        WepKeyPage(F).ReadKeyLine(name, value, Counters, F.State.MssidVersion == "2");
    } else if (profiles && Contains(upper, "PARA")) {
        ReadMssidProfileLine(value, upper);
    } else if (profiles && Contains(upper, "ACCOUNT_SETTING")) {
        const int n = SecondaryNumber(upper, 7);
        TListItems* rows = F.LVAddMultiSSID11g->Items();
        if (n >= 1 && n <= rows->Count()) SetSubItem(rows->Item(n - 1), 0, value);
    } else if (profiles && Contains(upper, "WMM")) {
        ReadMssidColumnLine(value, 1);
    } else if (profiles && Contains(upper, "BROADCAST")) {
        ReadMssidColumnLine(value, 2);
    } else if (name == "device_name" || name == "80211g_passphrase" || name == "80211g_ssid") {
        // Unquoted and decoded with the line's translation.
        if (name == "80211g_ssid") F.EdMasterSSID->SetText(value);
        if (name == "80211g_passphrase") F.State.StoredPassPhrase = value;
    } else if (MacList list; MacListOfLine(name, list)) {
        TListBox* boxes[] = {F.LB11aAclMac, F.LB11bAclMac, F.LB11aRemoteAPMac, F.LB11gRemoteAPMac};
        boxes[static_cast<size_t>(list)]->Items()->Add(value);
    } else if (name == "80211a_acl_mode" || name == "80211g_acl_mode") {
        // Translated with the line.
    } else if (upper == "DHCPS_STATIC_ENTRY") {
        ReadStaticPoolEntry(value);
    } else if (upper == "DHCPS_DYNAMIC_ENTRY") {
        ReadDynamicPoolEntry(value);
    } else {
        return false;
    }
    return true;
}

// An enabled profile becomes a row of the per-radio multi-SSID list.
void LinePass::ReadMssidProfileLine(const std::string& value, const std::string& upper) {
    const int n = SecondaryNumber(upper, 7);
    if (n == 0) return;
    const MssidPara para = ReadMssidPara(value, UseAsciiCodes);
    if (para.State != "enable") return;
    TListItem* row = F.LVMultiSSID11g->Items()->Add();
    row->SetCaption("MSSID" + IntToStr(n));
    for (const std::string& text : {para.Ssid, std::string("11g"), para.Security, para.VlanId, para.KeyIndex, value}) {
        row->SubItems()->Add(text);
    }
}

// One blank-separated word per profile row, in row order; words beyond the rows are dropped.
void LinePass::ReadMssidColumnLine(const std::string& value, int column) {
    TListItems* rows = F.LVAddMultiSSID11g->Items();
    const std::vector<std::string> words = BlankTokens(value, static_cast<size_t>(rows->Count()));
    for (size_t i = 0; i < words.size(); ++i) SetSubItem(rows->Item(static_cast<int>(i)), column, words[i]);
}

// The entry is parsed and rebuilt by the static-pool dialog; an entry it does not take adds no row.
void LinePass::ReadStaticPoolEntry(std::string& value) {
    std::unique_ptr<TStaticPoolForm> dialog(new TStaticPoolForm(&F, ""));
    StaticPoolForm = dialog.get();
    dialog->SetEntry(value);
    value = dialog->GetEntry();
    if (value.empty()) return;
    TListItem* row = F.LVStaticPool->Items()->Add();
    row->SetCaption(dialog->EdMac->Text());
    row->SubItems()->Add(dialog->IP->Caption());
    row->SubItems()->Add(dialog->CBoxStatus->Text());
    row->SubItems()->Add(value);
}

// The fields of the dynamic pool go to the DHCP page as far as they are complete; the line keeps
// the whole entry.
void LinePass::ReadDynamicPoolEntry(const std::string& value) {
    const DynamicPoolEntry entry = ::ReadDynamicPoolEntry(value, UseAsciiCodes);
    const std::array<std::string, 7>& f = entry.Fields;
    const int read = entry.FieldsRead;
    TPanel* panels[] = {F.DynaIP, F.DynaSubMask, F.DynaGateway};
    for (int i = 0; i < 3 && i < read; ++i) KsEditConstraintExt::SetPanelText(panels[i], f[static_cast<size_t>(i)]);
    if (read > 3) F.EdDynaRange->SetText(f[3]);
    if (read > 4) F.EdLeaseTime->SetText(f[4]);
    if (read > 5) KsEditConstraintExt::SetPanelText(F.DynaDNS, f[5]);
    if (read > 6) KsEditConstraintExt::SetPanelText(F.DynaWins, f[6]);
    if (read < 7) return;
    F.EdDynaDomainName->SetText(entry.DomainName);
    F.CBoxDynaStatus->SetItemIndex(entry.Enabled ? 0 : 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

namespace {

// The reset at the start of every load.
void ResetForLoad(TConfig_VNX_7350& f, bool deviceFile) {
    f.State.AuthTypeDisplay.clear();
    f.State.DeviceCapabilities.ResetForLoad(!deviceFile);
    f.State.ConfigLoaded = false;
    f.State.DataRateTokens = {};
    for (TComboBox* combo : {f.CBox11gWepKeyAH1, f.CBox11gWepKeyAH2, f.CBox11gWepKeyAH3, f.CBox11gWepKeyAH4,
                             f.CBox11gKeyType1, f.CBox11gKeyType2, f.CBox11gKeyType3}) {
        combo->SetItemIndex(0);
    }
    f.ConfigListBox = f.LBoxCfgFile;
    for (TListBox* box : {f.LBoxCfgFile, f.LB11aAclMac, f.LB11bAclMac, f.LB11aRemoteAPMac, f.LB11gRemoteAPMac}) {
        box->Items()->Clear();
    }
    f.LVStaticPool->Items()->Clear();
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
    for (TListView* view :
         {f.LVRogueAPList, f.LVAPList, f.LVLog, f.LVLimitAdminIP, f.LVMultiSSID, f.LVMultiSSID11g, f.LVSiteSurvey}) {
        view->Items()->Clear();
    }
    for (TComboBox* combo : {f.CBoxBand, f.CBoxMIndex, f.CBoxKeyType}) combo->SetItemIndex(0);
    f.TabShtMultiSSIDver->SetTabVisible(true);
    f.TabShtMultiSSID->SetTabVisible(true);
    f.TabShtSitesurvery->SetTabVisible(false);
    f.State.VlanStateOn = !deviceFile;
    UseAsciiCodes = false;
    f.State.ReadApModeToken.clear();
    f.State.StoredPassPhrase.clear();
    f.State.SharedRadiusSecret.clear();
}

TListItem* SelectedDeviceRow() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

// Each bound key takes the first line of its name (ignoring case) and shows its value.
void PutLinesIntoKeyTable(TConfig_VNX_7350& f) {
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

}  // namespace

namespace {

// The form from the lines read (none: the form only reset, for a read that follows).
int LoadConfiguration(TConfig_VNX_7350& f, const TStringList* read, bool deviceFile) {
    ConfigLoadMemory memory;
    memory.DeviceFile = deviceFile;
    int result = -1;
    // However the load ends, the handlers no longer hold back.
    const ScopeExit done([&f] { f.State.ConfigLoaded = true; });
    try {
        ResetForLoad(f, deviceFile);
        memory.Row = SelectedDeviceRow();
        ReadRowFirmware(memory.Row);
        if (read) {
            f.LBoxCfgFile->Items()->Assign(*read);
            result = 0;
        }
        TStrings* lines = f.LBoxCfgFile->Items();
        // A device writes its multi-SSID version after the profile lines that depend on it: the
        // file's own version holds for the whole pass, or a first read would lose the profiles.
        for (int i = 0; i < lines->Count(); ++i) {
            const ConfigLine line = SplitConfigLine(lines->Strings(i));
            if (line.Name == "80211g_mssid_version") f.State.MssidVersion = line.Value;
        }
        LinePass pass(f, memory);
        const SortOnce sortOnce({f.LVMultiSSID11g, f.LVStaticPool});
        lines->BeginUpdate();
        const ScopeExit endUpdate([lines] { lines->EndUpdate(); });
        for (int i = 0; i < lines->Count(); ++i) {
            try {
                lines->SetString(i, pass.Read(lines->Strings(i)));
            } catch (const std::exception&) {
                // A line the form cannot take is skipped: nameless, it reaches no key.
                lines->SetString(i, "=" + Trim(lines->Strings(i)));
            }
        }
        PutLinesIntoKeyTable(f);
    } catch (const std::exception&) {
        result = -1;
    }
    try {
        RunConfigView(f, memory);
    } catch (const std::exception&) {
        result = -1;
    }
    return result;
}

// The file is read and checked before the form is reset: a file that cannot be read leaves the
// form as it was. A paste's address serves only the file it was meant for.
int LoadConfigurationFile(TConfig_VNX_7350& f, const std::string& fileName, bool deviceFile) {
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

int TConfig_VNX_7350::LoadConfigFile(const std::string& fileName) { return LoadConfigurationFile(*this, fileName, true); }

int TConfig_VNX_7350::OpenConfigFile(const std::string& fileName) {
    return LoadConfigurationFile(*this, fileName, false);
}

std::string TConfig_VNX_7350::WepKeyFromDevice(const std::string& keyText) { return ::WepKeyFromDevice(keyText); }

std::string TConfig_VNX_7350::WepKeyToDevice(const std::string& keyText) { return ::WepKeyToDevice(keyText); }
