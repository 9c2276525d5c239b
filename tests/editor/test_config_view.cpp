// The view after loading: pages and controls by the capabilities, firmware, model and country
// that a configuration and its device row give.
#include "EditorFixture.h"
#include "ExtCtrls.h"
#include "KsIni.h"

using vantrel::test::EditorTest;

namespace {

using ViewTest = EditorTest;

}  // namespace

// The device row is made once and the cases load one after another into the same form, so their
// order matters: the first shows the defaults, the second turns everything on but LBS, and the
// third shows which flags fall back and which stay.
TEST_F(ViewTest, PagesAndControlsFollowTheCapabilitiesRead) {
    Device();
    // Lines are the configuration fed to Load, the flags are the visibility expected for each
    // control, and Console is the whole expected content of the protocol list, in order.
    struct Case {
        std::vector<std::string> Lines;
        bool Log, Rogue, Clients, Wmm, Snmp, SnmpStatus, Lbs, TrapStatus, Preamble, Rates;
        std::vector<std::string> Console;
    };
    // LBS works the other way round from the rest: with no line it is shown, and it takes
    // "disable" to hide it. Rates in the third case is true although its lines don't mention data
    // control, because the second case turned it on.
    const Case cases[] = {
        {{}, false, false, false, false, false, false, true, false, false, false, {"None", "Telnet"}},
        {{"sys_log_supported=enable", "rogue_ap_supported=enable", "80211g_client_info=enable",
          "80211g_wmm_supported=enable", "snmp_supported=enable", "snmp_status_supported=enable",
          "snmp_LBS_supported=disable", "Trap_Status_Support=enable", "80211g_preamble_supported=enable",
          "80211g_data_control_supported=enable", "console_supported=enable"},
         true,
         true,
         true,
         true,
         true,
         true,
         false,
         true,
         true,
         true,
         {"None", "Telnet", "SSH"}},
        // A capability key with another value leaves its flag alone.
        {{"sys_log_supported=yes", "snmp_LBS_supported=enable"},
         false,
         false,
         false,
         false,
         false,
         false,
         true,
         false,
         false,
         true,
         {"None", "Telnet"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(c.Lines), 0);
        // A case has no name of its own, so its first line labels a failure; the empty case needs
        // a text, as Lines[0] would be out of range.
        const std::string what = c.Lines.empty() ? "no capabilities" : c.Lines[0];
        EXPECT_EQ(Form->TabShtLog->TabVisible(), c.Log) << what;
        EXPECT_EQ(Form->TabShtRogueAP->TabVisible(), c.Rogue) << what;
        EXPECT_EQ(Form->TabShtClientInfo->TabVisible(), c.Clients) << what;
        // No case names a site survey capability, so this page stays hidden throughout.
        EXPECT_FALSE(Form->TabShtSitesurvery->TabVisible()) << what;
        EXPECT_EQ(Form->CBox11gWMM->Visible(), c.Wmm) << what;
        EXPECT_EQ(Form->GBsnmp->Visible(), c.Snmp) << what;
        EXPECT_EQ(Form->CBoxSNMPStatus->Visible(), c.SnmpStatus) << what;
        EXPECT_EQ(Form->ChkLBS->Visible(), c.Lbs) << what;
        EXPECT_EQ(Form->PanelTrapIP->Visible(), c.TrapStatus) << what;
        // The label is shared by two features: in the first case LBS alone shows it, in the second
        // the trap status alone.
        EXPECT_EQ(Form->LabelTrapIP->Visible(), c.Lbs || c.TrapStatus) << what;
        EXPECT_EQ(Form->CBox11gshortpreamble->Visible(), c.Preamble) << what;
        // The data-rate flag is kept from the device read before.
        EXPECT_EQ(Form->GBox11gDateRate->Visible(), c.Rates) << what;
        // SSH is offered only with console_supported=enable. The third case follows one that had
        // it, so the shorter list also shows that SSH is taken out again.
        EXPECT_EQ(Items(Form->CBoxConsoleProtocol), c.Console) << what;
    }
}

// A Country line wins over the letters that end the firmware text: "V2.50us" with "Country=jp"
// gives "jp". Without the line the ending counts, so "V2.50.1fr" gives "fr", and "V2.5", which has
// no ending, gives "us". "GB" is turned into "us" even on "eu" firmware.
TEST_F(ViewTest, TheCountryIsTakenNormalisedAndKept) {
    struct Case {
        const char* Firmware;
        std::vector<std::string> Lines;
        const char* Country;
    };
    const Case cases[] = {
        {"V2.50eu", {}, "eu"}, {"V2.50eu", {"Country=GB"}, "us"}, {"V2.50us", {"Country=jp"}, "jp"}, {"V2.5", {}, "us"},
        {"2.60eu", {}, "eu"},  {"V2.50.1fr", {}, "fr"},
    };
    for (const Case& c : cases) {
        // Both the country and the row of the case before have to go, or a country that was not
        // derived at all could pass as the expected one.
        CountryId.clear();
        Main->DeviceListView->Items()->Clear();
        Device(c.Firmware);
        ASSERT_EQ(Load(c.Lines), 0);
        EXPECT_EQ(CountryId, c.Country) << c.Firmware;
        // The country is kept in the program's system.ini as well as in memory, and both must hold
        // the normalised form.
        EXPECT_EQ(KsIni(Dir.File("system.ini")).ReadString("System", "CountryId", ""), c.Country) << c.Firmware;
        // Only "eu" hides the 802.11a choice for suppressing the SSID, together with its label.
        const bool eu = std::string(c.Country) == "eu";
        EXPECT_EQ(Form->CBox11aSSIDSuppress->Visible(), !eu) << c.Firmware;
        EXPECT_EQ(Form->Label11aSSIDBroadCast->Visible(), !eu) << c.Firmware;
    }

    // Without a selected row nothing is derived or written.
    Main->DeviceListView->Items()->Clear();
    // The loop has left a system.ini behind; with it removed, a file found below could only come
    // from this load.
    DeleteFile(Dir.File("system.ini"));
    ASSERT_EQ(Load({"Country=GB"}), 0);
    // The value is the line's own text: with a row selected the same "GB" became "us" above.
    EXPECT_EQ(CountryId, "GB");
    EXPECT_FALSE(FileExists(Dir.File("system.ini")));
}

// Keeping the country in system.ini is a side step of the load. When the folder is missing the
// load still returns 0, the country is still derived from the firmware, and the configuration
// counts as loaded.
TEST_F(ViewTest, AProgramFolderThatCannotBeWrittenDoesNotFailTheLoad) {
    Device("V2.50fr");
    // The folder is changed after the row is made and before the load, as the load is what writes
    // there.
    Main->AppDir = Dir.File("no such folder/");
    EXPECT_EQ(Load({"device_name=x"}), 0);
    EXPECT_EQ(CountryId, "fr");
    EXPECT_TRUE(Form->State.ConfigLoaded);
}

TEST_F(ViewTest, AccessPointModeItemsFollowTheFirmwareAndModel) {
    // Items is the whole mode list in order, Shown the text selected in it, and Major the major
    // version parsed from the firmware of the row. The same text without a number gives 2 for the
    // VNX-7450AP and -1 for the VNX-7350AP.
    struct Case {
        const char* Firmware;
        const char* Model;
        std::vector<std::string> Lines;
        std::vector<std::string> Items;
        const char* Shown;
        int Major;
    };
    // This is the list for firmware below 2.10, where "bridge" shows as "PtP Bridge". From 2.10 on
    // the second and third entries are the WDS ones, so "bridge" and "mbridge" both show as "WDS
    // with AP"; the token read has to be remembered elsewhere to tell them apart when writing.
    const std::vector<std::string> older = {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater", "AP Client"};
    const std::vector<std::string> newer = {"Access Point", "WDS with AP", "WDS", "AP Repeater", "AP Client"};
    // With apmode_string_change_supported=enable the last two modes change their texts but keep
    // their places, so "apclient" shows as "Wireless Client" instead of "AP Client".
    const std::vector<std::string> renamed = {"Access Point", "WDS with AP", "WDS", "Universal Repeater",
                                              "Wireless Client"};
    const Case cases[] = {
        {" 2.05us", "VNX-7350AP", {"80211g_ap_mode=bridge"}, older, "PtP Bridge", 2},
        // As the devices report it: the version number decides, not the letter before it.
        {"V2.05us", "VNX-7350AP", {"80211g_ap_mode=bridge"}, older, "PtP Bridge", 2},
        {"V2.10us", "VNX-7350AP", {"80211g_ap_mode=bridge"}, newer, "WDS with AP", 2},
        {"V2.50us", "VNX-7350AP", {"80211g_ap_mode=mbridge"}, newer, "WDS with AP", 2},
        {"V2.50us",
         "VNX-7350AP",
         {"apmode_string_change_supported=enable", "80211g_ap_mode=apclient"},
         renamed,
         "Wireless Client",
         2},
        // A VNX-7450AP under a type without WPA gets its own modes back from the authentication change.
        {"Vx.yyus",
         "VNX-7450AP",
         {"80211g_ap_mode=unknown"},
         {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater"},
         "",
         2},
        // A text without a version number is no firmware from 2.10 on; without an AP mode it shows
        // the factory's.
        {"Vx.yyus", "VNX-7350AP", {}, older, "Access Point", -1},
    };
    for (const Case& c : cases) {
        Main->DeviceListView->Items()->Clear();
        Device(c.Firmware, c.Model);
        ASSERT_EQ(Load(c.Lines), 0);
        EXPECT_EQ(Items(Form->CBox11gAPMode), c.Items) << c.Firmware;
        // A mode the list does not know leaves the box without text, while a missing mode line
        // gives "Access Point".
        EXPECT_EQ(Form->CBox11gAPMode->Text(), c.Shown) << c.Firmware;
        EXPECT_EQ(Form->State.RowFirmware.FirmwareMajor, c.Major) << c.Firmware;
    }
}

TEST_F(ViewTest, TheRootSsidOfTheClientModesIsTheSsidRead) {
    Device("V2.50us");
    // The SSID arrives in quotes and is shown without them. In repeater mode the one SSID line
    // also fills the root SSID field.
    ASSERT_EQ(Load({"80211g_ap_mode=repeater", "80211g_ssid=\"upstream\"", "80211g_xr=enable"}), 0);
    EXPECT_EQ(Form->Ed11gRootSSID->Text(), "upstream");
    EXPECT_TRUE(Form->CBox11gXR->Visible());
    // The 802.11a choice the text lacks shows the factory's.
    EXPECT_TRUE(Form->CBox11aXR->Visible());
}

TEST_F(ViewTest, RogueApAndAdminSettingsAreShown) {
    Device();
    // Band 13 is 1 + 4 + 8, for 802.11a, b and g, so all three boxes are checked. Security 6 is 2
    // + 4, two kinds at once: WEP and a WPA kind that the ad-hoc type then clears.
    ASSERT_EQ(Load({"rogue_ap_supported=enable", "rogue_ap_bsstype=ad_hoc", "rogue_ap_band=13", "rogue_ap_security=6",
                    "ip_filter_admin_ip=10.0.0.1 10.0.0.9 10.0.1.1 10.0.1.9", "remote_log_state=enable"}),
              0);
    EXPECT_TRUE(Form->RBtnAPHoc->Checked());
    EXPECT_TRUE(Form->ChkBand11a->Checked());
    EXPECT_TRUE(Form->ChkBand11b->Checked());
    EXPECT_TRUE(Form->ChkBand11g->Checked());
    EXPECT_FALSE(Form->ChkSecurityOff->Checked());
    EXPECT_TRUE(Form->ChkSecurityWep->Checked());
    // An ad-hoc scan knows no WPA: the WPA kinds read are cleared and shut.
    EXPECT_FALSE(Form->ChkSecurityWPAenter->Checked());
    EXPECT_FALSE(Form->ChkSecurityWPAenter->Enabled());
    EXPECT_FALSE(Form->ChkSecurityWPAperson->Checked());
    // Admin addresses come as pairs of first and last, so four addresses make two rows. The
    // caption counts from 1, and the second subitem is the end of the range.
    ASSERT_EQ(Form->LVLimitAdminIP->Items()->Count(), 2);
    TListItem* second = Form->LVLimitAdminIP->Items()->Item(1);
    EXPECT_EQ(second->Caption(), "2");
    EXPECT_EQ(second->SubItems()->Strings(1), "10.0.1.9");
    EXPECT_TRUE(Form->ChkRemoteSyslogStatus->Checked());

    // A security value that is no number checks none; a band value outside the sums checks none.
    ASSERT_EQ(Load({"rogue_ap_security=x6", "rogue_ap_band=2"}), 0);
    EXPECT_FALSE(Form->ChkSecurityWep->Checked());
    EXPECT_FALSE(Form->ChkBand11a->Checked());
    // Any other BSS type keeps the WPA kinds read.
    ASSERT_EQ(Load({"rogue_ap_bsstype=infrastructure", "rogue_ap_security=6"}), 0);
    EXPECT_TRUE(Form->RBtnAPBss->Checked());
    EXPECT_TRUE(Form->ChkSecurityWPAenter->Checked());
    EXPECT_TRUE(Form->ChkSecurityWPAenter->Enabled());
}

TEST_F(ViewTest, MultiSsidPagesAndSwitchesFollowTheVersionRead) {
    Device();
    // Version 2 chooses the page with the profile list, version 1 the page with the guest SSIDs;
    // the two are never shown together here. "enable" for both states turns on both switches.
    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=2", "80211g_vlan_state=enable",
                    "80211g_multiple_ssid_state=enable", "80211g_master_vlan_id=9"}),
              0);
    EXPECT_TRUE(Form->TabShtMultiSSIDver->TabVisible());
    EXPECT_FALSE(Form->TabShtMultiSSID->TabVisible());
    EXPECT_TRUE(Form->ChkVLANState->Checked());
    EXPECT_TRUE(Form->ChkMultiSSIDver->Checked());
    EXPECT_TRUE(Form->State.VlanEnabled);
    EXPECT_EQ(Form->EdGroupID->Text(), "9");

    // "enable" with "disable" is no pair the page knows: both switches stay.
    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_vlan_state=enable", "80211g_multiple_ssid_state=disable"}),
              0);
    EXPECT_TRUE(Form->ChkVLANState->Checked());
    EXPECT_TRUE(Form->ChkMultiSSIDver->Checked());

    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=1"}), 0);
    EXPECT_FALSE(Form->TabShtMultiSSIDver->TabVisible());
    EXPECT_TRUE(Form->TabShtMultiSSID->TabVisible());
}

// The guest SSIDs after a read: each guest and the VLAN switch as the device's states give them;
// a multi-SSID state "Disable" turns the page's switch off and leaves them unusable.
TEST_F(ViewTest, TheGuestSsidSwitchesFollowTheStatesRead) {
    Device();
    // No multi-SSID state is among these lines, so the choice already standing in the form's box
    // decides, and the same lines can be loaded for both states.
    const std::vector<std::string> lines = {"80211g_MSSID_supported=enable",
                                            "80211g_mssid_version=1",
                                            "80211g_ap_mode=normal",
                                            "80211g_secondary1_individual_state=enable",
                                            "80211g_secondary2_individual_state=disable",
                                            "80211g_secondary3_individual_state=enable",
                                            "80211g_vlan_state=disable"};
    TCheckBox* const boxes[] = {Form->Chk11gSSIDStatus1, Form->Chk11gSSIDStatus2, Form->Chk11gSSIDStatus3,
                                Form->Chk11gVLanStatus};
    TComboBox* const state = Form->CBox11gMultiSSID;
    // The box is hidden on the page and only holds the state, which is why the test sets it by
    // hand before each load.
    ASSERT_FALSE(state->Visible());

    state->SetItemIndex(state->Items()->IndexOf("Enable"));
    ASSERT_EQ(Load(lines), 0);
    EXPECT_TRUE(Form->ChkMultiSSID->Checked());
    EXPECT_TRUE(Form->Chk11gSSIDStatus1->Checked());
    EXPECT_FALSE(Form->Chk11gSSIDStatus2->Checked());
    EXPECT_TRUE(Form->Chk11gSSIDStatus3->Checked());
    EXPECT_FALSE(Form->Chk11gVLanStatus->Checked());
    // A guest that is off can still be turned on: its switch is unchecked but usable as long as
    // the page's switch is on.
    for (TCheckBox* box : boxes) EXPECT_TRUE(box->Enabled()) << box->Name();
    EXPECT_TRUE(Form->Ed11gSSID3->Enabled());

    state->SetItemIndex(state->Items()->IndexOf("Disable"));
    // The lines still say that guests 1 and 3 are on, but the page's switch overrules them.
    ASSERT_EQ(Load(lines), 0);
    EXPECT_FALSE(Form->ChkMultiSSID->Checked());
    for (TCheckBox* box : boxes) EXPECT_FALSE(box->Checked() || box->Enabled()) << box->Name();
    // The guests' own fields go with their switches.
    for (TEdit* ssid : {Form->Ed11gSSID1, Form->Ed11gSSID3}) EXPECT_FALSE(ssid->Enabled()) << ssid->Name();
}

// These two flags outlive a load: a configuration that does not mention them leaves them as they
// were, and a value other than "enable" turns grouping off.
TEST_F(ViewTest, KeptCapabilitiesCarryOverToTheNextDevice) {
    Device();
    ASSERT_EQ(Load({"ip_filter_supported=enable", "grouping_supported=enable"}), 0);
    EXPECT_TRUE(Form->GBoxAdminIp->Visible());
    EXPECT_TRUE(Form->GBoxGroup->Visible());
    ASSERT_EQ(Load({}), 0);
    EXPECT_TRUE(Form->GBoxAdminIp->Visible());
    ASSERT_EQ(Load({"grouping_supported=no"}), 0);
    EXPECT_FALSE(Form->GBoxGroup->Visible());
}

TEST_F(ViewTest, TheBgModeOfADeviceChangesTheModeList) {
    Device();
    // The mode read is both an entry of the new list and the text selected in it; the label
    // changes with the list.
    ASSERT_EQ(Load({"80211g_bg_mode=11g_only"}), 0);
    EXPECT_EQ(Items(Form->CBox11gOnly), (std::vector<std::string>{"Mixed", "11b_only", "11g_only"}));
    EXPECT_EQ(Form->CBox11gOnly->Text(), "11g_only");
    EXPECT_EQ(Form->Label11gOnly->Caption(), "Wireless B/G Mode");
}
