// Apply of the editor for firmware below 2.50: when it writes at all (only a form that a read, an
// opened file or a copy filled; in copy mode once after a copy), each check in its place with its
// message, page and focus, what it hands the main window, and the multi-SSID reconciliation.
#include <functional>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "MssidProfile.h"
#include "V240ApplyFixture.h"

using namespace v240test;

namespace {

const char* const Refusal =
    "There is no configuration to apply: the last read or open did not succeed. Please press Refresh or open a "
    "configuration file first.";

class ApplyTest : public V240ApplyFixture {
protected:
    void SetUp() override {
        V240ApplyFixture::SetUp();
        Prepare();
    }

    // A fresh form that a load filled and that passes every check; the unit state at its start.
    void Prepare() {
        ResetUnitState();
        Form.reset(MakeForm<TVNX_7350V240>(nullptr));
        Shown();
        Main->Modes.clear();
        TVNX_7350V240& f = *Form;
        f.LoadedContent = true;
        // The AP modes a read of firmware below 2 offers, and those of a device with WDS; the pages
        // offer them again from the list the read left.
        Form->State.ApModeList = R"("Access Point","PtP Bridge","PtMP Bridge","AP Repeater","AP Client","WDS with AP")";
        f.CBox11gAPMode->Items()->SetCommaText(Form->State.ApModeList);
        Select(f.CBox11gAPMode, "Access Point");
        Select(f.CBox11gAuthType, "Open");
        Select(f.CBox11gWepStatus, "Enable");
        Select(f.CBox11gSuperG, "Disable");
        Select(f.CBoxSNMPStatus, "Disable");
        f.EdDeviceName->SetText("Hall");
        f.Ed11bSSid->SetText("lobby");
        f.Ed11gRootSSID->SetText("root");
        for (int n = 1; n <= 4; ++n) KeyTo(n, "HEX", "64", "");
        Select(f.CBox11gKeyIdx, "1");
        f.Ed11gWepKey1toUser->SetText("0123456789");
        for (TComboBox* type : {f.CBox11gKeyType1, f.CBox11gKeyType2, f.CBox11gKeyType3}) Select(type, "HEX");
        Panel(f.PanelIP, "192.168.1.2");
        Panel(f.PanelMask, "255.255.255.0");
        Panel(f.PanelGateway, "192.168.1.254");
        for (TPanel* p : {f.PanelIP, f.PanelMask, f.PanelGateway}) p->SetEnabled(true);
        f.ChkLBS->SetChecked(false);
        f.ChkDynaPool->SetChecked(false);
        f.TabShtMultiSSID->SetTabVisible(false);
        f.TabShtMultiSSIDver->SetTabVisible(false);
        f.SetVisible(true);
        Main->OnApply = [this] {
            VisibleAtHandOver = Form->Visible();
            CopyModeAtHandOver = Form->CopyMode;
        };
    }

    // Key n's type, size and key edit text.
    void KeyTo(int n, const char* type, const char* size, const std::string& key) {
        TComboBox* types[] = {Form->CBox11gWepKeyAH1, Form->CBox11gWepKeyAH2, Form->CBox11gWepKeyAH3,
                              Form->CBox11gWepKeyAH4};
        TComboBox* sizes[] = {Form->CBox11gWepKeyLen1, Form->CBox11gWepKeyLen2, Form->CBox11gWepKeyLen3,
                              Form->CBox11gWepKeyLen4};
        TMaskEdit* keys[] = {Form->Ed11gWepKey1, Form->Ed11gWepKey2, Form->Ed11gWepKey3, Form->Ed11gWepKey4};
        Select(types[n - 1], type);
        Select(sizes[n - 1], size);
        keys[n - 1]->SetEditMask("");
        keys[n - 1]->SetText(key);
    }

    void Apply() { Form->BtnWriteConfigClick(Form->BtnWriteConfig); }

    bool VisibleAtHandOver = true;
    bool CopyModeAtHandOver = false;  // the writer reads it while the devices are written
};

using F = TVNX_7350V240;

void ClientWithoutRootMac(F& f) {
    f.Ed11gRootSSID->SetText("root");
    f.Ed11gRootMac->SetEditMask("");
    f.Ed11gRootMac->SetText("00:00:00:00:00:00");
    Select(f.CBox11gAPMode, "AP Client");
}

// The dynamic pool on, from start for size addresses, lease one day.
void Pool(F& f, const std::string& start, const std::string& size) {
    f.ChkDynaPool->SetChecked(true);
    Select(f.CBoxDHCPSvrControl, "Disable");
    Panel(f.DynaIP, start);
    Panel(f.DynaSubMask, "255.255.255.0");
    f.DynaGateway->SetEnabled(false);
    f.EdDynaRange->SetText(size);
    f.EdLeaseTime->SetText("86400");
}

// A profile as the page keeps it: a row of its store and of the list shown (which the page's
// handlers rebuild from the store and the primary SSID).
void Profile(F& f, const std::string& caption, const std::string& ssid, const std::string& encryption,
             const std::string& index, const std::string& value) {
    for (TListView* list : {f.LVMultiSSID11g, f.LVMultiSSID}) {
        if (caption == "Primary" && list == f.LVMultiSSID11g) continue;
        TListItem* row = list->Items()->Add();
        row->SetCaption(caption);
        for (const std::string& text : {ssid, std::string("11g"), encryption, std::string("1"), index, value}) {
            row->SubItems()->Add(text);
        }
    }
}

// A column of the shown profile row with that caption ("<no row>" when there is none).
std::string ProfileColumn(F& f, const std::string& caption, MssidColumn column) {
    for (int i = 0; i < f.LVMultiSSID->Items()->Count(); ++i) {
        const TListItem* row = f.LVMultiSSID->Items()->Item(i);
        if (row->Caption() == caption) return pages::SubItemText(row, column);
    }
    return "<no row>";
}

TEST_F(ApplyTest, OnlyAFormThatALoadFilledIsWrittenAndACopyOnce) {
    Form->LoadedContent = false;
    Apply();
    EXPECT_EQ(Shown(), Texts{Refusal});
    EXPECT_TRUE(Main->Modes.empty());
    EXPECT_TRUE(Form->Visible());

    Form->LoadedContent = true;
    Form->CopyMode = true;
    Apply();
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_FALSE(VisibleAtHandOver);  // hidden before the devices are written
    EXPECT_TRUE(CopyModeAtHandOver);
    EXPECT_FALSE(Form->CopyMode);
    Form->SetVisible(true);
    Apply();
    EXPECT_EQ(Main->Modes, (Texts{"", "upconfig"}));
}

// Each check stops Apply with its message, on its page, with the focus where the user mends it;
// nothing is handed to the main window.
TEST_F(ApplyTest, EachCheckStopsApplyWithItsMessageOnItsPage) {
    const std::string phrase64(64, 'p');
    struct Case {
        const char* What;
        std::function<void(F&)> Setup;
        Texts Messages;
        TTabSheet* F::*Page = nullptr;  // nullptr: the page stays
        const char* Focus = nullptr;    // the control given the focus; nullptr: not checked
    };
    auto clientMode = [](const std::string& root) {
        return [root](F& f) {
            Select(f.CBox11gAPMode, "AP Client");
            f.Ed11gRootSSID->SetText(root);
        };
    };
    const Case cases[] = {
        {"client mode without a root SSID", clientMode(""), {"Please input SSID."}},
        {"a root SSID that starts with a blank", clientMode(" lobby"), {"The first character can't be blank"}},
        {"a device name beyond ASCII",
         [](F& f) { f.EdDeviceName->SetText("H\xE9ll"); },
         {"Invalid value in Device name."}},
        {"a community beyond ASCII while SNMP is on",
         [](F& f) {
             Select(f.CBoxSNMPStatus, "Enable");
             f.EdPivatestream->SetText("pr\xE9v");
         },
         {"Invalid value in Private stream."}},
        {"an SSID beyond ASCII", [](F& f) { f.Ed11bSSid->SetText("caf\xE9"); }, {"Invalid value in 802.11g SSID."}},
        {"an EAP RADIUS server that is no host",
         [](F& f) {
             Select(f.CBox11gAuthType, "WPA-EAP");
             Panel(f.Ed11gRadiusServer, "0.0.0.0");
         },
         {"The Radius Server's IP is illegal."}},
        {"a PSK pass phrase of 7",
         [](F& f) {
             Select(f.CBox11gAuthType, "WPA-PSK");
             f.Ed11gPassPhrase->SetText("1234567");
         },
         {"Valid pass phrase length is 8~63"}},
        {"a PSK pass phrase of 64",
         [phrase64](F& f) {
             Select(f.CBox11gAuthType, "WPA-PSK");
             f.Ed11gPassPhrase->SetText(phrase64);
         },
         {"Valid pass phrase length is 8~63"}},
        // What the page's own checks refused, refused again (the page may leave it in the field).
        {"a pass phrase beyond ASCII",
         [](F& f) {
             Select(f.CBox11gAuthType, "WPA-PSK");
             f.Ed11gPassPhrase->SetEnabled(true);
             f.Ed11gPassPhrase->SetText("caf\xE9 au lait");
         },
         {"Invalid value in passphrase."},
         nullptr,
         "Ed11gPassPhrase"},
        {"a RADIUS port a failed check left at 0",
         [](F& f) {
             Select(f.CBox11gAuthType, "WPA-EAP");
             Panel(f.Ed11gRadiusServer, "192.168.1.9");
             f.Ed11gRadiusPort->SetEnabled(true);
             f.Ed11gRadiusPort->SetText("0");
         },
         {"Warning|Error: Available value is 1~65535"},
         nullptr,
         "Ed11gRadiusPort"},
        {"a user limit of 99 left in its open field",
         [](F& f) {
             f.EdUserLimit->SetEnabled(true);
             f.EdUserLimit->SetText("99");
         },
         {"The range of 'User Limit' is from 0 to 64."},
         &F::TabShtComm,
         "EdUserLimit"},
        {"a trap server of 0.0.0.0 for LBS",
         [](F& f) {
             f.State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, true);
             Select(f.CBoxSNMPStatus, "Enable");
             f.ChkLBS->SetChecked(true);
             Panel(f.PanelTrapIP_Old, "0.0.0.0");
         },
         {"Invalid IP address in Trap Server IP."}},
        {"active key 3, HEX 128, 25 typed",
         [](F& f) {
             Select(f.CBox11gKeyIdx, "3");
             Select(f.CBox11gWepKeyLen3, "128");
             f.Ed11gWepKey3toUser->SetText(std::string(25, 'A'));
         },
         {"Please input 26 characters."},
         nullptr,
         "Ed11gWepKey3toUser"},
        {"active key 2 of one blank",
         [](F& f) {
             Select(f.CBox11gKeyIdx, "2");
             f.Ed11gWepKey2toUser->SetText(" ");
         },
         {"No key value in 2th Key."},
         nullptr,
         "Ed11gWepKey2toUser"},
        {"a guest key typed as characters too short",
         [](F& f) {
             Select(f.CBox11gKeyType2, "ASCII");
             Select(f.CBox11gKeySize2, "64");
             f.MEd11gKeyValue2->SetEditMask("");
             f.MEd11gKeyValue2->SetText("a b c");
         },
         {"Warning|At least need 5 characters for 1st key ,Try again "}},
        {"an invalid netmask",
         [](F& f) { Panel(f.PanelMask, "255.0.255.0"); },
         {"SubMask is invalid in General"},
         &F::TabShtComm},
        {"an invalid gateway",
         [](F& f) { Panel(f.PanelGateway, "0.0.0.0"); },
         {"Gateway is invalid in General!"},
         &F::TabShtComm},
        {"an invalid address",
         [](F& f) { Panel(f.PanelIP, "127.0.0.1"); },
         {"IP Address is invalid in General!"},
         &F::TabShtComm},
        {"a bridge without remote APs",
         [](F& f) {
             Select(f.CBox11gAPMode, "PtP Bridge");
             // The remote AP list as the AP Mode page shows it in a bridge mode.
             for (TControl* c = f.Ed11gRemoteAPMac; !dynamic_cast<TTabSheet*>(c); c = c->Parent()) {
                 c->SetVisible(true);
                 c->SetEnabled(true);
             }
         },
         {"802.11g remote AP MAC Address can't be empty"},
         &F::TabShtAPMode,
         "Ed11gRemoteAPMac"},
        {"a client of firmware 1 without a root AP MAC",
         [](F& f) {
             f.State.RowFirmware.FirmwareMajor = 1;
             ClientWithoutRootMac(f);
         },
         {"802.11g Root AP MAC Address can't be 00:00:00:00:00:00 in AP Client Mode"}},
        {"a repeater without a root AP MAC",
         [](F& f) {
             Select(f.CBox11gAPMode, "AP Repeater");
             f.Ed11gRootMac->SetEditMask("");
             f.Ed11gRootMac->SetText("00:00:00:00:00:00");
         },
         {"802.11g Root AP MAC Address can't be 00:00:00:00:00:00 in AP Repeater "}},
        {"a client of firmware 2 whose root SSID is control characters",
         [](F& f) {
             f.State.RowFirmware.FirmwareMajor = 2;
             Select(f.CBox11gAPMode, "AP Client");
             f.Ed11gRootSSID->SetText("\t\t");
         },
         {"802.11g Root SSID can't be empty in  AP Client Mode"}},
        {"a served pool starting at 0.0.0.0",
         [](F& f) {
             Pool(f, "0.0.0.0", "10");
             Select(f.CBoxDHCPSvrControl, "Enable");
         },
         {"DHCP Dynamic IP can't be 0.0.0.0 . Please input IP value! "},
         &F::TabShtDHCP},
        {"a lease of 59",
         [](F& f) {
             Pool(f, "192.168.1.100", "10");
             f.EdLeaseTime->SetText("59");
         },
         {"Valid value: 60 ~ 31536000"},
         &F::TabShtDHCP,
         "EdLeaseTime"},
        {"a pool over the device's own address",
         [](F& f) { Pool(f, "192.168.1.1", "5"); },
         {"The range of Dynamic IP Address cover AP's IP"},
         &F::TabShtDHCP,
         "DynaIP"},
        {"a pool over a static entry",
         [](F& f) {
             Pool(f, "192.168.1.100", "50");
             TListItem* entry = f.LVStaticPool->Items()->Add();
             entry->SetCaption("00:11:22:33:44:55");
             entry->SubItems()->Add("192.168.1.149");
         },
         {"The range of Dynamic IP Address shoulen't included Static IP Address!"}},
        {"a guest SSID equal to another guest's",
         [](F& f) {
             f.TabShtMultiSSID->SetTabVisible(true);
             f.Ed11gSSID1->SetText("guest");
             f.Ed11gSSID2->SetText("guest");
             f.Ed11gSSID3->SetText("guest");
             f.Ed11gSSID1->SetEnabled(true);
             f.Ed11gSSID3->SetEnabled(true);
             f.Ed11gSSID2->SetEnabled(false);
             f.EdMasterSSID->SetText("lobby");
             for (TComboBox* index : {f.CBox11gKeyIndex1, f.CBox11gKeyIndex2, f.CBox11gKeyIndex3}) {
                 index->SetEnabled(false);
             }
         },
         {"The 11g Guest SSID1's SSID is same as Guest SSID3"}},
        {"a profile named as the primary SSID",
         [](F& f) {
             f.TabShtMultiSSIDver->SetTabVisible(true);
             Profile(f, "MSSID2", "lobby", "None", "0", "enable \"lobby\" open disable 1");
         },
         {"The 11g Primary SSID is same as MSSID2's SSID."},
         nullptr,
         "Ed11bSSid"},
    };
    for (const Case& c : cases) {
        Prepare();
        c.Setup(*Form);
        // A check that switches the page is pressed from another page; one that only focuses a
        // field from the field's own page, where the focus can reach it.
        auto* focus = c.Focus ? dynamic_cast<TWinControl*>(Form->FindComponent(c.Focus)) : nullptr;
        if (c.Focus) {
            ASSERT_NE(focus, nullptr) << c.Focus;
        }
        Form->PageConfig->SetActivePage(Form->TabShtLog);
        if (focus && !c.Page) {
            Reveal(focus);
            focus->SetEnabled(true);
        }
        TTabSheet* const start = Form->PageConfig->ActivePage();
        Apply();
        EXPECT_EQ(Shown(), c.Messages) << c.What;
        EXPECT_TRUE(Main->Modes.empty()) << c.What;
        EXPECT_TRUE(Form->Visible()) << c.What;
        EXPECT_EQ(Form->PageConfig->ActivePage(), c.Page ? (*Form).*c.Page : start) << c.What;
        if (focus) {
            EXPECT_EQ(Form->ActiveControl(), focus) << c.What;
        }
    }
}

}  // namespace

namespace {

// What the main window gets: keys typed as characters as hex pairs, the key lines and the values
// the writer sends besides the key map; the steps before a failed check keep their effects.
TEST_F(ApplyTest, HandsTheWriterHexKeysAndTheRememberedValues) {
    TVNX_7350V240& f = *Form;
    Form->State.DhcpClientEnabled = true;
    KeyTo(1, "ASCII", "64", "a b c d e");
    KeyTo(2, "ASCII", "152", "a b c d e f g h i j k l m n o");
    Select(f.CBox11gKeyIdx, "3");
    f.Ed11gWepKey3toUser->SetText("0123456789");
    Apply();
    EXPECT_EQ(Shown(), Texts{"Warning|At least need 16 characters for 2nd key,Try again "});
    EXPECT_TRUE(Main->Modes.empty());
    // Before the failed check: the device's address is left to its DHCP server, the entry is in
    // key 3, key 1 is hex.
    EXPECT_EQ(f.PanelIP->Caption(), "0.0.0.0");
    EXPECT_EQ(f.PanelMask->Caption(), "0.0.0.0");
    EXPECT_EQ(f.Ed11gWepKey3->Text(), "01 23 45 67 89");
    EXPECT_EQ(f.Ed11gWepKey1->Text(), "61 62 63 64 65 ");
    EXPECT_EQ(f.CBox11gWepKeyAH1->Text(), "HEX");
    EXPECT_EQ(f.CBox11gWepKeyAH2->Text(), "ASCII");

    f.Ed11gWepKey2->SetText("a b c d e f g h i j k l m n o p");
    for (TPanel* p : {f.PanelIP, f.PanelMask, f.PanelGateway}) p->SetEnabled(false);  // as the DHCP client leaves them
    f.ChkSecuritywpa2psk->SetChecked(true);
    Select(f.CBox11gAuthType, "WPA-EAP");
    Panel(f.Ed11gRadiusServer, "192.168.1.9");
    f.Ed11gRadiusPort->SetText("1645");
    f.Ed11gRadiusSecret->SetText("s3cret");
    f.Ed11gGrpKeyUpdInteval->SetText("3600");
    Form->State.PassPhrase11g = "remembered";
    Apply();
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Main->Modes, Texts{"upconfig"});
    EXPECT_EQ(f.CBox11gWepKeyAH2->Text(), "HEX");
    EXPECT_EQ(f.Ed11gWepKey2->Text().substr(0, 6), "61 62 ");
    int sum = 0;
    for (int bit : Form->State.RogueSecurityBits) sum += bit;
    EXPECT_EQ(sum, 32);
    EXPECT_EQ(Form->State.PassPhrase11g, "");  // an EAP configuration carries no pass phrase
    EXPECT_EQ(Form->State.RadiusServer11g, "192.168.1.9");
    EXPECT_EQ(Form->State.RadiusPort11g, "1645");
    EXPECT_EQ(Form->State.RadiusSecret11g, "s3cret");
    EXPECT_EQ(Form->State.GroupKeyInterval11g, "3600");
}

// Profiles go with the access-point mode and without Super G; a device that runs profiles beside
// WDS keeps its WDS modes.
TEST_F(ApplyTest, ProfilesPutTheApModeAndSuperGRight) {
    const struct {
        const char* What;
        bool WdsWithProfiles;
        const char* Mode;
        const char* SuperG;
        Texts Messages;
        const char* ModeAfter;
        const char* SuperGAfter;
    } cases[] = {
        {"a bridge with Super G",
         false,
         "PtP Bridge",
         "Super G without Turbo",
         {"If MSSID is enable ,after reboot,AP mode will be set 'Access Point'and Super G will be set 'Disable'. "},
         "Access Point",
         "Disable"},
        {"a bridge without Super G",
         false,
         "PtMP Bridge",
         "Disable",
         {"If MSSID is enable ,after reboot,AP mode will be set 'Access Point'. "},
         "Access Point",
         "Disable"},
        {"WDS with AP beside profiles",
         true,
         "WDS with AP",
         "Super G without Turbo",
         {"If MSSID is enable ,after reboot,Super G will be set 'Disable'."},
         "WDS with AP",
         "Disable"},
        {"WDS with AP on a device without it",
         false,
         "WDS with AP",
         "Super G without Turbo",
         {"If MSSID is enable ,after reboot,AP mode will be set 'Access Point'and Super G will be set 'Disable'. "},
         "Access Point",
         "Disable"},
    };
    for (const auto& c : cases) {
        Prepare();
        TVNX_7350V240& f = *Form;
        Form->State.DeviceCapabilities.Set(Capability::MssidWdsSupported, c.WdsWithProfiles);
        Select(f.CBox11gAPMode, c.Mode);
        f.LB11gRemoteAPMac->Items()->Add("00:11:22:33:44:55");
        Select(f.CBox11gSuperG, c.SuperG);
        f.TabShtMultiSSIDver->SetTabVisible(true);
        f.ChkMultiSSIDver->SetChecked(true);
        Apply();
        EXPECT_EQ(Shown(), c.Messages) << c.What;
        EXPECT_EQ(f.CBox11gAPMode->Text(), c.ModeAfter) << c.What;
        EXPECT_EQ(f.CBox11gSuperG->Text(), c.SuperGAfter) << c.What;
        EXPECT_EQ(Main->Modes, Texts{"upconfig"}) << c.What;
    }
    // Guests switched on on the older multi-SSID page: "Access Point" without a word.
    Prepare();
    Form->TabShtMultiSSID->SetTabVisible(true);
    Select(Form->CBox11gAPMode, "PtP Bridge");
    Form->LB11gRemoteAPMac->Items()->Add("00:11:22:33:44:55");
    Form->Chk11gSSIDStatus3->SetChecked(true);
    Form->Ed11gSSID1->SetText("g1");
    Form->Ed11gSSID2->SetText("g2");
    Form->Ed11gSSID3->SetText("g3");
    for (TComboBox* index : {Form->CBox11gKeyIndex1, Form->CBox11gKeyIndex2, Form->CBox11gKeyIndex3}) {
        index->SetEnabled(false);
    }
    Apply();
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Form->CBox11gAPMode->Text(), "Access Point");
}

// The profiles follow the primary SSID: its RADIUS settings, its key of a slot they share, WPA
// taking slots 2 and 3, and in "WDS with AP" its security.
TEST_F(ApplyTest, ProfilesFollowThePrimarySsid) {
    auto vlanPage = [this](const char* auth) {
        Prepare();
        Form->TabShtMultiSSIDver->SetTabVisible(true);
        Form->ChkMultiSSIDver->SetChecked(true);
        Select(Form->CBox11gAuthType, auth);
        Profile(*Form, "Primary", "lobby", auth, "0", "");
    };

    vlanPage("Open");
    Profile(*Form, "MSSID1", "staff", "WPA-EAP", "0", "enable \"staff\" wpa-eap enable aes 2");
    Panel(Form->Ed11gRadiusServer, "10.0.0.9");
    Form->Ed11gRadiusPort->SetText("1812");
    Apply();
    EXPECT_EQ(Shown(), Texts{"Radius Server setting is used by SSID!Change Radius Server setting affects other SSID "
                             "settings."});
    EXPECT_EQ(Form->Ed11gMRadiusServer->Caption(), "10.0.0.9");
    EXPECT_EQ(Form->State.RadiusServer11g, "10.0.0.9");
    EXPECT_EQ(ProfileColumn(*Form, "MSSID1", MssidColEncryption), "WPA-EAP");

    // Key 1 changed on the primary: the profile on slot 1 takes the new key and size.
    vlanPage("Open");
    Profile(*Form, "MSSID3", "guest", "Open", "1", "enable \"guest\" open enable 1 64 0x01 0x02 0x03 0x04 0x05 1");
    Form->Ed11gWepKey1toUser->SetText("A1B2C3D4E5");
    Form->CBox11gKeyIdx->SetEnabled(true);
    Apply();
    EXPECT_EQ(Shown(), Texts{"Key value is used by SSID!Change key value affects other SSID setting!"});
    EXPECT_EQ(ProfileColumn(*Form, "MSSID3", MssidColValue),
              "enable \"guest\" open enable 1 64 0xA1 0xB2 0xC3 0xD4 0xE5 1");

    // WPA takes slots 2 and 3: the profile on slot 3 goes without security, its old value's tail
    // kept after a blank (so two blanks before its VLAN id).
    vlanPage("WPA-PSK");
    Form->Ed11gPassPhrase->SetText("long enough");
    Profile(*Form, "MSSID2", "guest", "Open", "3", "enable \"guest\" open enable 3 64 0x01 0x02 0x03 0x04 0x05 1");
    Apply();
    EXPECT_EQ(Shown(), Texts{"WPA or PSK will use key slot 2 and 3.Other Multiple SSID which uses WEP key 2 and 3 "
                             "will be set to no security"});
    EXPECT_EQ(ProfileColumn(*Form, "MSSID2", MssidColEncryption), "None");
    EXPECT_EQ(ProfileColumn(*Form, "MSSID2", MssidColKeyIndex), "0");
    EXPECT_EQ(ProfileColumn(*Form, "MSSID2", MssidColValue), "enable \"guest\" open disable  1");

    // "WDS with AP" beside profiles: every profile takes the primary's security, its old value's
    // tail kept (two blanks before the VLAN id without security and after a pass phrase).
    const struct {
        const char* Auth;
        const char* WepStatus;
        const char* Encryption;
        const char* Index;
        const char* Value;
    } wds[] = {
        {"Shared", "Enable", "Shared", "1", "enable \"guest\" shared enable 1 64 0x01 0x23 0x45 0x67 0x89 4"},
        {"Open", "Disable", "None", "0", "enable \"guest\" open disable  4"},
        {"WPA-PSK", "Enable", "WPA-PSK", "0", "enable \"guest\" wpa-psk enable tkip \"long enough\"  4"},
    };
    for (const auto& c : wds) {
        vlanPage(c.Auth);
        Form->State.DeviceCapabilities.Set(Capability::MssidWdsSupported, true);
        Select(Form->CBox11gAPMode, "WDS with AP");
        Form->LB11gRemoteAPMac->Items()->Add("00:11:22:33:44:55");
        Select(Form->CBox11gWepStatus, c.WepStatus);
        Select(Form->CBox11gCipherType, "TKIP");
        Form->Ed11gPassPhrase->SetText("long enough");
        Profile(*Form, "MSSID1", "guest", "None", "0", "enable \"guest\" open disable 4");
        Apply();
        Shown();
        EXPECT_EQ(ProfileColumn(*Form, "MSSID1", MssidColEncryption), c.Encryption) << c.Auth;
        EXPECT_EQ(ProfileColumn(*Form, "MSSID1", MssidColKeyIndex), c.Index) << c.Auth;
        EXPECT_EQ(ProfileColumn(*Form, "MSSID1", MssidColValue), c.Value) << c.Auth;
        EXPECT_EQ(Main->Modes, Texts{"upconfig"}) << c.Auth;
    }
}

}  // namespace
