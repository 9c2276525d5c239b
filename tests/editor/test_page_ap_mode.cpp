// The AP Mode page: the remote AP lists and their limits, the root AP fields, and what the
// 802.11g mode and Super G decide on the other pages.
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;
using ApModeTest = PageTest;

// The list is filled to its limit, then tried with duplicates, the zero address and deletes.
// Shown() hands over the messages since its last call, which is why it can be expected empty again
// after the limit message was read.
TEST_F(ApModeTest, RemoteApListsKeepTheirLimits) {
    Device("V2.50us");
    // The limit and its message depend on the mode, so the test first makes sure that this key
    // value is shown as "WDS".
    ASSERT_EQ(Load({"80211g_ap_mode=mbridge_without_ap"}), 0);
    ASSERT_EQ(Form->CBox11gAPMode->Text(), "WDS");
    TMaskEdit* edit = Form->Ed11gRemoteAPMac;
    // Addresses go in through the edit and the Add button rather than straight into the list, so
    // that the checks behind the button run.
    auto add = [&](const std::string& mac) {
        edit->SetText(mac);
        Form->Btn11gRemoteAPMacAdd->Click();
    };
    // Addresses ending in 01 to 08 fill the list without a message; the one ending in 09 is the
    // first to be refused.
    for (int i = 1; i <= 8; ++i) add("00:11:22:33:44:0" + std::to_string(i));
    EXPECT_EQ(Shown(), Texts{});
    add("00:11:22:33:44:09");
    EXPECT_EQ(Shown(), (Texts{"Only 8 Remote AP Mac addresses is available in WDS mode!"}));
    EXPECT_EQ(Form->LB11gRemoteAPMac->Items()->Count(), 8);

    // Duplicates in any letter case and the zero address are dropped without a word.
    Form->LB11gRemoteAPMac->Items()->Delete(7);
    // Deleting index 7 left seven lines, so this address takes the free place and is selected
    // there. The list is full again for the next two adds: since neither brings up the limit
    // message, a duplicate or zero address is dropped before the limit is looked at.
    add("00:11:22:33:44:0A");
    EXPECT_EQ(Form->LB11gRemoteAPMac->ItemIndex(), 7);
    add("00:11:22:33:44:0a");
    add("00:00:00:00:00:00");
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Form->LB11gRemoteAPMac->Items()->Count(), 8);

    // Delete takes the line the edit names; one not listed changes nothing.
    edit->SetText("00:11:22:33:44:55");
    Form->Btn11gRemoteAPMacDel->Click();
    EXPECT_EQ(edit->Text(), "00:11:22:33:44:55");
    edit->SetText("00:11:22:33:44:02");
    // Setting the edit's text is enough to select the matching line: the address ending in 02 is
    // the second, index 1.
    EXPECT_EQ(Form->LB11gRemoteAPMac->ItemIndex(), 1);
    Form->Btn11gRemoteAPMacDel->Click();
    EXPECT_EQ(Form->LB11gRemoteAPMac->Items()->Count(), 7);
    // A delete that found its line empties the edit, whereas the address that was not listed
    // stayed in it.
    EXPECT_EQ(edit->Text(), "");
}

// Going from a multipoint to a point-to-point bridge cuts the list down to one entry, and the Add
// button then refuses a second.
TEST_F(ApModeTest, APointToPointBridgeKeepsOneRemoteAp) {
    Device(" 2.05us");
    ASSERT_EQ(Load({"80211g_ap_mode=mbridge", "80211g_remote_ap_mac_add=00:11:22:33:44:01",
                    "80211g_remote_ap_mac_add=00:11:22:33:44:02"}),
              0);
    ASSERT_EQ(Form->CBox11gAPMode->Text(), "PtMP Bridge");
    // The expected count is worked out from what the load left in the list: two entries must
    // shrink to one, and an empty list stays empty.
    const int before = Form->LB11gRemoteAPMac->Items()->Count();
    Choose(Form->CBox11gAPMode, "PtP Bridge");
    EXPECT_EQ(Form->LB11gRemoteAPMac->Items()->Count(), before > 0 ? 1 : 0);
    // The list is set to one known entry, so the limit check below does not depend on what the
    // load and the mode change left.
    Form->LB11gRemoteAPMac->Items()->Clear();
    Form->LB11gRemoteAPMac->Items()->Add("00:11:22:33:44:01");
    Form->Ed11gRemoteAPMac->SetText("00:11:22:33:44:03");
    Form->Btn11gRemoteAPMacAdd->Click();
    EXPECT_EQ(Shown(), (Texts{"Only one Remote AP MAC address is available in bridge mode!"}));
}

// The firmware version decides two things in client mode: whether WPA2-PSK is offered (V2.20us,
// not V2.10us) and whether the root AP is given by SSID or by MAC address (V1.90us).
TEST_F(ApModeTest, ClientModesOfferTheirTypesAndRootFields) {
    struct Case {
        const char* Firmware;
        const char* Model;
        Texts Types;
        const char* Caption;
        bool RootSsid;
    };
    const Case cases[] = {
        {"V2.20us", "VNX-7350AP", {"Open", "Shared", "WPA-PSK", "WPA2-PSK"}, "Root AP SSID", true},
        {"V2.10us", "VNX-7350AP", {"Open", "Shared", "WPA-PSK"}, "Root AP SSID", true},
        {"V1.90us", "VNX-7350AP", {"Open", "Shared", "WPA-PSK"}, "Root AP MAC Address", false},
    };
    for (const Case& c : cases) {
        // The devices of the earlier rows are removed, so that the one added next is alone in the
        // list.
        Main->DeviceListView->Items()->Clear();
        Device(c.Firmware, c.Model);
        // The load picks WPA-EAP on purpose: no row's client types contain it, so the switch to AP
        // Client has to fall back to "Open".
        ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=wpa-eap"}), 0);
        ASSERT_EQ(Form->CBox11gAuthType->Text(), "WPA-EAP") << c.Firmware;
        Choose(Form->CBox11gAPMode, "AP Client");
        EXPECT_EQ(Items(Form->CBox11gAuthType), c.Types) << c.Firmware;
        EXPECT_EQ(Form->CBox11gAuthType->Text(), "Open") << c.Firmware;
        EXPECT_EQ(Form->Label11gAPModeMacAddress->Caption(), c.Caption) << c.Firmware;
        EXPECT_EQ(Form->Ed11gRootSSID->Visible(), c.RootSsid) << c.Firmware;
        EXPECT_EQ(Form->Ed11gRootMac->Visible(), !c.RootSsid) << c.Firmware;
        EXPECT_FALSE(Form->Ed11bSSid->Enabled()) << c.Firmware;
        EXPECT_FALSE(Form->RemoteAPMacPanel11g->Visible()) << c.Firmware;
    }
}

// The load turns on features that a repeater cannot keep, and the mode change must switch them
// off, lock some of their controls and shorten the lists. Going back to Access Point unlocks
// controls but does not bring the old choices back.
TEST_F(ApModeTest, ARepeaterTurnsOffWhatOnlyAnAccessPointHas) {
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_xr=enable", "80211g_channel_scan=enable",
                    "80211g_iapp_status=enable", "ikcp_status=enable", "80211g_APR_Turbo_supported=disable",
                    "80211g_superg=super_g_with_dynamic_turbo", "grouping_supported=enable"}),
              0);
    // The two profiles are ticked by hand so that the mode change has something to clear.
    Form->Chk11gSSIDStatus1->SetChecked(true);
    Form->Chk11gSSIDStatus3->SetChecked(true);
    Choose(Form->CBox11gAPMode, "AP Repeater");
    EXPECT_EQ(Form->CBox11gXR->Text(), "disable");
    EXPECT_FALSE(Form->Chk11gSSIDStatus1->Checked());
    EXPECT_FALSE(Form->Chk11gSSIDStatus3->Checked());
    EXPECT_EQ(Form->CBoxAutoChannelScan->Text(), "Disable");
    EXPECT_FALSE(Form->CBoxAutoChannelScan->Enabled());
    EXPECT_EQ(Form->CBoxLoadBalance->Text(), "Disable");
    EXPECT_EQ(Form->CBoxLinkIntegrity->Text(), "Disable");
    // The loaded dynamic turbo choice is not in the shortened list, and the selection becomes
    // "Disable".
    EXPECT_EQ(Items(Form->CBox11gSuperG), (Texts{"Enable", "Disable"}));
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Disable");
    EXPECT_EQ(Items(Form->CBox11gAuthType), (Texts{"Open", "Shared"}));
    // This firmware's repeater shows its root AP by SSID (the older firmware's by MAC address).
    EXPECT_EQ(Form->Label11gAPModeMacAddress->Caption(), "Root AP SSID");
    EXPECT_TRUE(Form->Ed11gRootSSID->Visible());
    EXPECT_FALSE(Form->Ed11gRootMac->Visible());
    // The root SSID field is shown but locked: being visible and being enabled are separate here.
    EXPECT_FALSE(Form->Ed11gRootSSID->Enabled());
    EXPECT_EQ(Form->CBox11gSSIDSuppress->Text(), "Enable");
    EXPECT_FALSE(Form->CBox11gSSIDSuppress->Enabled());

    Choose(Form->CBox11gAPMode, "Access Point");
    EXPECT_TRUE(Form->CBoxAutoChannelScan->Enabled());
    EXPECT_TRUE(Form->CBoxLoadBalance->Enabled());
    // The profile was ticked before the repeater mode cleared it and stays clear afterwards.
    EXPECT_FALSE(Form->Chk11gSSIDStatus1->Checked());
}

// The same kind of mode change runs twice, first with ConfigLoaded false and then after a finished
// load. Only the second may show the message and clear the boxes; otherwise setting the mode
// without a loaded configuration would already drop the profiles.
TEST_F(ApModeTest, AModeChangeAfterALoadSwitchesTheMultiSsidProfilesOff) {
    Device("V2.50us");
    Form->ChkMultiSSIDver->SetChecked(true);
    Form->State.ConfigLoaded = false;
    Form->CBox11gAPMode->SetItemIndex(4);
    // The handler is called directly, as setting ItemIndex from code raises no change event in the
    // VCL.
    Form->CBox11gAPModeChange(Form->CBox11gAPMode);
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_TRUE(Form->ChkMultiSSIDver->Checked());

    ASSERT_EQ(Load({"80211g_ap_mode=normal"}), 0);
    Form->ChkMultiSSIDver->SetChecked(true);
    Choose(Form->CBox11gAPMode, "AP Client");
    EXPECT_EQ(Shown(), (Texts{"If you enable AP Mode,IEEE802.11g MSSID will be disabled!"}));
    EXPECT_FALSE(Form->ChkMultiSSIDver->Checked());
    // The VLAN box goes off together with the multi-SSID box.
    EXPECT_FALSE(Form->ChkVLANState->Checked());
}

// The rows build on one another, because the configuration is loaded once and the form keeps its
// state. Channel 11 from the load survives the mode without turbo; static turbo moves it to 6 but
// leaves it free, and dynamic turbo also locks it. With dynamic turbo the scan is locked too, at
// "Enable" for an access point and at "Disable" for a client.
TEST_F(ApModeTest, SuperGTurboModesSetChannelAndScan) {
    CountryId = "us";
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_channel=11", "80211g_superg=disable"}), 0);
    struct Case {
        const char* Mode;
        const char* SuperG;
        const char* Channel;
        bool ChannelFree;
        const char* Scan;
        bool ScanFree;
    };
    const Case cases[] = {
        {"Access Point", "Super G without Turbo", "11", true, nullptr, true},
        {"Access Point", "Super G with Static Turbo", "6", true, nullptr, true},
        {"Access Point", "Super G with Dynamic Turbo", "6", false, "Enable", false},
        {"AP Client", "Super G with Dynamic Turbo", "6", false, "Disable", false},
    };
    for (const Case& c : cases) {
        Pick(Form->CBox11gAPMode, c.Mode);
        Pick(Form->CBox11gSuperG, c.SuperG);
        EXPECT_EQ(Form->CBox11bChannel->Text(), c.Channel) << c.Mode << " " << c.SuperG;
        EXPECT_EQ(Form->CBox11bChannel->Enabled(), c.ChannelFree) << c.Mode << " " << c.SuperG;
        // A null Scan means the row makes no claim about the scan's text; whether the control is
        // enabled is still checked below.
        if (c.Scan) {
            EXPECT_EQ(Form->CBoxAutoChannelScan->Text(), c.Scan) << c.Mode << " " << c.SuperG;
        }
        EXPECT_EQ(Form->CBoxAutoChannelScan->Enabled(), c.ScanFree) << c.Mode << " " << c.SuperG;
        // The rate is locked in all four rows, also without turbo.
        EXPECT_FALSE(Form->CBox11gRate->Enabled()) << c.Mode << " " << c.SuperG;
    }
    // No Super G chosen: channel and rate are free and nothing else changes.
    Form->CBox11gSuperG->SetItemIndex(-1);
    // Index -1 is a combo with nothing selected. The handler must cope with that and release the
    // channel and rate that the last row left locked.
    Form->CBox11gSuperGChange(Form->CBox11gSuperG);
    EXPECT_TRUE(Form->CBox11bChannel->Enabled());
    EXPECT_TRUE(Form->CBox11gRate->Enabled());
}

// A client mode enables the root field, a bridge shows the list of remote APs, and the normal mode
// does neither. A null Caption in the table stands for a hidden label.
TEST_F(ApModeTest, The11aModeShowsItsListOrRootField) {
    struct Case {
        const char* Mode;
        const char* Caption;
        bool List;
        bool RootMac;
    };
    for (const Case& c :
         {Case{"apclient", "Root AP SSID", false, true}, Case{"mbridge", "Remote AP Mac Address", true, false},
          Case{"normal", nullptr, false, false}}) {
        Form->CBox11aAPMode->SetItemIndex(Form->CBox11aAPMode->Items()->IndexOf(c.Mode));
        Form->CBox11aAPModeChange(Form->CBox11aAPMode);
        EXPECT_EQ(Form->Label11aAPModeMacAddress->Visible(), c.Caption != nullptr) << c.Mode;
        if (c.Caption) {
            EXPECT_EQ(Form->Label11aAPModeMacAddress->Caption(), c.Caption) << c.Mode;
        }
        EXPECT_EQ(Form->RemoteAPMacPanel11a->Visible(), c.List) << c.Mode;
        EXPECT_EQ(Form->LB11aRemoteAPMac->Enabled(), c.List) << c.Mode;
        EXPECT_EQ(Form->Ed11aRootMac->Enabled(), c.RootMac) << c.Mode;
    }
    // A bridge keeps one remote AP; the 802.11a limit of eight holds in every mode.
    Form->LB11aRemoteAPMac->Items()->Add("00:11:22:33:44:01");
    // The change handler is not called this time, so the Add button must take the mode from the
    // combo itself. With one address already listed, the second is refused.
    Form->CBox11aAPMode->SetItemIndex(Form->CBox11aAPMode->Items()->IndexOf("bridge"));
    Form->Ed11aRemoteAPMac->SetText("00:11:22:33:44:02");
    Form->Btn11aRemoteAPMacAdd->Click();
    EXPECT_EQ(Shown(), (Texts{"Only one Remote AP MAC address is available in bridge mode!"}));
}

}  // namespace
