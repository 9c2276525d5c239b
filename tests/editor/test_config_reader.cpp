// The configuration reader: lines of a device's text in, key lines, controls, lists and the unit
// state out.
#include "ConfigContent.h"
#include "EditorFixture.h"
#include "ExtCtrls.h"

using vantrel::test::EditorTest;

namespace {

using ReaderTest = EditorTest;

// Each pair is one step of the translation: In goes through the loader, Key is what the key map
// must give back for it. Key has to contain an equals sign, because the text before that sign is
// used to look the line up.
struct LineCase {
    const char* In;   // a line of the device's text
    const char* Key;  // the key line the key map then holds
};

}  // namespace

// All the cases go through one load, so they must not disturb each other: each key appears once in
// the table, and a row added later needs a key of its own. The rows cover tokens that become list
// texts, quoted code strings that become characters, and texts that must pass unchanged.
TEST_F(ReaderTest, TranslatesEachLineIntoItsKeyLine) {
    Device("V2.50us");
    const LineCase cases[] = {
        {"device_name =\"065 066 \"", "device_name=AB"},
        {"80211g_rate=54", "80211g_rate=54 Mb"},
        {"80211g_ssid_suppress=disable", "80211g_ssid_suppress=Enable"},
        {"80211a_ap_mode=repeater", "80211a_ap_mode=repeater"},  // its list shows the device tokens
        {"80211g_ap_mode=mbridge", "80211g_ap_mode=WDS with AP"},
        {"80211g_tx_power=half", "80211g_tx_power=Half(-3dB)"},
        {"80211g_preamble=Short", "80211g_preamble=Short and Long"},
        {"80211g_acl_mode=deny", "80211g_acl_mode=Reject"},
        {"80211g_auth_type=both", "80211g_auth_type=Open System/Shared Key"},
        {"80211g_wmm=yes", "80211g_wmm=Disable"},
        {"80211g_superg=super_g_with_static_turbo", "80211g_superg=Super G with Static Turbo"},
        // The 802.11a SSID is unquoted and decoded as the 802.11g SSID is.
        {"80211a_ssid=\"120 121 \"", "80211a_ssid=xy"},
        {"80211g_ssid=\"108 097 098 \"", "80211g_ssid=lab"},
        {"snmp_public_community=\"112 \"", "snmp_public_community=p"},
        // AP-mode tokens in free texts stay as they are.
        {"80211g_secondary1_ssid=bridge", "80211g_secondary1_ssid=bridge"},
        {"80211a_radius_secret=normal", "80211a_radius_secret=normal"},
        {"  telnet_timeout  =  5  ", "telnet_timeout=5"},
    };
    // USEASCII goes in front because codes are decoded only in the lines after it. With it there,
    // "065 066 " becomes AB; without it the codes would stay as text.
    std::vector<std::string> lines = {"USEASCII"};
    for (const LineCase& c : cases) lines.emplace_back(c.In);
    ASSERT_EQ(Load(lines), 0);
    for (const LineCase& c : cases) {
        // The lookup name is cut from the expected line, not from In, which may carry spaces
        // around its key, as the telnet_timeout row does.
        const std::string key = std::string(c.Key).substr(0, std::string(c.Key).find('='));
        EXPECT_EQ(Key(key), c.Key) << c.In;
    }
    EXPECT_TRUE(Form->State.UseAsciiCodes);
    // The state keeps the token as the device sent it, while the key line for the same setting
    // holds the list text "WDS with AP". The repeater value of 80211a_ap_mode, read earlier in the
    // same load, is not what remains here.
    EXPECT_EQ(Form->State.BridgeModeToken, "mbridge");
    EXPECT_EQ(Form->State.AuthType11gText, "Open System/Shared Key");
    // A line without an equals sign is stored with an empty key, so USEASCII becomes "=USEASCII".
    // It was the first line given to Load, yet it sits at index 1, so index 0 is already taken.
    EXPECT_EQ(Form->LBoxCfgFile->Items()->Strings(1), "=USEASCII");
    EXPECT_EQ(Form->EdDeviceName->Text(), "AB");
    EXPECT_EQ(Form->EdMasterSSID->Text(), "lab");
}

// The first two values look like mode tokens but belong to a name and an SSID, so they must
// neither be translated nor reach the state. The real mode line says normal, which turns into
// "Access Point" and leaves the token empty.
TEST_F(ReaderTest, OnlyTheAccessPointModeKeysSetTheReadToken) {
    ASSERT_EQ(Load({"device_name=mbridge", "80211g_secondary2_ssid=bridge_without_ap", "80211g_ap_mode=normal"}), 0);
    EXPECT_EQ(Form->State.BridgeModeToken, "");
    EXPECT_EQ(Key("device_name"), "device_name=mbridge");
    EXPECT_EQ(Key("80211g_ap_mode"), "80211g_ap_mode=Access Point");
}

// The marker works from its own line onward, not for the whole text. The name before it loses its
// quotes but keeps the codes, trailing space included, as "065 "; the SSID after it is decoded, so
// 066 gives B.
TEST_F(ReaderTest, CharacterCodesAreReadOnlyAfterTheUseAsciiLine) {
    ASSERT_EQ(Load({"device_name=\"065 \"", "USEASCII", "80211g_ssid=\"066 \""}), 0);
    EXPECT_EQ(Key("device_name"), "device_name=065 ");
    EXPECT_EQ(Key("80211g_ssid"), "80211g_ssid=B");
}

// The number of a key is not in its line: it comes from counting the key lines of that radio, with
// each radio counted separately. The bit size in the line's name plays no part in the numbering,
// and the case of the name does not matter.
TEST_F(ReaderTest, WepKeyLinesBecomeTheKeysOfTheirRadioInFileOrder) {
    ASSERT_EQ(Load({
                  "80211G_WEP128_KEY=0x01 0x02 0x03 0x04 0x05",
                  "80211g_wep64_key=0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c",
                  "80211g_wep64_key=keep 0x00 0x00 0x00 0x00", "80211A_WEP64_KEY=empty 0x00 0x00 0x00 0x00",
                  "80211a_wep152_key=0xa 0xb",
                  "80211g_secondary2_wep128_key=0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0a 0x0b 0x0c 0x0d",
                  "80211g_wep64_key=0x31 0x32 0x33 0x34 0x35",
                  "80211g_wep64_key=0x41 0x42 0x43 0x44 0x45",  // a fifth key of one radio: no control
              }),
              0);
    EXPECT_EQ(Key("80211g_wep_key1"), "80211g_wep_key1=01 02 03 04 05");
    EXPECT_EQ(Form->Ed11gWepKey1->Text(), "01 02 03 04 05");
    // The size follows the bytes, not the name of the line: this key came as WEP128 but has five
    // bytes, so it gets index 0. The second key came as wep64 with thirteen bytes and gets index
    // 1.
    EXPECT_EQ(Form->CBox11gWepKeyLen1->ItemIndex(), 0);
    EXPECT_EQ(Key("80211g_wep_key2"), "80211g_wep_key2=10 11 12 13 14 15 16 17 18 19 1A 1B 1C");
    EXPECT_EQ(Form->CBox11gWepKeyLen2->ItemIndex(), 1);
    // A keep line gives an empty value but still uses up its place, so the next 802.11g line
    // becomes key 4 and not key 3.
    EXPECT_EQ(Key("80211g_wep_key3"), "80211g_wep_key3=");
    // Key 4 still holds the bytes of the fourth line, so the fifth line, 0x41 to 0x45, has not
    // overwritten it.
    EXPECT_EQ(Key("80211g_wep_key4"), "80211g_wep_key4=31 32 33 34 35");
    // Unlike keep, the word empty is stored as the value, and the size list then stands at index
    // 3. The zero bytes after the word are dropped in both cases.
    EXPECT_EQ(Key("80211a_wep_key1"), "80211a_wep_key1=empty");
    EXPECT_EQ(Form->CBox11aWepKeyLen1->ItemIndex(), 3);
    // Each byte is written as two capital digits, so 0xa becomes 0A. A key with fewer bytes than
    // any key size is kept as it came.
    EXPECT_EQ(Key("80211a_wep_key2"), "80211a_wep_key2=0A 0B");
    EXPECT_EQ(Key("80211g_secondary2_key"), "80211g_secondary2_key=01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
    EXPECT_EQ(Form->CBox11gKeySize2->ItemIndex(), 1);
}

// A secondary SSID's key line is that SSID's key, whichever secondary key lines come before it: it
// shows in that SSID's key edit and size, and the writer gives it back under the same SSID.
TEST_F(ReaderTest, ASecondaryKeyLineIsTheKeyOfTheSsidItNames) {
    Device();
    // The lines arrive as SSID 3, then SSID 2, and the first SSID has none. A reader that numbered
    // secondary keys by counting, as it does for the main keys, would put them under SSIDs 1 and
    // 2. The writer is expected to give them back in SSID order, with hex digits in capitals.
    ASSERT_EQ(Load({"80211g_secondary3_wep128_key=0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c",
                    "80211g_secondary2_wep64_key=0x01 0x02 0x03 0x04 0x05"}),
              0);
    // The SSID without a key line still has an entry in the key map, with nothing after the equals
    // sign. That empty value is what the writer must not turn into a key line.
    EXPECT_EQ(Key("80211g_secondary1_key"), "80211g_secondary1_key=");
    EXPECT_EQ(Key("80211g_secondary2_key"), "80211g_secondary2_key=01 02 03 04 05");
    EXPECT_EQ(Key("80211g_secondary3_key"), "80211g_secondary3_key=10 11 12 13 14 15 16 17 18 19 1A 1B 1C");
    EXPECT_EQ(Form->MEd11gKeyValue2->Text(), "01 02 03 04 05");
    EXPECT_EQ(Form->CBox11gKeySize2->Text(), "64");
    EXPECT_EQ(Form->CBox11gKeySize3->Text(), "128");
    // The first SSID's key, which the device did not send, is left to the device.
    EXPECT_EQ(LinesStarting(Save(), "80211g_secondary"),
              (std::vector<std::string>{
                  "80211g_secondary2_wep64_key =0x01 0x02 0x03 0x04 0x05",
                  "80211g_secondary3_wep128_key =0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1A 0x1B 0x1C"}));
}

TEST_F(ReaderTest, ListLinesFillTheListsAfreshOnEveryLoad) {
    // The mix is deliberate: a key in capitals, both radios, a disabled SSID between two enabled
    // ones, and entries with quoted fields. The parameter lines differ in length, because the
    // wpa2-psk one carries a cipher and a phrase that the open ones lack.
    const std::vector<std::string> lines = {
        "80211g_mssid_version=2",
        "80211g_acl_mac_add=00:A0:C5:00:00:01",
        "80211G_ACL_MAC_ADD=00:A0:C5:00:00:02",
        "80211a_acl_mac_add=00:A0:C5:00:00:03",
        "80211g_remote_mac_add=00:A0:C5:00:00:04",
        "dhcps_static_entry=192.168.1.50 255.255.255.0 192.168.1.254 192.168.1.254 0.0.0.0 \"lan\" "
        "00:A0:C5:00:00:50 enable",
        "dhcps_dynamic_entry=192.168.1.100 255.255.255.0 192.168.1.254 50 86400 192.168.1.253 0.0.0.0 \"lan\" "
        "enable",
        "80211g_mssid_secondary1_para=enable \"staff\" wpa2-psk enable tkip \"phrase\" 12",
        "80211g_mssid_secondary2_para=disable \"off\" open disable 1",
        "80211g_mssid_secondary3_para=enable \"guest\" open disable 7",
        "80211g_mssid_secondary1_account_setting=enable 10.0.0.1 1813",
        "80211g_mssid_secondary_wmm=enable disable enable",
    };
    // The second round loads the same lines into lists that are already full. If a load did not
    // clear them first, the 802.11g address list would hold 4 entries here instead of 2.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Load(lines), 0);
        EXPECT_EQ(Form->LB11bAclMac->Items()->Count(), 2);
        EXPECT_EQ(Form->LB11aAclMac->Items()->Count(), 1);
        EXPECT_EQ(Form->LB11gRemoteAPMac->Items()->Count(), 1);
        ASSERT_EQ(Form->LVStaticPool->Items()->Count(), 1);
        TListItem* entry = Form->LVStaticPool->Items()->Item(0);
        // The row is headed by the MAC address, which is the seventh field of the line; the IP
        // address, first on the line, moves to the first column.
        EXPECT_EQ(entry->Caption(), "00:A0:C5:00:00:50");
        EXPECT_EQ(entry->SubItems()->Strings(0), "192.168.1.50");
        // Three SSIDs are described but only the enabled ones get a row, so secondary2 is left
        // out.
        ASSERT_EQ(Form->LVMultiSSID11g->Items()->Count(), 2);
        TListItem* staff = Form->LVMultiSSID11g->Items()->Item(0);
        EXPECT_EQ(staff->Caption(), "MSSID1");
        EXPECT_EQ(staff->SubItems()->Strings(0), "staff");
        EXPECT_EQ(staff->SubItems()->Strings(2), "WPA2-PSK");
        // This is the last field of the line, 12, which stands behind the cipher and the quoted
        // phrase.
        EXPECT_EQ(staff->SubItems()->Strings(3), "12");
        // With the disabled SSID skipped, row 1 belongs to SSID 3. The number has to be taken from
        // the caption, since the row index does not give it.
        EXPECT_EQ(Form->LVMultiSSID11g->Items()->Item(1)->Caption(), "MSSID3");
    }
    TListItems* settings = Form->LVAddMultiSSID11g->Items();
    // This list, unlike the one above, has a row for the disabled SSID too, so here the row index
    // is the SSID number less one. The assertion guards the indexing below.
    ASSERT_GE(settings->Count(), 3);
    // The account setting stays in one column as a whole text, while the WMM line is split with
    // one word to each SSID: its second word, disable, lands in row 1.
    EXPECT_EQ(settings->Item(0)->SubItems()->Strings(0), "enable 10.0.0.1 1813");
    EXPECT_EQ(settings->Item(1)->SubItems()->Strings(1), "disable");
    EXPECT_EQ(Form->DynaIP->Caption(), "192.168.1.100");
    // The fields are found by position: the lease time is the fifth, the domain name the eighth
    // without its quotes, and the status the ninth, where enable selects index 0.
    EXPECT_EQ(Form->EdLeaseTime->Text(), "86400");
    EXPECT_EQ(Form->EdDynaDomainName->Text(), "lan");
    EXPECT_EQ(Form->CBoxDynaStatus->ItemIndex(), 0);
}

// Four of the nine fields are present. The gateway, third on the line, still reaches its control,
// and the key map keeps the line as sent, without filling up the missing fields.
TEST_F(ReaderTest, AShortDynamicPoolEntryFillsWhatItHasAndKeepsItsWholeLine) {
    ASSERT_EQ(Load({"dhcps_dynamic_entry=10.0.0.100 255.0.0.0 10.0.0.1 20"}), 0);
    EXPECT_EQ(Form->DynaGateway->Caption(), "10.0.0.1");
    EXPECT_EQ(Key("dhcps_dynamic_entry"), "dhcps_dynamic_entry=10.0.0.100 255.0.0.0 10.0.0.1 20");
}

TEST_F(ReaderTest, SettingsLinesReachTheirControlsAndTheSharedValues) {
    // These settings feed three places: controls, the shared state that other parts of the form
    // use, and the global country code. Several are checked in two of them, because a value that
    // reached only one would leave the form at odds with itself.
    ASSERT_EQ(Load({
                  "managent_vlan_status=disable",
                  "80211g_radius_2ndmode=enable",
                  "80211g_account_mode=enable",
                  "ip_filter_State=enable",
                  "80211g_radius_server=10.0.0.20",
                  "80211g_radius_port=1812",
                  "80211g_radius_secret=s3",
                  "80211g_radius_2ndport=1645",
                  "80211g_group_key_update_interval=900",
                  "80211g_master_vlan_id=5",
                  "80211g_passphrase=\"phrase\"",
                  "80211g_data_status=basic enable disable",
                  "Country=jp",
                  "80211g_channellist=1 2 3",
              }),
              0);
    // The value disable selects index 1 and also locks the edit for the VLAN number, so the
    // control that depends on the setting follows a load as well.
    EXPECT_EQ(Form->CbxAdminVID->ItemIndex(), 1);
    EXPECT_FALSE(Form->EdVID->Enabled());
    EXPECT_TRUE(Form->chk11gSndRadiusMode->Checked());
    EXPECT_TRUE(Form->Chk11gAccountingMode->Checked());
    // One line sets both accounting boxes; the second is a companion that has to agree with the
    // first.
    EXPECT_TRUE(Form->Chk11gAccountingModeToUser->Checked());
    EXPECT_TRUE(Form->ChkLimitIp->Checked());
    EXPECT_EQ(Form->State.RadiusServer11g, "10.0.0.20");
    EXPECT_EQ(Form->Ed11gMRadiusServer->Caption(), "10.0.0.20");
    EXPECT_EQ(Form->State.RadiusPort11g, "1812");
    EXPECT_EQ(Form->State.RadiusSecret11g, "s3");
    EXPECT_EQ(Form->Ed11gSndRadiusPort->Text(), "1645");
    EXPECT_EQ(Form->State.GroupKeyInterval11g, "900");
    EXPECT_EQ(Form->State.MasterVlanId, "5");
    EXPECT_EQ(Form->State.PassPhrase11g, "phrase");
    EXPECT_EQ(Form->Ed11gPassPhrase->Text(), "phrase");
    EXPECT_EQ(Form->State.DataRateTokens[1], "enable");
    // The tokens are counted from zero, so basic, enable and disable fill 0 to 2. A place beyond
    // the last word of the line reads as empty.
    EXPECT_EQ(Form->State.DataRateTokens[3], "");
    EXPECT_EQ(Form->State.DataRateTokensRead[2], "disable");
    EXPECT_EQ(CountryId, "jp");
    EXPECT_EQ(Form->State.ChannelList11g, "1 2 3");
}

// An empty name is the way to ask for a reset. It returns -1 like a failed load, so a caller
// cannot tell the two apart by the result. Lists, key lines and the optional tabs are cleared, but
// the edits keep their text.
TEST_F(ReaderTest, AnEmptyNameOnlyResetsTheForm) {
    ASSERT_EQ(Load({"device_name=keep me", "80211g_acl_mac_add=00:A0:C5:00:00:01", "sys_log_supported=enable",
                    "rogue_ap_supported=enable", "80211g_client_info=enable"}),
              0);
    // The tab must be visible first, or finding it hidden after the reset would prove nothing.
    ASSERT_TRUE(Form->TabShtLog->TabVisible());
    EXPECT_EQ(Form->LoadConfigFile(""), -1);
    EXPECT_EQ(Form->LB11bAclMac->Items()->Count(), 0);
    EXPECT_EQ(Form->LBoxCfgFile->Items()->Count(), 0);
    EXPECT_FALSE(Form->TabShtLog->TabVisible());
    EXPECT_FALSE(Form->TabShtRogueAP->TabVisible());
    EXPECT_FALSE(Form->TabShtClientInfo->TabVisible());
    EXPECT_EQ(Form->EdDeviceName->Text(), "keep me");
    // The flag is true again although the call returned -1; it does not say that a configuration
    // was read.
    EXPECT_TRUE(Form->State.ConfigLoaded);
    EXPECT_EQ(Form->LoadConfigFile(Dir.File("missing.RD")), -1);
}

TEST_F(ReaderTest, APasteTargetsAddressServesOnlyTheLoadMeantForIt) {
    // PasteTarget is shared by the whole program and not owned by the form. The address alone has
    // no effect: it is used only while PastePending is set, and a load that reads a file uses that
    // up.
    PasteTarget.PasteTargetIP = "10.0.0.9";
    PasteTarget.PastePending = true;
    // The reset before the copy's read leaves it waiting.
    EXPECT_EQ(Form->LoadConfigFile(""), -1);
    EXPECT_TRUE(PasteTarget.PastePending);
    // Neither address from the file gets through, even with the ip line sent twice: the key reads
    // 10.0.0.9. The next load finds the flag cleared and keeps the file's own 192.168.1.2.
    ASSERT_EQ(Load({"ip=192.168.1.2", "ip=192.168.1.3"}), 0);
    EXPECT_EQ(Key("ip"), "ip=10.0.0.9");
    EXPECT_FALSE(PasteTarget.PastePending);
    ASSERT_EQ(Load({"ip=192.168.1.2"}), 0);
    EXPECT_EQ(Key("ip"), "ip=192.168.1.2");

    // A copy whose file never came clears it too, so no later read takes the target's address.
    PasteTarget.PastePending = true;
    // A name that cannot be read counts as the awaited load, while the empty name above does not.
    // Both return -1, but only this one ends the wait.
    EXPECT_EQ(Form->LoadConfigFile(Dir.File("missing.RD")), -1);
    EXPECT_FALSE(PasteTarget.PastePending);
}

TEST_F(ReaderTest, MalformedTextsAreReadWithoutHarm) {
    // Each group aims at one kind of parsing: signs and quotes without a partner, codes that are
    // too short or negative, SSID numbers and fields that do not fit, pool entries with too few
    // fields, and values that are empty or out of range.
    const std::vector<std::vector<std::string>> texts = {
        {"=", "==", "novalue", "\"", "=\"", "device_name=\"", "80211g_ssid=\"\"\""},
        {"USEASCII", "device_name=\"06\"", "snmp_public_community=\"-01 \"", "80211g_radius_secret=\"x"},
        {"80211g_mssid_version=2", "80211g_mssid_secondary1_para=enable \"", "80211g_mssid_secondary9_para=enable",
         "80211g_mssid_secondary_wmm=", "80211g_mssid_secondary7_account_setting=x",
         "80211g_mssid_secondary1_para=enable \"a\" shared enable"},
        {"dhcps_static_entry=", "dhcps_static_entry=a b c", "dhcps_dynamic_entry=", "dhcps_dynamic_entry=\" \" \""},
        {"rogue_ap_security=abc", "rogue_ap_band=99", "ip_filter_admin_ip=1.1.1.1", "ip_filter_admin_ip= ",
         "80211g_wep64_key=", "80211g_wep64_key=0x", "80211g_secondary1_wep64_key=0x 0x", "80211g_data_status="},
    };
    // A bad line does not fail the load: the result is still 0, and the form must be ready for use
    // after each group.
    for (const auto& lines : texts) {
        EXPECT_EQ(Load(lines), 0);
        EXPECT_TRUE(Form->State.ConfigLoaded);
    }
    // A text that is nothing but noise is read as an envelope that deciphers to nothing useful.
    Dir.Write("noise.RD", std::string("\x01\x02\x03", 3));
    EXPECT_EQ(Form->LoadConfigFile(Dir.File("noise.RD")), -1);
    EXPECT_TRUE(Form->State.ConfigLoaded);
}

// What an opened file must hold to be taken: every line as a device writes it (a model line only of
// the editors' model), and a key of the editor's key table (a WEP key line counts as the key it is
// read as).
TEST_F(ReaderTest, AnOpenedTextIsAConfigurationOnlyWithItsLinesAsADeviceWritesThemAndAKnownKey) {
    // The check is called directly on the lines, so nothing is loaded into the form. One bad line
    // is enough to refuse the text even beside a good ip line. The row with some_setting, Country
    // and an ACL address is well formed but refused, because none of its keys counts as a known
    // one, though the reader itself handles the last two.
    const struct {
        std::vector<std::string> Lines;
        bool Taken;
    } cases[] = {
        {{"VNX-7350AP", "USEASCII", "", "ip=10.0.0.1", "  Mssid_Wds_supported = enable"}, true},
        {{"device_name =\"a=b\"", "80211g_ssid=\"\xe9t\xe9\""}, true},  // a saved file has no model line
        {{"VNX-7350AP", "80211g_wep128_key=0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0a 0x0b 0x0c 0x0d"}, true},
        {{"VNX-7350AP"}, false},
        {{"VNX-7350AP", "some_setting=1", "Country=us", "80211g_acl_mac_add=00:A0:C5:00:00:01"}, false},
        {{"VNX-7350AP", "ip=10.0.0.1", "a line without its sign"}, false},
        {{"VNX-7350AP", "ip=10.0.0.1", "bad name=1"}, false},
        {{"VNX-7350AP", "ip=10.0.0.1", "=value"}, false},
        {{"VNX-7350AP", "ip=10.0.0.1", "mask=255.0.\x01.0"}, false},
        {{"ip=10.0.0.1", "VNX-7350AP"}, false},  // the model line comes first or not at all
        {{"VNX-9999XX", "ip=10.0.0.1"}, false},  // another model's
        {{"VNX-7350AP-X", "ip=10.0.0.1"}, false},
    };
    for (const auto& c : cases) {
        TStringList lines;
        for (const std::string& line : c.Lines) lines.Add(line);
        EXPECT_EQ(IsEditorConfiguration(lines, *Form), c.Taken) << lines.Text();
    }
}

TEST_F(ReaderTest, AnEncipheredTextIsReadAndMarkedForTheWriter) {
    Dir.Write("device.RD", EncipherConfigText(Text({"VNX-7350AP", "device_name=\"lab\"", "80211g_rate=auto"})));
    ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
    EXPECT_TRUE(Form->CipheredConfig);
    EXPECT_EQ(Key("device_name"), "device_name=lab");
    EXPECT_EQ(Key("80211g_rate"), "80211g_rate=Auto");
    // The mark belongs to the text last read. A plain load has to clear it, or the form would
    // still be marked enciphered from the earlier file.
    ASSERT_EQ(Load({"device_name=plain"}), 0);
    EXPECT_FALSE(Form->CipheredConfig);
}

TEST_F(ReaderTest, ALoadThatFailsLeavesTheFormUsable) {
    // A device row without its columns: the load ends with -1, nothing escapes it, and the
    // handlers no longer hold back.
    TListItem* row = Main->DeviceListView->Items()->Add();
    row->SetSelected(true);
    // The flag is set beforehand to show that a load which breaks off partway clears it too, as
    // one with a missing file does.
    PasteTarget.PastePending = true;
    // A lone device_name line loads with 0 elsewhere, so the -1 comes from the selected row and
    // not from the text.
    EXPECT_EQ(Load({"device_name=x"}), -1);
    EXPECT_TRUE(Form->State.ConfigLoaded);
    EXPECT_FALSE(PasteTarget.PastePending);
}
