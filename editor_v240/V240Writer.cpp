// The writer: the editor's key table, pages, lists and state as a configuration text of
// firmware below 2.50, built in LBoxCfgFile (the View File page) and saved plain, or enciphered
// when the configuration came enciphered from the device (the steps both editors share are in
// WriterSteps.h).
//
// The writer does not validate (Apply does that before the main window calls it).
#include <array>
#include <string>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigContent.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorLinks.h"
#include "MssidProfile.h"
#include "PageControls.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240ConfigText.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WriterSteps.h"

using namespace Vnx_7350v240;

namespace {

using config_writer::EnableWord;
using pages::OneOf;

class ConfigWriter : config_writer::WriterSteps {
public:
    ConfigWriter(TVNX_7350V240& form, TListItem* device) : WriterSteps(form, device), F(form) {}
    // The form with this editor's own controls (the shared steps reach it as the base form).
    TVNX_7350V240& F;

    void Build();

private:
    std::string KeyValue(const std::string& name, const std::string& value) const;
};

void ConfigWriter::Build() {
    WriteKeyLines([this](const std::string& name, const std::string& value) { return KeyValue(name, value); },
                  V240DeviceKeyLine);
    DropEmptyLines();
    WriteLists();
    if (F.TabShtMultiSSID->TabVisible()) WriteMultiSsid();
    if (F.TabShtMultiSSIDver->TabVisible()) WriteMultiSsidVlan([this] { F.BuildMssidParaLines(); });
    WriteMonitorPages();
    WriteTraps();
    WriteCapabilityLines();
    Add(std::string("snmp_status_notification = ") + EnableWord(F.ChkLBS->Checked()));
    Add(std::string("ip_filter_State = ") + EnableWord(F.ChkAdminIP->Checked()));
    Add("ip_filter_admin_ip =" + F.PanelAdminIP1->Caption() + " " + F.PanelAdminIP2->Caption());
    if (F.State.DeviceCapabilities[Capability::ApModeStringChangeSupported])
        Add(CapabilityLine(Capability::ApModeStringChangeSupported));
    KeepWrittenSettings();
    if (Device) AddOnTop(GetDeviceField(Device, "Model Name"));
}

// The value a key line is written with: most keys take the key table's, the primary network's
// WPA settings the remembered ones, and the network names the root AP's in the client mode.
std::string ConfigWriter::KeyValue(const std::string& name, const std::string& value) const {
    if (name == "80211g_ssid" || name == "80211a_ssid") {
        const bool client = OneOf(F.CBox11gAPMode->Text(), {"AP Client", "Wireless Client"});
        return client && (F.State.RowFirmware.FirmwareMajor >= 2 || F.State.DeviceCapabilities[Capability::WdsForUs])
                   ? F.Ed11gRootSSID->Text()
                   : value;
    }
    if (name == "80211g_passphrase") return F.State.PassPhrase11g;
    if (name == "80211g_radius_server") return F.State.RadiusServer11g;
    if (name == "80211g_radius_port") return F.State.RadiusPort11g;
    if (name == "80211g_radius_secret") return F.State.RadiusSecret11g;
    if (name == "80211g_group_key_update_interval") return F.State.GroupKeyInterval11g;
    return value;
}

}  // namespace

void TVNX_7350V240::BuildConfigLines(TListItem* device) { ConfigWriter(*this, device).Build(); }

int TVNX_7350V240::SaveConfigFile(TListItem* device, const std::string& fileName) {
    return config_writer::SaveConfigText(*this, fileName, [this, device] { BuildConfigLines(device); });
}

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
        out.Add(MssidParaLine(n, row ? pages::SubItemText(row, MssidColValue) : std::string("disable")));
    }
}
