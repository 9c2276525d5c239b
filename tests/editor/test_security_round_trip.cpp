// A device's security changed as a person does it and written back: the 802.11g radio from
// WPA-PSK to WEP with a typed 128-bit key, the 802.11a radio from WEP to WPA-PSK. What the device
// then holds reads back with the same choices and writes back the same text.
#include "ApConfig.h"
#include "ConfigEnvelope.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using SecurityRoundTrip = PageTest;

// The device's configuration with one line's value replaced.
std::string Replaced(std::string text, const std::string& line, const std::string& by) {
    const size_t at = text.find(line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.replace(at, line.size(), by);
    return text;
}

TEST_F(SecurityRoundTrip, WepAndWpaSwitchedBetweenTheRadiosComeBackFromTheDevice) {
    TListItem* row = Device("V2.50us");
    apsim::DeviceSettings device;
    device.Ip = "192.168.1.2";
    std::string config = apsim::WholeConfiguration(device);
    config = Replaced(config, "80211g_auth_type=open", "80211g_auth_type=wpa_psk");
    config = Replaced(config, "80211a_auth_type=open", "80211a_auth_type=shared");
    config = Replaced(config, "80211a_wep_status=disable", "80211a_wep_status=enable");
    device.Config = config;

    Dir.Write("device.RD", device.Config);
    ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
    ASSERT_EQ(Form->CBox11gAuthType->Text(), "WPA-PSK");
    ASSERT_EQ(Form->CBox11aAuthType->Text(), "shared");
    ASSERT_FALSE(Form->CBox11gWepStatus->Enabled());

    // 802.11g: open authentication with WEP and a typed 128-bit key 1.
    const std::string key = "0123456789abcdef0123456789";
    Choose(Form->CBox11gAuthType, "Open");
    Choose(Form->CBox11gWepStatus, "Enable");
    Choose(Form->CBox11gKeyIdx, "1");
    Choose(Form->CBox11gWepKeyLen1, "128");
    Choose(Form->CBox11gWepKeyAH1, "HEX");
    TEdit* entry = Form->Ed11gWepKey1toUser;
    entry->SetFocus();
    entry->UserType(key);
    // 802.11a: WPA-PSK with a pass phrase of its own.
    Choose(Form->CBox11aAuthType, "wpa-psk");
    Reveal(Form->Ed11aPassPhrase);
    Form->Ed11aPassPhrase->SetFocus();
    Form->Ed11aPassPhrase->SetText("a new radio phrase");
    Reveal(Form->Ed11bSSid);
    Form->Ed11bSSid->SetFocus();
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(Form->Ed11gWepKey1->Text(), "01 23 45 67 89 AB CD EF 01 23 45 67 89");

    // What Apply does for these pages before it writes: the key lines follow the key edits.
    for (TMaskEdit* k : {Form->Ed11gWepKey1, Form->Ed11gWepKey2, Form->Ed11gWepKey3, Form->Ed11gWepKey4,
                         Form->Ed11aWepKey1, Form->Ed11aWepKey2, Form->Ed11aWepKey3, Form->Ed11aWepKey4}) {
        const int i = Form->IndexOfControl(k);
        Form->KeyTable->SetString(i, Form->KeyTable->Names(i) + "=" + k->Text());
    }
    ConfigWriteDeviceCount = 1;
    ASSERT_EQ(Form->SaveConfigFile(row, Dir.File("device.WR")), 0);
    const std::string written = ServedDeviceConfig(Dir.File("device.WR")).value_or("");
    const std::vector<std::string> lines = Lines(written);
    EXPECT_TRUE(HasLine(lines, "80211g_auth_type =open"));
    EXPECT_TRUE(HasLine(lines, "80211g_wep_status =enable"));
    EXPECT_TRUE(HasLine(lines, "80211g_wep128_key =0x01 0x23 0x45 0x67 0x89 0xAB 0xCD 0xEF 0x01 0x23 0x45 0x67 0x89"));
    EXPECT_TRUE(HasLine(lines, "80211a_auth_type =wpa-psk"));
    EXPECT_TRUE(HasLine(lines, "80211a_passphrase =a new radio phrase"));
    // The 802.11g pass phrase is the device's own still.
    EXPECT_EQ(LinesStarting(lines, "80211g_passphrase =").size(), 1u);
    EXPECT_TRUE(HasLine(lines, "80211g_passphrase =\"g-radio-phrase\""));

    // The device stores what it fetched and uploads it on the next read.
    device.Config = written;
    ResetUnitState();
    ResetPageState();
    Dir.Write("device.RD", device.Config);
    ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
    EXPECT_EQ(Form->CBox11gAuthType->Text(), "Open");
    EXPECT_EQ(Form->CBox11gWepStatus->Text(), "Enable");
    EXPECT_EQ(Form->CBox11gKeyIdx->Text(), "1");
    EXPECT_EQ(Form->CBox11gWepKeyLen1->Text(), "128");
    EXPECT_EQ(Form->Ed11gWepKey1->Text(), "01 23 45 67 89 AB CD EF 01 23 45 67 89");
    EXPECT_EQ(Form->Ed11gWepKey1toUser->Text(), "0123456789ABCDEF0123456789");
    EXPECT_EQ(Form->CBox11aAuthType->Text(), "wpa-psk");
    EXPECT_EQ(Form->Ed11aPassPhrase->Text(), "a new radio phrase");
    EXPECT_TRUE(Form->TabShtWPA11a->TabVisible());
    EXPECT_FALSE(Form->TabShtWPA11g->TabVisible());
    ASSERT_EQ(Form->SaveConfigFile(row, Dir.File("again.WR")), 0);
    EXPECT_EQ(ServedDeviceConfig(Dir.File("again.WR")).value_or(""), written);
}

}  // namespace
