// The writer of the editor for firmware below 2.50: each key's written form, the WEP key lines,
// quoted and char-coded texts, the lines it appends in their order, and the file it leaves.
#include <algorithm>

#include "ConfigEnvelope.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "V240TextFixture.h"

using vantrel::test::V240TextTest;

namespace {

using Texts = std::vector<std::string>;
using WriterTest = V240TextTest;

// A shown value and the line the device gets for it.
TEST_F(WriterTest, EachKeyIsWrittenInTheDevicesVocabulary) {
    const struct {
        const char* key;
        const char* shown;
        const char* written;  // nullptr: no line of that key
    } cases[] = {
        {"80211g_superg", "Super G with Dynamic Turbo", "80211g_superg =super_g_with_dynamic_turbo"},
        {"80211g_superg", "Disable", "80211g_superg =disable"},
        {"80211g_acl_mode", "Accept", "80211g_acl_mode =allow"},
        {"80211a_acl_mode", "reject", "80211a_acl_mode =deny"},  // its list shows lower case
        {"80211a_acl_mode", "disable", "80211a_acl_mode =disable"},
        {"80211g_ap_mode", "Access Point", "80211g_ap_mode =normal"},
        {"80211g_ap_mode", "Universal Repeater", "80211g_ap_mode =repeater"},
        {"80211g_ap_mode", "Wireless Client", "80211g_ap_mode =apclient"},
        {"80211g_ap_mode", "WDS", "80211g_ap_mode =bridge_without_ap"},
        {"80211g_ap_mode", "WDS with AP", "80211g_ap_mode =bridge"},
        {"80211a_ap_mode", "mbridge", "80211a_ap_mode =mbridge"},
        {"80211g_tx_power", "Eighth(-9dB)", "80211g_tx_power =eighth"},
        {"80211g_tx_power", "Full", "80211g_tx_power =Full"},
        {"80211g_rate", "5.5 Mb", "80211g_rate =5.5"},
        {"80211g_rate", "Auto", "80211g_rate =auto"},
        {"80211g_preamble", "Long Only", "80211g_preamble =Long"},
        {"80211g_wmm", "Enable", "80211g_wmm =enable"},
        {"ikcp_status", "Disable", "ikcp_status =disable"},
        {"80211g_ssid_suppress", "Enable", "80211g_ssid_suppress =disable"},
        {"80211g_ssid_suppress", "Disable", "80211g_ssid_suppress =enable"},
        {"dhcps_status", "Enable", "dhcps_status =enable"},
        {"80211g_data_control_status", "Enable", "80211g_data_control_status =enable"},
        {"80211g_auth_type", "Open System/Shared Key", "80211g_auth_type =both"},
        {"80211g_auth_type", "WPA-PSK", "80211g_auth_type =wpa-psk"},
        {"snmp_status", "Enable", "snmp_status =Enable"},  // shown text, capitals included
        {"80211g_channel_scan", "Enable", "80211g_channel_scan =Enable"},
        {"80211g_11gonly", "Enable", "80211g_11gonly =Enable"},
        {"telnet_timeout", "Never", "telnet_timeout =Never"},
        {"id", "AP Client", "id =AP Client"},
        {"80211g_secondary1_ssid", "AP Client", "80211g_secondary1_ssid =AP Client"},
        {"device_name", "Hall", "device_name =\"Hall\""},
        {"80211a_ssid", "five", "80211a_ssid =\"five\""},
        {"80211g_ssid", "", nullptr},
        {"snmp_public_community", "", "snmp_public_community =\"\""},
        {"snmp_private_community", "pr", "snmp_private_community =\"pr\""},
    };
    for (const auto& c : cases) {
        SetKey(c.key, c.shown);
        const Texts lines = Save();
        const std::string prefix = std::string(c.key) + " =";
        EXPECT_EQ(LinesStarting(lines, prefix), c.written ? Texts{c.written} : Texts{}) << c.key << " " << c.shown;
        SetKey(c.key, "");
    }
    // The WDS modes keep the family of the mode read.
    Form->State.BridgeModeToken = "mbridge";
    SetKey("80211g_ap_mode", "WDS");
    EXPECT_TRUE(HasLine(Save(), "80211g_ap_mode =mbridge_without_ap"));
    SetKey("80211g_ap_mode", "WDS with AP");
    EXPECT_TRUE(HasLine(Save(), "80211g_ap_mode =mbridge"));
}

// Keys are renamed by their length; the N-th line of a radio stays its key N.
TEST_F(WriterTest, WepKeysAreNamedByLengthAndKeepTheirOrder) {
    const std::string key13 = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D";           // 38 characters
    const std::string key16 = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10";  // 47 characters
    SetKey("80211a_wep_key1", "");
    SetKey("80211a_wep_key2", "empty");
    SetKey("80211a_wep_key3", "1A 2B 3C 4D 5E");
    SetKey("80211a_wep_key4", "00 00 00 00 00");  // the untouched template: no key typed
    SetKey("80211g_wep_key1", key13);
    SetKey("80211g_wep_key2", "");
    SetKey("80211g_wep_key3", key16);
    SetKey("80211g_wep_key4", "aa bb cc dd ee");
    SetKey("80211g_secondary1_key", "");
    SetKey("80211g_secondary2_key", key13);
    const Texts lines = Save();
    EXPECT_EQ(LinesStarting(lines, "80211a_wep"),
              (Texts{"80211a_wep64_key =0x00 0x00 0x00 0x00", "80211a_wep64_key =empty 0x00 0x00 0x00 0x00",
                     "80211a_wep64_key =0x1A 0x2B 0x3C 0x4D 0x5E", "80211a_wep64_key =0x00 0x00 0x00 0x00"}));
    EXPECT_EQ(LinesStarting(lines, "80211g_wep"),
              (Texts{"80211g_wep128_key =0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D",
                     "80211g_wep64_key =keep 0x00 0x00 0x00 0x00",
                     "80211g_wep152_key =0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D 0x0E "
                     "0x0F 0x10",
                     "80211g_wep64_key =0xaa 0xbb 0xcc 0xdd 0xee"}));
    Texts secondary = LinesStarting(lines, "80211g_secondary1_wep");
    for (const std::string& line : LinesStarting(lines, "80211g_secondary2_wep")) secondary.push_back(line);
    EXPECT_EQ(secondary,
              (Texts{"80211g_secondary1_wep64_key =keep 0x00 0x00 0x00 0x00",
                     "80211g_secondary2_wep128_key =0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C "
                     "0x0D"}));
    EXPECT_EQ(Form->WepKeyToDevice("01 2"), "0x01 0x2");
}

// Quoted texts, the remembered WPA values and character codes.
TEST_F(WriterTest, QuotedTextsAndRememberedValuesUnderUseAscii) {
    SetKey("device_name", "AP");
    SetKey("80211g_passphrase", "shown only");
    SetKey("80211g_radius_secret", "");
    SetKey("80211g_radius_server", "");
    SetKey("80211g_radius_port", "");
    SetKey("80211g_group_key_update_interval", "");
    Form->State.PassPhrase11g = "pp";
    Form->State.RadiusSecret11g = "s";
    Form->State.RadiusServer11g = "10.0.0.4";
    Form->State.GroupKeyInterval11g = "600";
    Texts lines = Save();
    EXPECT_TRUE(HasLine(lines, "80211g_passphrase =\"pp\""));
    EXPECT_TRUE(HasLine(lines, "80211g_radius_secret =s"));
    EXPECT_TRUE(HasLine(lines, "80211g_radius_server =10.0.0.4"));
    EXPECT_TRUE(HasLine(lines, "80211g_radius_port =1812"));  // kept outside the key table, from the start
    EXPECT_TRUE(HasLine(lines, "80211g_group_key_update_interval =600"));

    Form->State.UseAsciiCodes = true;
    SetKey("snmp_public_community", "");
    lines = Save();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "USEASCII");
    EXPECT_TRUE(HasLine(lines, "device_name =\"065 080 \""));
    EXPECT_TRUE(HasLine(lines, "80211g_passphrase =\"112 112 \""));
    EXPECT_TRUE(HasLine(lines, "80211g_radius_secret =\"115 \""));
    EXPECT_TRUE(HasLine(lines, "snmp_public_community =\"\""));
}

// In the client mode the network names are the root AP's, from firmware 2 or for WDS_for_US.
TEST_F(WriterTest, TheClientModeWritesTheRootApsNetwork) {
    SetKey("80211g_ssid", "own");
    SetKey("80211a_ssid", "own-a");
    SetKey("device_name", "ssid-free");
    Form->CBox11gAPMode->Items()->SetCommaText(R"("Access Point","PtP Bridge","AP Client","Wireless Client")");
    Select(Form->CBox11gAPMode, "AP Client");
    Form->Ed11gRootSSID->SetText("root");
    const struct {
        int major;
        bool wdsForUs;
        const char* mode;
        const char* root;
        Texts ssidLines;
    } cases[] = {
        {2, false, "AP Client", "root", {"80211g_ssid =\"root\""}},
        {1, true, "Wireless Client", "root", {"80211g_ssid =\"root\""}},
        {1, false, "AP Client", "root", {"80211g_ssid =\"own\""}},
        {2, false, "Access Point", "root", {"80211g_ssid =\"own\""}},
        {2, false, "AP Client", "", {}},
    };
    for (const auto& c : cases) {
        Form->State.RowFirmware.FirmwareMajor = c.major;
        Form->State.DeviceCapabilities.Set(Capability::WdsForUs, c.wdsForUs);
        Select(Form->CBox11gAPMode, c.mode);
        Form->Ed11gRootSSID->SetText(c.root);
        const Texts lines = Save();
        EXPECT_EQ(LinesStarting(lines, "80211g_ssid ="), c.ssidLines) << c.major << c.mode << c.root;
        EXPECT_TRUE(HasLine(lines, "device_name =\"ssid-free\""));
    }
}

// What a write for a device adds to a .dcf file's text, and what several devices leave out.
TEST_F(WriterTest, DevicesGetTheModelLineAndSeveralDevicesNoAddressOrName) {
    TListItem* row = Device();
    for (const auto& [key, value] :
         {std::pair{"ip", "10.0.0.5"}, {"mask", "255.0.0.0"}, {"gateway", "10.0.0.254"}, {"device_name", "Hall"}}) {
        SetKey(key, value);
    }
    TListItem* entry = Form->LVStaticPool->Items()->Add();
    entry->SetCaption("00:A0:C5:00:00:50");
    for (const char* text : {"10.0.0.50", "ON",
                             "10.0.0.50 255.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 \"\" 00:A0:C5:00:00:50 "
                             "enable"}) {
        entry->SubItems()->Add(text);
    }
    const std::string entryLine =
        "dhcps_static_entry =10.0.0.50 255.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 \"\" 00:A0:C5:00:00:50 enable";

    Texts lines = Save();  // a .dcf file
    EXPECT_NE(lines[0], "VNX-7350AP");
    EXPECT_EQ(LinesStarting(lines, "dhcps_static_entry"), Texts{entryLine});
    EXPECT_TRUE(HasLine(lines, "ip =10.0.0.5"));

    ConfigWriteDeviceCount = 1;
    lines = Save(row);
    EXPECT_EQ(lines[0], "VNX-7350AP");
    EXPECT_EQ(LinesStarting(lines, "dhcps_static_entry"),
              (Texts{"dhcps_static_entry =clear 0 0 0 0 0 0 0", entryLine}));
    EXPECT_EQ(WrittenDeviceName, "Hall");
    EXPECT_EQ(WrittenDeviceMac, "00A0C5000001");

    ConfigWriteDeviceCount = 3;  // the multiple-device mode: no address, no name
    lines = Save(row);
    for (const char* key : {"ip =", "mask =", "gateway =", "device_name ="}) {
        EXPECT_EQ(LinesStarting(lines, key), Texts{}) << key;
    }
    EXPECT_EQ(WrittenDeviceName, "");
    Form->CopyMode = true;  // a copy to several rows keeps the name
    lines = Save(row);
    EXPECT_TRUE(HasLine(lines, "device_name =\"Hall\""));
    EXPECT_EQ(LinesStarting(lines, "ip ="), Texts{});
}

// The name and the static-pool domain names travel by this editor's own last read, whatever
// the other editor read; the row the configuration was written for shows the name as typed.
TEST_F(WriterTest, NameAndStaticEntriesFollowThisEditorsCharacterCodes) {
    const std::unique_ptr<TConfig_VNX_7350> newer(MakeForm<TConfig_VNX_7350>(nullptr));
    const struct {
        bool ascii;       // this editor's read held USEASCII
        bool newerAscii;  // the other editor's last read did
        const char* name;
        const char* domain;
    } cases[] = {
        {true, false, "\"076 111 098 098 121 \"", "\"108 097 098 \""},
        {false, true, "\"Lobby\"", "\"lab\""},
    };
    for (const auto& c : cases) {
        newer->State.UseAsciiCodes = c.newerAscii;
        TListItem* row = Device();
        const std::string entry =
            std::string("10.0.0.50 255.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 ") + c.domain + " 00:A0:C5:00:00:50 enable";
        // The DHCP server on: a setting the text lacks would show the factory's (off), and its
        // list of static entries would be shut.
        std::vector<std::string> read = {std::string("device_name =") + c.name, "dhcps_status=enable",
                                         "dhcps_static_entry =" + entry};
        if (c.ascii) read.insert(read.begin(), "USEASCII");
        ASSERT_EQ(Load(read), 0);
        ConfigWriteDeviceCount = 1;
        const Texts lines = Save(row);
        EXPECT_TRUE(HasLine(lines, std::string("device_name =") + c.name)) << c.name;
        EXPECT_TRUE(HasLine(lines, "dhcps_static_entry =" + entry)) << c.domain;
        EXPECT_EQ(newer->State.UseAsciiCodes, c.newerAscii);

        // What the done step shows in the row once the device has fetched its file (the engine's
        // tests prove that step): the name as typed, for this row's device.
        EXPECT_EQ(WrittenDeviceMac, GetDeviceField(row, "Mac Address")) << c.name;
        EXPECT_EQ(WrittenDeviceNameCoded ? DecodeCharCodes(WrittenDeviceName) : WrittenDeviceName, "Lobby") << c.name;
        Main->DeviceListView->Items()->Clear();
    }
}

// The lines after the key lines, in their order, for the page with VLANs.
TEST_F(WriterTest, TheAppendedLinesOfThePageWithVlansInTheirOrder) {
    TListItem* row = Device();
    ConfigWriteDeviceCount = 1;
    SetKey("80211g_vlan_state", "disable");
    Form->TabShtMultiSSID->SetTabVisible(false);
    Form->TabShtMultiSSIDver->SetTabVisible(true);
    Form->TabShtRogueAP->SetTabVisible(true);
    Form->TabShtLog->SetTabVisible(true);
    Form->ChkMultiSSIDver->SetChecked(true);
    Form->ChkVLANState->SetChecked(true);
    for (const auto& [caption, value] : {std::pair{"Primary", ""},
                                         {"MSSID5", "enable \"e\" open disable 5"},
                                         {"MSSID2", "enable \"b\" open disable 2"},
                                         {"MSSID9", "enable"}}) {
        TListItem* entry = Form->LVMultiSSID->Items()->Add();
        entry->SetCaption(caption);
        for (const char* text : {"s", "11g", "None", "1", "0", value}) entry->SubItems()->Add(text);
    }
    Form->State.MasterVlanId = "7";
    Form->ChkBand11a->SetChecked(true);  // counts only with another band
    Form->State.RogueSecurityBits = {1, 0, 4, 0, 0, 0, 0, 128};
    Form->ChkRemoteSyslogStatus->SetChecked(true);
    KsEditConstraintExt::SetPanelText(Form->PSyslogIP, "10.0.0.9");
    Form->CBoxConsoleProtocol->Items()->SetCommaText("None,Telnet,SSH");
    Select(Form->CBoxConsoleProtocol, "SSH");
    Form->State.DeviceCapabilities.Set(Capability::TrapStatusSupport, true);
    KsEditConstraintExt::SetPanelText(Form->PanelTrapIP, "10.0.0.3");
    KsEditConstraintExt::SetPanelText(Form->PanelTrapIP_Old, "10.0.0.2");
    Form->State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, true);
    Form->ChkTrapSystem->SetChecked(true);
    for (Capability c : {Capability::SysLogSupported, Capability::ConsoleSupported, Capability::MssidWdsSupported,
                         Capability::ApModeStringChangeSupported}) {
        Form->State.DeviceCapabilities.Set(c, true);
    }
    Form->State.DeviceCapabilities.Set(Capability::AprTurboSupported, false);
    Select(Form->CBox11gRate1M, "Basic");
    Form->State.MssidSupported = "enable";
    Form->State.MssidVersion = "2";
    Form->ChkAdminIP->SetChecked(true);
    Form->ChkLBS->SetChecked(false);
    KsEditConstraintExt::SetPanelText(Form->PanelAdminIP1, "10.0.0.1");
    KsEditConstraintExt::SetPanelText(Form->PanelAdminIP2, "10.0.0.8");
    Form->State.UseAsciiCodes = true;

    const Texts lines = Save(row);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(
        (Texts{lines.begin(), lines.begin() + 4}),
        (Texts{"VNX-7350AP", "USEASCII", "80211g_multiple_ssid_state =enable", "80211g_MSSID_supported =enable"}));
    EXPECT_TRUE(HasLine(lines, "80211g_vlan_state =enable"));
    const Texts tail = {"80211g_mssid_secondary1_para=disable",
                        "80211g_mssid_secondary2_para=enable \"b\" open disable 2",
                        "80211g_mssid_secondary3_para=disable",
                        "80211g_mssid_secondary4_para=disable",
                        "80211g_mssid_secondary5_para=enable \"e\" open disable 5",
                        "80211g_mssid_secondary6_para=disable",
                        "80211g_mssid_secondary7_para=disable",
                        "80211g_master_vlan_id =7",
                        "rogue_ap_bsstype=any_bss",
                        "rogue_ap_band=0",
                        "rogue_ap_security=133",
                        "remote_log_state=enable",
                        "log_server_ip=10.0.0.9",
                        "telnet_option=disable",
                        "ssh_option=enable",
                        "snmp_LBS_supported = enable",
                        "snmp_trap_server_ip = 10.0.0.2",
                        "snmp_LBS_supported = enable",
                        "snmp_trap_server_ip = 10.0.0.3",
                        "trap_status = disable",
                        "trap_type_system = enable",
                        "trap_type_wireless = disable",
                        "sys_log_supported = enable",
                        "console_supported = enable",
                        "80211g_data_control_supported = enable",
                        "80211g_data_status = <the rates>",
                        " Mssid_Wds_supported = enable",
                        "80211g_APR_Turbo_supported = disable",
                        "80211g_MSSID_supported = enable",
                        "80211g_mssid_version = 2",
                        "snmp_status_notification = disable",
                        "ip_filter_State = enable",
                        "ip_filter_admin_ip =10.0.0.1 10.0.0.8",
                        " apmode_string_change_supported = true"};
    // Only the lists come between the key lines and this tail.
    const auto at = std::find(lines.begin(), lines.end(), tail.front());
    ASSERT_NE(at, lines.end());
    const Texts written(at, lines.end());
    Texts expected = tail;
    expected[25] = "80211g_data_status = " + Form->State.WrittenDataStatus;
    EXPECT_EQ(written, expected);
    // The twelve rates in lower case, then seven "enable": nineteen words.
    EXPECT_EQ(std::count(Form->State.WrittenDataStatus.begin(), Form->State.WrittenDataStatus.end(), ' '), 18);
    EXPECT_EQ(Form->State.WrittenDataStatus.substr(0, 6), "basic ");
    EXPECT_EQ(Form->State.WrittenDataStatus.substr(Form->State.WrittenDataStatus.size() - 13), "enable enable");

    Form->ChkBand11g->SetChecked(true);
    EXPECT_TRUE(HasLine(Save(row), "rogue_ap_band=9"));
}

// The page without VLANs: the three secondary SSIDs' states and encryption.
TEST_F(WriterTest, TheAppendedLinesOfThePageWithoutVlans) {
    for (const char* key : {"80211g_secondary1_individual_state", "80211g_secondary2_individual_state",
                            "80211g_secondary3_individual_state", "80211g_vlan_state"}) {
        SetKey(key, "disable");
    }
    SetKey("80211g_ap_mode", "AP Client");
    Form->TabShtMultiSSID->SetTabVisible(true);
    Form->TabShtMultiSSIDver->SetTabVisible(false);
    Form->TabShtClientInfo->SetTabVisible(true);
    Form->State.DeviceCapabilities.Set(Capability::SiteSurveySupported, true);
    Select(Form->CBox11gSecurity1, "None");
    Select(Form->CBox11gSecurity2, "Open");
    Form->Chk11gSSIDStatus2->SetChecked(true);
    Form->Chk11gVLanStatus->SetChecked(false);
    const Texts lines = Save();
    EXPECT_EQ((Texts{lines.begin(), lines.begin() + 2}),
              (Texts{"80211g_multiple_ssid_state =enable", "80211g_MSSID_supported =enable"}));
    for (const char* line :
         {"80211g_secondary1_individual_state =disable", "80211g_secondary2_individual_state =enable",
          "80211g_vlan_state =disable", "80211g_ap_mode =normal", "80211g_secondary1_encryption =disable",
          "80211g_secondary2_encryption =enable", "80211g_site_survey_supported =enable",
          "80211g_client_info =enable"}) {
        EXPECT_TRUE(HasLine(lines, line)) << line;
    }
    EXPECT_EQ(LinesStarting(lines, "80211g_mssid_secondary"), Texts{});
}

// On disk always enciphered; what the device fetches is plain or enciphered as the device sent
// it. A file is replaced only by a whole text.
TEST_F(WriterTest, TheFileIsPlainOrEncipheredAndReplacedWhole) {
    SetKey("device_name", "Hall");
    const std::string file = Dir.File("a.dcf");
    ASSERT_EQ(Form->SaveConfigFile(nullptr, file), 0);
    const std::string plain = ServedDeviceConfig(file).value_or("");
    EXPECT_NE(plain.find("device_name =\"Hall\"\r\n"), std::string::npos);
    EXPECT_EQ(plain.substr(plain.size() - 2), "\r\n");
    EXPECT_EQ(Dir.Read("a.dcf"), EncipherConfigText(plain));

    Form->CipheredConfig = true;
    ASSERT_EQ(Form->SaveConfigFile(nullptr, file), 0);
    std::string text;
    bool matches = false;
    ASSERT_TRUE(DecipherConfigText(Dir.Read("a.dcf"), text, matches));
    EXPECT_TRUE(matches);
    EXPECT_EQ(text, plain);
    EXPECT_EQ(ServedDeviceConfig(file), Dir.Read("a.dcf"));
    EXPECT_TRUE(Form->CipheredConfig);  // every later write enciphers too

    // A target that cannot be replaced: -1, the file as it was, nothing left beside it.
    EXPECT_EQ(Form->SaveConfigFile(nullptr, Dir.File("missing/b.dcf")), -1);
    ASSERT_TRUE(CreateDir(Dir.File("dir.WR")));
    EXPECT_EQ(Form->SaveConfigFile(nullptr, Dir.File("dir.WR")), -1);
    EXPECT_FALSE(FileExists(Dir.File("dir.WR.part")));
    EXPECT_TRUE(DecipherConfigText(Dir.Read("a.dcf"), text, matches));
}

}  // namespace

// A form that has loaded nothing shows each rate in the state Reset gives it: the nineteen words of
// the data status line are all there, none of them empty.
TEST_F(WriterTest, EveryRateKeepsItsPlaceInTheDataStatusLine) {
    std::string line = "80211g_data_status = basic basic basic basic";
    for (int i = 0; i < 15; ++i) line += " enable";
    EXPECT_EQ(LinesStarting(Save(), "80211g_data_status"), std::vector<std::string>{line});
}
