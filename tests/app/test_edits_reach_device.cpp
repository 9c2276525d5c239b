// An editor loaded with a configuration of the other firmware generation (pasted from a device of
// that generation, or opened from its file) writes every setting the user changed, though the
// configuration did not hold it, and each such edit passes Apply's checks first; a setting the
// configuration did not hold and the user left alone, the device keeps.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ApConfig.h"
#include "ApStore.h"
#include "Config_VNX_7350.h"
#include "KsEditConstraintExt.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

enum class Flow { Paste, Open };

const char* NameOf(Flow flow) { return flow == Flow::Paste ? "paste" : "Open"; }

// A change the user makes and the device lines it must reach.
struct Edit {
    const char* Name;
    std::function<void()> Make;
    std::vector<std::string> Keys;
};

class EditsReachDeviceTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }

    // The configuration of the source device: of older firmware with WPA-EAP (so that the RADIUS
    // and accounting fields are in use), or of firmware 2.50.
    static std::string SourceConfig(const apsim::DeviceSettings& s, bool older, bool openAuth) {
        if (!older) return apsim::WholeConfiguration(s);
        if (openAuth) return apsim::OlderWholeConfiguration(s);
        return apsim::WithKeyValues(apsim::OlderWholeConfiguration(s),
                                    {{"80211g_auth_type", "WPA-EAP"}, {"80211g_radius_server", "192.168.1.20"}});
    }

    // The source's configuration brought into the target's editor by the flow, `edit` made, then
    // Apply. The target is of the other generation; its configuration before is `before`.
    TListItem* Run(bool olderSource, Flow flow, const std::function<void()>& edit, std::string& before) {
        for (int i = 0; i < Main->DeviceListView->Items()->Count(); ++i) Row(i)->SetSelected(false);
        apsim::DeviceSettings source = SettingsOf(Host++);
        source.Firmware = olderSource ? SourceFirmware : "V2.50";
        source.Config = SourceConfig(source, olderSource, OpenSource);
        apsim::DeviceSettings target = SettingsOf(Host++);
        target.Firmware = olderSource ? "V2.50" : "V2.45";
        target.Config = olderSource ? apsim::WholeConfiguration(target) : apsim::OlderWholeConfiguration(target);
        TEditorFormBase* editor = olderSource ? static_cast<TEditorFormBase*>(Newer) : Older;
        TargetHost = Host - 1;
        if (flow == Flow::Paste) {
            TListItem* from = AddSimulated(source, source.Firmware, false);
            TListItem* to = AddSimulated(target, target.Firmware, false);
            before = DeviceOf(TargetHost).Settings().Config;
            Main->DeviceListView->SetSelected(from);
            Main->CopyCFG1->UserClick();
            Main->DeviceListView->SetSelected(to);
            ApplyWhenOpened(editor->BtnWriteConfig, edit);
            Main->PasteCFG1->UserClick();
            return to;
        }
        std::string text;
        EXPECT_TRUE(apsim::ConfigurationText(source.Config, text));
        const std::string file = Dir.File("source.dcf");
        Dir.Write("source.dcf", text);
        TListItem* to = AddSimulated(target, target.Firmware, true);
        before = DeviceOf(TargetHost).Settings().Config;
        ApplyWhenOpened(editor->BtnWriteConfig, [editor, file, edit] {
            ScriptedDialogs().QueueFile(file);
            editor->BtnOpenConfig->UserClick();
            ASSERT_TRUE(editor->LoadedContent);
            if (edit) edit();
        });
        Main->TB_ConfigUpdate->UserClick();
        return to;
    }

    // Each edit, made after the flow, is written and the device holds it; with no edit, the
    // device keeps its own value of every key the edits name.
    void EditsReach(bool olderSource, const std::vector<Flow>& flows, const std::vector<Edit>& edits) {
        for (const Flow flow : flows) {
            for (const Edit& e : edits) {
                SCOPED_TRACE(std::string(NameOf(flow)) + ": " + e.Name);
                std::string before;
                TListItem* target = Run(olderSource, flow, e.Make, before);
                EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
                EXPECT_EQ(GetDeviceStatus(target), "OK");
                const std::string written = WrittenText(TargetHost);
                const std::string& after = DeviceOf(TargetHost).Settings().Config;
                for (const std::string& key : e.Keys) {
                    EXPECT_NE(LineValue(written, key), "<none>") << key << " not written";
                    EXPECT_EQ(Trim(LineValue(after, key)), Trim(LineValue(written, key))) << key;
                }
                ScriptedDialogs().Reset();
            }
            SCOPED_TRACE(std::string(NameOf(flow)) + ": no edit");
            std::string before;
            TListItem* target = Run(olderSource, flow, {}, before);
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            EXPECT_EQ(GetDeviceStatus(target), "OK");
            const std::string& after = DeviceOf(TargetHost).Settings().Config;
            for (const Edit& e : edits) {
                for (const std::string& key : e.Keys) EXPECT_EQ(LineValue(after, key), LineValue(before, key)) << key;
            }
            ScriptedDialogs().Reset();
        }
    }

    // A person clicks the box.
    static void Click(TCheckBox* box) {
        Reveal(box);
        const bool was = box->Checked();
        box->UserClick();
        ASSERT_NE(box->Checked(), was) << box->Name();
    }
    // A person ticks the box unless it is ticked.
    static void Tick(TCheckBox* box) {
        Reveal(box);
        if (!box->Checked()) box->UserClick();
        ASSERT_TRUE(box->Checked()) << box->Name();
    }
    // A person chooses another item than the one the combo shows and leaves it.
    static void ChooseAnother(TComboBox* combo, TWinControl* next) {
        ChooseIn(combo, combo->Items()->Strings((combo->ItemIndex() + 1) % combo->Items()->Count()), next);
    }

    int Host = 30;
    int TargetHost = 0;
    std::string SourceFirmware = "V2.45";  // an older source's
    bool OpenSource = false;               // an older source's 802.11g authentication is open
};

// The newer editor with an older device's configuration: the settings only firmware 2.50 and
// later has.
TEST_F(EditsReachDeviceTest, EditsInTheNewerEditorOfAnOlderConfigurationReachTheDevice) {
    TConfig_VNX_7350* f = Newer;
    TWinControl* away = f->BtnWriteConfig;
    const std::vector<Edit> edits = {
        {"band mode", [=] { ChooseIn(f->CBox11gOnly, "11g_only", away); }, {"80211g_bg_mode"}},
        {"IGMP snooping", [=] { ChooseIn(f->CB_IGMP, "Enable", away); }, {"IGMPSNP"}},
        {"management over wireless", [=] { ChooseIn(f->CBAdminWlan, "Disable", away); }, {"manage_wlan_status"}},
        {"management VLAN",
         [=] {
             Tick(f->ChkMultiSSIDver);
             Tick(f->ChkVLANState);
             ChooseIn(f->CbxAdminVID, "Enable", away);
             TypeInto(f->EdVID, "7", away);
         },
         {"managent_vlan_status", "managent_vlan_id"}},
        {"ping control", [=] { ChooseIn(f->CBPingControl, "Disable", away); }, {"ping_control_status"}},
        {"secondary RADIUS mode", [=] { Click(f->chk11gSndRadiusMode); }, {"80211g_radius_2ndmode"}},
        {"secondary RADIUS server",
         [=] {
             Tick(f->chk11gSndRadiusMode);
             TypeAddress(f->Panel11gSndRadiusServer, "192.168.1.21", away);
             TypeInto(f->Ed11gSndRadiusPort, "1912", away);
             TypeInto(f->Ed11gSndRadiusSecret, "second-secret", away);
         },
         {"80211g_radius_2ndserver", "80211g_radius_2ndport", "80211g_radius_2ndsecret"}},
        {"accounting mode", [=] { Click(f->Chk11gAccountingModeToUser); }, {"80211g_account_mode"}},
        {"secondary accounting mode",
         [=] {
             Tick(f->Chk11gAccountingModeToUser);
             Click(f->Chk11gSndAccountingMode);
         },
         {"80211g_account_2ndmode"}},
        {"accounting servers",
         [=] {
             Tick(f->Chk11gAccountingModeToUser);
             TypeAddress(f->Panel11gAccountServer, "192.168.1.30", away);
             TypeInto(f->Ed11gAccountingPort, "1913", away);
             Tick(f->Chk11gSndAccountingMode);
             TypeAddress(f->Panel11gSndAccountingServer, "192.168.1.31", away);
             TypeInto(f->Ed11gSndAccountingPort, "1914", away);
         },
         {"80211g_account_server", "80211g_account_port", "80211g_account_2ndserver", "80211g_account_2ndport",
          "80211g_mssid_secondary2_account_setting"}},
        {"a secondary SSID's WMM and broadcast",
         [=] {
             Reveal(f->CBoxMIndex);
             f->CBoxMIndex->UserSelectText(f->CBoxMIndex->Items()->Strings(1));
             f->CB11gMWmm->UserSelectText("Disable");
             f->CB11gMssidBroadcast->UserSelectText("Disable");
             f->BtnAddMSSID->UserClick();
         },
         {"80211g_mssid_secondary_wmm", "80211g_mssid_secondary_broadcast"}},
    };
    EditsReach(true, {Flow::Paste, Flow::Open}, edits);
}

// With an older source whose 802.11g authentication is open, the RADIUS and accounting fields
// belong to an authentication the device does not use, and the management VLAN id to a switch the
// source does not hold. Each edit a person can make there (its fields are enabled) reaches the
// device, or the person is told; none ends in "Config OK" with the edit left out.
TEST_F(EditsReachDeviceTest, EditsBesideAnOpenAuthenticationReachTheDeviceOrCannotBeMade) {
    TConfig_VNX_7350* f = Newer;
    TWinControl* away = f->BtnWriteConfig;
    struct Probe {
        const char* Name;
        std::vector<TControl*> Fields;  // the edit is made only where all are enabled
        std::function<void()> Make;
        std::vector<std::string> Keys;
    };
    const std::vector<Probe> probes = {
        {"management VLAN id", {f->EdVID}, [=] { TypeInto(f->EdVID, "7", away); }, {"managent_vlan_id"}},
        {"accounting server and port",
         {f->Panel11gAccountServer, f->Ed11gAccountingPort},
         [=] {
             TypeAddress(f->Panel11gAccountServer, "192.168.1.30", away);
             TypeInto(f->Ed11gAccountingPort, "1913", away);
         },
         {"80211g_account_server", "80211g_account_port"}},
        {"accounting port",
         {f->Ed11gAccountingPort},
         [=] { TypeInto(f->Ed11gAccountingPort, "1913", away); },
         {"80211g_account_port"}},
        {"secondary RADIUS mode",
         {f->chk11gSndRadiusMode},
         [=] { Click(f->chk11gSndRadiusMode); },
         {"80211g_radius_2ndmode"}},
        {"secondary RADIUS server and port",
         {f->Panel11gSndRadiusServer, f->Ed11gSndRadiusPort},
         [=] {
             TypeAddress(f->Panel11gSndRadiusServer, "192.168.1.21", away);
             TypeInto(f->Ed11gSndRadiusPort, "1912", away);
         },
         {"80211g_radius_2ndserver", "80211g_radius_2ndport"}},
        {"accounting mode",
         {f->Chk11gAccountingModeToUser},
         [=] { Click(f->Chk11gAccountingModeToUser); },
         {"80211g_account_mode"}},
        {"secondary accounting",
         {f->Chk11gSndAccountingMode},
         [=] { Click(f->Chk11gSndAccountingMode); },
         {"80211g_account_2ndmode"}},
        {"a secondary SSID's accounting",
         {f->CB11gMAccountMode},
         [=] {
             Reveal(f->CBoxMIndex);
             f->CBoxMIndex->UserSelectText(f->CBoxMIndex->Items()->Strings(1));
             if (!f->CB11gMAccountMode->Enabled()) return;
             f->CB11gMAccountMode->UserSelectText("Enable");
             f->BtnAddMSSID->UserClick();
         },
         {"80211g_mssid_secondary1_account_setting"}},
    };
    for (const auto& [firmware, open] :
         std::vector<std::pair<const char*, bool>>{{"V2.40", true}, {"V2.45", true}, {"V2.45", false}}) {
        SourceFirmware = firmware;
        OpenSource = open;
        for (const Flow flow : {Flow::Paste, Flow::Open}) {
            for (const Probe& p : probes) {
                SCOPED_TRACE(std::string(firmware) + (open ? " open, " : " WPA-EAP, ") + NameOf(flow) + ": " + p.Name);
                bool made = false;
                std::string before;
                TListItem* target = Run(
                    true, flow,
                    [&] {
                        for (TControl* field : p.Fields) {
                            Reveal(field);
                            for (TControl* c = field; c && c != f; c = c->Parent()) {
                                if (!c->Enabled() || !c->Visible()) return;
                            }
                        }
                        made = true;
                        p.Make();
                    },
                    before);
                if (!made || !Boxes().empty()) {
                    ScriptedDialogs().Reset();
                    continue;
                }
                EXPECT_EQ(GetDeviceStatus(target), "OK");
                const std::string& after = DeviceOf(TargetHost).Settings().Config;
                std::string changed;
                for (const std::string& key : p.Keys) {
                    if (LineValue(after, key) != LineValue(before, key)) changed += key + " ";
                }
                EXPECT_FALSE(changed.empty()) << "no key of the edit reached the device";
                ScriptedDialogs().Reset();
            }
        }
    }
}

// The older editor with a file of firmware 2.50 (a newer configuration is never pasted onto older
// firmware): the 802.11g-only switch, which only older firmware has.
TEST_F(EditsReachDeviceTest, EditsInTheOlderEditorOfANewerConfigurationReachTheDevice) {
    TVNX_7350V240* f = Older;
    TWinControl* away = f->BtnWriteConfig;
    EditsReach(false, {Flow::Open},
               {{"802.11g only", [=] { ChooseAnother(f->CBox11gOnly, away); }, {"80211g_11gonly"}}});
}

// An edited setting goes through Apply's checks though the configuration did not hold it: a
// secondary RADIUS server that is no host's address stops Apply, and the device keeps its own.
TEST_F(EditsReachDeviceTest, AnEditTheConfigurationDidNotHoldIsChecked) {
    TConfig_VNX_7350* f = Newer;
    for (const Flow flow : {Flow::Paste, Flow::Open}) {
        SCOPED_TRACE(NameOf(flow));
        std::string before;
        Run(
            true, flow,
            [f] {
                Tick(f->chk11gSndRadiusMode);
                KsEditConstraintExt::SetPanelText(f->Panel11gSndRadiusServer, "255.255.255.255");
            },
            before);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Plain("The Secondary Radius Server's IP is illegal.")});
        EXPECT_EQ(DeviceOf(TargetHost).Settings().Config, before);
        ScriptedDialogs().Reset();
    }
}

}  // namespace
