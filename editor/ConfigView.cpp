// The view after loading: which pages and controls the device's capabilities, firmware, model and
// country call for, the item lists its firmware understands, the country kept in system.ini, and
// the pages' change handlers run again in their order.
#include <exception>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigLoad.h"
#include "ConfigState.h"
#include "ConfigView.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "GuestSsidPage.h"
#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "PageWireless.h"
#include "ReaderSteps.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

using pages::OneOf;

void SelectItem(TComboBox* combo, const std::string& text) { pages::SelectText(combo, text); }

void Show(TControl* control, bool shown) { control->SetVisible(shown); }

// The value of the key map's line of that key ("" when it has none).
std::string KeyValue(const TConfig_VNX_7350& f, const std::string& key) {
    const int i = f.IndexOfKey(key);
    return i < 0 ? std::string() : f.KeyTable->ValueFromIndex(i);
}

// The value of the first line read whose name is the key, ignoring case.
std::string ReadValue(const TConfig_VNX_7350& f, const std::string& key) {
    const TStrings& lines = *f.LBoxCfgFile->Items();
    const int i = lines.IndexOfName(key);
    return i < 0 ? std::string() : lines.ValueFromIndex(i);
}

bool Has(const TConfig_VNX_7350& f, Capability capability) { return f.State.DeviceCapabilities[capability]; }

// The country, the AP-mode items and the 802.11a broadcast setting of the selected device.
void ReadDeviceCountry(TConfig_VNX_7350& f, const ConfigLoadMemory& m) {
    // A country already in CountryId, such as one the reader took from a "Country" line, wins; the
    // firmware's country only fills an empty one.
    if (CountryId.empty()) CountryId = f.State.RowFirmware.FirmwareCountry;
    f.CBox11gAPMode->Items()->SetCommaText(
        config_reader::ApModeCommaText(Has(f, Capability::ApModeStringChangeSupported), f.State.RowFirmware));
    // Looked up after the items are replaced, since the list depends on the firmware. An empty
    // mode selects nothing.
    f.CBox11gAPMode->SetItemIndex(m.ApMode11g.empty() ? -1 : f.CBox11gAPMode->Items()->IndexOf(m.ApMode11g));
    config_reader::ShowDeviceCountry(f);
}

// Each capability has its own check box and address panel, but they share one label, which
// therefore shows when either is present.
void ShowTrapControls(TConfig_VNX_7350& f, const ConfigLoadMemory& m) {
    const bool lbs = Has(f, Capability::SnmpLbsSupported);
    const bool trapStatus = Has(f, Capability::TrapStatusSupport);
    Show(f.ChkLBS, lbs);
    Show(f.PanelTrapIP_Old, lbs);
    Show(f.ChkTrapstatus, trapStatus);
    Show(f.PanelTrapIP, trapStatus);
    Show(f.LabelTrapIP, lbs || trapStatus);
    config_reader::ShowTrapStates(f, m, lbs, trapStatus);
}

void ShowDataRates(TConfig_VNX_7350& f) {
    Show(f.LBpreamble, Has(f, Capability::PreambleSupported));
    Show(f.CBox11gshortpreamble, Has(f, Capability::PreambleSupported));
    Show(f.GBoxAdminIp, Has(f, Capability::IpFilterSupported));
    config_reader::ShowDataRates(f, Has(f, Capability::DataControlSupported), f.State.DataRateTokens);
    ShowEveryRateState(f);
}

// The General page's groups under the console stand one under the other, whichever of them the
// device has: a group it lacks leaves no gap.
void StackGeneralGroups(TConfig_VNX_7350& f) {
    // `top` is where the next visible group goes. With the console box at 111 and 100 high, the
    // first group lands at 216; if that one is 80 high, the next lands at 301.
    int top = f.GBoxTelnet->Top() + f.GBoxTelnet->Height() + 5;
    for (TControl* group : {static_cast<TControl*>(f.GBsnmp), static_cast<TControl*>(f.GroupAdminIP),
                            static_cast<TControl*>(f.GBoxGroup)}) {
        if (!group->Visible()) continue;
        group->SetTop(top);
        top += group->Height() + 5;
    }
}

void ShowAdminRanges(TConfig_VNX_7350& f, const ConfigLoadMemory& m) {
    // ResetForLoad has already emptied the list, so returning here leaves it empty and the rows
    // added below count from 1 on every load.
    if (m.AdminIp.empty()) return;
    int number = 0;
    for (const auto& [start, end] : AdminIpRangesOf(m.AdminIp)) {
        TListItem* row = f.LVLimitAdminIP->Items()->Add();
        row->SetCaption(IntToStr(++number));
        row->SubItems()->Add(start);
        row->SubItems()->Add(end);
    }
}

}  // namespace

// Runs as the second step of LoadConfiguration, from the key map, the editor state and what
// LinePass left in the load memory. ResetForLoad has cleared ConfigLoaded by then, so the handlers
// called in the first part still see a load in progress.
void RunConfigView(TConfig_VNX_7350& f, const ConfigLoadMemory& m) {
    // The AP mode items and the fallback country come from the row's firmware, so without a row
    // both are left alone.
    if (m.Row) ReadDeviceCountry(f, m);
    config_reader::StartView(f,
                             {f.State.ChannelOption11a, f.State.ChannelOption11g, f.State.StaticTurboOption11a,
                              f.State.DynamicTurboOption11a},
                             f.State.PassPhrase11g, f.State.RadiusSecret11g);
    // In these modes the radio joins another access point, so the one SSID line fills the root
    // SSID field as well. The test reads the combo box, so the mode must have been selected before
    // this.
    if (OneOf(f.CBox11gAPMode->Text(), {"AP Client", "Wireless Client", "AP Repeater", "Universal Repeater"})) {
        const std::string ssid = KeyValue(f, "80211g_ssid");
        f.Ed11gRootSSID->SetText(ssid);
        f.Ed11bSSid->SetText(ssid);
    }
    SelectItem(f.CBox11aXR, KeyValue(f, "80211a_xr"));
    SelectItem(f.CBox11gXR, KeyValue(f, "80211g_xr"));
    SelectItem(f.CBox11gSuperG, KeyValue(f, "80211g_superg"));
    // Presence is judged by the lines in LBoxCfgFile, not by the key map; a line with an empty
    // value counts as absent.
    config_reader::ShowReadChoices(f, !ReadValue(f, "80211g_xr").empty(), !ReadValue(f, "80211a_xr").empty(),
                                   f.State.MssidSupported);
    f.TabShtClientInfo->SetTabVisible(Has(f, Capability::ClientInfo));
    f.TabShtLog->SetTabVisible(Has(f, Capability::SysLogSupported));
    f.TabShtRogueAP->SetTabVisible(Has(f, Capability::RogueApSupported));
    Show(f.LBwmm, Has(f, Capability::WmmSupported));
    Show(f.CBox11gWMM, Has(f, Capability::WmmSupported));
    Show(f.GBsnmp, Has(f, Capability::SnmpSupported));
    Show(f.LabelSNMPStatus, Has(f, Capability::SnmpStatusSupported));
    Show(f.CBoxSNMPStatus, Has(f, Capability::SnmpStatusSupported));
    // The box is hidden in this case and gets a fixed choice, whatever it held before.
    if (!Has(f, Capability::SnmpStatusSupported)) SelectItem(f.CBoxSNMPStatus, "Enable");
    ShowTrapControls(f, m);

    config_reader::ShowReadSwitches(f, m, f.State.VlanEnabled, f.State.RadiusPort11g);
    f.ShowAdminVlanSwitch();
    // The Super G and AP mode handlers run only when DeviceFile is set, while the band handler
    // between them runs for every load.
    if (m.DeviceFile) f.CBox11gSuperGChange(f.CBox11gSuperG);
    f.CBox11gOnlyChange(f.CBox11gOnly);
    if (m.DeviceFile) f.CBox11gAPModeChange(f.CBox11gAPMode);

    // Any state other than these two words leaves the box as it stands.
    if (f.State.RemoteLogState == "disable") f.ChkRemoteSyslogStatus->SetChecked(false);
    if (f.State.RemoteLogState == "enable") f.ChkRemoteSyslogStatus->SetChecked(true);
    config_reader::ShowConsoleProtocol(f, m, Has(f, Capability::ConsoleSupported));
    ShowDataRates(f);
    ShowAdminRanges(f, m);
    f.ShowFirstAdminRange();
    Show(f.GBoxGroup, Has(f, Capability::GroupingSupported));
    // Has to follow the calls that show or hide GBsnmp and GBoxGroup, because the stacking skips
    // hidden groups.
    StackGeneralGroups(f);

    // From here on the handlers no longer hold back. LoadConfiguration's ScopeExit sets the same
    // flag, which covers a load that fails before this point.
    f.State.ConfigLoaded = true;
    ShowLastPage(f.PageConfig, f.State.LastPageIndex);
    if (f.CBoxDHCPSvrControl->Text() == "Enable" && f.DynaIP->Caption() == "0.0.0.0") f.ChkDynaPool->SetChecked(false);
    // The switch is this editor's band mode ("80211g_bg_mode") whatever the configuration: one that
    // holds none (an older device's) shows none, which a write leaves out unless the user chooses.
    pages::SetItems(f.CBox11gOnly, {"Mixed", "11b_only", "11g_only"});
    // Selected only after the items are replaced, since the text is looked up among them.
    SelectItem(f.CBox11gOnly, m.BgMode);
    f.Label11gOnly->SetCaption("Wireless B/G Mode");
}

// ---------------------------------------------------------------------------------------------

void TConfig_VNX_7350::AdjustConfigFormView() {
    CBox11aAPModeChange(CBox11aAPMode);
    CBox11gAPModeChange(CBox11gAPMode);
    // The type read is selected between the AP mode handlers and CBox11gAuthTypeChange, so that
    // the latter works from the configuration's type and not from whatever is selected by then.
    SelectItem(CBox11gAuthType, State.AuthType11gText);
    CBox11aAuthTypeChange(CBox11aAuthType);
    CBox11gAuthTypeChange(CBox11gAuthType);
    CBox11aAclModeChange(CBox11aAclMode);
    CBox11bAclModeChange(CBox11bAclMode);
    if (Chk11aWireless->Checked()) CBox11aSuperAChange(CBox11aSuperA);
    // The 802.11g radio is switched on whatever was loaded, and its click handler is called
    // explicitly; the 802.11a handler above runs only if its radio is checked.
    Chk11gWireless->SetChecked(true);
    Chk11gWirelessClick(Chk11gWireless);
    CBox11gSuperGChange(CBox11gSuperG);
    CBox11gOnlyChange(CBox11gOnly);
    // Only profile version "1" takes this path; for version "2" the reader fills the profile rows
    // from their para lines.
    if (State.MssidSupported == "enable" && State.MssidVersion == "1") GuestSsidPage(*this).ShowReadStates();
    CBoxLoadBalanceChange(CBoxLoadBalance);
    // StackGeneralGroups measures from this box's top, so the position of the groups below depends
    // on this number.
    GBoxTelnet->SetTop(111);
}

// Clears every box and button first and then checks what the state names, so nothing from an
// earlier device remains. A BSS type other than the three known words leaves all three buttons
// unchecked.
void TConfig_VNX_7350::ApplyRogueApSettings() {
    TRadioButton* types[] = {RBtnAPBss, RBtnAPHoc, RBtnBoth};
    TCheckBox* bands[] = {ChkBand11a, ChkBand11b, ChkBand11g};
    // The order is part of the value's format: position i stands for bit i of the security number,
    // so moving an entry changes which box a stored bit checks.
    TCheckBox* kinds[] = {ChkSecurityOff,     ChkSecurityWep,     ChkSecurityWPAenter,   ChkSecurityWPAperson,
                          ChkSecuritywpa2eap, ChkSecuritywpa2psk, ChkSecuritywpaautoeap, ChkSecuritywpaautopsk};
    for (TRadioButton* type : types) type->SetChecked(false);
    for (TCheckBox* box : bands) box->SetChecked(false);
    for (TCheckBox* box : kinds) box->SetChecked(false);
    if (State.RogueApBssType == "infrastructure") RBtnAPBss->SetChecked(true);
    if (State.RogueApBssType == "ad_hoc") RBtnAPHoc->SetChecked(true);
    if (State.RogueApBssType == "any_bss") RBtnBoth->SetChecked(true);
    bool band[3] = {};
    // The three flags come back in the order of `bands`: a, b, g. When RogueBandsOf returns false,
    // all three boxes stay unchecked.
    if (RogueBandsOf(State.RogueApBand, band[0], band[1], band[2])) {
        for (size_t i = 0; i < 3; ++i) bands[i]->SetChecked(band[i]);
    }
    // A value that is no decimal number checks no security kind.
    int bits = 0;
    if (RogueSecurityBitsOf(State.RogueApSecurity, bits)) {
        // A value of 5 has bits 0 and 2 set and checks ChkSecurityOff and ChkSecurityWPAenter;
        // bits above the eighth are ignored.
        for (size_t i = 0; i < 8; ++i) kinds[i]->SetChecked((bits >> i) & 1);
    }
    // All three handlers run whichever button is checked, and only after every box has its final
    // state.
    RBtnAPHocClick(RBtnAPHoc);
    RBtnBothClick(RBtnBoth);
    RBtnAPBssClick(RBtnAPBss);
}
