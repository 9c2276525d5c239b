// The configuration writer: the editor's key map, pages, lists and unit state as a device
// configuration text, built in LBoxCfgFile (the View File page) and saved plain, or enciphered
// when the configuration came enciphered from the device (the steps both editors share are in
// WriterSteps.h).
//
// The writer does not validate (Apply does that before the main window calls it).
#include <string>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigContent.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "PageControls.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WriterSteps.h"

using config_writer::EnableWord;
using pages::OneOf;
using pages::SubItemText;

namespace {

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

class ConfigWriter : config_writer::WriterSteps {
public:
    ConfigWriter(TConfig_VNX_7350& form, TListItem* device) : WriterSteps(form, device), F(form) {}
    // The form with this editor's own controls (the shared steps reach it as the base form).
    TConfig_VNX_7350& F;

    void Build();

private:
    std::string KeyValue(const std::string& name, const std::string& value) const;
    void WriteStates();
    void WriteMssidAccountLines();
};

void ConfigWriter::Build() {
    WriteKeyLines([this](const std::string& name, const std::string& value) { return KeyValue(name, value); },
                  DeviceKeyLine);
    DropEmptyLines();
    WriteLists();
    if (F.TabShtMultiSSID->TabVisible()) WriteMultiSsid();
    if (F.TabShtMultiSSIDver->TabVisible()) WriteMultiSsidVlan([this] { F.WriteMssidParaLines(); });
    WriteMonitorPages();
    WriteTraps();
    WriteCapabilityLines();
    WriteStates();
    WriteMssidAccountLines();
    if (F.State.DeviceCapabilities[Capability::ApModeStringChangeSupported]) {
        Add(CapabilityLine(Capability::ApModeStringChangeSupported));
    }
    KeepWrittenSettings();
    if (Device) AddOnTop(GetDeviceField(Device, "Model Name"));
}

// The value a key line is written with: most keys take the key map's, some a global's or a
// control's, and the SSIDs the root SSID in the client and repeater modes.
std::string ConfigWriter::KeyValue(const std::string& name, const std::string& value) const {
    if (name == "80211g_ssid" || name == "80211a_ssid") {
        const bool rootSsid =
            OneOf(F.CBox11gAPMode->Text(), {"AP Client", "Wireless Client", "AP Repeater", "Universal Repeater"}) &&
            (F.State.RowFirmware.FirmwareMajor >= 2 || F.State.DeviceCapabilities[Capability::WdsForUs]);
        return rootSsid ? F.Ed11gRootSSID->Text() : value;
    }
    if (name == "80211g_passphrase") return F.State.PassPhrase11g;
    if (name == "80211g_group_key_update_interval") return F.State.GroupKeyInterval11g;
    if (name == "80211g_radius_server") return F.State.RadiusServer11g;
    if (name == "80211g_radius_port") return F.State.RadiusPort11g;
    if (name == "80211g_radius_secret") return F.State.RadiusSecret11g;
    if (name == "80211g_radius_2ndport") return F.Ed11gSndRadiusPort->Text();
    if (name == "80211g_radius_2ndsecret") return F.Ed11gSndRadiusSecret->Text();
    if (name == "80211g_account_2ndport") return F.Ed11gSndAccountingPort->Text();
    return value;
}

void ConfigWriter::WriteStates() {
    Add(std::string("snmp_status_notification = ") + EnableWord(F.ChkLBS->Checked()));
    Add(std::string("managent_vlan_status = ") + EnableWord(F.CbxAdminVID->ItemIndex() == 0));
    Add(std::string("80211g_radius_2ndmode = ") + EnableWord(F.chk11gSndRadiusMode->Checked()));
    Add(std::string("80211g_account_mode = ") + EnableWord(F.Chk11gAccountingMode->Checked()));
    Add(std::string("80211g_account_2ndmode = ") + EnableWord(F.Chk11gSndAccountingMode->Checked()));
    Add(std::string("ip_filter_State = ") + EnableWord(F.ChkLimitIp->Checked()));
    Add(AdminIpLine(F.AdminRanges()));
}

// The secondary SSIDs' accounting, WMM and broadcast: an accounting line for each of the seven,
// then one WMM and one broadcast line (settings of firmware 2.50 and later).
void ConfigWriter::WriteMssidAccountLines() {
    std::vector<std::string> wmm;
    std::vector<std::string> broadcast;
    TListItems* settings = F.LVAddMultiSSID11g->Items();
    const auto setting = [settings](int n) { return n - 1 < settings->Count() ? settings->Item(n - 1) : nullptr; };
    // The accounting as the secondary's row holds it (as read, or as its profile set it).
    const auto held = [&setting](int n) {
        const TListItem* row = setting(n);
        return row ? LowerCase(Trim(SubItemText(row, 0))) : std::string();
    };
    WalkProfiles(
        F.LVMultiSSID,
        [&](TListItem*, int n) {
            Add(MssidAccountLine(n, held(n)));
            wmm.push_back(setting(n) ? SubItemText(setting(n), 1) : std::string());
            broadcast.push_back(setting(n) ? SubItemText(setting(n), 2) : std::string());
        },
        [&](int k) {
            // A secondary without a profile has no accounting of its own: the primary's server
            // and port when there are both, else its row's (a line with an empty field would be
            // misread).
            const std::string server = Trim(F.Panel11gAccountServer->Caption());
            const std::string port = Trim(F.Ed11gAccountingPort->Text());
            Add(MssidAccountLine(k, !server.empty() && !port.empty() ? "disable " + server + " " + port : held(k)));
            wmm.emplace_back("enable");
            broadcast.emplace_back("enable");
        });
    Add(MssidWmmLine(wmm));
    Add(MssidBroadcastLine(broadcast));
}

}  // namespace

void TConfig_VNX_7350::BuildConfigLines(TListItem* device) { ConfigWriter(*this, device).Build(); }

int TConfig_VNX_7350::SaveConfigFile(TListItem* device, const std::string& fileName) {
    return config_writer::SaveConfigText(*this, fileName, [this, device] { BuildConfigLines(device); });
}

void TConfig_VNX_7350::WriteMssidParaLines() {
    TStrings& out = *LBoxCfgFile->Items();
    WalkProfiles(
        LVMultiSSID, [&](TListItem* row, int n) { out.Add(MssidParaLine(n, SubItemText(row, 5))); },
        [&](int k) { out.Add(MssidParaLine(k, "disable")); });
}
