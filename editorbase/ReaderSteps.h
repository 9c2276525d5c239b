// The steps both editors' readers take to load a configuration text into the form and to show it
// afterwards, on the editors' base form. What differs between the firmware generations comes in as
// a parameter; each editor's reader keeps its own line rules, its state and the order of its
// steps.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "ConfigLoad.h"
#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "MainFormBase.h"
#include "ScopeExit.h"

namespace config_reader {

// ---- Loading ----

// The file is read and checked before the form is reset: a file that cannot be read, a file the
// user opened whose lines are no configuration the editor takes (IsEditorConfiguration), or
// either one, a device's upload too, that lacks a line of its generation's whole configuration
// (MissingConfigurationLine, the first one missing named in the main window's log) leaves the
// form as it was. A refused upload leaves nothing for Apply to write (the engine's load step
// then fails the row); a refused Open leaves what Apply writes as it was. `load(read, deviceFile)` loads the lines read
// (none: the form only reset). A paste's address serves only the file it was meant for; an opened file's address is the
// form's (KeepFormAddress). The lines read are completed from their origin (config_origin)
// before they are loaded: a paste's target, whose upload is read first (PasteOriginFile; one that
// lacks a line is still the origin, the log naming its file and the line), the editor's device, or
// the factory.
int LoadConfigurationFile(TEditorFormBase& f, const std::string& fileName, bool deviceFile,
                          const std::function<int(const TStringList* read, bool deviceFile)>& load);

inline TListItem* SelectedDeviceRow() {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    return MainForm->DeviceListView->Selected();
}

// The General page's two administrator addresses show the device's first range of
// "ip_filter_admin_ip"; 0.0.0.0, the empty address, when it has none.
void ShowAdminAddressPanels(TEditorFormBase& f, const std::string& adminIp);

// The reset of the controls at the start of every load.
void ResetLoadControls(TEditorFormBase& f);

// One step of a load: an exception it throws fails the load (`result` -1) but ends only the step;
// the steps after it, the view among them, still run.
template <class Step>
void LoadStep(int& result, Step step) {
    try {
        step();
    } catch (const std::exception&) {
        result = -1;
    }
}

// A device writes its multi-SSID version after the profile lines that depend on it: the file's
// own version holds for the whole pass, or a first read would lose the profiles.
inline void ReadFileMssidVersion(const TStrings& lines, std::string& version) {
    for (int i = 0; i < lines.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(lines.Strings(i));
        if (line.Name == "80211g_mssid_version") version = line.Value;
    }
}

// Each line rewritten by `read(text)`, in file order. A line the form cannot take is kept
// nameless: it reaches no key.
template <class Read>
void ReadLines(TStrings& lines, Read read) {
    lines.BeginUpdate();
    const ScopeExit endUpdate([&lines] { lines.EndUpdate(); });
    for (int i = 0; i < lines.Count(); ++i) {
        try {
            lines.SetString(i, read(lines.Strings(i)));
        } catch (const std::exception&) {
            lines.SetString(i, "=" + Trim(lines.Strings(i)));
        }
    }
}

// Each bound key takes the first line of its name (ignoring case) and shows its value; a key no
// line names is emptied, its control too.
void FillKeyTable(TEditorFormBase& f);

// The pass over the lines read: the file's multi-SSID version first, then every line through the
// editor's own line rules (`readLine`, which returns the line as the form keeps it) with the lists
// that keep themselves sorted sorting once at the end, the names read remembered (HeldKeys), then
// the key table from the lines.
void ReadConfigLines(TEditorFormBase& f, TStrings& lines,
                     const std::function<std::string(const std::string&)>& readLine);

// ---- Line rules ----

inline bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A pending paste gives the "ip" line of the next device file its target's address, once.
inline void TakePastedAddress(const std::string& name, bool deviceFile, std::string& value) {
    if (name != "ip" || !deviceFile || !PasteTarget.PastePending) return;
    value = PasteTarget.PasteTargetIP;
    PasteTarget.PastePending = false;
}

// The Super G choices the device's turbo modes allow: by "80211g_turbo_allowed" when the device
// reports them, else by its AP mode (a repeater has only the two plain ones).
void SuperGItemsOfLine(TEditorFormBase& f, const std::string& name, const std::string& raw, const std::string& value);

// The values a load remembers for the view after it: in the load's memory, and the rogue-AP and
// remote-log settings in the editor's state.
void RememberValue(TEditorFormBase& f, ConfigLoadMemory& m, const std::string& name, const std::string& value);

// The editor's remembered settings of the primary SSID's WPA, which the multi-SSID pages share.
struct PrimaryWpaValues {
    std::string& RadiusServer;
    std::string& RadiusPort;
    std::string& RadiusSecret;
    std::string& GroupKeyInterval;
};

// The primary SSID's security lines beside their bound controls: the shown authentication, and
// the WPA settings remembered and shown on the multi-SSID pages; the master VLAN id. False when
// the line is none of them.
bool ReadPrimarySecurityLine(TEditorFormBase& f, const std::string& name, const std::string& value,
                             const PrimaryWpaValues& wpa);

// A MAC list line adds its address to its list. False when the line is none. An access list takes
// only a whole address: a damaged entry is left out, so it is never written back.
bool ReadMacListLine(TEditorFormBase& f, const std::string& name, const std::string& value);

// An enabled profile becomes a row of the per-radio multi-SSID list, numbered by its line's name.
// With `lastNumber` (the older firmware) a line whose name has no number takes the number of the
// profile line before it.
void ReadMssidProfileLine(TEditorFormBase& f, const std::string& value, const std::string& upper, bool useAsciiCodes,
                          int* lastNumber = nullptr);

// The entry is parsed and rebuilt by the form's static-pool entry reader; an entry it does not
// take adds no row.
void ReadStaticPoolEntry(TEditorFormBase& f, std::string& value);

// The fields of the dynamic pool go to the DHCP page as far as they are complete. The line keeps
// the whole entry; where the generation has it (DynamicPoolKeepsRestOfShort) an entry that ended
// early keeps only the part not consumed.
void ReadDynamicPoolEntry(TEditorFormBase& f, std::string& value);

// ---- The view after loading ----

// The texts the pages compare their entries with, the remembered pass phrase and RADIUS secret
// shown, then the form's view, the WEP status and the rogue-AP page.
struct OptionTexts {
    std::string& Channel11a;
    std::string& Channel11g;
    std::string& StaticTurbo11a;
    std::string& DynamicTurbo11a;
};
void StartView(TEditorFormBase& f, const OptionTexts& options, const std::string& passPhrase,
               const std::string& radiusSecret);

// The extended-range choices where the file has them, no RADIUS secret for the open types, and
// the multi-SSID page of the device's version when it has profiles.
void ShowReadChoices(TEditorFormBase& f, bool xr11g, bool xr11a, const std::string& mssidSupported);

// The AP-mode names the device's firmware shows, as a comma text.
inline const char* ApModeCommaText(bool apModeStringChange, const TRowFirmware& firmware) {
    if (apModeStringChange) return R"("Access Point","WDS with AP",WDS,"Universal Repeater","Wireless Client")";
    if (BridgeModesShowWds(firmware.FirmwareVersion, firmware.FirmwareVersionText)) {
        return R"("Access Point","WDS with AP",WDS,"AP Repeater","AP Client")";
    }
    return R"("Access Point","PtP Bridge","PtMP Bridge","AP Repeater","AP Client")";
}

// The selected device's country, kept in system.ini for the next start, and the 802.11a
// broadcast choice it allows.
void ShowDeviceCountry(TEditorFormBase& f);

// The trap switches and the trap server as read, then their handlers.
void ShowTrapStates(TEditorFormBase& f, const ConfigLoadMemory& m, bool lbsSupported, bool trapSupported);

// For a configuration that has a multi-SSID page: the secondary SSIDs of the page without VLANs,
// or the switches of the page with them (`vlanOn` the editor's flag of the VLAN switch,
// `radiusPort` the primary's RADIUS port it shows).
void ShowMultiSsidState(TEditorFormBase& f, const ConfigLoadMemory& m, bool& vlanOn, const std::string& radiusPort);

// The switches as read, in the order both editors show them: a secondary SSID whose encryption
// was "disable" shows "None", then the DHCP client and channel-scan switches, the multi-SSID page
// (ShowMultiSsidState) and the DHCP server switch.
void ShowReadSwitches(TEditorFormBase& f, const ConfigLoadMemory& m, bool& vlanOn, const std::string& radiusPort);

// The console choices the device has, the one read selected (none for a pair that names none).
void ShowConsoleProtocol(TEditorFormBase& f, const ConfigLoadMemory& m, bool consoleSupported);

// The twelve rate lists select the rates read, while the device controls its rates.
void ShowDataRates(TEditorFormBase& f, bool dataControlSupported, const std::array<std::string, 12>& tokens);

}  // namespace config_reader
