// The General page of the editor for firmware below 2.50: the DHCP client against the fixed
// address, load balancing and the user limit, SNMP with notification and traps, the console.
#include <gtest/gtest.h>

#include "ExtCtrls.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "V240FrameFixture.h"

using vantrel::test::Texts;
using vantrel::test::V240FrameTest;

namespace {

class GeneralTest : public V240FrameTest {
protected:
    void SetUp() override {
        V240FrameTest::SetUp();
        Create();
        // An access point, whose grouping settings are open, and every group checked.
        F().CBox11gAPMode->SetItemIndex(F().CBox11gAPMode->Items()->IndexOf("Access Point"));
        F().CBox11gAPModeChange(F().CBox11gAPMode);
        F().Button1Click(F().Button1);
    }
    TVNX_7350V240& F() { return *Form; }
    // Chooses the item by its text and runs the list's change handler, as a person's choice does.
    static void Choose(TComboBox* combo, const char* text) {
        combo->SetItemIndex(combo->Items()->IndexOf(text));
        ASSERT_GE(combo->ItemIndex(), 0) << combo->Name() << " " << text;
        combo->OnChange(combo);
    }
};

TEST_F(GeneralTest, TheDhcpClientShutsTheFixedAddressAndLeavesItUncheckedWhenSwitchedOff) {
    F().Button1Click(F().Button1);
    ASSERT_TRUE(F().ChkIP->Checked());
    ASSERT_TRUE(F().PanelIP->Enabled());

    Choose(F().CBoxDhcpCliStatus, "Enable");
    EXPECT_TRUE(F().State.DhcpClientEnabled);
    EXPECT_FALSE(F().ChkIP->Checked());
    for (TControl* shut : {static_cast<TControl*>(F().ChkIP), static_cast<TControl*>(F().LabelGateway),
                           static_cast<TControl*>(F().LabelIPMask), static_cast<TControl*>(F().PanelIP),
                           static_cast<TControl*>(F().PanelMask), static_cast<TControl*>(F().PanelGateway)}) {
        EXPECT_FALSE(shut->Enabled()) << shut->Name();
    }
    // Check All does not tick a box that is shut.
    F().Button1Click(F().Button1);
    EXPECT_FALSE(F().ChkIP->Checked());

    Choose(F().CBoxDhcpCliStatus, "Disable");
    EXPECT_FALSE(F().State.DhcpClientEnabled);
    EXPECT_TRUE(F().ChkIP->Enabled());
    EXPECT_TRUE(F().LabelGateway->Enabled());
    EXPECT_TRUE(F().LabelIPMask->Enabled());
    EXPECT_FALSE(F().ChkIP->Checked());
    EXPECT_FALSE(F().PanelIP->Enabled());
}

TEST_F(GeneralTest, WithoutLoadBalancingTheUserLimitIsReadOnly) {
    Choose(F().CBoxLoadBalance, "Disable");
    EXPECT_TRUE(F().EdUserLimit->ReadOnly());
    EXPECT_EQ(F().EdUserLimit->Color(), clBtnFace);
    EXPECT_TRUE(F().EdUserLimit->Enabled());  // that is its group's business
    Choose(F().CBoxLoadBalance, "Enable");
    EXPECT_FALSE(F().EdUserLimit->ReadOnly());
    EXPECT_EQ(F().EdUserLimit->Color(), clWindow);
}

TEST_F(GeneralTest, TheUserLimitIsAWholeNumberFrom0To64) {
    const char* const refusal = "The range of 'User Limit' is from 0 to 64.";
    struct Case {
        const char* Typed;
        bool Refused;
    };
    for (const Case& c : {Case{"0", false}, Case{"64", false}, Case{"65", true}, Case{"-1", true}, Case{"x", true},
                          Case{"", true}, Case{" 7", true}}) {
        F().SetActiveControl(F().EdDeviceName);
        F().EdUserLimit->SetText(c.Typed);
        F().EdUserLimit->OnExit(F().EdUserLimit);
        EXPECT_EQ(Shown(), c.Refused ? Texts{refusal} : Texts{}) << c.Typed;
        EXPECT_EQ(F().ActiveControl() == F().EdUserLimit, c.Refused) << c.Typed;
    }
    // The key line is Apply's to write.
    EXPECT_EQ(F().KeyTable->Strings(F().IndexOfKey("80211g_iapp_stano")), "80211g_iapp_stano=");
}

// SNMP: the community strings, the user-status notification and the trap status follow the
// SNMP state; notification and traps only where the device has them.
TEST_F(GeneralTest, SnmpGovernsItsStringsAndTheNotificationAndTrapsTheDeviceHas) {
    struct Case {
        bool Lbs, Trap;
        const char* Snmp;
        bool ListEnabled;
        bool Strings, LbsOn, TrapOn;
    };
    const Case cases[] = {
        {true, true, "Disable", true, false, false, false}, {true, true, "Enable", true, true, true, true},
        {true, false, "Disable", true, false, false, true},  // the trap box is left alone
        {false, true, "Disable", true, false, true, false},  // the notification box is left alone
        {true, true, "Enable", false, false, true, true},    // the list itself shut: no strings
    };
    for (const Case& c : cases) {
        F().State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, c.Lbs);
        F().State.DeviceCapabilities.Set(Capability::TrapStatusSupport, c.Trap);
        for (TCheckBox* box : {F().ChkLBS, F().ChkTrapstatus}) {
            box->SetEnabled(true);
            box->SetChecked(true);
        }
        F().CBoxSNMPStatus->SetEnabled(c.ListEnabled);
        Choose(F().CBoxSNMPStatus, c.Snmp);
        const std::string what = std::string(c.Snmp) + (c.Lbs ? " lbs" : "") + (c.Trap ? " trap" : "");
        EXPECT_EQ(F().EdPublicstream->Enabled(), c.Strings) << what;
        EXPECT_EQ(F().EdPivatestream->Enabled(), c.Strings) << what;
        EXPECT_EQ(F().ChkLBS->Enabled(), c.LbsOn) << what;
        EXPECT_EQ(F().ChkLBS->Checked(), c.LbsOn) << what;
        EXPECT_EQ(F().ChkTrapstatus->Enabled(), c.TrapOn) << what;
        EXPECT_EQ(F().ChkTrapstatus->Checked(), c.TrapOn) << what;
    }
    // Unchecking the boxes ran their handlers: the notification's group and the traps' server.
    F().State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, true);
    F().State.DeviceCapabilities.Set(Capability::TrapStatusSupport, true);
    F().CBoxSNMPStatus->SetEnabled(true);
    Choose(F().CBoxSNMPStatus, "Enable");
    F().ChkTrapstatus->OnClick(F().ChkTrapstatus);
    EXPECT_TRUE(F().PanelTrapIP->Enabled());
    Choose(F().CBoxSNMPStatus, "Disable");
    for (TControl* shut : {static_cast<TControl*>(F().PanelTrapIP_Old), static_cast<TControl*>(F().PanelTrapIP),
                           static_cast<TControl*>(F().ChkTrapSystem), static_cast<TControl*>(F().ChkTrapWireless)}) {
        EXPECT_FALSE(shut->Enabled()) << shut->Name();
    }
}

TEST_F(GeneralTest, NoConsoleProtocolMeansNoTelnetTimeout) {
    F().CBoxConsoleProtocol->Items()->SetCommaText("None,Telnet,SSH");
    for (const char* protocol : {"None", "SSH", "None", "Telnet"}) {
        Choose(F().CBoxConsoleProtocol, protocol);
        EXPECT_EQ(F().CBoxTelnetTimeout->Enabled(), std::string(protocol) != "None") << protocol;
    }
}

}  // namespace
