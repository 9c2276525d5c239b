// Apply: what it refuses (each check in its place, with its message and the page it shows), what
// it hands the writer, and when it writes at all: only a form that a read, an opened file or a
// copy filled, in copy mode once after a copy.
#include <functional>

#include "ApConfig.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

class ApplyTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Device("V2.50us");
    }

    // A device's whole configuration, loaded as a read brings it.
    void LoadWhole() {
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Name = "Hall";
        Dir.Write("whole.RD", apsim::WholeConfiguration(s));
        ASSERT_EQ(Form->LoadConfigFile(Dir.File("whole.RD")), 0);
        ASSERT_TRUE(Form->LoadedContent);
        Shown();
    }

    void Apply() { Form->BtnWriteConfigClick(Form->BtnWriteConfig); }
};

TEST_F(ApplyTest, OnlyAFormThatALoadFilledIsWritten) {
    const std::string refusal =
        "There is no configuration to apply: the last read or open did not succeed. Please press Refresh or open "
        "a configuration file first.";
    // As created, after a reset, after a read whose file never came.
    Apply();
    Form->LoadConfigFile("");
    Apply();
    EXPECT_EQ(Form->LoadConfigFile(Dir.File("missing.RD")), -1);
    Apply();
    EXPECT_EQ(Shown(), Texts(3, refusal));
    EXPECT_TRUE(Main->Modes.empty());

    LoadWhole();
    Form->SetVisible(true);
    Apply();
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Main->Modes, Texts{"upconfig"});
    EXPECT_FALSE(Form->Visible());

    // A failed read after a good one: the form is reset and nothing is written.
    Form->LoadConfigFile(Dir.File("missing.RD"));
    Apply();
    EXPECT_EQ(Shown(), Texts{refusal});
    EXPECT_EQ(Main->Modes.size(), 1u);
}

TEST_F(ApplyTest, ACopyIsAppliedOnceAndOnlyACopyThatLoadedSetsCopyMode) {
    LoadWhole();
    Form->CopyMode = true;
    Apply();
    Apply();
    EXPECT_EQ(Main->Modes, (Texts{"", "upconfig"}));
    EXPECT_FALSE(Form->CopyMode);

    // A copy without a source or target sets nothing.
    Form->CopyConfiguration(nullptr, nullptr);
    EXPECT_FALSE(Form->CopyMode);
    EXPECT_EQ(Shown(), Texts{"source is NULL,Please choose again"});
    EXPECT_TRUE(Form->PageConfig->Enabled());
    EXPECT_TRUE(Form->BtnWriteConfig->Enabled());

    // A read, the multiple-device mode and Exit end a copy.
    const std::pair<const char*, std::function<void()>> enders[] = {
        {"read", [this] { Form->ReadConfiguration(); }},
        {"multiple-device mode", [this] { Form->SetMultipleDeviceConfigMode(); }},
        {"Exit", [this] { Form->ConfigButtonsBtnExitClick(Form->BtnExit); }},
    };
    for (const auto& [what, end] : enders) {
        Form->CopyMode = true;
        end();
        EXPECT_FALSE(Form->CopyMode) << what;
    }
}

// Each check stops Apply with its message, on its page; nothing is written.
TEST_F(ApplyTest, EachCheckStopsApplyWithItsMessage) {
    struct Case {
        const char* What;
        std::function<void(TConfig_VNX_7350&)> Setup;
        Texts Messages;
        TTabSheet* TConfig_VNX_7350::*Page;  // nullptr: the page stays
    };
    auto mode = [this](const char* apMode) {
        return [this, apMode](TConfig_VNX_7350& f) {
            Pick(f.CBox11gAPMode, apMode);
            Shown();
        };
    };
    auto auth = [this](const char* type, std::function<void(TConfig_VNX_7350&)> more) {
        return [this, type, more](TConfig_VNX_7350& f) {
            Pick(f.CBox11gAuthType, type);
            Shown();
            more(f);
        };
    };
    const Case cases[] = {
        {"client mode without a root SSID",
         [&](TConfig_VNX_7350& f) {
             mode("AP Client")(f);
             f.Ed11gRootSSID->SetText("");
         },
         {"Please input SSID."},
         &TConfig_VNX_7350::TabShtAPMode},
        {"a root SSID that starts with a blank",
         [&](TConfig_VNX_7350& f) {
             mode("AP Client")(f);
             f.Ed11gRootSSID->SetText(" lobby");
         },
         {"The first character can't be blank"},
         &TConfig_VNX_7350::TabShtAPMode},
        {"a device name beyond ASCII",
         [](TConfig_VNX_7350& f) { f.EdDeviceName->SetText("Caf\xe9"); },
         {"Invalid value in Device name."},
         nullptr},
        {"an SSID beyond ASCII",
         [](TConfig_VNX_7350& f) { f.Ed11bSSid->SetText("Caf\xe9"); },
         {"Invalid value in 802.11g SSID."},
         nullptr},
        {"an EAP server that is no address",
         auth("WPA-EAP",
              [](TConfig_VNX_7350& f) { KsEditConstraintExt::SetPanelText(f.Ed11gRadiusServer, "0.0.0.0"); }),
         {"The Radius Server's IP is illegal."},
         nullptr},
        {"a short pass phrase",
         auth("WPA-PSK", [](TConfig_VNX_7350& f) { f.Ed11gPassPhrase->SetText("seven77"); }),
         {"Valid pass phrase length is 8~63"},
         nullptr},
        {"a remote AP list left empty for a bridge",
         [&](TConfig_VNX_7350& f) {
             // The bridge mode the device offers.
             TStrings* modes = f.CBox11gAPMode->Items();
             for (const char* bridge : {"PtP Bridge", "PtMP Bridge", "WDS", "WDS with AP"}) {
                 if (modes->IndexOf(bridge) >= 0) {
                     mode(bridge)(f);
                     break;
                 }
             }
             f.LB11gRemoteAPMac->Items()->Clear();
         },
         {"802.11g remote AP MAC Address can't be empty"},
         &TConfig_VNX_7350::TabShtAPMode},
        {"an address that is no host's",
         [](TConfig_VNX_7350& f) {
             f.ChkIP->SetChecked(true);
             KsEditConstraintExt::SetPanelText(f.PanelIP, "127.0.0.1");
         },
         {"IP Address is invalid in General!"},
         &TConfig_VNX_7350::TabShtComm},
        {"a netmask with a gap",
         [](TConfig_VNX_7350& f) {
             f.ChkIP->SetChecked(true);
             KsEditConstraintExt::SetPanelText(f.PanelMask, "255.0.255.0");
         },
         {"SubMask is invalid in General"},
         &TConfig_VNX_7350::TabShtComm},
        {"the trap server left empty",
         [](TConfig_VNX_7350& f) {
             f.State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, true);
             f.ChkLBS->SetChecked(true);
             f.CBoxSNMPStatus->SetItemIndex(f.CBoxSNMPStatus->Items()->IndexOf("Enable"));
             KsEditConstraintExt::SetPanelText(f.PanelTrapIP_Old, "0.0.0.0");
         },
         {"Invalid IP address in Trap Server IP."},
         nullptr},
        {"the active key's entry a single blank",
         [](TConfig_VNX_7350& f) {
             f.CBox11gWepStatus->SetItemIndex(f.CBox11gWepStatus->Items()->IndexOf("Enable"));
             f.CBox11gWepStatusChange(f.CBox11gWepStatus);
             f.CBox11gKeyIdx->SetItemIndex(0);
             f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
             f.Ed11gWepKey1toUser->SetText(" ");
         },
         {"No key value in 1th Key."},
         nullptr},
    };
    for (const Case& c : cases) {
        LoadWhole();
        Main->Modes.clear();
        Form->PageConfig->SetActivePage(Form->TabShtWireless);
        c.Setup(*Form);
        Apply();
        EXPECT_EQ(Shown(), c.Messages) << c.What;
        EXPECT_TRUE(Main->Modes.empty()) << c.What;
        TTabSheet* page = c.Page ? Form.get()->*c.Page : Form->TabShtWireless;
        EXPECT_EQ(Form->PageConfig->ActivePage(), page) << c.What;
    }
}

// A value that a field's own check refused may stay in the field; Apply refuses it with the same
// message instead of writing it.
TEST_F(ApplyTest, WhatAFieldsCheckRefusedApplyRefusesAlike) {
    struct Case {
        const char* What;
        const char* AuthType;
        TEdit* TConfig_VNX_7350::*Field;
        const char* Text;
    };
    const Case cases[] = {
        {"a group key interval made 0", "WPA-PSK", &TConfig_VNX_7350::Ed11gGrpKeyUpdInteval, "12"},
        {"a pass phrase beyond ASCII", "WPA-PSK", &TConfig_VNX_7350::Ed11gPassPhrase, "ph\xe4se-long"},
        {"a RADIUS port out of range", "WPA-EAP", &TConfig_VNX_7350::Ed11gRadiusPort, "70000"},
        {"a RADIUS secret beyond ASCII", "WPA-EAP", &TConfig_VNX_7350::Ed11gRadiusSecret, "s\xe9"},
        {"a user limit above 64", "Open", &TConfig_VNX_7350::EdUserLimit, "99"},
    };
    for (const Case& c : cases) {
        LoadWhole();
        Pick(Form->CBox11gAuthType, c.AuthType);
        KsEditConstraintExt::SetPanelText(Form->Ed11gRadiusServer, "192.168.1.20");
        TEdit* field = Form.get()->*c.Field;
        ASSERT_TRUE(field->Enabled()) << c.What;
        field->SetText(c.Text);
        Shown();
        // The field's own check, as leaving it runs it.
        field->OnExit(field);
        const Texts refused = Shown();
        ASSERT_EQ(refused.size(), 1u) << c.What;
        Apply();
        EXPECT_EQ(Shown(), refused) << c.What;
        EXPECT_TRUE(Main->Modes.empty()) << c.What;
    }
}

TEST_F(ApplyTest, WhatApplyHandsTheWriter) {
    LoadWhole();
    // An ASCII key that is not the active one, the rogue-AP filter, the admin lines, the shared
    // RADIUS values under WPA-EAP.
    Pick(Form->CBox11gAuthType, "WPA-EAP");
    KsEditConstraintExt::SetPanelText(Form->Ed11gRadiusServer, "192.168.1.20");
    Form->Ed11gRadiusPort->SetText("1812");
    Form->Ed11gRadiusSecret->SetText("shared");
    Form->Ed11gGrpKeyUpdInteval->SetText("3600");
    Form->CBox11gWepKeyAH3->SetItemIndex(Form->CBox11gWepKeyAH3->Items()->IndexOf("ASCII"));
    Form->CBox11gWepKeyLen3->SetItemIndex(Form->CBox11gWepKeyLen3->Items()->IndexOf("64"));
    Form->Ed11gWepKey3->SetEditText("a b c d e");
    for (TCheckBox* box : {Form->ChkSecurityWep, Form->ChkSecuritywpa2psk}) box->SetChecked(true);
    Form->ChkSecurityOff->SetChecked(false);
    Form->EdVID->SetText("12");
    Shown();

    Apply();
    // The device's staff profile (WPA2-PSK) shares the group key interval: Apply says so and goes on.
    ASSERT_EQ(Shown(), Texts{"Group Key Update Interval is used by SSID!To change Group Key Update Interval affects "
                             "other SSID settings."});
    ASSERT_EQ(Main->Modes, Texts{"upconfig"});
    EXPECT_EQ(Form->Ed11gWepKey3->Text(), "61 62 63 64 65 ");
    EXPECT_EQ(Form->CBox11gWepKeyAH3->Text(), "HEX");
    EXPECT_EQ(Key("80211g_wep_key3"), "80211g_wep_key3=61 62 63 64 65 ");
    const std::array<int, 8>& bits = Form->State.RogueSecurityBits;
    EXPECT_EQ(bits[0] + bits[1] + bits[5], 2 + 32);
    EXPECT_EQ(Key("managent_vlan_id"), "managent_vlan_id=12");
    EXPECT_EQ(Key("80211g_auth_type"), "80211g_auth_type=WPA-EAP");
    EXPECT_EQ(Form->State.RadiusServer11g, "192.168.1.20");
    EXPECT_EQ(Form->State.RadiusPort11g, "1812");
    EXPECT_EQ(Form->State.RadiusSecret11g, "shared");
    EXPECT_EQ(Form->State.GroupKeyInterval11g, "3600");
    EXPECT_EQ(Form->State.PassPhrase11g, "");
}

}  // namespace
