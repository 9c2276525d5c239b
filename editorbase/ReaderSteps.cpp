/*
 * Loads a configuration into the editor form, from reading its lines to showing the controls that
 * depend on several of them. LoadConfigurationFile frames the work: it reads and judges the lines,
 * completes them from their origins and hands the list to the caller's `load`. While that runs,
 * f.State.OwnLineCount tells ReadConfigLines and FillKeyTable where the configuration's own lines
 * end. The Read functions and RememberValue take single lines, partly into a ConfigLoadMemory; the
 * Show functions settle controls from it afterwards, so they need the lines read first.
 */
#include "ReaderSteps.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AclList.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigContent.h"
#include "ConfigEnvelope.h"
#include "ConfigLoad.h"
#include "ConfigOrigin.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "KsIni.h"
#include "MainFormBase.h"
#include "PageControls.h"
#include "ScopeExit.h"
#include "SortOnce.h"
#include "StaticPool.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WriterSteps.h"

namespace {

// A copy by value, so it keeps the lines as they are now while the list goes on changing.
std::vector<std::string> LinesOf(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

}  // namespace

// Returns 0 only when `load` ran on a list and returned 0. An empty name and a failed read give
// -1, and otherwise the result of `load` is passed on.
int config_reader::LoadConfigurationFile(TEditorFormBase& f, const std::string& fileName, bool deviceFile,
                                         const std::function<int(const TStringList* read, bool deviceFile)>& load) {
    // Without a file, `load` gets a null list and its result is not looked at. The form then
    // counts as not loaded, and a pending paste stays pending because the guard below is not yet
    // set up.
    if (fileName.empty()) {
        load(nullptr, deviceFile);
        f.LoadedContent = false;
        f.State.LoadedLines.clear();
        return -1;
    }
    // Clears the flag on every way out from here, exceptions included, so that a failed paste does
    // not turn the next device read into another paste.
    const ScopeExit pasted([] { PasteTarget.PastePending = false; });
    TStringList read;
    // A device's upload is judged whole when an operation loads it (the engine's load step, while
    // the command queue runs): that is how every read of a device reaches the editor.
    const bool judgeWhole = !deviceFile || (CommandQueue1 && CommandQueue1->IsRunning());
    const std::function<bool(const TStringList&)> takes = [&f, &fileName, deviceFile,
                                                           judgeWhole](const TStringList& lines) {
        // Tested first and for opened files only: a file that is no configuration of this editor
        // is turned down before its lines are checked for completeness, and without the log entry
        // below.
        if (!deviceFile && !IsEditorConfiguration(lines, f)) return false;
        if (!judgeWhole) return true;
        // A configuration cut short, plain or enciphered (the digest vouches only for the
        // envelope), a device's upload as much as a file, would reset every setting it lost, and
        // Apply would strip the device of them.
        const std::string missing = MissingConfigurationLine(lines);
        if (missing.empty()) return true;
        if (ConfigFileLog) {
            ConfigFileLog((deviceFile ? "The configuration the device sent, \"" + fileName + "\", was refused"
                                      : "The file \"" + fileName + "\" was not opened") +
                          ": it lacks the line \"" + missing + "\" that every configuration holds.");
        }
        return false;
    };
    // A paste shows the target's own settings where the source has none: the target's upload,
    // read in the same operation, is read first; without it the paste loads nothing. It is only
    // the origin of what the source lacks, so a target that lacks a line is no reason to refuse
    // the paste (it may be how the device is repaired): the factory's value fills that line.
    const bool paste = deviceFile && PasteTarget.PastePending && !f.PasteOriginFile.empty();
    if (paste) {
        const std::string& originFile = f.PasteOriginFile;
        const std::function<bool(const TStringList&)> takesOrigin = [&originFile](const TStringList& lines) {
            const std::string missing = MissingConfigurationLine(lines);
            if (!missing.empty() && ConfigFileLog) {
                ConfigFileLog("The configuration of the paste's target, \"" + originFile + "\", lacks the line \"" +
                              missing + "\": the factory's value stands in for what it lacks.");
            }
            return true;
        };
        TStringList own;
        // takesOrigin accepts whatever it is given, so a missing line is logged but does not end
        // the paste; only a failed read does.
        if (f.ReadConfigFileLines(own, f.PasteOriginFile, true, takesOrigin) != 0) {
            f.LoadedContent = false;
            f.State.LoadedLines.clear();
            return -1;
        }
        // The target's lines stay in the form after the paste, because the update of DeviceLines
        // further down is made for a device's own read only.
        f.State.DeviceLines = LinesOf(own);
    }
    if (f.ReadConfigFileLines(read, fileName, deviceFile, takes) != 0) {
        // A device's upload that failed leaves a form the read has reset: Apply writes none of it
        // until a load succeeds. A file the user opened and the reader refused changed nothing:
        // the form, and what Apply writes, stay as they were.
        if (deviceFile) {
            f.LoadedContent = false;
            f.State.LoadedLines.clear();
        }
        return -1;
    }
    // An opened file is often another device's: the form keeps the address it held.
    if (!deviceFile) KeepFormAddress(read, f);
    // Another device's configuration leaves the form's device its country, its channel lists and
    // every channel they do not hold.
    if (paste || !deviceFile) config_origin::KeepDeviceChannels(read, f, paste ? "pasted" : "opened");
    // Every setting the configuration lacks shows its origin's value; those lines come last and
    // count as not held.
    const bool ownRead = deviceFile && !paste;
    // Taken before the origins add their lines, so that what is later kept as DeviceLines is what
    // the device sent and no borrowed value.
    const std::vector<std::string> readLines = LinesOf(read);
    // Marks the border between the configuration's lines and those added next, so it must be set
    // before the loop. With 200 lines read and 15 added, indexes 0 to 199 are its own and 200 to
    // 214 come from an origin.
    f.State.OwnLineCount = read.Count();
    for (const std::vector<std::string>& origin : config_origin::OriginsOf(f, deviceFile, paste)) {
        config_origin::CompleteFromOrigin(read, origin);
    }
    const int ownCount = f.State.OwnLineCount;
    const int loadedCount = read.Count();
    int result = -1;
    {
        // Puts the count back to -1 even when `load` throws. To ReadConfigLines -1 means that each
        // line is the configuration's own, to FillKeyTable that no load is running. The count
        // needed afterwards was copied to ownCount above for this reason.
        const ScopeExit allOwn([&f] { f.State.OwnLineCount = -1; });
        result = load(&read, deviceFile);
    }
    // The View File page shows the configuration loaded, not its origin's lines.
    TStrings& shown = *f.LBoxCfgFile->Items();
    // The indexes fit only while the box holds exactly the lines handed to `load`; with another
    // count nothing is removed. Deleting from the end keeps the lower indexes valid.
    if (shown.Count() == loadedCount) {
        for (int i = loadedCount - 1; i >= ownCount; --i) shown.Delete(i);
    }
    // A device's own read is what a later load of its editor lacks; an editor for several devices
    // keeps none.
    if (ownRead) f.State.DeviceLines = result == 0 && !f.MultipleDeviceMode ? readLines : std::vector<std::string>{};
    // Whose channel lists the form shows: the device read; after a paste, the target's own. A load
    // that failed read no device (its row may lack the column).
    if (ownRead) {
        // No selected row gives an empty address, the same as a failed load.
        TListItem* row = result == 0 ? SelectedDeviceRow() : nullptr;
        f.State.ChannelListsMac = row ? GetDeviceField(row, "Mac Address") : std::string();
    } else if (paste) {
        f.State.ChannelListsMac.clear();
    }
    f.LoadedContent = result == 0;
    // What the writer writes for the form as the load left it: a setting the configuration does
    // not hold is written only when the user changes it from this.
    if (f.LoadedContent) {
        config_writer::TakeLoadedLines(f);
    } else {
        f.State.LoadedLines.clear();
    }
    return result;
}

void config_reader::ShowAdminAddressPanels(TEditorFormBase& f, const std::string& adminIp) {
    const auto ranges = AdminIpRangesOf(adminIp);
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP1, ranges.empty() ? "0.0.0.0" : ranges[0].first);
    KsEditConstraintExt::SetPanelText(f.PanelAdminIP2, ranges.empty() ? "0.0.0.0" : ranges[0].second);
}

void config_reader::ResetLoadControls(TEditorFormBase& f) {
    f.ConfigListBox = f.LBoxCfgFile;
    // The steps that read lists append their rows, so without this clearing the entries of the
    // previous load would stay in front of the new ones.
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
    // Both tabs are shown for now. ShowReadChoices later leaves one of them at most, and
    // ShowMultiSsidState goes by which one that is.
    f.TabShtMultiSSIDver->SetTabVisible(true);
    f.TabShtMultiSSID->SetTabVisible(true);
    f.TabShtSitesurvery->SetTabVisible(false);
    ShowAdminAddressPanels(f, "");
}

void config_reader::FillKeyTable(TEditorFormBase& f) {
    const TStrings& lines = *f.LBoxCfgFile->Items();
    std::unordered_map<std::string, int> first;
    // emplace keeps the first entry, so of two lines with the same key the earlier one counts.
    // Origin lines come last and therefore cannot displace a line of the configuration.
    for (int i = 0; i < lines.Count(); ++i) first.emplace(UpperCase(lines.Names(i)), i);
    TStringList& keys = *f.KeyTable;
    // The key table's first row of each control and of each name (ignoring case): a control
    // shows the value of the first row of its first row's name. Filling a row changes no name.
    std::unordered_map<const TObject*, int> controlRow;
    std::unordered_map<std::string, int> nameRow;
    for (int k = 0; k < keys.Count(); ++k) {
        // Rows without a control share the null key; that entry is not used, because the loop
        // below skips them before the lookup.
        controlRow.emplace(static_cast<const TObject*>(keys.Objects(k)), k);
        nameRow.emplace(UpperCase(keys.Names(k)), k);
    }
    // A key no line of a configuration loaded gives (neither the configuration nor its origin) is
    // emptied with its control: nothing of an earlier load stays. A reset alone empties nothing,
    // and the address stays the form's (an opened file's gives way to it: KeepFormAddress).
    const bool loading = f.State.OwnLineCount >= 0;
    for (int k = 0; k < keys.Count(); ++k) {
        const auto found = first.find(UpperCase(keys.Names(k)));
        const bool address = pages::OneOf(keys.Names(k), {"ip", "mask", "gateway"});
        // A key without a line keeps its row and control when no load is running, or when it is
        // part of the address.
        if (found == first.end() && (!loading || address)) continue;
        // The row takes the whole line, name included, so the name's letter case may change. The
        // lookups go through UpperCase and still match.
        keys.SetString(k, found == first.end() ? keys.Names(k) + "=" : lines.Strings(found->second));
        const auto* control = static_cast<const TObject*>(keys.Objects(k));
        if (!control) continue;
        const int row = controlRow.at(control);
        // Both lookups lead to this row or an earlier one, so the value shown is already filled
        // in. If a control stands at rows 4 and 9, row 9 shows the value of row 4 again, or of an
        // earlier row with row 4's name.
        const int shown = nameRow.at(UpperCase(keys.Names(row)));
        f.PutValueToControl(static_cast<TControl*>(const_cast<TObject*>(control)), keys.ValueFromIndex(shown));
    }
}

void config_reader::SuperGItemsOfLine(TEditorFormBase& f, const std::string& name, const std::string& raw,
                                      const std::string& value) {
    // The flag decides which of the two keys has a say: the turbo line when it is set, the AP mode
    // line when it is not. SetItems drops the selection, so the value has to be selected after
    // this step.
    const bool aprTurboSupported = f.State.DeviceCapabilities[Capability::AprTurboSupported];
    if (name == "80211g_turbo_allowed" && !value.empty() && aprTurboSupported) {
        if (value == "enable") {
            pages::SetItems(f.CBox11gSuperG, {"Disable", "Super G without Turbo", "Super G with Static Turbo",
                                              "Super G with Dynamic Turbo"});
        } else if (value == "disable" || value == "no_turbo") {
            pages::SetItems(f.CBox11gSuperG, {"Enable", "Disable"});
        } else if (value == "dynamic_only") {
            pages::SetItems(f.CBox11gSuperG, {"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
        }
    }
    if (name == "80211g_ap_mode" && !aprTurboSupported) {
        if (raw == "repeater") {
            pages::SetItems(f.CBox11gSuperG, {"Enable", "Disable"});
        } else {
            pages::SetItems(f.CBox11gSuperG, {"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"});
        }
    }
}

void config_reader::RememberValue(TEditorFormBase& f, ConfigLoadMemory& m, const std::string& name,
                                  const std::string& value) {
    struct Remembered {
        const char* Key;
        std::string ConfigLoadMemory::*Field;
    };
    // Pairs a key with the field that receives its value. A new key needs an entry here and a
    // field in ConfigLoadMemory.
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
        // Names are compared with their letter case, unlike in FillKeyTable. A second line with
        // the same key overwrites the value of the first.
        if (name == r.Key) m.*r.Field = value;
    }
    if (name == "ip_filter_admin_ip") ShowAdminAddressPanels(f, value);
    static const char* const encryption[] = {"80211g_secondary1_encryption", "80211g_secondary2_encryption",
                                             "80211g_secondary3_encryption"};
    for (size_t i = 0; i < 3; ++i) {
        // Secondary SSID n is kept at index n - 1, so "80211g_secondary2_encryption" fills element
        // 1. ShowReadSwitches uses the same index for the security combo.
        if (name == encryption[i]) m.SecondaryEncryption[i] = value;
    }
    if (name == "rogue_ap_bsstype") f.State.RogueApBssType = value;
    if (name == "rogue_ap_band") f.State.RogueApBand = value;
    if (name == "rogue_ap_security") f.State.RogueApSecurity = value;
    if (name == "remote_log_state") f.State.RemoteLogState = value;
}

bool config_reader::ReadPrimarySecurityLine(TEditorFormBase& f, const std::string& name, const std::string& value,
                                            const PrimaryWpaValues& wpa) {
    // The members of `wpa` can be assigned although the struct is const, so the values set here
    // reach the caller. The result tells whether the line was one of these keys.
    if (name == "80211g_auth_type") {
        f.EdSecurity->SetText(value);
        pages::SelectText(f.CBoxMSecru, value);
    } else if (name == "80211g_radius_server") {
        wpa.RadiusServer = value;
        KsEditConstraintExt::SetPanelText(f.Ed11gMRadiusServer, value);
    } else if (name == "80211g_radius_port") {
        wpa.RadiusPort = value;
        f.Ed11gMRadiusPort->SetText(value);
    } else if (name == "80211g_radius_secret") {
        // The secret is only handed back here; StartView puts the caller's secret into its field.
        wpa.RadiusSecret = value;
    } else if (name == "80211g_group_key_update_interval") {
        wpa.GroupKeyInterval = value;
        f.Ed11gMGrpKeyUpdInteval->SetText(value);
    } else if (name == "80211g_master_vlan_id") {
        // Kept for later: ShowMultiSsidState writes it to EdGroupID once the lines have been read.
        f.State.MasterVlanId = value;
    } else {
        return false;
    }
    return true;
}

bool config_reader::ReadMacListLine(TEditorFormBase& f, const std::string& name, const std::string& value) {
    MacList list;
    // False means that the line belongs to no MAC list and the caller may try it elsewhere.
    if (!MacListOfLine(name, list)) return false;
    const bool accessList = list == MacList::Acl11a || list == MacList::Acl11g;
    // An access list line with a malformed address is used up without adding an entry. The remote
    // AP lists take their text unchecked.
    if (accessList && !IsMacAddress(value)) return true;
    // Indexed by the MacList value, so the boxes must stand in the order of its enumerators.
    TListBox* boxes[] = {f.LB11aAclMac, f.LB11bAclMac, f.LB11aRemoteAPMac, f.LB11gRemoteAPMac};
    boxes[static_cast<size_t>(list)]->Items()->Add(value);
    return true;
}

void config_reader::ReadMssidProfileLine(TEditorFormBase& f, const std::string& value, const std::string& upper,
                                         bool useAsciiCodes, int* lastNumber) {
    int n = SecondaryNumber(upper, 7);
    if (lastNumber) {
        // With lastNumber given, a line without a number belongs to the last numbered one: after a
        // line for number 2, such a line also gets n = 2. With a null pointer it is skipped.
        if (n != 0) *lastNumber = n;
        n = *lastNumber;
    }
    if (n == 0) return;
    const MssidPara para = ReadMssidPara(value, useAsciiCodes);
    // A profile that is not enabled gets no row, but its number has already been remembered for
    // the lines that follow.
    if (para.State != "enable") return;
    TListItem* row = f.LVMultiSSID11g->Items()->Add();
    row->SetCaption("MSSID" + IntToStr(n));
    // The texts must follow the order of MssidColumn. The unsplit value comes last, as the para
    // value that the row rules rewrite later.
    for (const std::string& text : {para.Ssid, std::string("11g"), para.Security, para.VlanId, para.KeyIndex, value}) {
        row->SubItems()->Add(text);
    }
}

void config_reader::ReadStaticPoolEntry(TEditorFormBase& f, std::string& value) {
    const bool asciiCodes = f.State.UseAsciiCodes;
    const TStaticPoolEntryReader::Entry entry = f.StaticPoolEntries.Read(value, asciiCodes);
    // The caller's value is replaced by the line the reader returns, which may be empty. In that
    // case no row is made; otherwise this same text becomes the last column.
    value = entry.Line;
    if (value.empty()) return;
    TListItem* row = f.LVStaticPool->Items()->Add();
    row->SetCaption(entry.Mac);
    for (const std::string& text : {entry.Ip, entry.Status, value}) row->SubItems()->Add(text);
}

void config_reader::ReadDynamicPoolEntry(TEditorFormBase& f, std::string& value) {
    // The leading :: reaches the global parser; without it the name would find this function,
    // whose parameters differ.
    const DynamicPoolEntry entry = ::ReadDynamicPoolEntry(value, f.State.UseAsciiCodes);
    const std::array<std::string, 7>& fields = entry.Fields;
    const int read = entry.FieldsRead;
    TPanel* panels[] = {f.DynaIP, f.DynaSubMask, f.DynaGateway};
    // A short entry fills the fields it has. With four read, the three panels and the range are
    // set, while lease time, DNS, WINS, domain name and status keep what they showed.
    for (int i = 0; i < 3 && i < read; ++i) {
        KsEditConstraintExt::SetPanelText(panels[i], fields[static_cast<size_t>(i)]);
    }
    if (read > 3) f.EdDynaRange->SetText(fields[3]);
    if (read > 4) f.EdLeaseTime->SetText(fields[4]);
    if (read > 5) KsEditConstraintExt::SetPanelText(f.DynaDNS, fields[5]);
    if (read > 6) KsEditConstraintExt::SetPanelText(f.DynaWins, fields[6]);
    if (read < 7) {
        // Depending on the generation, the caller gets back only the part of a short entry that
        // was not read.
        if (f.Generation.DynamicPoolKeepsRestOfShort) value = entry.Rest;
        return;
    }
    f.EdDynaDomainName->SetText(entry.DomainName);
    // Item 0 of the combo stands for enabled, item 1 for disabled.
    f.CBoxDynaStatus->SetItemIndex(entry.Enabled ? 0 : 1);
}

void config_reader::StartView(TEditorFormBase& f, const OptionTexts& options, const std::string& passPhrase,
                              const std::string& radiusSecret) {
    // The option texts are taken before the view is adjusted and the handlers below run, so the
    // caller gets them as the form held them on entry. They reach the caller although the struct
    // is const.
    options.Channel11a = f.EdChannelOption11a->Text();
    options.Channel11g = f.EdChannelOption11g->Text();
    options.StaticTurbo11a = f.EdStaticTurboOption11a->Text();
    options.DynamicTurbo11a = f.EdDynamicTurboOption11a->Text();
    f.Ed11gPassPhrase->SetText(passPhrase);
    f.Ed11gRadiusSecret->SetText(radiusSecret);
    f.AdjustConfigFormView();
    f.CBox11gWepStatusChange(f.CBox11gWepStatus);
    f.ApplyRogueApSettings();
}

void config_reader::ShowReadChoices(TEditorFormBase& f, bool xr11g, bool xr11a, const std::string& mssidSupported) {
    f.LbgXR->SetVisible(xr11g);
    f.CBox11gXR->SetVisible(xr11g);
    f.LbaXR->SetVisible(xr11a);
    f.CBox11aXR->SetVisible(xr11a);
    if (pages::OneOf(f.CBox11gAuthType->Text(), {"Open", "Shared", "Open System/Shared Key"})) {
        // These types use no RADIUS secret. StartView writes that field, so this has to come after
        // it for the field to stay empty.
        f.Ed11gRadiusSecret->SetText("");
    }
    const bool mssid = mssidSupported == "enable";
    // Version "2" selects the first tab and any other version the second, so the two are not shown
    // together. Without support both are hidden.
    f.TabShtMultiSSIDver->SetTabVisible(f.State.MssidVersion == "2" && mssid);
    f.TabShtMultiSSID->SetTabVisible(f.State.MssidVersion != "2" && mssid);
}

void config_reader::ShowDeviceCountry(TEditorFormBase& f) {
    // The global is brought to a known code first, so the settings file and the test for "eu"
    // below work with the same value.
    CountryId = NormalisedCountryId(CountryId);
    if (MainForm) {
        try {
            KsIni(MainForm->AppDir + "system.ini").WriteString("System", "CountryId", CountryId);
        } catch (const std::exception&) {
            // A program folder that cannot be written keeps its old setting; the load goes on.
        }
    }
    const bool eu = CountryId == "eu";
    // For "eu" the choice is fixed to "enable" and its controls are hidden. Any other country
    // shows and enables them again but leaves the selected value as it is.
    if (eu) pages::SelectText(f.CBox11aSSIDSuppress, "enable");
    f.CBox11aSSIDSuppress->SetEnabled(!eu);
    f.CBox11aSSIDSuppress->SetVisible(!eu);
    f.Label11aSSIDBroadCast->SetVisible(!eu);
}

void config_reader::ShowTrapStates(TEditorFormBase& f, const ConfigLoadMemory& m, bool lbsSupported,
                                   bool trapSupported) {
    // Only the exact text "enable" checks a box, so a value that no line supplied leaves it
    // unchecked.
    f.ChkTrapSystem->SetChecked(m.TrapTypeSystem == "enable");
    f.ChkTrapWireless->SetChecked(m.TrapTypeWireless == "enable");
    f.ChkTrapstatus->SetChecked(m.TrapStatus == "enable");
    // The handler is called once the box has its loaded state, so that what depends on the box can
    // follow it.
    f.ChkTrapstatusClick(f.ChkTrapstatus);
    f.ChkLBS->SetChecked(m.SnmpStatusNotification == "enable");
    f.CBoxSNMPStatusChange(f.CBoxSNMPStatus);
    // Both panels take the same address, each under its own capability, so a device with both
    // fills both.
    if (lbsSupported) KsEditConstraintExt::SetPanelText(f.PanelTrapIP_Old, m.TrapServerIp);
    if (trapSupported) KsEditConstraintExt::SetPanelText(f.PanelTrapIP, m.TrapServerIp);
}

void config_reader::ShowMultiSsidState(TEditorFormBase& f, const ConfigLoadMemory& m, bool& vlanOn,
                                       const std::string& radiusPort) {
    if (!m.MssidPresent) return;
    // Relies on ShowReadChoices having settled the tabs. In this branch vlanOn and the VLAN boxes
    // stay untouched.
    if (f.TabShtMultiSSID->TabVisible()) {
        for (TComboBox* security : {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3}) {
            f.CBox11gSecurity1Change(security);
        }
        for (TCheckBox* status : {f.Chk11gSSIDStatus2, f.Chk11gSSIDStatus1, f.Chk11gSSIDStatus3}) {
            f.Chk11gSSIDStatus1Click(status);
        }
        return;
    }
    const std::string& vlan = m.VlanState;
    const std::string& multiple = m.MultipleSsidState;
    // Three pairs of states are known. Any other, such as VLAN enabled with multiple SSID disabled
    // or a missing value, leaves both boxes as they were.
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
    // Read from the box and not from the line, so it also holds for a pair that matched none of
    // the cases.
    vlanOn = f.ChkVLANState->Checked();
    f.ChkVLANStateClick(f.ChkVLANState);
    // Written after the click handler has run, so that the loaded VLAN id and port are what
    // remains in the fields.
    f.EdGroupID->SetText(f.State.MasterVlanId);
    f.Ed11gMRadiusPort->SetText(radiusPort);
    f.RefreshMssidVlanColumn();
}

void config_reader::ShowReadSwitches(TEditorFormBase& f, const ConfigLoadMemory& m, bool& vlanOn,
                                     const std::string& radiusPort) {
    TComboBox* security[] = {f.CBox11gSecurity1, f.CBox11gSecurity2, f.CBox11gSecurity3};
    for (size_t i = 0; i < 3; ++i) {
        // Has to precede ShowMultiSsidState, which runs the change handlers of these same combos.
        if (m.SecondaryEncryption[i] == "disable") pages::SelectText(security[i], "None");
    }
    f.CBoxDhcpCliStatusChange(f.CBoxDhcpCliStatus);
    f.CBoxAutoChannelScanChange(f.CBoxAutoChannelScan);
    ShowMultiSsidState(f, m, vlanOn, radiusPort);
    f.CBoxDHCPSvrControlChange(f.CBoxDHCPSvrControl);
}

void config_reader::ShowConsoleProtocol(TEditorFormBase& f, const ConfigLoadMemory& m, bool consoleSupported) {
    TComboBox* console = f.CBoxConsoleProtocol;
    if (consoleSupported) {
        // The refill clears the selection, and each known pair below sets it again. Any other
        // pair, such as both enabled, leaves nothing selected.
        pages::SetItems(console, {"None", "Telnet", "SSH"});
        const std::string& ssh = m.SshOption;
        const std::string& telnet = m.TelnetOption;
        if (ssh == "disable" && telnet == "disable") {
            console->SetItemIndex(0);
        } else if (ssh == "disable" && telnet == "enable") {
            console->SetItemIndex(1);
        } else if (ssh == "enable" && telnet == "disable") {
            console->SetItemIndex(2);
        }
    } else {
        pages::SetItems(console, {"None", "Telnet"});
        // Without console support there is no SSH item, so the SSH value is ignored and anything
        // but "enable" for Telnet selects "None".
        console->SetItemIndex(m.TelnetOption == "enable" ? 1 : 0);
    }
    f.CBoxConsoleProtocolChange(console);
}

void config_reader::ShowDataRates(TEditorFormBase& f, bool dataControlSupported,
                                  const std::array<std::string, 12>& tokens) {
    f.GBox11gDateRate->SetVisible(dataControlSupported);
    // The combos keep their earlier contents when the group is hidden.
    if (!dataControlSupported) return;
    // The order is that of the tokens, not of rising speed: 1, 2, 5 and 11 come before 6. Token 3
    // thus goes to the 11M combo and token 4 to the 6M combo.
    TComboBox* combos[] = {f.CBox11gRate1M,  f.CBox11gRate2M,  f.CBox11gRate5M,  f.CBox11gRate11M,
                           f.CBox11gRate6M,  f.CBox11gRate9M,  f.CBox11gRate12M, f.CBox11gRate18M,
                           f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M};
    // A token that is not among a combo's items leaves that combo without a selection.
    for (size_t i = 0; i < tokens.size() && i < std::size(combos); ++i) pages::SelectText(combos[i], tokens[i]);
}

std::string NormalisedCountryId(const std::string& country) {
    static const char* const kept[] = {"au", "sg", "tw", "la", "fr", "eu", "sk",
                                       "u2", "cz", "at", "vl", "hu", "ch", "jp"};
    for (const char* code : kept) {
        // The comparison respects letter case: "jp" is kept, while "JP" or an unlisted code
        // becomes "us". "us" needs no entry, since it falls through to itself.
        if (country == code) return country;
    }
    return "us";
}

void ShowLastPage(TPageControl* pages, int index) {
    // A hidden page is not opened and the current one stays. The range is tested first, because
    // Pages can only be asked for an existing index; an index outside it goes on to the control
    // unchanged.
    if (index >= 0 && index < pages->PageCount() && !pages->Pages(index)->TabVisible()) return;
    pages->SetActivePageIndex(index);
}

void config_reader::ReadConfigLines(TEditorFormBase& f, TStrings& lines,
                                    const std::function<std::string(const std::string&)>& readLine) {
    // Settled before any line is read, since ShowReadChoices picks the multi-SSID tab by this
    // version.
    ReadFileMssidVersion(lines, f.State.MssidVersion);
    // The rate states go back as loaded, token by token, but for the rates the user changes.
    f.State.DataStatusLoaded.clear();
    for (int i = 0; i < lines.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(lines.Strings(i));
        // Taken in a pass of its own before readLine sees the lines, so it is the value as loaded.
        // If the key occurs twice, the later line counts.
        if (line.Name == "80211g_data_status") f.State.DataStatusLoaded = line.Value;
    }
    const SortOnce sortOnce({f.LVMultiSSID11g, f.LVStaticPool});
    ReadLines(lines, readLine);
    f.State.HeldKeys.clear();
    // A negative count means no border was set, so every line is held. Otherwise the origin's
    // lines are left out: with 200 own lines of 215, the keys of the first 200 are held. The
    // minimum guards against a list shorter than the count.
    const int own = f.State.OwnLineCount < 0 ? lines.Count() : std::min(f.State.OwnLineCount, lines.Count());
    for (int i = 0; i < own; ++i) f.State.HeldKeys.insert(UpperCase(Trim(lines.Names(i))));
    f.State.HeldKeysKnown = true;
    // Takes its lines from f.LBoxCfgFile and not from `lines`, so the box must be filled by now.
    // OwnLineCount must also still be set, or missing keys would not be emptied.
    FillKeyTable(f);
}
