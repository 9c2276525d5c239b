// Apply: what it refuses (each check in its place, with its message and the page it shows), what
// it hands the writer, and when it writes at all: only a form that a read, an opened file or a
// copy filled, in copy mode once after a copy.
#include <functional>

#include "ApConfig.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "PageFixture.h"

using vantrel::test::EditorMainForm;
using vantrel::test::PageTest;

namespace {

// A main window that records the apply operations asked of it.
class RecordingMainForm : public EditorMainForm {
public:
    using EditorMainForm::EditorMainForm;
    void ApplyConfiguration(const std::string& mode) override { Modes.push_back(mode); }
    std::vector<std::string> Modes;
};

class ApplyTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Main.reset();
        auto* main = new RecordingMainForm(nullptr);
        Main.reset(main);
        Recorder = main;
        Main->AppDir = Dir.Path();
        Device("V2.50us");
    }

    // A device's whole configuration, loaded as a read brings it.
    void LoadWhole() {
        apsim::DeviceSettings s;
        s.Ip = "192.168.1.2";
        s.Name = "Hall";
        Dir.Write("whole.RD", apsim::WholeConfiguration(s));
        ASSERT_EQ(Editor->LoadConfigFile(Dir.File("whole.RD")), 0);
        ASSERT_TRUE(Editor->LoadedContent);
        Shown();
    }

    void Apply() { Editor->BtnWriteConfigClick(Editor->BtnWriteConfig); }

    RecordingMainForm* Recorder = nullptr;
};

TEST_F(ApplyTest, OnlyAFormThatALoadFilledIsWritten) {
    const std::string refusal =
        "There is no configuration to apply: the last read or open did not succeed. Please press Refresh or open "
        "a configuration file first.";
    // As created, after a reset, after a read whose file never came.
    Apply();
    Editor->LoadConfigFile("");
    Apply();
    EXPECT_EQ(Editor->LoadConfigFile(Dir.File("missing.RD")), -1);
    Apply();
    EXPECT_EQ(Shown(), Texts(3, refusal));
    EXPECT_TRUE(Recorder->Modes.empty());

    LoadWhole();
    Editor->SetVisible(true);
    Apply();
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Recorder->Modes, Texts{"upconfig"});
    EXPECT_FALSE(Editor->Visible());

    // A failed read after a good one: the form is reset and nothing is written.
    Editor->LoadConfigFile(Dir.File("missing.RD"));
    Apply();
    EXPECT_EQ(Shown(), Texts{refusal});
    EXPECT_EQ(Recorder->Modes.size(), 1u);
}

TEST_F(ApplyTest, ACopyIsAppliedOnceAndOnlyACopyThatLoadedSetsCopyMode) {
    LoadWhole();
    Editor->CopyMode = true;
    Apply();
    Apply();
    EXPECT_EQ(Recorder->Modes, (Texts{"", "upconfig"}));
    EXPECT_FALSE(Editor->CopyMode);

    // A copy without a source or target sets nothing.
    Editor->CopyConfiguration(nullptr, nullptr);
    EXPECT_FALSE(Editor->CopyMode);
    EXPECT_EQ(Shown(), Texts{"source is NULL,Please choose again"});
    EXPECT_TRUE(Editor->PageConfig->Enabled());
    EXPECT_TRUE(Editor->BtnWriteConfig->Enabled());

    // A read, the multiple-device mode and Exit end a copy.
    const std::pair<const char*, std::function<void()>> enders[] = {
        {"read", [this] { Editor->ReadConfiguration(); }},
        {"multiple-device mode", [this] { Editor->SetMultipleDeviceConfigMode(); }},
        {"Exit", [this] { Editor->ConfigButtonsBtnExitClick(Editor->BtnExit); }},
    };
    for (const auto& [what, end] : enders) {
        Editor->CopyMode = true;
        end();
        EXPECT_FALSE(Editor->CopyMode) << what;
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
        {"a device name beyond ASCII", [](TConfig_VNX_7350& f) { f.EdDeviceName->SetText("Caf\xe9"); },
         {"Invalid value in Device name."}, nullptr},
        {"an SSID beyond ASCII", [](TConfig_VNX_7350& f) { f.Ed11bSSid->SetText("Caf\xe9"); },
         {"Invalid value in 802.11g SSID."}, nullptr},
        {"an EAP server that is no address",
         auth("WPA-EAP", [](TConfig_VNX_7350& f) { KsEditConstraintExt::SetPanelText(f.Ed11gRadiusServer, "0.0.0.0"); }),
         {"The Radius Server's IP is illegal."}, nullptr},
        {"a short pass phrase", auth("WPA-PSK", [](TConfig_VNX_7350& f) { f.Ed11gPassPhrase->SetText("seven77"); }),
         {"Valid pass phrase length is 8~63"}, nullptr},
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
         {"802.11g remote AP MAC Address can't be empty"}, &TConfig_VNX_7350::TabShtAPMode},
        {"an address that is no host's",
         [](TConfig_VNX_7350& f) {
             f.ChkIP->SetChecked(true);
             KsEditConstraintExt::SetPanelText(f.PanelIP, "127.0.0.1");
         },
         {"IP Address is invalid in General!"}, &TConfig_VNX_7350::TabShtComm},
        {"a netmask with a gap",
         [](TConfig_VNX_7350& f) {
             f.ChkIP->SetChecked(true);
             KsEditConstraintExt::SetPanelText(f.PanelMask, "255.0.255.0");
         },
         {"SubMask is invalid in General"}, &TConfig_VNX_7350::TabShtComm},
        {"the trap server left empty",
         [](TConfig_VNX_7350& f) {
             f.State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, true);
             f.ChkLBS->SetChecked(true);
             f.CBoxSNMPStatus->SetItemIndex(f.CBoxSNMPStatus->Items()->IndexOf("Enable"));
             KsEditConstraintExt::SetPanelText(f.PanelTrapIP_Old, "0.0.0.0");
         },
         {"Invalid IP address in Trap Server IP."}, nullptr},
        {"the active key's entry a single blank",
         [](TConfig_VNX_7350& f) {
             f.CBox11gWepStatus->SetItemIndex(f.CBox11gWepStatus->Items()->IndexOf("Enable"));
             f.CBox11gWepStatusChange(f.CBox11gWepStatus);
             f.CBox11gKeyIdx->SetItemIndex(0);
             f.CBox11gKeyIdxChange(f.CBox11gKeyIdx);
             f.Ed11gWepKey1toUser->SetText(" ");
         },
         {"No key value in 1th Key."}, nullptr},
    };
    for (const Case& c : cases) {
        LoadWhole();
        Recorder->Modes.clear();
        Editor->PageConfig->SetActivePage(Editor->TabShtWireless);
        c.Setup(*Editor);
        Apply();
        EXPECT_EQ(Shown(), c.Messages) << c.What;
        EXPECT_TRUE(Recorder->Modes.empty()) << c.What;
        TTabSheet* page = c.Page ? Editor.get()->*c.Page : Editor->TabShtWireless;
        EXPECT_EQ(Editor->PageConfig->ActivePage(), page) << c.What;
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
        Pick(Editor->CBox11gAuthType, c.AuthType);
        KsEditConstraintExt::SetPanelText(Editor->Ed11gRadiusServer, "192.168.1.20");
        TEdit* field = Editor.get()->*c.Field;
        ASSERT_TRUE(field->Enabled()) << c.What;
        field->SetText(c.Text);
        Shown();
        // The field's own check, as leaving it runs it.
        field->OnExit(field);
        const Texts refused = Shown();
        ASSERT_EQ(refused.size(), 1u) << c.What;
        Apply();
        EXPECT_EQ(Shown(), refused) << c.What;
        EXPECT_TRUE(Recorder->Modes.empty()) << c.What;
    }
}

TEST_F(ApplyTest, WhatApplyHandsTheWriter) {
    LoadWhole();
    // An ASCII key that is not the active one, the rogue-AP filter, the admin lines, the shared
    // RADIUS values under WPA-EAP.
    Pick(Editor->CBox11gAuthType, "WPA-EAP");
    KsEditConstraintExt::SetPanelText(Editor->Ed11gRadiusServer, "192.168.1.20");
    Editor->Ed11gRadiusPort->SetText("1812");
    Editor->Ed11gRadiusSecret->SetText("shared");
    Editor->Ed11gGrpKeyUpdInteval->SetText("3600");
    Editor->CBox11gWepKeyAH3->SetItemIndex(Editor->CBox11gWepKeyAH3->Items()->IndexOf("ASCII"));
    Editor->CBox11gWepKeyLen3->SetItemIndex(Editor->CBox11gWepKeyLen3->Items()->IndexOf("64"));
    Editor->Ed11gWepKey3->SetEditText("a b c d e");
    for (TCheckBox* box : {Editor->ChkSecurityWep, Editor->ChkSecuritywpa2psk}) box->SetChecked(true);
    Editor->ChkSecurityOff->SetChecked(false);
    Editor->EdVID->SetText("12");
    Shown();

    Apply();
    // The device's staff profile (WPA2-PSK) shares the group key interval: Apply says so and goes on.
    ASSERT_EQ(Shown(), Texts{"Group Key Update Interval is used by SSID!To change Group Key Update Interval affects "
                             "other SSID settings."});
    ASSERT_EQ(Recorder->Modes, Texts{"upconfig"});
    EXPECT_EQ(Editor->Ed11gWepKey3->Text(), "61 62 63 64 65 ");
    EXPECT_EQ(Editor->CBox11gWepKeyAH3->Text(), "HEX");
    EXPECT_EQ(Key("80211g_wep_key3"), "80211g_wep_key3=61 62 63 64 65 ");
    const std::array<int, 8>& bits = Editor->State.RogueSecurityBits;
    EXPECT_EQ(bits[0] + bits[1] + bits[5], 2 + 32);
    EXPECT_EQ(Key("managent_vlan_id"), "managent_vlan_id=12");
    EXPECT_EQ(Key("80211g_auth_type"), "80211g_auth_type=WPA-EAP");
    EXPECT_EQ(Editor->State.RadiusServer11g, "192.168.1.20");
    EXPECT_EQ(Editor->State.RadiusPort11g, "1812");
    EXPECT_EQ(Editor->State.RadiusSecret11g, "shared");
    EXPECT_EQ(Editor->State.GroupKeyInterval11g, "3600");
    EXPECT_EQ(Editor->State.PassPhrase11g, "");
}

}  // namespace
