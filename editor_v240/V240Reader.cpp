// The reader: a configuration text of firmware below 2.50 (a device's upload, or a .dcf file the
// user opened) into the editor's key table, its bound controls, its lists and its state; then
// the view after loading.
//
// Every load starts with a reset of the lists and most flags, reads the file, translates each line
// by the rules of its key, in file order, puts the lines of the bound keys into their controls and
// runs the pages' change handlers in their order. A key that the file lacks takes its origin's
// value (the lines the load appends: editorbase/ConfigOrigin.h), so nothing of an earlier load
// stays. Nothing escapes a load: a failure ends it with -1 and the form consistent.
#include <exception>
#include <string>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigLoad.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "ReaderSteps.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240ConfigText.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WepKeyPage.h"
#include "WirelessPage.h"

using namespace Vnx_7350v240;

namespace {

using config_reader::Contains;
using pages::OneOf;

// The item equal to the text, ignoring case; none when there is none.
void SelectItem(TComboBox* combo, const std::string& text) { pages::SelectText(combo, text); }

void Show(TControl* control, bool shown) { control->SetVisible(shown); }

// What one load reads from the lines for its later steps: what the newer firmware's reader
// remembers, and this reader's own counters.
struct ReaderScan : ConfigLoadMemory {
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
    rules.ApModeStringChange = F.State.DeviceCapabilities[Capability::ApModeStringChangeSupported];
    rules.BridgeModesShowWds =
        BridgeModesShowWds(F.State.RowFirmware.FirmwareVersion, F.State.RowFirmware.FirmwareVersionText);
    std::string value = ShownValue(name, raw, rules);

    if (name == "80211g_ap_mode") {
        S.ApMode11g = value;
        if (IsBridgeModeToken(raw)) F.State.BridgeModeToken = raw;
    }
    if (name == "80211g_auth_type") F.State.AuthType11gText = value;
    config_reader::TakePastedAddress(name, S.DeviceFile, value);
    if (name == "Country") CountryId = value;
    if (name == "80211g_channellist") F.State.ChannelList11g = value;
    config_reader::SuperGItemsOfLine(F, name, raw, value);
    F.State.DeviceCapabilities.ReadLine(name, raw);
    if (name == "80211g_MSSID_supported") {
        F.State.MssidSupported = raw;
        S.MssidPresent = true;
    }
    if (name == "80211g_data_status") F.State.DataRateTokens = DataRateTokensOf(raw);
    Record(name, raw, value);

    const std::string upper = UpperCase(name);
    if (Contains(upper, "KEY") && Contains(upper, "WEP")) {
        WepKeyPage(F).ReadKeyLine(name, value, S.Counters, F.State.MssidVersion == "2");
    } else if (Contains(upper, "80211G_MSSID_SECONDARY") && Contains(upper, "PARA") && F.State.MssidVersion == "2") {
        config_reader::ReadMssidProfileLine(F, value, upper, F.State.UseAsciiCodes, &S.MssidNumber);
    } else if (OneOf(name, {"device_name", "80211g_passphrase", "80211g_ssid", "80211a_ssid"})) {
        // Unquoted and decoded with the line's translation.
        if (name == "80211g_ssid") F.EdMasterSSID->SetText(value);
        if (name == "80211g_passphrase") F.State.PassPhrase11g = value;
    } else if (config_reader::ReadMacListLine(F, name, value)) {
        // Added to its list.
    } else if (upper == "DHCPS_STATIC_ENTRY") {
        config_reader::ReadStaticPoolEntry(F, value);
    } else if (upper == "DHCPS_DYNAMIC_ENTRY") {
        config_reader::ReadDynamicPoolEntry(F, value);
    }
    return ReadLineText({Trim(name), Trim(value)});
}

// What a line records beside its own value: scan fields, the editor's state and the controls that show them.
void LineRules::Record(const std::string& name, const std::string& raw, const std::string& value) {
    if (name == "80211g_mssid_version") {
        F.State.MssidVersion = raw;
    } else if (name == "ip_filter_State") {
        F.ChkAdminIP->SetChecked(value == "enable");
    } else {
        const config_reader::PrimaryWpaValues wpa{F.State.RadiusServer11g, F.State.RadiusPort11g,
                                                  F.State.RadiusSecret11g, F.State.GroupKeyInterval11g};
        config_reader::ReadPrimarySecurityLine(F, name, value, wpa);
    }
    config_reader::RememberValue(F, S, name, value);
}

// ---------------------------------------------------------------------------------------------

// Before a load: the lists emptied, the start values of the editor's state.
void ResetForLoad(TVNX_7350V240& f, bool deviceFile) {
    config_reader::ResetLoadControls(f);

    f.State.UseAsciiCodes = false;
    f.State.AuthType11gText.clear();
    f.State.BridgeModeToken.clear();
    f.State.PassPhrase11g.clear();
    f.State.RadiusSecret11g.clear();
    f.State.DataRateTokens = {};
    f.State.DeviceCapabilities.ResetForLoad(!deviceFile);
    f.State.VlanEnabled = !deviceFile;
    f.State.ConfigLoaded = false;
}

// The country, the AP-mode names and the 802.11a broadcast choice of the selected device.
void ReadDeviceRow(TVNX_7350V240& f, const ReaderScan& scan) {
    if (CountryId.empty()) CountryId = f.State.RowFirmware.FirmwareCountry;
    f.State.ApModeList = config_reader::ApModeCommaText(
        f.State.DeviceCapabilities[Capability::ApModeStringChangeSupported], f.State.RowFirmware);
    f.CBox11gAPMode->Items()->SetCommaText(f.State.ApModeList);
    SelectItem(f.CBox11gAPMode, scan.ApMode11g);
    config_reader::ShowDeviceCountry(f);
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
    f.TabShtClientInfo->SetTabVisible(f.State.DeviceCapabilities[Capability::ClientInfo]);
    f.TabShtLog->SetTabVisible(f.State.DeviceCapabilities[Capability::SysLogSupported]);
    f.TabShtRogueAP->SetTabVisible(f.State.DeviceCapabilities[Capability::RogueApSupported]);
    Show(f.LBwmm, f.State.DeviceCapabilities[Capability::WmmSupported]);
    Show(f.CBox11gWMM, f.State.DeviceCapabilities[Capability::WmmSupported]);
    Show(f.GBsnmp, f.State.DeviceCapabilities[Capability::SnmpSupported]);
    Show(f.LabelSNMPStatus, f.State.DeviceCapabilities[Capability::SnmpStatusSupported]);
    Show(f.CBoxSNMPStatus, f.State.DeviceCapabilities[Capability::SnmpStatusSupported]);
    if (!f.State.DeviceCapabilities[Capability::SnmpStatusSupported]) SelectItem(f.CBoxSNMPStatus, "Enable");
    Show(f.ChkLBS, f.State.DeviceCapabilities[Capability::SnmpLbsSupported]);
    Show(f.PanelTrapIP_Old, f.State.DeviceCapabilities[Capability::SnmpLbsSupported]);
    for (TControl* c : {static_cast<TControl*>(f.ChkTrapstatus), static_cast<TControl*>(f.PanelTrapIP),
                        static_cast<TControl*>(f.ChkTrapSystem), static_cast<TControl*>(f.ChkTrapWireless)}) {
        Show(c, f.State.DeviceCapabilities[Capability::TrapStatusSupport]);
    }
    Show(f.LabelTrapIP, f.State.DeviceCapabilities[Capability::SnmpLbsSupported] ||
                            f.State.DeviceCapabilities[Capability::TrapStatusSupport]);
}

void ShowDataRates(TVNX_7350V240& f) {
    Show(f.LBpreamble, f.State.DeviceCapabilities[Capability::PreambleSupported]);
    Show(f.CBox11gshortpreamble, f.State.DeviceCapabilities[Capability::PreambleSupported]);
    Show(f.GroupAdminIP, f.State.DeviceCapabilities[Capability::IpFilterSupported]);
    config_reader::ShowDataRates(f, f.State.DeviceCapabilities[Capability::DataControlSupported],
                                 f.State.DataRateTokens);
    ShowEveryRateState(f, AlwaysBasicRates(f));
}

// Two addresses in one value: "first second", the first empty when there is no blank; both "0.0.0.0" when empty.
// A configuration of firmware 2.50 and later holds four ranges, eight addresses: this firmware holds
// the first range alone, so only that shows and is written, and the log names the rest.
void ShowAdminAddresses(TVNX_7350V240& f, const std::string& list) {
    std::string first = "0.0.0.0";
    std::string second = "0.0.0.0";
    std::vector<std::string> words;
    for (int pos = 0; static_cast<size_t>(pos) < list.size();) {
        const std::string word = NextToken(pos, list, ' ');
        if (!word.empty()) words.push_back(word);
    }
    if (words.size() == 1) {
        first.clear();
        second = words[0];
    } else if (words.size() > 1) {
        first = words[0];
        second = words[1];
    }
    std::string left;
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] != "0.0.0.0") left += (left.empty() ? "" : " ") + words[i];
    }
    if (!left.empty() && ConfigFileLog) {
        ConfigFileLog("The administrator addresses " + left +
                      " are not written: firmware below 2.50 holds one range of administrator addresses.");
    }
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP1, first);
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP2, second);
}

// After the lines: the view after loading, the pages' change handlers in their order.
void RunView(TVNX_7350V240& f, const ReaderScan& scan, const std::vector<std::string>& loaded) {
    config_reader::StartView(f,
                             {f.State.ChannelOption11a, f.State.ChannelOption11g, f.State.StaticTurboOption11a,
                              f.State.DynamicTurboOption11a},
                             f.State.PassPhrase11g, f.State.RadiusSecret11g);
    const std::string apMode = f.CBox11gAPMode->Text();
    const bool client = apMode == "AP Client" || (scan.DeviceFile && apMode == "Wireless Client");
    if (client && f.IndexOfKey("80211g_ssid") >= 0) f.Ed11gRootSSID->SetText(KeyValue(f, "80211g_ssid"));
    const std::pair<const char*, TComboBox*> selected[] = {
        {"80211a_xr", f.CBox11aXR}, {"80211g_xr", f.CBox11gXR}, {"80211g_superg", f.CBox11gSuperG}};
    for (const auto& [key, combo] : selected) {
        if (f.IndexOfKey(key) >= 0) SelectItem(combo, KeyValue(f, key));
    }
    config_reader::ShowReadChoices(f, !LoadedValue(loaded, "80211g_xr").empty(),
                                   !LoadedValue(loaded, "80211a_xr").empty(), f.State.MssidSupported);
    ShowCapabilities(f);
    config_reader::ShowTrapStates(f, scan, f.State.DeviceCapabilities[Capability::SnmpLbsSupported],
                                  f.State.DeviceCapabilities[Capability::TrapStatusSupport]);
    config_reader::ShowReadSwitches(f, scan, f.State.VlanEnabled, f.State.RadiusPort11g);
    if (scan.DeviceFile) {
        f.CBox11gSuperGChange(f.CBox11gSuperG);
        f.CBox11gAPModeChange(f.CBox11bChannel);
    }
    f.CBox11gRateControlChange(f.CBox11gRateControl);
    if (f.State.RemoteLogState == "disable") f.ChkRemoteSyslogStatus->SetChecked(false);
    if (f.State.RemoteLogState == "enable") f.ChkRemoteSyslogStatus->SetChecked(true);
    config_reader::ShowConsoleProtocol(f, scan, f.State.DeviceCapabilities[Capability::ConsoleSupported]);
    ShowDataRates(f);
    ShowAdminAddresses(f, scan.AdminIp);
    Show(f.GBoxGroup, f.State.DeviceCapabilities[Capability::GroupingSupported]);
}

// The form from the lines read (none: the form only reset, for a read that follows).
int LoadConfiguration(TVNX_7350V240& f, const TStringList* read, bool deviceFile) {
    ReaderScan scan;
    scan.DeviceFile = deviceFile;
    int result = -1;
    // However the load ends, the handlers no longer hold back.
    const ScopeExit done([&f] { f.State.ConfigLoaded = true; });
    std::vector<std::string> loaded;
    config_reader::LoadStep(result, [&] {
        ResetForLoad(f, deviceFile);
        if (read) {
            f.LBoxCfgFile->Items()->Assign(*read);
            result = 0;
        }
        scan.Row = config_reader::SelectedDeviceRow();
        ReadRowFirmware(f.State.RowFirmware, scan.Row);
        TStrings* lines = f.LBoxCfgFile->Items();
        for (int i = 0; i < lines->Count(); ++i) loaded.push_back(lines->Strings(i));
        LineRules rules(f, scan);
        config_reader::ReadConfigLines(f, *lines, [&rules](const std::string& text) { return rules.Read(text); });
        if (scan.Row) ReadDeviceRow(f, scan);
    });
    config_reader::LoadStep(result, [&] { RunView(f, scan, loaded); });
    f.State.ConfigLoaded = true;
    config_reader::LoadStep(result, [&] {
        ShowLastPage(f.PageConfig, f.State.LastPageIndex);
        if (f.CBoxDHCPSvrControl->Text() == "Enable" && f.DynaIP->Caption() == "0.0.0.0") {
            f.ChkDynaPool->SetChecked(false);
        }
    });
    return result;
}

}  // namespace

int TVNX_7350V240::LoadLines(const TStringList* read, bool deviceFile) {
    return LoadConfiguration(*this, read, deviceFile);
}
