// The reader of the editor for firmware below 2.50: each line's translation and what it records,
// the reset of every load, the device row's firmware and country, and texts no device should send.
#include "ConfigEnvelope.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsIni.h"
#include "OutsideFile.h"
#include "V240TextFixture.h"

using vantrel::test::V240TextTest;

namespace {

using Texts = std::vector<std::string>;
using ReaderTest = V240TextTest;

// One line as the device sends it and as the editor keeps it.
TEST_F(ReaderTest, EachLineIsKeptUnderItsNameWithTheValueTheControlsShow) {
    const struct {
        const char* device;
        const char* kept;
    } cases[] = {
        {"80211g_rate=54", "80211g_rate=54 Mb"},
        {"80211g_rate=auto", "80211g_rate=Auto"},
        {"80211g_rate=", "80211g_rate="},
        {"80211g_ssid_suppress=enable", "80211g_ssid_suppress=Disable"},
        {"80211g_ssid_suppress=disable", "80211g_ssid_suppress=Enable"},
        {"80211g_ssid_suppress=odd", "80211g_ssid_suppress=Enable"},
        {"80211g_tx_power=quarter", "80211g_tx_power=Quarter(-6dB)"},
        {"80211g_tx_power=Min", "80211g_tx_power=Min"},
        {"80211g_wmm=enable", "80211g_wmm=Enable"},
        {"80211g_wmm=on", "80211g_wmm=Disable"},
        {"ikcp_status=enable", "ikcp_status=Enable"},
        {"80211g_preamble=Short", "80211g_preamble=Short and Long"},
        {"80211g_superg=super_g_with_static_turbo", "80211g_superg=Super G with Static Turbo"},
        {"80211g_acl_mode=deny", "80211g_acl_mode=Reject"},
        {"80211a_acl_mode=allow", "80211a_acl_mode=Accept"},
        {"snmp_status=disable", "snmp_status=Disable"},
        {"80211g_auth_type=both", "80211g_auth_type=Open System/Shared Key"},
        {"80211g_auth_type=wpa-psk", "80211g_auth_type=wpa-psk"},
        {"80211g_ap_mode=apclient", "80211g_ap_mode=AP Client"},
        {"80211a_ap_mode=apclient", "80211a_ap_mode=apclient"},  // its list shows the tokens
        {"snmp_public_community=\"pub\"", "snmp_public_community=pub"},
        {"device_name =\"Hall\"", "device_name=Hall"},
        {"80211a_ssid=\"five\"", "80211a_ssid=five"},
        {"80211g_radius_secret=\"s\"", "80211g_radius_secret=\"s\""},  // quoted only under USEASCII
        {"  telnet_timeout \t=  Never  ", "telnet_timeout=Never"},
        {"no equals sign", "=no equals sign"},
        {"unknown_key=Some Value", "unknown_key=Some Value"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Load({c.device}), 0) << c.device;
        EXPECT_EQ(Stored(), Texts{c.kept}) << c.device;
    }
}

// "USEASCII" holds for the lines after it only.
TEST_F(ReaderTest, CharacterCodesAreDecodedAfterTheUseAsciiLineOnly) {
    ASSERT_EQ(
        Load({"device_name =\"104 111 \"", "USEASCII", "80211g_ssid=\"104 111 109 101 \"", "80211g_passphrase=\"112 \"",
              "snmp_private_community=\"112 114 \"", "80211g_radius_secret=\"115 \"", "80211g_mssid_version=2",
              "80211g_mssid_secondary1_para=enable \"103 \" open disable 5"}),
        0);
    EXPECT_TRUE(Form->State.UseAsciiCodes);
    EXPECT_EQ(Stored(), (Texts{"device_name=104 111", "=USEASCII", "80211g_ssid=home", "80211g_passphrase=p",
                               "snmp_private_community=pr", "80211g_radius_secret=s", "80211g_mssid_version=2",
                               "80211g_mssid_secondary1_para=enable \"103 \" open disable 5"}));
    EXPECT_EQ(Form->EdMasterSSID->Text(), "home");
    EXPECT_EQ(Form->State.PassPhrase11g, "p");
    EXPECT_EQ(Form->State.RadiusSecret11g, "s");
    ASSERT_EQ(Form->LVMultiSSID11g->Items()->Count(), 1);
    EXPECT_EQ(Form->LVMultiSSID11g->Items()->Item(0)->SubItems()->Strings(0), "g");

    ASSERT_EQ(Load({"80211g_ssid=\"104 111 109 101 \""}), 0);  // a new load starts without it
    EXPECT_FALSE(Form->State.UseAsciiCodes);
    EXPECT_EQ(Stored(), Texts{"80211g_ssid=104 111 109 101"});
}

// The N-th key line of a radio is its key N whatever size its name says; the size goes to the
// key's length list.
TEST_F(ReaderTest, WepKeyLinesAreNumberedPerRadioAndTheirSizesChosen) {
    ASSERT_EQ(Load({"80211G_WEP128_KEY=0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c",
                    "80211g_wep64_key=0x1 0x2 0x3 0x4 0x5", "80211A_WEP64_KEY=EMPTY", "80211a_wep64_key=KEEP",
                    "80211g_wep152_key=keep 0x00 0x00 0x00 0x00", "80211g_wep64_key=0xAA 0xBB 0xCC 0xDD 0xEE",
                    "80211g_wep64_key=0x01 0x01 0x01 0x01 0x01", "80211g_secondary3_wep128_key=0x0a 0x0b",
                    "80211g_wep_key_extra=0x7 0x8"}),
              0);
    EXPECT_EQ(Stored(),
              (Texts{"80211g_wep_key1=10 11 12 13 14 15 16 17 18 19 1A 1B 1C", "80211g_wep_key2=01 02 03 04 05",
                     "80211a_wep_key1=empty", "80211a_wep_key2=", "80211g_wep_key3=", "80211g_wep_key4=AA BB CC DD EE",
                     "80211g_wep_key5=01 01 01 01 01",  // a fifth line counts on; no list for it
                     "80211g_secondary3_key=0A 0B", "80211g_wep_key_extra=07 08"}));
    EXPECT_EQ(Form->CBox11gWepKeyLen1->Text(), "128");
    EXPECT_EQ(Form->CBox11gWepKeyLen2->Text(), "64");
    EXPECT_EQ(Form->CBox11aWepKeyLen1->Text(), "NULL");
    EXPECT_EQ(Form->CBox11aWepKeyLen2->Text(), "64");
    EXPECT_EQ(Form->CBox11gKeySize3->Text(), "64");  // the list of the SSID the name gives
}

// A secondary SSID's key line is that SSID's key, whichever secondary key lines come before it: it
// shows in that SSID's key edit and size, and the writer gives it back under the same SSID.
TEST_F(ReaderTest, ASecondaryKeyLineIsTheKeyOfTheSsidItNames) {
    ASSERT_EQ(Load({"80211g_secondary3_wep128_key=0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c",
                    "80211g_secondary2_wep64_key=0x01 0x02 0x03 0x04 0x05"}),
              0);
    EXPECT_EQ(Stored(), (Texts{"80211g_secondary3_key=10 11 12 13 14 15 16 17 18 19 1A 1B 1C",
                               "80211g_secondary2_key=01 02 03 04 05"}));
    EXPECT_EQ(Form->MEd11gKeyValue2->Text(), "01 02 03 04 05");
    EXPECT_EQ(Form->CBox11gKeySize2->Text(), "64");
    EXPECT_EQ(Form->CBox11gKeySize3->Text(), "128");
    EXPECT_EQ(
        LinesStarting(Save(), "80211g_secondary"),
        // The first SSID's key, which the device did not send, is left to the device.
        (Texts{"80211g_secondary2_wep64_key =0x01 0x02 0x03 0x04 0x05",
               "80211g_secondary3_wep128_key =0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1A 0x1B 0x1C"}));
}

// An entry of the page with VLANs becomes a row when enabled, also before the version line.
TEST_F(ReaderTest, MultiSsidEntriesBecomeRowsOnlyForTheVersionWithVlans) {
    const Texts entries = {"80211g_mssid_secondary2_para=enable \"staff\" wpa-psk enable tkip \"phrase\" 12",
                           "80211g_mssid_secondary5_para=enable \"lab\" shared enable 3 64 0x01 0x02 0x03 0x04 0x05 7",
                           "80211g_mssid_secondary3_para=disable", "80211g_mssid_secondary6_para=enable \"x"};
    Texts lines = entries;
    lines.push_back("80211g_mssid_version=2");
    ASSERT_EQ(Load(lines), 0);
    Texts rows;
    for (int i = 0; i < Form->LVMultiSSID11g->Items()->Count(); ++i) {
        TListItem* row = Form->LVMultiSSID11g->Items()->Item(i);
        std::string text = row->Caption();
        for (int c = 0; c < row->SubItems()->Count() - 1; ++c) text += "|" + row->SubItems()->Strings(c);
        rows.push_back(text);
    }
    EXPECT_EQ(rows, (Texts{"MSSID2|staff|11g|WPA-PSK|12|0", "MSSID5|lab|11g|Shared|7|3", "MSSID6|x|11g||1|0"}));

    lines.back() = "80211g_mssid_version=1";
    ASSERT_EQ(Load(lines), 0);
    EXPECT_EQ(Form->LVMultiSSID11g->Items()->Count(), 0);
    EXPECT_EQ(Stored()[0], entries[0]);
}

// The page with VLANs takes its two switches from the device, only when the device has that page.
TEST_F(ReaderTest, ThePageWithVlansTakesItsSwitchesFromTheDevice) {
    const struct {
        const char* supported;  // nullptr: no "80211g_MSSID_supported" line
        const char* version;
        const char* vlan;
        const char* multiple;
        bool vlanOn;
        bool multipleOn;
    } cases[] = {
        {"enable", "2", "enable", "enable", true, true},
        {"enable", "2", "disable", "enable", false, true},
        {"disable", "2", "disable", "disable", false, false},
        {"enable", "2", "enable", "disable", false, false},  // any other pair: as they were
        {nullptr, "2", "enable", "enable", false, false},    // no multi-SSID page: as they were
        {"enable", "1", "enable", "enable", false, false},   // the page without VLANs instead
    };
    for (const auto& c : cases) {
        Form->ChkVLANState->SetChecked(false);
        Form->ChkMultiSSIDver->SetChecked(false);
        Texts lines = {std::string("80211g_vlan_state=") + c.vlan,
                       std::string("80211g_multiple_ssid_state=") + c.multiple, "80211g_master_vlan_id=12",
                       "80211g_radius_port=1645", std::string("80211g_mssid_version=") + c.version};
        if (c.supported) lines.push_back(std::string("80211g_MSSID_supported=") + c.supported);
        ASSERT_EQ(Load(lines), 0);
        const std::string what = std::string(c.supported ? c.supported : "-") + " " + c.version + " " + c.vlan;
        EXPECT_EQ(Form->ChkVLANState->Checked(), c.vlanOn) << what;
        EXPECT_EQ(Form->ChkMultiSSIDver->Checked(), c.multipleOn) << what;
        if (c.supported && std::string(c.version) == "2") {
            EXPECT_EQ(Form->State.VlanEnabled, c.vlanOn) << what;
            EXPECT_EQ(Form->EdGroupID->Text(), "12");
            EXPECT_EQ(Form->Ed11gMRadiusPort->Text(), "1645");
        }
    }
}

// The AP-mode names follow the capability lines read before and the selected row's firmware.
TEST_F(ReaderTest, ApModeNamesFollowTheFirmwareAndTheLinesBefore) {
    const struct {
        const char* firmware;
        Texts lines;
        const char* shown;
        const char* items;
    } cases[] = {
        {"V2.40us",
         {"apmode_string_change_supported=enable", "80211g_ap_mode=repeater"},
         "Universal Repeater",
         R"("Access Point","WDS with AP",WDS,"Universal Repeater","Wireless Client")"},
        {"V2.40us",
         {"80211g_ap_mode=repeater", "apmode_string_change_supported=enable"},
         "AP Repeater",
         R"("Access Point","WDS with AP",WDS,"Universal Repeater","Wireless Client")"},
        {"V2.10us",
         {"80211g_ap_mode=mbridge"},
         "WDS with AP",
         R"("Access Point","WDS with AP",WDS,"AP Repeater","AP Client")"},
        {"1.95us",
         {"80211g_ap_mode=mbridge"},
         "PtMP Bridge",
         R"("Access Point","PtP Bridge","PtMP Bridge","AP Repeater","AP Client")"},
        // As the devices report it: the version number decides, not the letter before it.
        {"V2.05us",
         {"80211g_ap_mode=mbridge"},
         "PtMP Bridge",
         R"("Access Point","PtP Bridge","PtMP Bridge","AP Repeater","AP Client")"},
    };
    for (const auto& c : cases) {
        Main->DeviceListView->Items()->Clear();
        Device(c.firmware);
        ASSERT_EQ(Load(c.lines), 0);
        EXPECT_EQ(Form->State.ApModeList, c.items) << c.firmware;
        EXPECT_EQ(Form->CBox11gAPMode->Items()->CommaText(), c.items) << c.firmware;
        // The list selects the read name when it has it.
        const int index = Form->CBox11gAPMode->Items()->IndexOf(c.shown);
        EXPECT_EQ(Form->CBox11gAPMode->ItemIndex(), index) << c.firmware;
    }
    EXPECT_EQ(Form->State.BridgeModeToken, "mbridge");

    // The firmware values of the row; the VNX-7450AP counts as major version 2.
    const struct {
        const char* firmware;
        const char* model;
        const char* version;
        int major;
    } rows[] = {{"V2.05us", "VNX-7350AP", "2.05", 2},
                {"Vx.05us", "VNX-7350AP", "", -1},  // no version
                {"2.50", "VNX-7350AP", "2.50", 2},  // a version without a letter before it
                {"Vx.05us", "VNX-7450AP", "", 2},
                {"V1.05us", "VNX-7450AP", "1.05", 2},  // whatever digit its text has
                {"", "VNX-7350AP", "", -1}};
    for (const auto& r : rows) {
        Main->DeviceListView->Items()->Clear();
        Device(r.firmware, r.model);
        ASSERT_EQ(Load({}), 0);
        EXPECT_EQ(Form->State.RowFirmware.FirmwareVersionText, r.firmware);
        EXPECT_EQ(Form->State.RowFirmware.FirmwareVersion, r.version);
        EXPECT_EQ(Form->State.RowFirmware.FirmwareMajor, r.major) << r.firmware << " " << r.model;
    }
}

// Every load starts from the same flags; an empty name is the editor's reset.
TEST_F(ReaderTest, EveryLoadResetsItsFlagsAndAnEmptyNameEmptiesTheEditor) {
    ASSERT_EQ(Load({"USEASCII", "snmp_LBS_supported=disable", "80211g_APR_Turbo_supported=disable",
                    "sys_log_supported=enable", "ip_filter_supported=enable", "grouping_supported=enable",
                    "80211g_data_control_supported=disable", "80211g_acl_mac_add=00:A0:C5:00:00:01",
                    "80211g_MSSID_supported=enable", "80211g_mssid_version=2"}),
              0);
    EXPECT_FALSE(Form->State.DeviceCapabilities[Capability::SnmpLbsSupported]);
    EXPECT_FALSE(Form->State.DeviceCapabilities[Capability::AprTurboSupported]);
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::SysLogSupported]);
    EXPECT_TRUE(Form->TabShtLog->TabVisible());
    EXPECT_TRUE(Form->TabShtMultiSSIDver->TabVisible());
    EXPECT_FALSE(Form->TabShtMultiSSID->TabVisible());

    EXPECT_EQ(Form->LoadConfigFile(""), -1);
    EXPECT_FALSE(Form->LoadedContent);
    EXPECT_EQ(Form->LBoxCfgFile->Items()->Count(), 0);
    EXPECT_EQ(Form->LB11bAclMac->Items()->Count(), 0);
    EXPECT_FALSE(Form->State.UseAsciiCodes);
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::SnmpLbsSupported]);
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::AprTurboSupported]);
    EXPECT_FALSE(Form->State.DeviceCapabilities[Capability::SysLogSupported]);
    EXPECT_FALSE(Form->TabShtLog->TabVisible());
    EXPECT_FALSE(Form->TabShtSitesurvery->TabVisible());
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::IpFilterSupported]);  // kept from the earlier read
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::GroupingSupported]);
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::DataControlSupported]);  // nothing clears it
    EXPECT_TRUE(Form->GBox11gDateRate->Visible());
    EXPECT_EQ(Form->State.MssidSupported, "enable");  // kept: the multi-SSID page stays as read
    EXPECT_TRUE(Form->State.ConfigLoaded);

    ASSERT_EQ(Load({"grouping_supported=yes"}), 0);
    EXPECT_FALSE(Form->State.DeviceCapabilities[Capability::GroupingSupported]);
    EXPECT_TRUE(Form->LoadedContent);
    EXPECT_EQ(Form->LoadConfigFile(Dir.File("missing.RD")), -1);
    EXPECT_FALSE(Form->LoadedContent);
}

// The device row's country is kept for the next start; a code the program does not know is "us".
TEST_F(ReaderTest, TheCountryOfTheDeviceGoesToSystemIni) {
    const struct {
        const char* firmware;
        Texts lines;
        const char* country;
    } cases[] = {
        {"V2.40eu", {}, "eu"}, {"V2.40us", {"Country=xx"}, "us"}, {"V2.40us", {"Country=jp"}, "jp"},
        {"2.4eu", {}, "eu"},   {"V2.45.1fr", {}, "fr"},
    };
    for (const auto& c : cases) {
        CountryId.clear();
        Main->DeviceListView->Items()->Clear();
        Device(c.firmware);
        ASSERT_EQ(Load(c.lines), 0);
        EXPECT_EQ(CountryId, c.country);
        EXPECT_EQ(KsIni(Dir.File("system.ini")).ReadString("System", "CountryId", ""), c.country);
        const bool eu = CountryId == "eu";
        EXPECT_EQ(Form->CBox11aSSIDSuppress->Visible(), !eu);
        EXPECT_EQ(Form->Label11aSSIDBroadCast->Visible(), !eu);
        if (eu) {
            EXPECT_EQ(Form->CBox11aSSIDSuppress->Text(), "enable");
        }
    }
    // Without a selected row the country is left as read and nothing is written.
    Main->DeviceListView->Items()->Clear();
    DeleteFile(Dir.File("system.ini"));
    ASSERT_EQ(Load({"Country=xx"}), 0);
    EXPECT_EQ(CountryId, "xx");
    EXPECT_FALSE(FileExists(Dir.File("system.ini")));
}

// The states that the pages show beside their keys.
TEST_F(ReaderTest, StatesBesideTheKeysReachTheirControls) {
    ASSERT_EQ(
        Load({"console_supported=enable", "ssh_option=enable", "telnet_option=disable",
              "ip_filter_admin_ip=10.0.0.1 10.0.0.9", "ip_filter_State=enable", "remote_log_state=enable",
              "Trap_Status_Support=enable", "snmp_trap_server_ip=10.0.0.3", "trap_status=enable",
              "trap_type_system=disable", "snmp_status_notification=enable", "80211g_data_status=basic enable disable",
              "80211g_radius_server=10.0.0.4", "80211g_radius_port=1645", "80211g_group_key_update_interval=600",
              "80211g_master_vlan_id=9", "80211g_auth_type=wpa_psk", "rogue_ap_band=12", "80211g_channellist=1 2 3"}),
        0);
    EXPECT_EQ(Items(Form->CBoxConsoleProtocol->Items()), (Texts{"None", "Telnet", "SSH"}));
    EXPECT_EQ(Form->CBoxConsoleProtocol->Text(), "SSH");
    EXPECT_EQ(Form->PanelAdminIP1->Caption(), "10.0.0.1");
    EXPECT_EQ(Form->PanelAdminIP2->Caption(), "10.0.0.9");
    EXPECT_TRUE(Form->ChkAdminIP->Checked());
    EXPECT_TRUE(Form->ChkRemoteSyslogStatus->Checked());
    EXPECT_TRUE(Form->PanelTrapIP->Visible());
    EXPECT_EQ(Form->PanelTrapIP->Caption(), "10.0.0.3");
    EXPECT_EQ(Form->PanelTrapIP_Old->Caption(), "10.0.0.3");
    EXPECT_TRUE(Form->ChkTrapstatus->Checked());
    EXPECT_FALSE(Form->ChkTrapSystem->Checked());
    EXPECT_TRUE(Form->ChkLBS->Checked());
    EXPECT_EQ(Form->CBox11gRate1M->Text(), "Basic");
    EXPECT_EQ(Form->CBox11gRate5M->Text(), "Disable");
    EXPECT_EQ(Form->CBox11gRate11M->Text(), "Basic");  // a missing token: the state Reset gives it
    EXPECT_EQ(Form->CBox11gRate54M->Text(), "Enable");
    EXPECT_EQ(Form->State.RadiusServer11g, "10.0.0.4");
    EXPECT_EQ(Form->Ed11gMRadiusServer->Caption(), "10.0.0.4");
    EXPECT_EQ(Form->Ed11gMRadiusPort->Text(), "1645");
    EXPECT_EQ(Form->Ed11gMGrpKeyUpdInteval->Text(), "600");
    EXPECT_EQ(Form->EdSecurity->Text(), "WPA-PSK");
    EXPECT_EQ(Form->CBoxMSecru->Text(), "WPA-PSK");
    EXPECT_EQ(Form->State.AuthType11gText, "WPA-PSK");
    EXPECT_EQ(Form->State.RogueApBand, "12");
    EXPECT_EQ(Form->State.ChannelList11g, "1 2 3");

    // Without the console capability: two items; one address; none.
    const struct {
        const char* admin;
        const char* first;
        const char* second;
    } addresses[] = {{"ip_filter_admin_ip=10.0.0.7", "", "10.0.0.7"}, {"ip_filter_admin_ip=", "0.0.0.0", "0.0.0.0"}};
    for (const auto& a : addresses) {
        ASSERT_EQ(Load({"telnet_option=enable", a.admin}), 0);
        EXPECT_EQ(Items(Form->CBoxConsoleProtocol->Items()), (Texts{"None", "Telnet"}));
        EXPECT_EQ(Form->CBoxConsoleProtocol->Text(), "Telnet");
        EXPECT_EQ(Form->PanelAdminIP1->Caption(), a.first);
        EXPECT_EQ(Form->PanelAdminIP2->Caption(), a.second);
        EXPECT_FALSE(Form->PanelTrapIP->Visible());
    }
}

// Lists, the static pool and the dynamic pool.
TEST_F(ReaderTest, ListsAndPoolsAreFilledFromTheirLines) {
    ASSERT_EQ(Load({"80211a_acl_mac_add=00:A0:C5:00:00:01", "80211G_ACL_MAC_ADD=00:A0:C5:00:00:02",
                    "80211g_remote_mac_add=00:A0:C5:00:00:03", "80211a_remote_mac_add=00:A0:C5:00:00:04",
                    "dhcps_static_entry=10.0.0.50 255.0.0.0 10.0.0.254 10.0.0.254 0.0.0.0 \"lan\" "
                    "00:A0:C5:00:00:50 enable",
                    "dhcps_static_entry=garbage",
                    "dhcps_dynamic_entry=10.0.0.100 255.0.0.0 10.0.0.254 50 86400 10.0.0.254 0.0.0.0 \"\" enable"}),
              0);
    EXPECT_EQ(Items(Form->LB11aAclMac->Items()), Texts{"00:A0:C5:00:00:01"});
    EXPECT_EQ(Items(Form->LB11bAclMac->Items()), Texts{"00:A0:C5:00:00:02"});
    EXPECT_EQ(Items(Form->LB11gRemoteAPMac->Items()), Texts{"00:A0:C5:00:00:03"});
    EXPECT_EQ(Items(Form->LB11aRemoteAPMac->Items()), Texts{"00:A0:C5:00:00:04"});
    ASSERT_EQ(Form->LVStaticPool->Items()->Count(), 1);
    TListItem* entry = Form->LVStaticPool->Items()->Item(0);
    EXPECT_EQ(entry->Caption(), "00:A0:C5:00:00:50");
    EXPECT_EQ(entry->SubItems()->Strings(0), "10.0.0.50");
    EXPECT_EQ(Form->DynaIP->Caption(), "10.0.0.100");
    EXPECT_EQ(Form->EdDynaRange->Text(), "50");
    EXPECT_EQ(Form->DynaWins->Caption(), "0.0.0.0");
    EXPECT_EQ(Form->EdDynaDomainName->Text(), "");
    EXPECT_EQ(Form->CBoxDynaStatus->Text(), "ON");
    EXPECT_EQ(Stored().back(),
              "dhcps_dynamic_entry=10.0.0.100 255.0.0.0 10.0.0.254 50 86400 10.0.0.254 0.0.0.0 \"\" "
              "enable");

    // An entry that ends early fills what it has and keeps the rest.
    ASSERT_EQ(Load({"dhcps_dynamic_entry=10.0.0.9 255.255.0.0 10.0.0.1"}), 0);
    EXPECT_EQ(Form->DynaSubMask->Caption(), "255.255.0.0");
    EXPECT_EQ(Stored(), Texts{"dhcps_dynamic_entry=10.0.0.1"});
}

// A paste takes the target's address for the first device file read, and only for that one; an
// opened file takes neither a pending paste's address nor its own: the form keeps the address it
// held. The file keeps its plain form.
TEST_F(ReaderTest, APastedConfigurationKeepsTheTargetsAddress) {
    PasteTarget.PasteTargetIP = "10.0.0.77";
    PasteTarget.PastePending = true;
    ASSERT_EQ(Load({"ip=10.0.0.5"}), 0);
    EXPECT_EQ(Stored(), Texts{"ip=10.0.0.77"});
    EXPECT_FALSE(PasteTarget.PastePending);

    PasteTarget.PastePending = true;
    ASSERT_EQ(Load({"device_name=x"}), 0);  // no address line: the paste is over all the same
    EXPECT_FALSE(PasteTarget.PastePending);

    PasteTarget.PasteTargetIP = "10.0.0.88";
    PasteTarget.PastePending = true;
    // A whole file: with the lines every configuration holds.
    Dir.Write("saved.dcf", EncipherConfigText(Text({"VNX-7350AP", "ip=10.0.0.5", "Trap_Status_Support=enable",
                                                    "80211g_MSSID_supported=enable", "80211g_mssid_version=2",
                                                    "snmp_status_notification=disable", "ip_filter_State=disable",
                                                    "ip_filter_admin_ip=0.0.0.0 0.0.0.0"})));
    ASSERT_EQ(Form->OpenConfigFile(Dir.File("saved.dcf")), 0);
    const Texts stored = Stored();
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored[0], "ip=10.0.0.77");
    EXPECT_EQ(stored[1], "Trap_Status_Support=enable");
    EXPECT_FALSE(PasteTarget.PastePending);
    EXPECT_FALSE(Form->CipheredConfig);
    EXPECT_TRUE(Form->State.VlanEnabled || !Form->ChkVLANState->Checked());
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::TrapStatusSupport]);
    ASSERT_EQ(Form->OpenConfigFile(Dir.File("missing.dcf")), -1);
    EXPECT_TRUE(Form->State.DeviceCapabilities[Capability::TrapStatusSupport]);  // an opened file keeps the trap
                                                                                 // capability of the last read
}

// An enciphered upload is read as the plain one and remembered for the writer; the XR lists show
// when the device names a value for them.
TEST_F(ReaderTest, AnEncipheredUploadIsReadAndRemembered) {
    Dir.Write("device.RD", EncipherConfigText(Text({"VNX-7350AP", "80211g_xr=\"enable\"", "80211a_xr="})));
    ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
    EXPECT_TRUE(Form->CipheredConfig);
    EXPECT_TRUE(Form->CBox11gXR->Visible());
    EXPECT_TRUE(Form->LbgXR->Visible());
    EXPECT_FALSE(Form->CBox11aXR->Visible());
}

// Texts no device sends are read without harm: the lines stay bounded by themselves. A line
// longer than the readers take is refused with its whole file, and the form keeps what it held.
TEST_F(ReaderTest, HostileTextsAreReadWithoutHarm) {
    const std::string huge(MaxConfigLineBytes - 32, 'x');
    std::string binary;
    for (int c = 1; c < 256; ++c) binary += static_cast<char>(c == '\n' || c == '\r' ? ' ' : c);
    const Texts texts[] = {
        {"80211g_wep64_key=" + huge, "80211g_ssid=\"" + huge, "device_name=" + huge},
        {"USEASCII", "80211g_ssid=\"12", "80211g_passphrase=\"999 abc ", "snmp_public_community=\"\"\"\"",
         "80211g_radius_secret=\"-1 \""},
        {"80211g_mssid_version=2", "80211g_mssid_secondary9_para=enable", "80211g_mssid_secondary1_para=enable \"",
         "80211g_mssid_secondary2_para=enable \"a\" open enable", "80211g_mssid_secondary_para=enable \"b\" x"},
        {"80211g_data_status=" + huge, "ip_filter_admin_ip= ", "dhcps_dynamic_entry=\" \" \" \" \" \" \" \"",
         "dhcps_static_entry=1 2 3 4 5 \"6 7", "80211g_wep64_key=0x", "80211g_wep64_key= 0X 0X0X 0x"},
        {binary, "=" + binary, binary + "=" + binary, "=", "==", "80211g_ap_mode=" + binary},
    };
    for (const Texts& lines : texts) {
        Texts all = lines;
        for (int i = 0; i < 6; ++i) all.push_back("80211G_WEP128_KEY=0x01");  // more keys than lists
        EXPECT_EQ(Load(all), 0);
        EXPECT_EQ(Form->LBoxCfgFile->Items()->Count(), static_cast<int>(all.size()) + 1);
        EXPECT_TRUE(Form->State.ConfigLoaded);
    }
    EXPECT_EQ(Load({"device_name=" + std::string(MaxConfigLineBytes, 'x')}), -1);
    EXPECT_EQ(Form->LBoxCfgFile->Items()->Count(), 13);
    // A truncated envelope: read as far as it goes, never past its end.
    std::string envelope = EncipherConfigText(Text({"VNX-7350AP", "ip=10.0.0.5"}));
    Dir.Write("device.RD", envelope.substr(0, envelope.size() - 3));
    Form->LoadConfigFile(Dir.File("device.RD"));
    EXPECT_TRUE(Form->State.ConfigLoaded);
}

}  // namespace
