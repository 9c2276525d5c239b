// The configuration writer: key lines and pages in, the device's lines out; and the round trip of
// a device's whole configuration.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>

#include "ApConfig.h"
#include "ConfigEnvelope.h"
#include "EditorFixture.h"
#include "ExtCtrls.h"

using vantrel::test::EditorTest;

namespace {

using WriterTest = EditorTest;

// Key is split at its first "=" into the name and the value put in the key map. Line is compared
// whole, including the blank that the writer puts before "=".
struct KeyCase {
    const char* Key;    // the key line the key map holds
    const char* Token;  // BridgeModeToken of the configuration read
    const char* Line;   // the line written
};

}  // namespace

TEST_F(WriterTest, WritesEachKeyLineInTheDevicesForm) {
    // Several values are turned round or shortened on the way out. Enable for suppressing the SSID
    // is written as "disable", "54 Mb" loses its unit, and a five-byte key is renamed to wep64_key
    // with 0x before each byte. An empty 802.11g key is written with "keep" before four zero
    // bytes, an empty 802.11a key as the four zero bytes alone.
    const KeyCase cases[] = {
        {"80211g_ssid_suppress=Enable", "", "80211g_ssid_suppress =disable"},
        {"80211g_rate=54 Mb", "", "80211g_rate =54"},
        {"80211g_tx_power=Half(-3dB)", "", "80211g_tx_power =half"},
        {"80211g_preamble=Short and Long", "", "80211g_preamble =Short"},
        {"80211g_acl_mode=Accept", "", "80211g_acl_mode =allow"},
        {"80211g_ap_mode=WDS", "mbridge", "80211g_ap_mode =mbridge_without_ap"},
        {"80211g_ap_mode=WDS", "", "80211g_ap_mode =bridge_without_ap"},
        {"80211a_ap_mode=normal", "", "80211a_ap_mode =normal"},
        {"80211a_ap_mode=bridge", "mbridge", "80211a_ap_mode =bridge"},
        {"80211g_wep_key1=01 02 03 04 05", "", "80211g_wep64_key =0x01 0x02 0x03 0x04 0x05"},
        {"80211g_wep_key1=", "", "80211g_wep64_key =keep 0x00 0x00 0x00 0x00"},
        // A key left as its template counts as empty.
        {"80211g_wep_key1=00 00 00 00 00", "", "80211g_wep64_key =keep 0x00 0x00 0x00 0x00"},
        {"80211a_wep_key1=", "", "80211a_wep64_key =0x00 0x00 0x00 0x00"},
        {"80211g_auth_type=Open System/Shared Key", "", "80211g_auth_type =both"},
        {"snmp_status=Enable", "", "snmp_status =enable"},
        {"snmp_public_community=", "", "snmp_public_community =\"\""},
        {"device_name=two words", "", "device_name =\"two words\""},
        {"80211a_ssid=lab", "", "80211a_ssid =\"lab\""},
        // AP-mode texts in free texts are written as typed.
        {"80211g_secondary1_ssid=WDS", "", "80211g_secondary1_ssid =WDS"},
        {"80211a_radius_secret=Access Point", "", "80211a_radius_secret =Access Point"},
    };
    for (const KeyCase& c : cases) {
        ResetUnitState();
        // "WDS" is one text for two device modes. The token remembered from the read decides
        // between them: "mbridge" gives mbridge_without_ap, anything else here gives
        // bridge_without_ap.
        Form->State.BridgeModeToken = c.Token;
        const std::string key = c.Key;
        // Only the first "=" separates, and a text that ends with it gives an empty value, which
        // is how the empty WEP keys are tested.
        SetKey(key.substr(0, key.find('=')), key.substr(key.find('=') + 1));
        const std::vector<std::string> lines = Save();
        EXPECT_TRUE(HasLine(lines, c.Line)) << c.Key;
        // The key is emptied again so that its line does not turn up in the output of the next
        // case.
        SetKey(key.substr(0, key.find('=')), "");
    }
    // One case wrote a device_name line, but these saves were given no device row, and no name is
    // left behind as written to a device.
    EXPECT_EQ(WrittenDeviceName, "");
}

TEST_F(WriterTest, EmptyKeysHaveNoLine) {
    SetKey("device_name", "");
    // A value of one blank counts as empty too. WEP keys are the exception to the rule tested
    // here: they have a line even when empty.
    SetKey("80211g_ssid", " ");
    SetKey("80211a_ssid", "");
    const std::vector<std::string> lines = Save();
    EXPECT_TRUE(LinesStarting(lines, "device_name").empty());
    EXPECT_TRUE(LinesStarting(lines, "80211g_ssid").empty());
    EXPECT_TRUE(LinesStarting(lines, "80211a_ssid").empty());
    // Four empty 802.11g keys give four lines of one name, four empty 802.11a keys theirs.
    EXPECT_EQ(LinesStarting(lines, "80211g_wep64_key =keep").size(), 4u);
    EXPECT_EQ(LinesStarting(lines, "80211a_wep64_key =0x00").size(), 4u);
}

TEST_F(WriterTest, TheModelLineAndUseAsciiComeFirstForADevice) {
    TListItem* row = Device();
    // Under USEASCII the name is held as groups of digits. They have to come back exactly as read,
    // with the blank before the closing quote.
    ASSERT_EQ(Load({"USEASCII", "device_name =\"065 066 \""}), 0);
    const std::vector<std::string> lines = Save(row);
    // The lines are indexed next, so a short result has to stop the test here.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "VNX-7350AP");
    EXPECT_EQ(lines[1], "USEASCII");
    EXPECT_TRUE(HasLine(lines, "device_name =\"065 066 \""));
    // A save for a device row also remembers the name, without its quotes, and the MAC address of
    // the device it was written for.
    EXPECT_EQ(WrittenDeviceName, "065 066 ");
    EXPECT_EQ(WrittenDeviceMac, "00A0C5000001");
    // The line that clears the static pool is required only while the pool's list is enabled; with
    // the list disabled its absence is accepted.
    EXPECT_TRUE(HasLine(lines, "dhcps_static_entry =clear 0 0 0 0 0 0 0") || !Form->LVStaticPool->Enabled());

    // Without a device: no model line and no clearing of the static pool.
    const std::vector<std::string> file = Save();
    EXPECT_EQ(file[0], "USEASCII");
    EXPECT_FALSE(HasLine(file, "dhcps_static_entry =clear 0 0 0 0 0 0 0"));
}

TEST_F(WriterTest, RogueBandsAreSummed) {
    // The page is made visible by hand, as a load with rogue_ap_supported=enable would do.
    Form->TabShtRogueAP->SetTabVisible(true);
    struct Case {
        bool A, B, G;
        const char* Line;
    };
    // 802.11a counts 1, b counts 4 and g counts 8: a with b gives 5, b with g gives 12, and none
    // gives 0, which is still written. These lines have no blank before "=".
    for (const Case& c : {Case{true, false, false, "rogue_ap_band=1"}, Case{true, true, false, "rogue_ap_band=5"},
                          Case{false, true, true, "rogue_ap_band=12"}, Case{false, false, false, "rogue_ap_band=0"}}) {
        Form->ChkBand11a->SetChecked(c.A);
        Form->ChkBand11b->SetChecked(c.B);
        Form->ChkBand11g->SetChecked(c.G);
        EXPECT_TRUE(HasLine(Save(), c.Line)) << c.Line;
    }
    // The security value is the sum of the numbers held in the form's state, not of the boxes on
    // the page: 1 + 4 + 128 = 133. A kind that is off holds 0.
    Form->State.RogueSecurityBits = {1, 0, 4, 0, 0, 0, 0, 128};
    EXPECT_TRUE(HasLine(Save(), "rogue_ap_security=133"));
}

TEST_F(WriterTest, AdminRangesAreAlwaysFour) {
    // With no row in the list the line still carries eight addresses, four pairs of zeros.
    std::vector<std::string> lines = Save();
    EXPECT_TRUE(HasLine(lines, "ip_filter_admin_ip =0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0"));
    // A row holds its number as the caption, then the first and the last address. It fills one
    // pair, and three pairs of zeros make up the rest.
    TListItem* row = Form->LVLimitAdminIP->Items()->Add();
    row->SetCaption("1");
    row->SubItems()->Add("10.0.0.1");
    row->SubItems()->Add("10.0.0.9");
    lines = Save();
    EXPECT_TRUE(
        HasLine(lines, "ip_filter_admin_ip =10.0.0.1 10.0.0.9 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0"));
}

TEST_F(WriterTest, MultiSsidProfilesAreWrittenForEveryNumber) {
    Form->TabShtMultiSSIDver->SetTabVisible(true);
    // The number in the caption, not the row's place in the list, chooses the line: "MSSID5" is
    // the third row but goes to secondary5. "Primary" belongs to none of the seven secondary
    // lines.
    for (const char* caption : {"Primary", "MSSID2", "MSSID5"}) {
        TListItem* row = Form->LVMultiSSID->Items()->Add();
        row->SetCaption(caption);
        // The profile text has to be the sixth subitem, where the writer looks for it, so five
        // empty ones go before it.
        for (int i = 0; i < 5; ++i) row->SubItems()->Add("");
        row->SubItems()->Add(std::string("enable \"") + caption + "\" open disable 1");
    }
    const std::vector<std::string> lines = Save();
    // This prefix also finds the account lines of the profiles, so there may be more than seven
    // lines, and only the first seven are compared.
    const std::vector<std::string> para = LinesStarting(lines, "80211g_mssid_secondary");
    const std::vector<std::string> expected = {
        "80211g_mssid_secondary1_para=disable",
        "80211g_mssid_secondary2_para=enable \"MSSID2\" open disable 1",
        "80211g_mssid_secondary3_para=disable",
        "80211g_mssid_secondary4_para=disable",
        "80211g_mssid_secondary5_para=enable \"MSSID5\" open disable 1",
        "80211g_mssid_secondary6_para=disable",
        "80211g_mssid_secondary7_para=disable",
    };
    // Without this check, taking seven lines from a shorter result would run past its end.
    ASSERT_GE(para.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(para.begin(), para.begin() + 7), expected);
    // The two page-wide lines come before any profile. The state is "disable" although profiles
    // are enabled, as it does not follow from the profiles.
    EXPECT_EQ(lines[0], "80211g_multiple_ssid_state =disable");
    EXPECT_EQ(lines[1], "80211g_MSSID_supported =enable");
    // The profile's account settings have a line of their own, and it must not be written twice.
    EXPECT_EQ(LinesStarting(lines, "80211g_mssid_secondary2_account_setting").size(), 1u);
}

TEST_F(WriterTest, AConfigurationForSeveralDevicesLeavesOutWhatMakesADeviceUnique) {
    TListItem* row = Device();
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"ip", "192.168.1.2"},
                                     {"mask", "255.255.255.0"},
                                     {"gateway", "192.168.1.254"},
                                     {"device_name", "ap-1"}}) {
        SetKey(key, value);
    }
    // The address group ticked: the user asks for the address, which only several devices leave out.
    Form->ChkIP->SetChecked(true);
    // Address covers ip, mask and gateway, which are left out or written together; Name covers
    // device_name.
    struct Case {
        int Devices;
        bool Copy;
        bool Address, Name;
    };
    // Two devices get neither address nor name. In copy mode three devices still get no address,
    // as it would clash, but they do get the name. A single device gets everything in either mode.
    for (const Case& c : {Case{1, false, true, true}, Case{2, false, false, false}, Case{3, true, false, true},
                          Case{1, true, true, true}}) {
        // The count and the copy mode are read while saving, so both have to be set before Save.
        ConfigWriteDeviceCount = c.Devices;
        Form->CopyMode = c.Copy;
        const std::vector<std::string> lines = Save(row);
        EXPECT_EQ(HasLine(lines, "ip =192.168.1.2"), c.Address) << c.Devices;
        EXPECT_EQ(HasLine(lines, "mask =255.255.255.0"), c.Address) << c.Devices;
        EXPECT_EQ(HasLine(lines, "gateway =192.168.1.254"), c.Address) << c.Devices;
        EXPECT_EQ(HasLine(lines, "device_name =\"ap-1\""), c.Name) << c.Devices;
    }
    // A .dcf file keeps them all.
    ConfigWriteDeviceCount = 2;
    // The count is still 2 here; it is the missing device row that keeps the address in.
    EXPECT_TRUE(HasLine(Save(), "ip =192.168.1.2"));
}

TEST_F(WriterTest, AnEncipheredConfigurationIsWrittenEnciphered) {
    SetKey("device_name", "lab");
    Form->CipheredConfig = true;
    const std::string file = Dir.File("device.WR");
    // The file holds the enciphered envelope, while the list box keeps the plain lines, so the two
    // can be compared after deciphering.
    ASSERT_EQ(Form->SaveConfigFile(nullptr, file), 0);
    std::string text;
    bool matches = false;
    ASSERT_TRUE(DecipherConfigText(Dir.Read("device.WR"), text, matches));
    // Deciphering can succeed on a text whose digest is wrong, so the digest is checked
    // separately.
    EXPECT_TRUE(matches);
    EXPECT_EQ(text, ConfigText(Form->LBoxCfgFile->Items()->List()));
    EXPECT_TRUE(HasLine(Lines(text), "device_name =\"lab\""));
}

TEST_F(WriterTest, AFileThatCannotBeWrittenGivesMinusOneAndKeepsWhatWasThere) {
    EXPECT_EQ(Form->SaveConfigFile(nullptr, Dir.File("no such folder/x.WR")), -1);
    // A folder in place of the file: nothing replaces it, nothing is left beside it.
    ASSERT_TRUE(ForceDirectories(Dir.File("kept/kept.dcf")));
    EXPECT_EQ(Form->SaveConfigFile(nullptr, Dir.File("kept/kept.dcf")), -1);
    EXPECT_TRUE(DirectoryExists(Dir.File("kept/kept.dcf")));
    // One entry, the folder itself, means that the failed save left no partial file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.File("kept")), {}), 1);
}

namespace {

// The lines of a device's whole configuration that do not come back as the device wrote them,
// and why.
struct NotBack {
    // Matching goes by the start of the line. "trap_" excuses a whole group, while
    // "grouping_supported=disable" excuses that value only: an enabled capability still has to
    // come back.
    const char* Prefix;
    const char* Why;
};
// Every entry loosens the round trip below, since a line matched here is not looked for at all.
// Why is for the reader and is not used by the test.
const NotBack NotWrittenBack[] = {
    {"Country=", "reported by the device, never written"},
    {"80211g_channellist=", "reported by the device, never written"},
    {"80211g_turbo_allowed=", "reported by the device, never written"},
    {"80211a_channel_option=", "the device's own, left to it unless changed"},
    {"80211a_static_turbo_option=", "the device's own, left to it unless changed"},
    {"80211a_dynamic_turbo_option=", "the device's own, left to it unless changed"},
    {"80211g_channel_option=", "the device's own, left to it unless changed"},
    {"grouping_supported=disable", "a capability that is off has no line"},
    {"apmode_string_change_supported=disable", "a capability that is off has no line"},
    {"Mssid_Wds_supported=disable", "a capability that is off has no line"},
    {"80211g_Repeater_wpa_auth_supported=disable", "a capability that is off has no line"},
    {"80211g_APR_Turbo_supported=enable", "only its absence is written"},
    {"WDS_for_US=", "read, written only through the lines that depend on it"},
    {"Trap_Status_Support=", "read, written only through the lines that depend on it"},
    {"80211g_site_survey_supported=", "written with the per-radio multi-SSID page only"},
    {"80211g_secondary1_encryption=", "written with the per-radio multi-SSID page only"},
    {"80211g_secondary2_encryption=", "written with the per-radio multi-SSID page only"},
    {"80211g_secondary3_encryption=", "written with the per-radio multi-SSID page only"},
    {"trap_", "written for devices with the trap status only"},
    {"rogue_ap_security=", "written from the security kinds that Apply takes from the page"},
    {"80211a_acl_mac_add=", "an access-control list is written only while its mode uses it"},
};

bool NotWrittenBackLine(const std::string& line) {
    for (const NotBack& n : NotWrittenBack) {
        if (line.compare(0, std::string(n.Prefix).size(), n.Prefix) == 0) return true;
    }
    return false;
}

// A WEP key line as the writer gives it back: upper-case hex, and a key of zeros only (the
// untouched template) as an empty key.
ConfigLine WrittenForm(ConfigLine line) {
    // Lines that are not WEP keys are expected back unchanged.
    if (WepKeyKindOf(line.Name) == WepKeyKind::None) return line;
    const std::string key = WepKeyFromDevice(line.Value);
    if (key == "empty") return line;
    if (IsUntouchedKeyTemplate(key)) {
        // The name is cut before "wep" and ended anew, so a zero key of any length is expected
        // under the 64-bit name. The radio prefix survives the cut, which lets the next line still
        // tell 802.11a from 802.11g.
        line.Name = line.Name.substr(0, line.Name.find("wep")) + "wep64_key";
        line.Value = line.Name.compare(0, 7, "80211a_") == 0 ? "0x00 0x00 0x00 0x00" : "keep 0x00 0x00 0x00 0x00";
    } else {
        line.Value = WepKeyToDevice(key);
    }
    return line;
}

}  // namespace

// A device's whole configuration read and written back gives the device's own lines, in the
// writer's form.
TEST_F(WriterTest, ADevicesWholeConfigurationComesBack) {
    // Each variant changes one thing about the device's upload; the expected lines are always
    // taken from that upload, never from a fixed list.
    struct Variant {
        bool UseAscii;
        bool Enciphered;
        bool DhcpServerOn;  // off, the static pool is left alone on the device: no line of it is written
    };
    for (const Variant v : {Variant{false, false, false}, Variant{true, false, false}, Variant{false, true, false},
                            Variant{false, false, true}, Variant{true, false, true}}) {
        ResetUnitState();
        Main->DeviceListView->Items()->Clear();
        TListItem* row = Device("V2.50us");
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Netmask = "255.255.255.0";
        s.Name = "ap one";
        s.UseAscii = v.UseAscii;
        s.Enciphered = v.Enciphered;
        std::string uploaded = apsim::WholeConfiguration(s);
        if (v.DhcpServerOn) {
            const size_t at = uploaded.find("dhcps_status=disable");
            // If the text were not found, the replace below would be given a position outside the
            // string and throw.
            ASSERT_NE(at, std::string::npos);
            // The 20 characters replaced are exactly the length of "dhcps_status=disable".
            uploaded.replace(at, 20, "dhcps_status=enable");
        }
        Dir.Write("device.RD", uploaded);
        ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
        EXPECT_EQ(Form->CipheredConfig, v.Enciphered);
        Form->ChkIP->SetChecked(true);  // the address too, which a device is given only when asked
        ConfigWriteDeviceCount = 1;
        ASSERT_EQ(Form->SaveConfigFile(row, Dir.File("device.WR")), 0);
        // For a plain upload this is already the text to compare with; for an enciphered one it is
        // replaced by the deciphered text below.
        std::string device = uploaded;
        // What the device fetches (on disk the file is only enciphered).
        std::string written = ServedDeviceConfig(Dir.File("device.WR")).value_or("");
        if (v.Enciphered) {
            bool matches = false;
            ASSERT_TRUE(DecipherConfigText(std::string(uploaded), device, matches));
            // The envelope is copied because the same string is about to receive the deciphered
            // text.
            const std::string envelope = written;
            ASSERT_TRUE(DecipherConfigText(envelope, written, matches));
            EXPECT_TRUE(matches);
        }
        const std::vector<std::string> back = Lines(written);
        ASSERT_GE(back.size(), 2u);
        EXPECT_EQ(back[0], "VNX-7350AP");
        // USEASCII must be the second line when the device used it, and must not stand there
        // otherwise.
        EXPECT_EQ(back[1] == "USEASCII", v.UseAscii);
        // A multiset, because equal lines can occur several times, such as the lines of four empty
        // keys, and each has to come back. The order of the lines is not compared.
        std::multiset<std::pair<std::string, std::string>> got;
        for (const std::string& line : back) {
            // Splitting takes away the difference between the device's "name=value" and the
            // writer's "name =value".
            const ConfigLine l = SplitConfigLine(line);
            got.emplace(l.Name, l.Value);
        }
        for (const std::string& line : Lines(device)) {
            if (NotWrittenBackLine(line)) continue;
            // The prefix is 19 characters long. With the DHCP server off the pool's lines are not
            // written, so they are looked for only in the variants that turned it on.
            if (!v.DhcpServerOn && line.compare(0, 19, "dhcps_static_entry=") == 0) continue;
            const ConfigLine l = WrittenForm(SplitConfigLine(line));
            const auto found = got.find({l.Name, l.Value});
            EXPECT_TRUE(found != got.end()) << "not written back: " << line;
            // Erasing by iterator takes out one copy, so a line the device sent twice needs two in
            // the output. Lines left over at the end are no failure.
            if (found != got.end()) got.erase(found);
        }
    }
}

// A device that has data-rate control but sent no rate states keeps its own: no data status line,
// whose rates would go out as empty fields. One that sent them gets each rate back in its place
// among the nineteen words.
TEST_F(WriterTest, EveryRateKeepsItsPlaceInTheDataStatusLine) {
    Device();
    ASSERT_EQ(Load({"80211g_data_control_supported=enable"}), 0);
    // The capability alone is not enough for a status line; the rate states have to have been
    // read.
    EXPECT_EQ(LinesStarting(Save(), "80211g_data_status"), std::vector<std::string>{});
    // Twelve words here and seven in the tail make the nineteen. The mix of three different words
    // in the first part would show a rate that had moved to another place.
    const std::string rates = "disable basic enable disable enable disable basic enable disable enable disable enable";
    const std::string tail = " enable enable enable enable enable enable enable";
    ASSERT_EQ(Load({"80211g_data_control_supported=enable", "80211g_data_status=" + rates + tail}), 0);
    EXPECT_EQ(LinesStarting(Save(), "80211g_data_status"),
              std::vector<std::string>{"80211g_data_status = " + rates + tail});
}
