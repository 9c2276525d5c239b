// The steps both editors' writers take to build a device configuration text in LBoxCfgFile (the
// View File page) and to save it, on the editors' base form. What differs between the firmware
// generations comes in as a parameter; each editor's writer (derived from WriterSteps) keeps its
// key values and the order of its steps.
//
// A file is replaced only by a complete text, and on disk it is always enciphered
// (WriteDeviceConfig); a device fetches the text enciphered only when it came enciphered.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "CmdQueue.h"
#include "ConfigEnvelope.h"
#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "ScopeExit.h"
#include "SysUtils.h"

namespace config_writer {

inline const char* EnableWord(bool on) { return on ? "enable" : "disable"; }

// The "80211g_data_status" value: the one loaded, token by token, with the rates the user changed
// since the load (HeldDataStatusText).
std::string DataRatesText(const TEditorFormBase& f);

// The form's configuration built by `build` into LBoxCfgFile and saved enciphered; the device
// fetches it enciphered when it came enciphered from the device, else as plain text. 0 when saved, -1 when building or
// saving failed (a file that could not be written: why in ConfigWriteFailure).
template <class Build>
int SaveConfigText(TEditorFormBase& f, const std::string& fileName, Build build) {
    TStrings& out = *f.LBoxCfgFile->Items();
    out.BeginUpdate();
    const ScopeExit endUpdate([&out] { out.EndUpdate(); });
    f.ConfigWriteFailure.clear();
    try {
        build();
        const std::string text = ConfigText(out.List());
        WriteDeviceConfig(fileName, text, f.CipheredConfig);
        return 0;
    } catch (const EInOutError& failure) {
        f.ConfigWriteFailure = failure.what();
        return -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// The lines of the text being built and the steps on them that both writers take.
class WriterSteps {
public:
    WriterSteps(TEditorFormBase& form, TListItem* device) : F(form), Device(device), Out(*form.LBoxCfgFile->Items()) {}

protected:
    void Add(const std::string& line);
    void AddOnTop(const std::string& line);

    // The lines of that name written so far take the value (each keeps its blank before "=").
    void Rewrite(const std::string& name, const std::string& value);
    // Whether a line of that name has been written so far; the lines of that name go.
    bool Has(const std::string& name) const;
    void Remove(const std::string& name);

    // The text begun: the rate states it writes remembered, then a line per key of the key table,
    // its value from `keyValue(name, value)` and its line from `keyLine(name, value, rules)`, by
    // the editor's character codes and AP-mode family. The device name is remembered for the
    // device's row as it is written, character-coded by the rules.
    template <class KeyValue, class KeyLine>
    void WriteKeyLines(KeyValue keyValue, KeyLine keyLine) {
        F.State.WrittenDataStatus = DataRatesText(F);
        Out.Clear();
        WritingRules rules;
        rules.UseAsciiCodes = F.State.UseAsciiCodes;
        rules.ReadApModeToken = F.State.BridgeModeToken;
        const TStringList& keys = *F.KeyTable;
        for (int i = 0; i < keys.Count(); ++i) {
            const std::string name = keys.Names(i);
            const std::string value = keyValue(name, Trim(keys.ValueFromIndex(i)));
            if (name == "device_name") {
                WrittenDeviceName = CharCoded(value, rules.UseAsciiCodes);
                WrittenDeviceNameCoded = rules.UseAsciiCodes;
                WrittenDeviceMac = Device ? GetDeviceField(Device, "Mac Address") : std::string();
            }
            const ConfigLine line = keyLine(name, value, rules);
            // A key line may go under another name than its key's (a WEP key under its size's).
            if (F.State.Holds(name)) HeldLineNames.insert(UpperCase(line.Name));
            Add(DeviceLineText(line.Name, line.Value));
        }
    }

    // The character-code mark on top, the capability lines of the device as read (with the rate
    // states written) and the multi-SSID support and version.
    void WriteCapabilityLines();

    // Lines without a value go; so do the lines that make a device unique when one configuration
    // is written to several devices (its address, its name in the multiple-device mode), the
    // channel and turbo option lists written for any device unless the user changed them, the
    // address lines written for a device while the address group is unticked, and its name while
    // the name's box is unticked. Where the generation has it (AuthLineBeforeNext), an
    // authentication line of "Open System/Shared Key" changes places with the line after it, and
    // the pass goes on after both. One pass over the lines. Last, for a device, a channel its lists
    // do not hold goes (DropChannelsOutsideLists).
    void DropEmptyLines();

    // A channel line (802.11g, or 802.11a by the Super A choice) whose channel the device's lists do
    // not hold goes, and the main window's log names the device and the channel it keeps: the lists
    // the form shows are the device's own, but in a write to several devices each other device's are
    // those of the country its firmware text tells.
    void DropChannelsOutsideLists();

    // The MAC lists and the static pool, each while its list is enabled; a static entry no line
    // can carry (StaticPoolEntryCarried) fails the write (throws). Their lines are a list's
    // commands (clear, then add each entry), written whole: KeepWrittenSettings leaves them be.
    void WriteLists();

    // The last step of every write: a setting's lines stay when the loaded configuration holds
    // the setting or the user changed it (TEditorState::Writes); the others go, so the device
    // keeps its own. A file the user saves (no device row) keeps as well every line a whole
    // configuration of its generation holds, which Open demands (WholeConfigurationLinesOf): the
    // generation of the lines kept, so that a file of an older configuration stays one and gives
    // a device opened with it none of the values the newer settings showed from their origin. A
    // save that lacks such a line fails rather than leave a file that does not open again. While
    // the loaded lines are taken (TakeLoadedLines) every line stays.
    void KeepWrittenSettings();

    // The three secondary SSIDs of the multi-SSID page without VLANs.
    void WriteMultiSsid();

    // The multi-SSID page with VLANs; `paraLines` adds the profiles' lines.
    template <class ParaLines>
    void WriteMultiSsidVlan(ParaLines paraLines) {
        AddOnTop("80211g_MSSID_supported =enable");
        AddOnTop(std::string("80211g_multiple_ssid_state =") + EnableWord(F.ChkMultiSSIDver->Checked()));
        paraLines();
        // One line for the primary network's VLAN: the one this page keeps. The key line of the
        // VLAN edit (which shows whichever network's entry was edited last) gives way to it.
        const std::string& vlan = F.State.MasterVlanId;
        if (!vlan.empty()) {
            Remove("80211g_master_vlan_id");
            Add("80211g_master_vlan_id =" + vlan);
        }
        Rewrite("80211g_vlan_state", EnableWord(F.ChkVLANState->Checked()));
    }

    // The rogue-AP and log pages while their tabs are shown, and the console; the 802.11a band as
    // the generation counts it (Band11aOnlyWithOthers).
    void WriteMonitorPages();

    void WriteTraps();

    TEditorFormBase& F;
    TListItem* Device;
    TStrings& Out;

private:
    // No name for the device's row: none is written.
    static void ForgetWrittenName();

    void AddListLine(const std::string& line);
    // The names (upper-cased) of the list lines written, and of the key lines whose key the
    // loaded configuration holds.
    std::set<std::string> ListNames;
    std::set<std::string> HeldLineNames;
};

// Right after a load that succeeded: what the writer writes for the form as the load left it,
// every line and the held rule aside, into TEditorState::LoadedLines, with the states the data
// rates show (DataRatesShownAtLoad). A key the configuration does not hold first takes the value
// its control shows (the value Apply or the user's leaving
// the control would give it), so that an untouched setting compares equal. The form, its key
// table, its View File lines and its state are otherwise left as they were.
void TakeLoadedLines(TEditorFormBase& f);

}  // namespace config_writer
