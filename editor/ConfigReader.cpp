// The configuration reader: a device's configuration text (or a .dcf file the user opened) into
// the editor's key map, its bound controls, its list controls and the unit state; then the view
// after loading (ConfigView.cpp).
//
// Every load starts with a reset of the lists and most flags, reads the file, translates each line
// by the rules of its key, puts the lines of the bound keys into their controls and derives the
// view. A key that the file lacks takes its origin's value (the lines
// the load appends: editorbase/ConfigOrigin.h), so nothing of an earlier load stays. Nothing
// escapes a load: a failure ends it with -1 and the form consistent.
#include <exception>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigLoad.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "ConfigView.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "ReaderSteps.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyPage.h"

namespace {

using config_reader::Contains;
using pages::SetSubItemText;

// The pass over one configuration's lines: each line's translation and its effects on the form
// and the unit state, in the order of the rules.
class LinePass {
public:
    LinePass(TConfig_VNX_7350& form, ConfigLoadMemory& memory) : F(form), M(memory) {}

    // The line's text as the key map takes it: name "=" value, both trimmed and translated.
    std::string Read(const std::string& text);

private:
    void ReadControlLine(const std::string& name, const std::string& value);
    bool ReadListLine(std::string& name, std::string& value, const std::string& upper);
    bool ReadProfileLine(const std::string& value, const std::string& upper);
    void ReadMssidColumnLine(const std::string& value, int column);

    TConfig_VNX_7350& F;
    ConfigLoadMemory& M;
    WepKeyCounters Counters;
};

std::string LinePass::Read(const std::string& text) {
    ConfigLine line = SplitConfigLine(text);
    const std::string& name = line.Name;
    const std::string raw = line.Value;
    if (raw == "USEASCII") F.State.UseAsciiCodes = true;

    ReadingRules rules;
    rules.UseAsciiCodes = F.State.UseAsciiCodes;
    rules.ApModeStringChange = F.State.DeviceCapabilities[Capability::ApModeStringChangeSupported];
    rules.BridgeModesShowWds =
        BridgeModesShowWds(F.State.RowFirmware.FirmwareVersion, F.State.RowFirmware.FirmwareVersionText);
    std::string value = ShownValue(name, raw, rules);

    if (IsApModeKey(name) && IsBridgeModeToken(raw)) F.State.BridgeModeToken = raw;
    if (name == "80211g_auth_type") F.State.AuthType11gText = value;
    config_reader::TakePastedAddress(name, M.DeviceFile, value);
    if (name == "80211g_bg_mode") {
        M.BgMode = value;
        F.State.DataRateBandRead = value;
    }
    if (name == "Country") CountryId = value;
    if (name == "80211g_channellist") F.State.ChannelList11g = value;
    if (name == "80211g_turbo_allowed") M.TurboAllowed = value;
    config_reader::SuperGItemsOfLine(F, name, raw, value);
    if (F.State.DeviceCapabilities.ReadLine(name, raw)) {
        // A capability flag; nothing else reads the line.
    } else if (name == "80211g_MSSID_supported") {
        F.State.MssidSupported = raw;
        M.MssidPresent = true;
    } else if (name == "80211g_mssid_version") {
        F.State.MssidVersion = raw;
    }
    if (name == "80211g_data_status") {
        F.State.DataRateTokens = DataRateTokensOf(raw);
        F.State.DataRateTokensRead = F.State.DataRateTokens;
    }
    config_reader::RememberValue(F, M, name, value);
    ReadControlLine(name, value);

    std::string outName = name;
    ReadListLine(outName, value, UpperCase(name));
    return ReadLineText({outName, value});
}

// The lines whose values go to controls and globals beside their bound control.
void LinePass::ReadControlLine(const std::string& name, const std::string& value) {
    const config_reader::PrimaryWpaValues wpa{F.State.RadiusServer11g, F.State.RadiusPort11g, F.State.RadiusSecret11g,
                                              F.State.GroupKeyInterval11g};
    if (config_reader::ReadPrimarySecurityLine(F, name, value, wpa)) return;
    const bool enable = value == "enable";
    if (name == "managent_vlan_status") {
        F.CbxAdminVID->SetItemIndex(enable ? 0 : 1);
    } else if (name == "80211g_radius_2ndmode") {
        F.chk11gSndRadiusMode->SetChecked(enable);
    } else if (name == "80211g_account_mode") {
        F.Chk11gAccountingMode->SetChecked(enable);
        if (M.DeviceFile) F.Chk11gAccountingModeToUser->SetChecked(enable);
    } else if (name == "80211g_account_2ndmode") {
        F.Chk11gSndAccountingMode->SetChecked(enable);
    } else if (name == "ip_filter_State") {
        F.ChkLimitIp->SetChecked(enable);
    } else if (name == "80211g_radius_2ndserver") {
        F.State.SecondRadiusServer = value;
        KsEditConstraintExt::SetPanelText(F.Panel11gSndRadiusServer, value);
    } else if (name == "80211g_radius_2ndport") {
        F.State.SecondRadiusPort = value;
        F.Ed11gSndRadiusPort->SetText(value);
    } else if (name == "80211g_radius_2ndsecret") {
        F.State.SecondRadiusSecret = value;
        F.Ed11gSndRadiusSecret->SetText(value);
    }
}

// The list and key lines: at most one of them applies. False when none does.
bool LinePass::ReadListLine(std::string& name, std::string& value, const std::string& upper) {
    if (Contains(upper, "KEY") && Contains(upper, "WEP")) {
        WepKeyPage(F).ReadKeyLine(name, value, Counters, F.State.MssidVersion == "2");
    } else if (ReadProfileLine(value, upper)) {
        // Into the Multi-SSID profile rows.
    } else if (name == "device_name" || name == "80211g_passphrase" || name == "80211g_ssid") {
        // Unquoted and decoded with the line's translation.
        if (name == "80211g_ssid") F.EdMasterSSID->SetText(value);
        if (name == "80211g_passphrase") F.State.PassPhrase11g = value;
    } else if (config_reader::ReadMacListLine(F, name, value)) {
        // Added to its list.
    } else if (name == "80211a_acl_mode" || name == "80211g_acl_mode") {
        // Translated with the line.
    } else if (upper == "DHCPS_STATIC_ENTRY") {
        config_reader::ReadStaticPoolEntry(F, value);
    } else if (upper == "DHCPS_DYNAMIC_ENTRY") {
        config_reader::ReadDynamicPoolEntry(F, value);
    } else {
        return false;
    }
    return true;
}

// The lines of the secondary SSIDs' profiles: each one's para value (a profile-version
// configuration only), accounting setting, WMM and broadcast columns, which the writer writes
// whatever the page. False for any other line.
bool LinePass::ReadProfileLine(const std::string& value, const std::string& upper) {
    if (!Contains(upper, "80211G_MSSID_SECONDARY")) return false;
    if (Contains(upper, "PARA")) {
        if (F.State.MssidVersion == "2") config_reader::ReadMssidProfileLine(F, value, upper, F.State.UseAsciiCodes);
    } else if (Contains(upper, "ACCOUNT_SETTING")) {
        const int n = SecondaryNumber(upper, 7);
        TListItems* rows = F.LVAddMultiSSID11g->Items();
        if (n >= 1 && n <= rows->Count()) SetSubItemText(rows->Item(n - 1), 0, value);
    } else if (Contains(upper, "WMM")) {
        ReadMssidColumnLine(value, 1);
    } else if (Contains(upper, "BROADCAST")) {
        ReadMssidColumnLine(value, 2);
    } else {
        return false;
    }
    return true;
}

// One blank-separated word per profile row, in row order; words beyond the rows are dropped.
void LinePass::ReadMssidColumnLine(const std::string& value, int column) {
    TListItems* rows = F.LVAddMultiSSID11g->Items();
    const std::vector<std::string> words = BlankTokens(value, static_cast<size_t>(rows->Count()));
    for (size_t i = 0; i < words.size(); ++i) SetSubItemText(rows->Item(static_cast<int>(i)), column, words[i]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

namespace {

// The reset at the start of every load.
void ResetForLoad(TConfig_VNX_7350& f, bool deviceFile) {
    f.State.AuthType11gText.clear();
    f.State.DeviceCapabilities.ResetForLoad(!deviceFile);
    f.State.ConfigLoaded = false;
    f.State.DataRateTokens = {};
    config_reader::ResetLoadControls(f);
    f.LVLimitAdminIP->Items()->Clear();
    f.State.VlanEnabled = !deviceFile;
    f.State.UseAsciiCodes = false;
    f.State.BridgeModeToken.clear();
    f.State.PassPhrase11g.clear();
    f.State.RadiusSecret11g.clear();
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
    config_reader::LoadStep(result, [&] {
        ResetForLoad(f, deviceFile);
        memory.Row = config_reader::SelectedDeviceRow();
        ReadRowFirmware(f.State.RowFirmware, memory.Row);
        if (read) {
            f.LBoxCfgFile->Items()->Assign(*read);
            result = 0;
        }
        LinePass pass(f, memory);
        config_reader::ReadConfigLines(f, *f.LBoxCfgFile->Items(),
                                       [&pass](const std::string& text) { return pass.Read(text); });
    });
    config_reader::LoadStep(result, [&] { RunConfigView(f, memory); });
    return result;
}

}  // namespace

int TConfig_VNX_7350::LoadLines(const TStringList* read, bool deviceFile) {
    return LoadConfiguration(*this, read, deviceFile);
}
