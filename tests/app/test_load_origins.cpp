// Every setting the editor shows has one origin: the configuration loaded; else, in an editor for
// one device, that device's own value (a paste reads its target first); else the factory's. A
// configuration of the other firmware generation, pasted or opened with no edit, leaves the device
// holding what it held for every setting the configuration lacks, and the form shows the device's
// values for them, whatever an earlier read of another device left on it. A file saved then gives
// a second device none of the first device's values. An edit of a setting the opened file lacks
// gives way to the origin's value, and Apply writes what the form then shows.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ApConfig.h"
#include "ApStore.h"
#include "Config_VNX_7350.h"
#include "Mask.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

constexpr KeyValueReading Decoded{.Decoded = true};

// The keys (upper-cased) a configuration holds.
std::set<std::string> KeysOf(const std::string& stored) {
    std::set<std::string> keys;
    for (const auto& [key, values] : KeyValuesOf(stored, Decoded)) keys.insert(UpperCase(key));
    return keys;
}

// "key: before -> after" for every key of `before` outside `held` whose values changed.
std::vector<std::string> ChangedOutside(const KeyValues& before, const KeyValues& after,
                                        const std::set<std::string>& held) {
    std::vector<std::string> changed;
    for (const auto& [key, values] : before) {
        if (held.count(UpperCase(key))) continue;
        const auto now = after.find(key);
        const std::vector<std::string> is = now == after.end() ? std::vector<std::string>{"<none>"} : now->second;
        if (is != values) changed.push_back(key + ": " + values[0] + " -> " + is[0]);
    }
    return changed;
}

std::string TextOf(const TObject* control) {
    if (const auto* mask = dynamic_cast<const TMaskEdit*>(control)) return mask->EditText();
    if (const auto* edit = dynamic_cast<const TEdit*>(control)) return edit->Text();
    if (const auto* combo = dynamic_cast<const TComboBox*>(control)) return combo->Text();
    if (const auto* panel = dynamic_cast<const TPanel*>(control)) return panel->Caption();
    return "?";
}

// What the form shows for the settings outside `held`: each bound control of such a key, the
// switches that stand beside the key table, the band and the twelve rates.
std::map<std::string, std::string> Shown(TEditorFormBase* f, const std::set<std::string>& held) {
    std::map<std::string, std::string> shown;
    const TStringList& keys = *f->KeyTable;
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string name = UpperCase(keys.Names(i));
        if (held.count(name) || WepKeyKindOf(name) != WepKeyKind::None || !keys.Objects(i)) continue;
        shown[keys.Names(i)] = TextOf(static_cast<const TObject*>(keys.Objects(i)));
    }
    if (auto* newer = dynamic_cast<TConfig_VNX_7350*>(f)) {
        const std::pair<const char*, TCheckBox*> boxes[] = {{"80211g_radius_2ndmode", newer->chk11gSndRadiusMode},
                                                            {"80211g_account_mode", newer->Chk11gAccountingMode},
                                                            {"80211g_account_2ndmode", newer->Chk11gSndAccountingMode}};
        for (const auto& [name, box] : boxes) {
            if (!held.count(UpperCase(name))) shown[name] = box->Checked() ? "ticked" : "clear";
        }
        if (!held.count("MANAGENT_VLAN_STATUS")) shown["managent_vlan_status"] = newer->CbxAdminVID->Text();
        for (int row = 0; row < newer->LVAddMultiSSID11g->Items()->Count(); ++row) {
            TListItem* item = newer->LVAddMultiSSID11g->Items()->Item(row);
            for (int column = 0; column < item->SubItems()->Count(); ++column) {
                shown["profile " + IntToStr(row) + "." + IntToStr(column)] = item->SubItems()->Strings(column);
            }
        }
    }
    shown["band"] = f->CBox11gOnly->Text();
    int n = 0;
    for (const TComboBox* combo : {f->CBox11gRate1M, f->CBox11gRate2M, f->CBox11gRate5M, f->CBox11gRate11M,
                                   f->CBox11gRate6M, f->CBox11gRate9M, f->CBox11gRate12M, f->CBox11gRate18M,
                                   f->CBox11gRate24M, f->CBox11gRate36M, f->CBox11gRate48M, f->CBox11gRate54M}) {
        shown["rate " + IntToStr(n++)] = combo->Text();
    }
    return shown;
}

// The values a device of each generation holds that its factory settings do not: the settings the
// configuration of the other generation lacks.
const std::vector<std::pair<std::string, std::string>> NewerOwnValues = {
    {"80211g_radius_2ndmode", "enable"},
    {"80211g_radius_2ndserver", "10.1.1.21"},
    {"80211g_account_mode", "enable"},
    {"80211g_account_server", "10.1.1.30"},
    {"80211g_account_2ndmode", "enable"},
    {"80211g_account_2ndserver", "10.1.1.31"},
    {"managent_vlan_id", "7"},
    {"IGMPSNP", "enable"},
    {"ping_control_status", "disable"},
    {"manage_wlan_status", "disable"},
    {"80211g_bg_mode", "11g_only"},
    {"80211g_mssid_secondary1_account_setting", "enable 10.1.1.32 1813"},
    {"80211g_mssid_secondary_wmm", "enable disable enable enable enable enable enable"},
    {"80211g_mssid_secondary_broadcast", "enable enable disable enable enable enable enable"},
};
const std::vector<std::pair<std::string, std::string>> OlderOwnValues = {
    {"80211g_11gonly", "Enable"},
};

enum class Flow { Paste, Open };

struct Case {
    const char* Name;
    Flow How;
    bool NewerTarget;          // the editor is the newer firmware's; the source is of the other generation
    std::string Country;       // the target's and its second device's
    bool SourceAscii;          // the source's quoted texts as character codes
    bool TargetAscii;          // the target's
    bool Enciphered;           // both stored enciphered
    std::string MssidVersion;  // the older side's multi-SSID page
    bool NoRates = false;      // the source holds no rate line (an opened file only)
};

class LoadOriginsTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }

    void SelectOnly(TListItem* row) const {
        for (int i = 0; i < Main->DeviceListView->Items()->Count(); ++i) Row(i)->SetSelected(false);
        Main->DeviceListView->SetSelected(row);
    }

    TEditorFormBase* EditorOf(bool newer) const {
        return newer ? static_cast<TEditorFormBase*>(Newer) : static_cast<TEditorFormBase*>(Older);
    }

    // A device of the generation at 127.0.0.<Host>, its row not selected.
    TListItem* Make(bool newer, const std::string& country, bool ascii, bool enciphered, const std::string& mssid,
                    const std::vector<std::pair<std::string, std::string>>& values, apsim::DeviceSettings& s) {
        s = SettingsOf(Host++);
        s.Country = country;
        s.UseAscii = ascii;
        s.MssidVersion = mssid;
        s.Firmware = (newer ? "V2.50" : "V2.45") + country;
        s.Config = newer ? apsim::WholeConfiguration(s) : apsim::OlderWholeConfiguration(s);
        s.Config = apsim::WithKeyValues(s.Config, values);
        if (enciphered) s.Config = EncipherConfigText(ConfigTextOf(s.Config));
        return AddSimulated(s, s.Firmware, false);
    }

    static std::string ConfigTextOf(const std::string& stored) {
        std::string text;
        EXPECT_TRUE(apsim::ConfigurationText(stored, text));
        return text;
    }

    // The device's own read in its editor, left with Cancel: what the form showed of `lacking`.
    std::map<std::string, std::string> ReadAlone(TListItem* row, bool newer, const std::set<std::string>& held) {
        SelectOnly(row);
        std::map<std::string, std::string> shown;
        TEditorFormBase* editor = EditorOf(newer);
        ScriptedDialogs().QueueModal([&](TForm& form) {
            Application->ProcessMessages();
            shown = Shown(editor, held);
            form.SetModalResult(mrCancel);
        });
        Main->TB_ConfigUpdate->UserClick();
        return shown;
    }

    // The file opened in the editor of the device's row, then Apply.
    void OpenAndApply(TListItem* row, bool newer, const std::string& file,
                      const std::function<void(TEditorFormBase*)>& beforeOpen = {},
                      const std::function<void(TEditorFormBase*)>& afterOpen = {}) {
        SelectOnly(row);
        TEditorFormBase* editor = EditorOf(newer);
        ApplyWhenOpened(editor->BtnWriteConfig, [=] {
            if (beforeOpen) beforeOpen(editor);
            ScriptedDialogs().QueueFile(file);
            editor->BtnOpenConfig->UserClick();
            ASSERT_TRUE(editor->LoadedContent);
            if (afterOpen) afterOpen(editor);
        });
        Main->TB_ConfigUpdate->UserClick();
        EXPECT_EQ(GetDeviceStatus(row), "OK");
    }

    int Host = 20;
};

// A paste or an Open of the other generation's configuration, with no edit, over the variants of
// the simulated devices: the form shows the target's own values for what the source lacks, though
// another device was read last; Apply leaves them on the device; the file saved then, opened and
// applied in a second device's editor, leaves that device's own values alone.
TEST_F(LoadOriginsTest, WhatTheSourceLacksShowsAndStaysTheDevicesOwn) {
    const Case cases[] = {
        {"paste, older onto newer", Flow::Paste, true, "us", false, false, false, "2"},
        {"paste, older three-SSID page onto newer, codes on the source", Flow::Paste, true, "eu", true, false, false,
         "1"},
        {"paste, older onto newer, codes on the target, enciphered", Flow::Paste, true, "jp", false, true, true, "2"},
        {"Open of an older file without rates in the newer editor", Flow::Open, true, "fr", false, true, false, "1",
         true},
        {"Open of a newer file in the older editor", Flow::Open, false, "eu", true, false, false, "2"},
        {"Open of a newer file in the older editor, three-SSID page, enciphered", Flow::Open, false, "us", false, true,
         true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool newer = c.NewerTarget;
        const auto& own = newer ? NewerOwnValues : OlderOwnValues;
        apsim::DeviceSettings source, target, second, other;
        TListItem* sourceRow =
            Make(!newer, c.Country == "us" ? "eu" : "us", c.SourceAscii, c.Enciphered, c.MssidVersion, {}, source);
        TListItem* targetRow = Make(newer, c.Country, c.TargetAscii, c.Enciphered, c.MssidVersion, own, target);
        // Holds the factory's values; read last before the paste or Open, and the second device.
        TListItem* secondRow = Make(newer, c.Country, !c.TargetAscii, false, c.MssidVersion, {}, second);
        const int targetHost = Host - 2;
        const int secondHost = Host - 1;
        std::set<std::string> held = KeysOf(source.Config);
        if (c.NoRates) held.erase("80211G_DATA_STATUS");

        const auto expected = ReadAlone(targetRow, newer, held);
        ReadAlone(secondRow, newer, held);

        const std::string before = DeviceOf(targetHost).Settings().Config;
        const std::string saved = Dir.Path() + "Config/origins.dcf";
        ForceDirectories(Dir.Path() + "Config");
        DeleteFile(saved);
        std::map<std::string, std::string> shown;
        const auto lookAndSave = [&](TEditorFormBase* editor) {
            shown = Shown(editor, held);
            ScriptedDialogs().QueueFile(saved);
            editor->BtnSaveConfig->UserClick();
        };
        if (c.How == Flow::Paste) {
            SelectOnly(sourceRow);
            Main->CopyCFG1->UserClick();
            SelectOnly(targetRow);
            ApplyWhenOpened(Newer->BtnWriteConfig, [&] { lookAndSave(Newer); });
            Main->PasteCFG1->UserClick();
            EXPECT_EQ(GetDeviceStatus(targetRow), "OK");
        } else {
            std::string text = ConfigTextOf(source.Config);
            if (c.NoRates) {
                const size_t rates = text.find("80211g_data_status=");
                ASSERT_NE(rates, std::string::npos);
                text.erase(rates, text.find('\n', rates) + 1 - rates);
            }
            const std::string file = Dir.File("source.dcf");
            Dir.Write("source.dcf", text);
            OpenAndApply(targetRow, newer, file, {}, lookAndSave);
        }
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(ChangedOutside(KeyValuesOf(before, Decoded),
                                 KeyValuesOf(DeviceOf(targetHost).Settings().Config, Decoded), held),
                  std::vector<std::string>{});

        // The file saved, opened in the second device's editor and applied.
        ASSERT_TRUE(FileExists(saved));
        const std::string secondBefore = DeviceOf(secondHost).Settings().Config;
        OpenAndApply(secondRow, newer, saved);
        EXPECT_EQ(ChangedOutside(KeyValuesOf(secondBefore, Decoded),
                                 KeyValuesOf(DeviceOf(secondHost).Settings().Config, Decoded), held),
                  std::vector<std::string>{});
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    }
}

// In the editor for several devices, a setting the opened file lacks shows the factory's value
// (here a device that holds the factory's settings shows it), not the first device's; Apply leaves
// every device its own.
TEST_F(LoadOriginsTest, SeveralDevicesShowTheFactorysValueForWhatTheFileLacks) {
    for (const bool newer : {true, false}) {
        SCOPED_TRACE(newer ? "newer editor" : "older editor");
        apsim::DeviceSettings source, first, factory;
        Make(!newer, "us", false, false, "2", {}, source);
        TListItem* firstRow = Make(newer, "us", false, false, "2", newer ? NewerOwnValues : OlderOwnValues, first);
        TListItem* factoryRow = Make(newer, "us", false, false, "2", {}, factory);
        const std::set<std::string> held = KeysOf(source.Config);
        const auto expected = ReadAlone(factoryRow, newer, held);
        const std::string file = Dir.File("source.dcf");
        Dir.Write("source.dcf", ConfigTextOf(source.Config));
        const std::string firstBefore = DeviceOf(Host - 2).Settings().Config;
        const std::string factoryBefore = DeviceOf(Host - 1).Settings().Config;

        SelectOnly(firstRow);
        factoryRow->SetSelected(true);
        TEditorFormBase* editor = EditorOf(newer);
        std::map<std::string, std::string> shown;
        ApplyWhenOpened(editor->BtnWriteConfig, [&] {
            ScriptedDialogs().QueueFile(file);
            editor->BtnOpenConfig->UserClick();
            ASSERT_TRUE(editor->LoadedContent);
            shown = Shown(editor, held);
        });
        Main->TB_ConfigUpdate->UserClick();
        // A secret has no factory value: the factory's device shows the one it was given.
        shown.erase("80211g_radius_2ndsecret");
        auto factoryShown = expected;
        factoryShown.erase("80211g_radius_2ndsecret");
        EXPECT_EQ(shown, factoryShown);
        EXPECT_EQ(GetDeviceStatus(firstRow), "OK");
        EXPECT_EQ(GetDeviceStatus(factoryRow), "OK");
        EXPECT_EQ(ChangedOutside(KeyValuesOf(firstBefore, Decoded),
                                 KeyValuesOf(DeviceOf(Host - 2).Settings().Config, Decoded), held),
                  std::vector<std::string>{});
        EXPECT_EQ(ChangedOutside(KeyValuesOf(factoryBefore, Decoded),
                                 KeyValuesOf(DeviceOf(Host - 1).Settings().Config, Decoded), held),
                  std::vector<std::string>{});
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    }
}

// An edit of a setting the opened file lacks, then the Open: the form shows the device's own value
// again, and Apply leaves the device with what the form shows.
TEST_F(LoadOriginsTest, AnOpenReplacesAnEditOfASettingTheFileLacks) {
    struct EditCase {
        const char* Name;
        bool Newer;
        std::function<void(TEditorFormBase*)> Edit;
        std::function<std::string(TEditorFormBase*)> Look;
        const char* Key;
    };
    const EditCase cases[] = {
        {"IGMP snooping in the newer editor", true,
         [](TEditorFormBase* f) {
             auto* newer = static_cast<TConfig_VNX_7350*>(f);
             ChooseIn(newer->CB_IGMP, "Enable", f->BtnWriteConfig);
         },
         [](TEditorFormBase* f) { return static_cast<TConfig_VNX_7350*>(f)->CB_IGMP->Text(); }, "IGMPSNP"},
        {"the 802.11g-only switch in the older editor", false,
         [](TEditorFormBase* f) { ChooseIn(f->CBox11gOnly, "Enable", f->BtnWriteConfig); },
         [](TEditorFormBase* f) { return f->CBox11gOnly->Text(); }, "80211g_11gonly"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        apsim::DeviceSettings source, target;
        Make(!c.Newer, "us", false, false, "2", {}, source);
        TListItem* targetRow = Make(c.Newer, "us", false, false, "2", {}, target);
        const int targetHost = Host - 1;
        const std::string file = Dir.File("source.dcf");
        Dir.Write("source.dcf", ConfigTextOf(source.Config));
        const std::string before = DeviceOf(targetHost).Settings().Config;
        std::string edited, shown;
        OpenAndApply(
            targetRow, c.Newer, file,
            [&](TEditorFormBase* f) {
                c.Edit(f);
                edited = c.Look(f);
            },
            [&](TEditorFormBase* f) { shown = c.Look(f); });
        const std::string held = LineValue(ConfigTextOf(before), c.Key);
        EXPECT_NE(edited, shown);
        EXPECT_EQ(LowerCase(shown), LowerCase(held));
        EXPECT_EQ(LineValue(ConfigTextOf(DeviceOf(targetHost).Settings().Config), c.Key), held);
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    }
}

// A device may hold its management VLAN enabled while VLANs are off. Its own read and a paste of an
// older configuration show the switch as the device holds it, greyed while VLANs are off; Apply with
// no edit leaves it; VLANs switched on free it, still showing what the device holds.
TEST_F(LoadOriginsTest, TheManagementVlanSwitchShowsWhatTheDeviceHolds) {
    apsim::DeviceSettings source, target;
    TListItem* sourceRow = Make(false, "us", false, false, "2", {}, source);
    TListItem* targetRow =
        Make(true, "us", false, false, "2", {{"managent_vlan_status", "enable"}, {"managent_vlan_id", "7"}}, target);
    const int targetHost = Host - 1;
    ASSERT_EQ(LineValue(target.Config, "80211g_vlan_state"), "disable");
    TConfig_VNX_7350* f = Newer;
    struct Look {
        std::string Text;
        bool Enabled = true;
        bool IdEnabled = true;
    };
    const auto look = [f] { return Look{f->CbxAdminVID->Text(), f->CbxAdminVID->Enabled(), f->EdVID->Enabled()}; };

    SelectOnly(targetRow);
    Look own;
    Look freed;
    ScriptedDialogs().QueueModal([&](TForm& form) {
        Application->ProcessMessages();
        own = look();
        Reveal(f->ChkVLANState);
        f->ChkVLANState->UserClick();
        freed = look();
        form.SetModalResult(mrCancel);
    });
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(own.Text, "Enable");
    EXPECT_FALSE(own.Enabled);
    EXPECT_FALSE(own.IdEnabled);
    EXPECT_EQ(freed.Text, "Enable");
    EXPECT_TRUE(freed.Enabled);
    EXPECT_TRUE(freed.IdEnabled);

    const std::string before = DeviceOf(targetHost).Settings().Config;
    Look pasted;
    SelectOnly(sourceRow);
    Main->CopyCFG1->UserClick();
    SelectOnly(targetRow);
    ApplyWhenOpened(Newer->BtnWriteConfig, [&] { pasted = look(); });
    Main->PasteCFG1->UserClick();
    EXPECT_EQ(GetDeviceStatus(targetRow), "OK");
    EXPECT_EQ(pasted.Text, "Enable");
    EXPECT_FALSE(pasted.Enabled);
    const std::string& after = DeviceOf(targetHost).Settings().Config;
    for (const char* key : {"managent_vlan_status", "managent_vlan_id", "80211g_vlan_state"}) {
        EXPECT_EQ(LineValue(ConfigTextOf(after), key), LineValue(ConfigTextOf(before), key)) << key;
    }
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

// The older editor holds one range of administrator addresses. A newer file's line holds four:
// Open shows the first range's two addresses, each in its own field, Apply writes those two, and the
// log names the addresses left out. A newer file whose other ranges are empty leaves no such line.
TEST_F(LoadOriginsTest, TheOlderEditorShowsAndWritesTheAdministratorRangeItHolds) {
    struct AdminCase {
        const char* Line;
        const char* Left;  // the addresses the log names, "" for none
    };
    const AdminCase cases[] = {
        {"127.0.0.1 127.0.0.9 127.0.0.20 127.0.0.29 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", "127.0.0.20 127.0.0.29"},
        {"127.0.0.1 127.0.0.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", ""},
    };
    for (const AdminCase& c : cases) {
        SCOPED_TRACE(c.Line);
        Main->MO_ActionMessage->Items()->Clear();
        apsim::DeviceSettings source, target;
        Make(true, "us", false, false, "2", {{"ip_filter_admin_ip", c.Line}}, source);
        TListItem* targetRow = Make(false, "us", false, false, "2", {}, target);
        const int targetHost = Host - 1;
        Dir.Write("source.dcf", ConfigTextOf(source.Config));
        std::string first, second;
        OpenAndApply(targetRow, false, Dir.File("source.dcf"), {}, [&](TEditorFormBase* f) {
            first = f->PanelAdminIP1->Caption();
            second = f->PanelAdminIP2->Caption();
        });
        EXPECT_EQ(first, "127.0.0.1");
        EXPECT_EQ(second, "127.0.0.9");
        EXPECT_EQ(LineValue(ConfigTextOf(DeviceOf(targetHost).Settings().Config), "ip_filter_admin_ip"),
                  "127.0.0.1 127.0.0.9");
        std::vector<std::string> told;
        for (const std::string& line : LogLines()) {
            if (line.find("administrator addresses") != std::string::npos) told.push_back(line);
        }
        if (*c.Left) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(c.Left), std::string::npos) << told[0];
        } else {
            EXPECT_EQ(told, std::vector<std::string>{});
        }
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    }
}

// A file saved after a paste of an older configuration that holds no multi-SSID state holds none
// either. Opened and applied on a second device of either editor, with every state of its
// multi-SSID and VLAN switches, it changes no switch the file does not hold: what the file lacks
// stays as the second device has it.
TEST_F(LoadOriginsTest, ASavedFileChangesNoSwitchItLacks) {
    const char* const switches[] = {"80211g_multiple_ssid_state", "80211g_vlan_state"};
    for (const std::string sourceMssid : {"1", "2"}) {
        for (const bool newerSecond : {true, false}) {
            for (const auto& [multiple, vlan] : std::vector<std::pair<std::string, std::string>>{
                     {"enable", "enable"}, {"enable", "disable"}, {"disable", "disable"}, {"disable", "enable"}}) {
                const std::string secondMssid = newerSecond ? "2" : sourceMssid;
                SCOPED_TRACE("source page " + sourceMssid + (newerSecond ? ", newer" : ", older") +
                             " second device with multiple SSIDs " + multiple + ", VLANs " + vlan);
                apsim::DeviceSettings source, target, second;
                TListItem* sourceRow = Make(false, "us", false, false, sourceMssid, {}, source);
                // The source holds no multi-SSID state, so neither does the file saved.
                std::string& sourceConfig = DeviceOf(Host - 1).Settings().Config;
                const size_t at = sourceConfig.find("80211g_multiple_ssid_state=");
                ASSERT_NE(at, std::string::npos);
                sourceConfig.erase(at, sourceConfig.find('\n', at) + 1 - at);
                TListItem* targetRow = Make(true, "us", false, false, "2", {}, target);
                TListItem* secondRow =
                    Make(newerSecond, "us", false, false, secondMssid,
                         {{"80211g_multiple_ssid_state", multiple}, {"80211g_vlan_state", vlan}}, second);
                const int secondHost = Host - 1;
                const std::string saved = Dir.File("saved.dcf");
                DeleteFile(saved);
                SelectOnly(sourceRow);
                Main->CopyCFG1->UserClick();
                SelectOnly(targetRow);
                ScriptedDialogs().QueueModal([&](TForm& form) {
                    Application->ProcessMessages();
                    ScriptedDialogs().QueueFile(saved);
                    Newer->BtnSaveConfig->UserClick();
                    form.SetModalResult(mrCancel);
                });
                Main->PasteCFG1->UserClick();
                ASSERT_TRUE(FileExists(saved))
                    << GetDeviceStatus(targetRow) << ": " << (LogLines().empty() ? "" : LogLines().back());
                std::string text;
                bool digestMatches = false;
                const std::string bytes = Dir.Read("saved.dcf");
                if (!DecipherConfigText(bytes, text, digestMatches)) text = bytes;

                const std::string before = ConfigTextOf(DeviceOf(secondHost).Settings().Config);
                OpenAndApply(secondRow, newerSecond, saved);
                const std::string after = ConfigTextOf(DeviceOf(secondHost).Settings().Config);
                EXPECT_EQ(LineValue(text, "80211g_multiple_ssid_state"), "<none>");
                for (const char* key : switches) {
                    if (LineValue(text, key) != "<none>") continue;
                    EXPECT_EQ(LineValue(after, key), LineValue(before, key)) << key << " the file lacks";
                }
                EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
                ScriptedDialogs().Reset();
            }
        }
    }
}

}  // namespace
