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
    ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
    ASSERT_TRUE(Form->TabShtMultiSSIDver->TabVisible());
    ASSERT_EQ(RowTexts(Form->LVMultiSSID).size(), 1u);  // the staff profile
    Shown();

    // Two profiles on VLANs: WPA2-PSK, and Open on key slot 4 (WPA holds slots 2 and 3).
    Choose(Form->CBoxMIndex, "MSSID2");
    Form->ChkVLANState->SetChecked(true);
    Choose(Form->CBoxMIndex, "MSSID2");
    Form->EdSSID->SetText("lab-visitors");
    Choose(Form->CBoxMSecru, "WPA2-PSK");
    Choose(Form->CBox11gMCipherType, "AES");
    Form->Ed11gMPassPhrase->SetText("visitor phrase");
    Form->EdGroupID->SetText("20");
    Form->BtnAddMSSID->Click();
    Choose(Form->CBoxMIndex, "MSSID3");
    Form->EdSSID->SetText("lab-printers");
    Choose(Form->CBoxMSecru, "Open");
    Choose(Form->CBoxKeyIndex, "4");
    Choose(Form->CBoxKeySize, "64");
    Form->EdWepKeytoUser->SetFocus();
    Form->EdWepKeytoUser->UserType("0a0b0c0d0e");
    Form->EdGroupID->SetFocus();
    Form->EdGroupID->SetText("30");
    Choose(Form->CB11gMWmm, "Disable");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Shown(), Texts{});

    // An access-control entry and an administrator range.
    Reveal(Form->Ed11bAclMac);
    Form->Ed11bAclMac->SetText("00:A0:C5:00:00:0A");
    Form->Btn11bAclMacAdd->Click();
    Form->ChkLimitIp->SetChecked(true);
    KsEditConstraintExt::SetPanelText(Form->PanelFromIp, "192.168.1.30");
    KsEditConstraintExt::SetPanelText(Form->PanelToIp, "192.168.1.40");
    Form->BtnLimitIpAdd->Click();
    EXPECT_EQ(Shown(), Texts{});

    // Apply's checks of these pages pass, and the writer writes.
    ASSERT_TRUE(Form->ApplyGuestSsidChecks());
    ASSERT_TRUE(Form->ApplyMultiSsidRules());
    EXPECT_EQ(Shown(), Texts{});
    ConfigWriteDeviceCount = 1;
    ASSERT_EQ(Form->SaveConfigFile(device, Dir.File("device.WR")), 0);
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
    const Texts profiles = RowTexts(Form->LVMultiSSID);
    ResetUnitState();
    ResetPageState();
    Dir.Write("device.RD", written);
    ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
    EXPECT_EQ(RowTexts(Form->LVMultiSSID), profiles);
    EXPECT_TRUE(Form->ChkVLANState->Checked());
    EXPECT_EQ(Items(Form->CBoxKeyIndex), (Texts{"1", "4"}));
    Choose(Form->CBoxMIndex, "MSSID3");
    EXPECT_EQ(Form->EdSSID->Text(), "lab-printers");
    EXPECT_EQ(Form->CBoxMSecru->Text(), "Open");
    EXPECT_EQ(Form->CBoxKeyIndex->Text(), "4");
    EXPECT_EQ(Form->EdWepKeytoUser->Text(), "0A0B0C0D0E");
    EXPECT_EQ(Form->CB11gMWmm->Text(), "Disable");
    EXPECT_EQ(Form->EdGroupID->Text(), "30");
    Choose(Form->CBoxMIndex, "MSSID2");
    EXPECT_EQ(Form->CBoxMSecru->Text(), "WPA2-PSK");
    EXPECT_EQ(Form->CBox11gMCipherType->Text(), "AES");
    EXPECT_EQ(Form->Ed11gMPassPhrase->Text(), "visitor phrase");
    EXPECT_EQ(Items(Form->LB11bAclMac), (Texts{"00:A0:C5:00:00:01", "00:A0:C5:00:00:02", "00:A0:C5:00:00:0A"}));
    EXPECT_EQ(RowTexts(Form->LVLimitAdminIP), (Texts{"1|192.168.1.1|192.168.1.9", "2|192.168.1.30|192.168.1.40"}));
    EXPECT_TRUE(Form->ChkLimitIp->Checked());
    ASSERT_EQ(Form->SaveConfigFile(device, Dir.File("again.WR")), 0);
    EXPECT_EQ(ServedDeviceConfig(Dir.File("again.WR")).value_or(""), written);
}

}  // namespace
