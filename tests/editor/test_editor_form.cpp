// The configuration editor as created: its key table, the start state of its pages, the
// check-box groups, the bottom buttons and the integer range check of the numeric fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "EditorKeys.h"
#include "EditorWindow.h"
#include "ExtCtrls.h"
#include "KsChkGroups.h"
#include "Lists.h"
#include "StdCtrls.h"

using vantrel::test::EditorKeys;

namespace {

using EditorForm = vantrel::test::EditorWindowTest<TConfig_VNX_7350>;

// The row number ties three things together: the key's place in the writing order, the text "key="
// with nothing after the sign, and the control kept as the row's object. Looking the control up
// again must give the same row, so a control bound to a second key would show up here as a wrong
// index.
TEST_F(EditorForm, KeyTableHoldsEveryKeyOnceInWritingOrderWithEmptyValues) {
    TStringList* table = Form->KeyTable;
    // Both sizes are asserted before the loop, because the table's row number also indexes the key
    // vector and a shorter vector would be read past its end.
    ASSERT_EQ(table->Count(), 124);
    const std::vector<std::string>& keys = EditorKeys();  // in writing order
    ASSERT_EQ(keys.size(), 124u);
    for (int i = 0; i < table->Count(); ++i) {
        EXPECT_EQ(table->Strings(i), keys[static_cast<size_t>(i)] + "=") << "line " << i;
        EXPECT_NE(table->Objects(i), nullptr) << "line " << i;
        // Each control is bound to one key only.
        EXPECT_EQ(Form->IndexOfControl(static_cast<TObject*>(table->Objects(i))), i) << "line " << i;
    }
}

// A row can be found by its key or by its control, and both ways must end at the same one. The
// last part goes through the device name: text set in the edit reaches the table when the control
// is left.
TEST_F(EditorForm, KeysReachTheirControlsAndLeavingAControlWritesItsLine) {
    struct Case {
        std::string Key;
        TControl* Control;
    };
    const std::vector<Case> cases = {
        {"ip", Form->PanelIP},
        {"mask", Form->PanelMask},
        {"device_name", Form->EdDeviceName},
        {"80211g_rate", Form->CBox11gRate},
        {"80211g_radius_server", Form->Ed11gRadiusServer},
        {"80211g_root_mac_set", Form->Ed11gRootMac},
        {"lkcp_ethernet_link_state", Form->EdEthernetLinkState},
        {"IGMPSNP", Form->CB_IGMP},
    };
    for (const Case& c : cases) EXPECT_EQ(Form->IndexOfKey(c.Key), Form->IndexOfControl(c.Control)) << c.Key;

    Form->EdDeviceName->SetText("Lab AP");
    // ExitControl is called by hand to stand for the focus leaving the edit. It replaces the whole
    // line, key included, so the row found by key now reads "device_name=Lab AP".
    Form->ExitControl(Form->EdDeviceName);
    EXPECT_EQ(Form->KeyTable->Strings(Form->IndexOfKey("device_name")), "device_name=Lab AP");
    // Bound combos are lists to choose from, also where the resource let the user type.
    EXPECT_EQ(Form->CBox11gAPMode->Style(), csDropDownList);
    EXPECT_EQ(Form->EdDeviceName->MaxLength(), 32);
    EXPECT_EQ(Form->EdUserLimit->MaxLength(), 2);
    EXPECT_EQ(Form->EdDynaPool->MaxLength(), 256);
    // A MaxLength of 0 means no limit in the VCL, not an edit that takes no text.
    EXPECT_EQ(Form->EdChannelOption11a->MaxLength(), 0);
}

TEST_F(EditorForm, StartsOnTheGeneralPageWithTheAddressSettingsOff) {
    EXPECT_EQ(Form->PageConfig->ActivePage(), Form->TabShtComm);
    EXPECT_FALSE(Form->ChkIP->Checked());
    // A child's Enabled flag is its own and does not follow from the parent's, so the panel and
    // the fields on it are checked separately.
    for (TPanel* panel : {Form->PanelIP, Form->PanelGateway, Form->PanelMask}) {
        EXPECT_FALSE(panel->Enabled()) << panel->Name();
        // The octet fields of the panels are governed with them.
        for (int i = 0; i < panel->ControlCount(); ++i) EXPECT_FALSE(panel->Controls(i)->Enabled()) << panel->Name();
    }
    EXPECT_FALSE(Form->TabShtConst->TabVisible());
    EXPECT_FALSE(Form->TabFileView->TabVisible());
    EXPECT_FALSE(Form->ChkVLANState->Checked());
    EXPECT_FALSE(Form->ChkMultiSSIDver->Checked());
    // Every other setting is ticked and can be edited.
    for (TCheckBox* box : {Form->ChkDeviceName, Form->Chk11aWireless, Form->ChkDHCPSvrControl, Form->Chk11gAPMode,
                           Form->ChkLimitIp, Form->ChkRemoteSyslogStatus})
        EXPECT_TRUE(box->Checked()) << box->Name();
    EXPECT_TRUE(Form->EdDeviceName->Enabled());
    EXPECT_TRUE(Form->PSyslogIP->Enabled());
}

// Clearing a box must disable the control it governs and ticking it must enable it again, also
// where that control sits deeper, on a governed panel, or is itself a check box.
TEST_F(EditorForm, GroupBoxesSwitchWhatTheyGovern) {
    struct Case {
        TCheckBox* Box;
        TControl* Governed;
    };
    const std::vector<Case> cases = {
        {Form->ChkDeviceName, Form->EdDeviceName},
        {Form->Chk11aWireless, Form->CBoxAutoChannelScan},
        {Form->ChkDynaPool, Form->EdLeaseTime},
        {Form->ChkStaticPool, Form->BtnStaticPoolEdit},  // a button on the governed panel
        {Form->Chk11gAuthType, Form->Ed11gWepKey3toUser},
        {Form->Chk11gWPA, Form->Ed11gSndAccountingPort},
        {Form->chk11gSndRadiusMode, Form->Panel11gSndRadiusServer},
        {Form->ChkAdminVID, Form->EdVID},
        {Form->ChkLimitIp, Form->BtnLimitIpAdd},
        {Form->Chk11gAccountingMode, Form->Chk11gSndAccountingMode},
    };
    // Clearing comes first so that the tick afterwards is a real change. Each round ends with the
    // box ticked, and the steps after the loop start from that state.
    for (const Case& c : cases) {
        c.Box->SetChecked(false);
        EXPECT_FALSE(c.Governed->Enabled()) << c.Box->Name() << " " << c.Governed->Name();
        c.Box->SetChecked(true);
        EXPECT_TRUE(c.Governed->Enabled()) << c.Box->Name() << " " << c.Governed->Name();
    }
    // The trap panel of the LBS box is built after its group: its fields are not governed.
    Form->ChkLBS->SetChecked(false);
    EXPECT_FALSE(Form->PanelTrapIP_Old->Enabled());
    // Without a child on the panel the Controls(0) below would have nothing to return, so the test
    // stops here in that case.
    ASSERT_GT(Form->PanelTrapIP_Old->ControlCount(), 0);
    EXPECT_TRUE(Form->PanelTrapIP_Old->Controls(0)->Enabled());
    // A control in two groups follows the group that acted last.
    Form->Chk11gWPA->SetChecked(false);
    // The box is cleared first because it is still ticked from the loop; ticking it again is then
    // a change its group acts on. The port ends up enabled although Chk11gWPA is still clear.
    Form->chk11gSndRadiusMode->SetChecked(false);
    Form->chk11gSndRadiusMode->SetChecked(true);
    EXPECT_TRUE(Form->Ed11gSndRadiusPort->Enabled());
}

TEST_F(EditorForm, ExitIsTheCancelButtonAndTheDialogsOpenConfigurationFiles) {
    // In the VCL the Cancel button is the one the Esc key presses.
    EXPECT_TRUE(Form->BtnExit->Cancel());
    EXPECT_EQ(Form->SaveDialog->Title(), "Save configurations file");
    EXPECT_EQ(Form->OpenDialog->Title(), "Open configurations file");
    // The filter is made of pairs, the shown text and then its mask: ".dcf" lists *.dcf and "*.*"
    // lists all files.
    EXPECT_EQ(Form->OpenDialog->Filter(), ".dcf|*.dcf|*.*|*.*");
}

// Text that is no number and a number out of range fail differently: the first is captioned
// "Error" and quotes the text, the second "Warning" and names the range. "-30" against 20~1000 is
// a number and gets the range message, while "99999999999" does not fit a 32-bit int and is
// reported as no integer. "$10" and "0x10" are refused although the VCL's own StrToInt reads them
// as hexadecimal.
TEST_F(EditorForm, IntCheckRefusesWhatIsNotADecimalNumberInRange) {
    struct Case {
        int Min, Max;
        std::string Text;
        bool Ok;
        std::string Message, Caption;
    };
    const std::vector<Case> cases = {
        {1, 4094, "1", true, "", ""},
        {1, 4094, "4094", true, "", ""},
        {-5, 5, "-5", true, "", ""},
        {1, 4094, "4095", false, "Error: Available value is 1~4094", "Warning"},
        {1, 4094, "0", false, "Error: Available value is 1~4094", "Warning"},
        {20, 1000, "-30", false, "Error: Available value is 20~1000", "Warning"},
        {1, 4094, "", false, "'' is not a valid integer value", "Error"},
        {1, 4094, "$10", false, "'$10' is not a valid integer value", "Error"},
        {1, 4094, "0x10", false, "'0x10' is not a valid integer value", "Error"},
        {1, 4094, " 10", false, "' 10' is not a valid integer value", "Error"},
        {1, 4094, "12a", false, "'12a' is not a valid integer value", "Error"},
        {1, 4094, "99999999999", false, "'99999999999' is not a valid integer value", "Error"},
    };
    for (const Case& c : cases) {
        // Messages from the case before would otherwise be counted in the checks for none and for
        // exactly one.
        ScriptedDialogs().Reset();
        EXPECT_EQ(Form->IntCheck(c.Min, c.Max, c.Text), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_TRUE(ScriptedDialogs().Messages().empty()) << c.Text;
            continue;
        }
        // An assert, since the lines below read element 0.
        ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u) << c.Text;
        EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, c.Message);
        EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, c.Caption);
        // The mask keeps just the button bits, so an icon flag in the same value does not matter.
        EXPECT_EQ(ScriptedDialogs().Messages()[0].Flags & MB_TYPEMASK, MB_OK);
    }
}

}  // namespace
