// A simulated device's configuration read, given two more secondary SSIDs (one WPA2-PSK on a
// VLAN, one Open with a WEP key), an access-control entry and an administrator range as a person
// enters them, checked as Apply checks these pages and written: what the device then holds reads
// back into the same pages and writes back the same text.
#include "ApConfig.h"
#include "ConfigEnvelope.h"
#include "KsEditConstraintExt.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;
using AccessRoundTrip = PageTest;

// The rows of a list view, the primary SSID's row left out (its own pages show it).
Texts RowTexts(TListView* view) {
    Texts rows;
    for (int i = 0; i < view->Items()->Count(); ++i) {
        TListItem* row = view->Items()->Item(i);
        if (row->Caption() == "Primary") continue;
        std::string text = row->Caption();
        for (int c = 0; c < row->SubItems()->Count(); ++c) text += "|" + row->SubItems()->Strings(c);
        rows.push_back(text);
    }
    return rows;
}

TEST_F(AccessRoundTrip, ProfilesAccessListAndAdminRangesComeBackFromTheDevice) {
    TListItem* device = Device("V2.50us");
    apsim::DeviceSettings settings;
    settings.Ip = "192.168.1.2";
    settings.Name = "lab";
    Dir.Write("device.RD", apsim::WholeConfiguration(settings));
    ASSERT_EQ(Editor->LoadConfigFile(Dir.File("device.RD")), 0);
    ASSERT_TRUE(Editor->TabShtMultiSSIDver->TabVisible());
    ASSERT_EQ(RowTexts(Editor->LVMultiSSID).size(), 1u);  // the staff profile
    Shown();

    // Two profiles on VLANs: WPA2-PSK, and Open on key slot 4 (WPA holds slots 2 and 3).
    Choose(Editor->CBoxMIndex, "MSSID2");
    Editor->ChkVLANState->SetChecked(true);
    Choose(Editor->CBoxMIndex, "MSSID2");
    Editor->EdSSID->SetText("lab-visitors");
    Choose(Editor->CBoxMSecru, "WPA2-PSK");
    Choose(Editor->CBox11gMCipherType, "AES");
    Editor->Ed11gMPassPhrase->SetText("visitor phrase");
    Editor->EdGroupID->SetText("20");
    Editor->BtnAddMSSID->Click();
    Choose(Editor->CBoxMIndex, "MSSID3");
    Editor->EdSSID->SetText("lab-printers");
    Choose(Editor->CBoxMSecru, "Open");
    Choose(Editor->CBoxKeyIndex, "4");
    Choose(Editor->CBoxKeySize, "64");
    Editor->EdWepKeytoUser->SetFocus();
    Editor->EdWepKeytoUser->UserType("0a0b0c0d0e");
    Editor->EdGroupID->SetFocus();
    Editor->EdGroupID->SetText("30");
    Choose(Editor->CB11gMWmm, "Disable");
    Editor->BtnAddMSSID->Click();
    EXPECT_EQ(Shown(), Texts{});

    // An access-control entry and an administrator range.
    Reveal(Editor->Ed11bAclMac);
    Editor->Ed11bAclMac->SetText("00:A0:C5:00:00:0A");
    Editor->Btn11bAclMacAdd->Click();
    Editor->ChkLimitIp->SetChecked(true);
    KsEditConstraintExt::SetPanelText(Editor->PanelFromIp, "192.168.1.30");
    KsEditConstraintExt::SetPanelText(Editor->PanelToIp, "192.168.1.40");
    Editor->BtnLimitIpAdd->Click();
    EXPECT_EQ(Shown(), Texts{});

    // Apply's checks of these pages pass, and the writer writes.
    ASSERT_TRUE(Editor->ApplyGuestSsidChecks());
    ASSERT_TRUE(Editor->ApplyMultiSsidRules());
    EXPECT_EQ(Shown(), Texts{});
    ConfigWriteDeviceCount = 1;
    ASSERT_EQ(Editor->SaveConfigFile(device, Dir.File("device.WR")), 0);
    const std::string written = ServedDeviceConfig(Dir.File("device.WR")).value_or("");
    const std::vector<std::string> lines = Lines(written);
    EXPECT_EQ(
        LinesStarting(lines, "80211g_mssid_secondary"),
        (Texts{"80211g_mssid_secondary1_para=enable \"lab-staff\" wpa2-psk enable tkip \"staff-phrase\" 1",
               "80211g_mssid_secondary2_para=enable \"lab-visitors\" wpa2-psk enable aes \"visitor phrase\" 20",
               "80211g_mssid_secondary3_para=enable \"lab-printers\" open enable 4 64 0x0A 0x0B 0x0C 0x0D 0x0E 30",
               "80211g_mssid_secondary4_para=disable", "80211g_mssid_secondary5_para=disable",
               "80211g_mssid_secondary6_para=disable", "80211g_mssid_secondary7_para=disable",
               "80211g_mssid_secondary1_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary2_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary3_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary4_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary5_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary6_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary7_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary_wmm =enable enable disable enable enable enable enable",
               "80211g_mssid_secondary_broadcast =enable enable enable enable enable enable enable"}));
    EXPECT_TRUE(HasLine(lines, "80211g_vlan_state =enable"));
    EXPECT_TRUE(HasLine(lines, "80211g_multiple_ssid_state =enable"));
    EXPECT_EQ(LinesStarting(lines, "80211g_acl_mac_add"),
              (Texts{"80211g_acl_mac_add =00:A0:C5:00:00:01", "80211g_acl_mac_add =00:A0:C5:00:00:02",
                     "80211g_acl_mac_add =00:A0:C5:00:00:0A"}));
    EXPECT_TRUE(HasLine(lines, "ip_filter_State = enable"));
    EXPECT_TRUE(HasLine(lines,
                        "ip_filter_admin_ip =192.168.1.1 192.168.1.9 192.168.1.30 192.168.1.40 0.0.0.0 "
                        "0.0.0.0 0.0.0.0 0.0.0.0"));

    // The device stores what it fetched and uploads it on the next read.
    const Texts profiles = RowTexts(Editor->LVMultiSSID);
    ResetUnitState();
    ResetPageState();
    Dir.Write("device.RD", written);
    ASSERT_EQ(Editor->LoadConfigFile(Dir.File("device.RD")), 0);
    EXPECT_EQ(RowTexts(Editor->LVMultiSSID), profiles);
    EXPECT_TRUE(Editor->ChkVLANState->Checked());
    EXPECT_EQ(Items(Editor->CBoxKeyIndex), (Texts{"1", "4"}));
    Choose(Editor->CBoxMIndex, "MSSID3");
    EXPECT_EQ(Editor->EdSSID->Text(), "lab-printers");
    EXPECT_EQ(Editor->CBoxMSecru->Text(), "Open");
    EXPECT_EQ(Editor->CBoxKeyIndex->Text(), "4");
    EXPECT_EQ(Editor->EdWepKeytoUser->Text(), "0A0B0C0D0E");
    EXPECT_EQ(Editor->CB11gMWmm->Text(), "Disable");
    EXPECT_EQ(Editor->EdGroupID->Text(), "30");
    Choose(Editor->CBoxMIndex, "MSSID2");
    EXPECT_EQ(Editor->CBoxMSecru->Text(), "WPA2-PSK");
    EXPECT_EQ(Editor->CBox11gMCipherType->Text(), "AES");
    EXPECT_EQ(Editor->Ed11gMPassPhrase->Text(), "visitor phrase");
    EXPECT_EQ(Items(Editor->LB11bAclMac), (Texts{"00:A0:C5:00:00:01", "00:A0:C5:00:00:02", "00:A0:C5:00:00:0A"}));
    EXPECT_EQ(RowTexts(Editor->LVLimitAdminIP), (Texts{"1|192.168.1.1|192.168.1.9", "2|192.168.1.30|192.168.1.40"}));
    EXPECT_TRUE(Editor->ChkLimitIp->Checked());
    ASSERT_EQ(Editor->SaveConfigFile(device, Dir.File("again.WR")), 0);
    EXPECT_EQ(ServedDeviceConfig(Dir.File("again.WR")).value_or(""), written);
}

}  // namespace
