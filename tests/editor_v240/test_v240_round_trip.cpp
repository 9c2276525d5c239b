// A simulated device of firmware below 2.50: its whole configuration read and written back gives
// the device's own lines, and what the device then holds reads and writes back to the same text.
#include <set>
#include <utility>

#include "ApConfig.h"
#include "ConfigEnvelope.h"
#include "DeviceConfigText.h"
#include "V240TextFixture.h"

using vantrel::test::V240TextTest;

namespace {

using Texts = std::vector<std::string>;
using Pairs = std::multiset<std::pair<std::string, std::string>>;
using RoundTrip = V240TextTest;

// The text of an upload or a write, deciphered when it is enciphered.
std::string PlainText(const std::string& bytes) {
    if (IsPlainConfigHead(bytes.substr(0, bytes.find('\r')))) return bytes;
    std::string text;
    bool matches = false;
    EXPECT_TRUE(DecipherConfigText(bytes, text, matches));
    EXPECT_TRUE(matches);
    return text;
}

// The lines as name and value, trimmed: the form in which the device reads them.
Pairs PairsOf(const Texts& lines) {
    Pairs pairs;
    for (const std::string& line : lines) {
        const ConfigLine l = SplitConfigLine(line);
        pairs.emplace(l.Name, l.Value);
    }
    return pairs;
}

// What the device reports about itself and the writer gives back in another form or not at all.
bool ReportedByTheDevice(const std::string& name, const std::string& value) {
    static const char* const reported[] = {"Country",
                                           "80211g_channellist",
                                           "80211g_turbo_allowed",
                                           "apmode_string_change_supported",
                                           "WDS_for_US",
                                           "Trap_Status_Support",
                                           "80211g_site_survey_supported",
                                           "80211g_APR_Turbo_supported"};  // echoed only when off
    for (const char* r : reported) {
        if (name == r) return true;
    }
    // A capability the device does not have is not echoed.
    return name.size() > 10 && name.compare(name.size() - 10, 10, "_supported") == 0 && value != "enable";
}

// Lines the writer leaves to the device by the state read: the remote-AP lists while the access
// point is no bridge (their lists are shut), the trap settings of a device without traps, the
// rogue-AP security filter, which Apply takes from its page, the 802.11a access list while its mode
// is "disable" and the static pool while the DHCP server is off (the simulated device has both so:
// their lists are shut); and the device's own channel and turbo option lists, not changed.
bool LeftToTheDevice(const std::string& name) {
    static const char* const left[] = {
        "80211a_remote_mac_add",      "80211g_remote_mac_add",       "trap_status",
        "trap_type_system",           "trap_type_wireless",          "rogue_ap_security",
        "80211a_acl_mac_add",         "dhcps_static_entry",          "80211a_channel_option",
        "80211a_static_turbo_option", "80211a_dynamic_turbo_option", "80211g_channel_option"};
    for (const char* l : left) {
        if (name == l) return true;
    }
    return false;
}

// What the writer adds that a device does not send: the lines that clear its lists first.
bool OnlyWritten(const std::string& name, const std::string& value) {
    static const char* const clears[] = {"80211a_acl_clr", "80211g_acl_clr", "80211a_remote_mac_clr",
                                         "80211g_remote_mac_clr"};
    for (const char* c : clears) {
        if (name == c) return true;
    }
    return name == "dhcps_static_entry" && value.compare(0, 6, "clear ") == 0;
}

TEST_F(RoundTrip, ADevicesWholeConfigurationComesBackAndStays) {
    ASSERT_EQ(Form->KeyTable->Count(), 113);
    struct Variant {
        bool UseAscii;
        bool Enciphered;
        const char* MssidVersion;
    };
    for (const Variant v : {Variant{false, false, "2"}, Variant{true, false, "2"}, Variant{false, true, "2"},
                            Variant{true, true, "1"}, Variant{false, false, "1"}}) {
        SCOPED_TRACE(std::string("ascii ") + (v.UseAscii ? "on" : "off") + ", enciphered " +
                     (v.Enciphered ? "on" : "off") + ", multi-SSID version " + v.MssidVersion);
        ResetUnitState();
        Main->DeviceListView->Items()->Clear();
        TListItem* row = Device("V2.40us");
        apsim::DeviceSettings s;
        s.Firmware = "V2.40us";
        s.Ip = "192.168.1.2";
        s.Name = "ap one";
        s.UseAscii = v.UseAscii;
        s.Enciphered = v.Enciphered;
        s.MssidVersion = v.MssidVersion;
        const std::string uploaded = apsim::OlderWholeConfiguration(s);
        Dir.Write("device.RD", uploaded);
        ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
        EXPECT_EQ(Form->CipheredConfig, v.Enciphered);
        Form->ChkIP->SetChecked(true);  // the address too, which a device is given only when asked
        ConfigWriteDeviceCount = 1;
        ASSERT_EQ(Form->SaveConfigFile(row, Dir.File("device.WR")), 0);
        const std::string writtenBytes = ServedDeviceConfig(Dir.File("device.WR")).value_or("");
        const Texts device = Lines(PlainText(uploaded));
        const Texts written = Lines(PlainText(writtenBytes));
        ASSERT_GE(written.size(), 2u);
        EXPECT_EQ(written[0], "VNX-7350AP");
        EXPECT_EQ(written[1] == "USEASCII", v.UseAscii);

        // Every line of the device comes back, and nothing else.
        Pairs back = PairsOf(written);
        for (const auto& [name, value] : PairsOf(device)) {
            if (ReportedByTheDevice(name, value) || LeftToTheDevice(name)) continue;
            // The SNMP switch goes back as the list shows it.
            const std::string expected = name == "snmp_status" ? "Enable" : value;
            const auto found = back.find({name, expected});
            EXPECT_TRUE(found != back.end()) << "not written back: " << name << "=" << value;
            if (found != back.end()) back.erase(found);
        }
        const Pairs sent = PairsOf(device);
        for (const auto& [name, value] : back) {
            if (OnlyWritten(name, value) || LeftToTheDevice(name)) continue;
            EXPECT_TRUE(sent.count({name, value}) > 0 || (name == "snmp_status" && value == "Enable"))
                << "not the device's: " << name << "=" << value;
        }

        // The device keeps what it fetched and uploads it on the next read: the same text again.
        Dir.Write("device.RD", writtenBytes);
        ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
        ASSERT_EQ(Form->SaveConfigFile(row, Dir.File("again.WR")), 0);
        EXPECT_EQ(ServedDeviceConfig(Dir.File("again.WR")).value_or(""), writtenBytes);
    }
}

}  // namespace
