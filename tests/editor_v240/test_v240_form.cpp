// The configuration editor for firmware below 2.50 as created: its key table and check-box
// groups, the start state, the range check, the view after a load, the page control, the modes,
// Check All and Clear Checks, and the RogueAP page's list files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"
#include "ComCtrls.h"
#include "EditorKeys.h"
#include "ExtCtrls.h"
#include "KsChkGroups.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240Fixture.h"
#include "V240FrameFixture.h"

using vantrel::test::OlderEditorKeys;
using vantrel::test::Texts;
using vantrel::test::V240FrameTest;

namespace {

TEST_F(V240Test, OpensOnTheGeneralPage) { EXPECT_EQ(Form->PageConfig->ActivePage(), Form->TabShtComm); }

// Base fixture for the editor tests below: SetUp prepares the frame first and then creates the
// editor, so a test starts from a freshly created form. The helpers put the form into states that
// several tests need.
class FormTest : public V240FrameTest {
protected:
    void SetUp() override {
        V240FrameTest::SetUp();
        Create();
    }
    // Form is read again on each call, so after a test has called Create() a second time this
    // gives the new editor. A reference kept from before that call would not follow.
    TVNX_7350V240& F() { return *Form; }
    // The 802.11g radio as an access point, as a read of one leaves it.
    void AccessPoint() {
        // Setting the index only selects the entry, so the change handler is called by hand
        // afterwards to bring the dependent controls into line. The order matters, as the handler
        // works from the selection it finds.
        F().CBox11gAPMode->SetItemIndex(F().CBox11gAPMode->Items()->IndexOf("Access Point"));
        F().CBox11gAPModeChange(F().CBox11gAPMode);
    }

    // The Multi-SSID page's hidden list of the multi-SSID state.
    TComboBox* MultiSsidList() {
        // The list is looked up by name and made only when the form has none, so repeated calls
        // give the same object and never a second component of that name.
        auto* list = dynamic_cast<TComboBox*>(F().FindComponent("CBox11gMultiSSID"));
        if (!list) {
            // The form is the owner, which lets FindComponent find the list later and frees it
            // together with the form. The caller must not delete it.
            list = new TComboBox(&F());
            list->SetName("CBox11gMultiSSID");
            list->SetParent(F().TabSheet4);
            // The two entries are spelled with a capital, and the test that uses them selects by
            // text, so their order in the list does not matter.
            list->Items()->Add("Enable");
            list->Items()->Add("Disable");
        }
        return list;
    }
};

// The key table right after creation: every key in its order, with an empty value, bound to its
// control (the controls below in the keys' order); an edit's length limit (0: none), except the
// VLAN IDs', which their number format sets.
TEST_F(FormTest, TheKeyTableHoldsEveryKeyInItsOrderBoundToItsControl) {
    // The expected keys come in table order, and the control names below are matched to them
    // purely by position. A key inserted in one list needs its line at the same place in the
    // other.
    const std::vector<std::string>& keys = OlderEditorKeys();
    struct Line {
        const char* Control;
        int MaxLength;  // -1: not an edit
    };
    // Besides controls that are no edits, -1 stands for edits whose limit is not compared here,
    // such as EdVlanID and the three group IDs. A 0 is compared like any other number, so
    // EdChannelOption11a must have no limit at all.
    const Line lines[] = {
        {"EdChannelOption11a", 0},
        {"EdStaticTurboOption11a", 0},
        {"EdDynamicTurboOption11a", 0},
        {"EdChannelOption11g", 0},
        {"PanelIP", -1},
        {"PanelMask", -1},
        {"PanelGateway", -1},
        {"CBoxDhcpCliStatus", -1},
        {"EdDeviceName", 32},
        {"CBox11a11bConnection", -1},
        {"CBoxTelnetTimeout", -1},
        {"CBoxLoadBalance", -1},
        {"EdUserLimit", 2},
        {"CBoxLinkIntegrity", -1},
        {"CBox11aAuthType", -1},
        {"CBox11aWepStatus", -1},
        {"CBox11aChannel", -1},
        {"CBox11aRate", -1},
        {"CBox11aTxPower", -1},
        {"Ed11aSSid", 32},
        {"Ed11aBconInterval", 4},
        {"Ed11aDtim", 3},
        {"Ed11aFragThreshold", 4},
        {"Ed11aRtsThreshold", 4},
        {"CBox11aUnipkt_sta2sta", -1},
        {"CBox11aBroadpkt_ap2sta", -1},
        {"CBox11aKeyIdx", -1},
        {"CBox11aSSIDSuppress", -1},
        {"CBox11aRadioWave", -1},
        {"CBox11aXR", -1},
        {"Ed11aWepKey1", -1},
        {"Ed11aWepKey2", -1},
        {"Ed11aWepKey3", -1},
        {"Ed11aWepKey4", -1},
        {"CBox11aAclMode", -1},
        {"CBox11aAPMode", -1},
        {"CBox11aSuperA", -1},
        {"Ed11aPassPhrase", 63},
        {"CBox11aCipherType", -1},
        {"Ed11aGrpKeyUpdInteval", 7},
        {"Panel11aDNSIP", -1},
        {"Ed11aDNS", 32},
        {"Ed11aRadiusServer", 32},
        {"Ed11aRadiusPort", 5},
        {"Ed11aRadiusSecret", 32},
        {"CBox11bChannel", -1},
        {"CBox11bRate", -1},
        {"CBox11bTxPower", -1},
        {"Ed11bSSid", 32},
        {"Ed11gRootSSID", 32},
        {"Ed11bBconInterval", 4},
        {"Ed11bDtim", 3},
        {"Ed11bFragThreshold", 4},
        {"Ed11bRtsThreshold", 4},
        {"CBox11bUnipkt_sta2sta", -1},
        {"CBox11bBroadpkt_ap2sta", -1},
        {"CBox11gKeyIdx", -1},
        {"CBox11gSSIDSuppress", -1},
        {"CBox11gOnly", -1},
        {"CBox11gAPMode", -1},
        {"CBox11gSuperG", -1},
        {"CBox11gRadioWave", -1},
        {"CBox11gXR", -1},
        {"CBoxAutoChannelScan", -1},
        {"CBox11gAuthType", -1},
        {"CBox11gWepStatus", -1},
        {"Ed11gWepKey1", -1},
        {"Ed11gWepKey2", -1},
        {"Ed11gWepKey3", -1},
        {"Ed11gWepKey4", -1},
        {"CBox11bAclMode", -1},
        {"Ed11gRootMac", -1},
        {"Ed11gPassPhrase", 63},
        {"CBox11gCipherType", -1},
        {"Ed11gGrpKeyUpdInteval", 7},
        {"Panel11gDNSIP", -1},
        {"Ed11gDNS", 32},
        {"Ed11gRadiusServer", -1},
        {"Ed11gRadiusPort", 5},
        {"Ed11gRadiusSecret", 64},
        {"CBox11gRateControl", -1},
        {"CBoxDHCPSvrControl", -1},
        {"EdDynaPool", 256},
        {"EdVlanID", -1},
        {"CBoxVLanStatus", -1},
        {"Ed11aGroupID1", -1},
        {"Ed11aGroupID2", -1},
        {"Ed11aGroupID3", -1},
        {"CBox11gKeyIndex3", -1},
        {"CBox11gKeyIndex2", -1},
        {"CBox11gKeyIndex1", -1},
        {"CBox11gSecurity1", -1},
        {"CBox11gSecurity2", -1},
        {"CBox11gSecurity3", -1},
        {"MEd11gKeyValue1", -1},
        {"MEd11gKeyValue2", -1},
        {"MEd11gKeyValue3", -1},
        {"Ed11gSSID1", 32},
        {"Ed11gSSID2", 32},
        {"Ed11gSSID3", 32},
        {"CBoxSSID1Status", -1},
        {"CBoxSSID2Status", -1},
        {"CBoxSSID3Status", -1},
        {"CBoxSystem", -1},
        {"CBoxWireless", -1},
        {"CBoxNotice", -1},
        {"PSyslogIP", -1},
        {"CBox11gWMM", -1},
        {"CBox11gshortpreamble", -1},
        {"CBoxSNMPStatus", -1},
        {"EdPublicstream", 10},
        {"EdPivatestream", 10},
        {"EdEthernetLinkState", 30},
    };
    // The loop uses one index for the key table, the control lines and the keys. These three
    // checks end the test on a differing count, before an index could run past the shorter list.
    ASSERT_EQ(F().KeyTable->Count(), 113);
    ASSERT_EQ(std::size(lines), 113u);
    ASSERT_EQ(keys.size(), 113u);
    for (int i = 0; i < 113; ++i) {
        const Line& l = lines[i];
        const std::string& key = keys[static_cast<size_t>(i)];
        // Strings gives the whole line, so comparing with the key and a bare "=" proves the name
        // and the empty value at once.
        EXPECT_EQ(F().KeyTable->Strings(i), key + "=") << "line " << i + 1;
        // The table keeps its bound objects untyped. The dynamic cast gives null for a missing
        // object or one that is no control, and the assertion below then ends the test before
        // Name() is called on it.
        auto* control = dynamic_cast<TControl*>(static_cast<TObject*>(F().KeyTable->Objects(i)));
        ASSERT_NE(control, nullptr) << key;
        EXPECT_EQ(control->Name(), l.Control) << key;
        if (auto* edit = dynamic_cast<TEdit*>(control); edit && l.MaxLength >= 0) {
            EXPECT_EQ(edit->MaxLength(), l.MaxLength) << key;
        }
        // In the drop-down list style the user can choose but not type, so the value of a bound
        // combo box comes from its own entries.
        if (auto* combo = dynamic_cast<TComboBox*>(control)) {
            EXPECT_EQ(combo->Style(), csDropDownList) << key;
        }
    }
    // The link state edit is the one beside its label on the General page.
    EXPECT_EQ(F().EdEthernetLinkState->Parent(), F().GBoxGroup);
}

// The address entries check the fields they are left with, except the 802.11g RADIUS server's.
TEST_F(FormTest, EveryAddressEntryButTheRadiusServersRefusesAnOutOfRangeField) {
    for (TPanel* panel :
         {F().PanelIP, F().PanelGateway, F().Panel11aDNSIP, F().Panel11gDNSIP, F().PSyslogIP, F().Ed11gRadiusServer,
          F().DynaIP, F().PanelAdminIP1, F().PanelTrapIP, F().Ed11gMRadiusServer}) {
        // An address entry is a panel with at least four child controls. Its edits are not assumed
        // to come first, which is why the next loop searches for one.
        ASSERT_EQ(panel->ControlCount() >= 4, true) << panel->Name();
        TEdit* first = nullptr;
        // The loop ends as soon as an edit is found, so the field tested is the first edit in the
        // panel's control order.
        for (int i = 0; i < panel->ControlCount() && !first; ++i) first = dynamic_cast<TEdit*>(panel->Controls(i));
        ASSERT_NE(first, nullptr) << panel->Name();
        // 224 would fit in a byte, yet it is refused here, so the check on this field is narrower
        // than 0 to 255. OnExit is called by hand because no focus really moves in the test.
        first->SetText("224");
        first->OnExit(first);
        // Shown() hands over the messages collected so far and clears them. It is therefore read
        // once per panel and kept in a variable, and the next panel starts with no messages left
        // over.
        const bool refused = !Shown().empty();
        EXPECT_EQ(refused, panel != F().Ed11gRadiusServer) << panel->Name();
    }
}

TEST_F(FormTest, TheMacEditsTakeSixHexPairsAndTheVlanIdsOnlyWholeNumbersUpTo4095) {
    for (TMaskEdit* mac :
         {F().Ed11aAclMac, F().Ed11bAclMac, F().Ed11aRemoteAPMac, F().Ed11gRemoteAPMac, F().Ed11gRootMac}) {
        // In this mask ">" turns letters into upper case, the 1 keeps the colons in the edit's
        // text and the 0 is the character for a blank position.
        EXPECT_EQ(mac->EditMask(), ">aa:aa:aa:aa:aa:aa;1;0") << mac->Name();
    }
    EXPECT_EQ(F().Ed11gWepKey1->EditMask(), " ");
    for (TEdit* vlan : {F().EdVlanID, F().Ed11aGroupID1, F().Ed11aGroupID2, F().Ed11aGroupID3}) {
        // A VLAN ID has 12 bits, so 4095 is the largest number that fits and 4096 the first that
        // does not. Testing both sides of the limit catches a bound that is off by one.
        vlan->SetText("4096");
        vlan->OnExit(vlan);
        EXPECT_EQ(Shown().size(), 1u) << vlan->Name();
        vlan->SetText("4095");
        vlan->OnExit(vlan);
        // The call to Shown() above already took the message about 4096, so an empty result here
        // speaks for 4095 alone.
        EXPECT_EQ(Shown(), Texts{}) << vlan->Name();
    }
}

// Each of the 27 groups: its box governs its controls, and right after creation every box is
// checked but the address's, whose panels stay shut.
TEST_F(FormTest, EveryGroupBoxGovernsItsControlsAndAllButTheAddressStartChecked) {
    struct Group {
        TCheckBox* Box;
        TControl* Governed;
    };
    // The rows stand in the order in which the form registers its groups, since row i is compared
    // with group i below. Each row names just one governed control as a sample of its group.
    const Group groups[] = {
        {F().Chk11aWireless, F().CBoxAutoChannelScan},
        {F().ChkDHCPSvrControl, F().CBoxDHCPSvrControl},
        {F().ChkDynaPool, F().EdDynaPool},
        {F().ChkStaticPool, F().LVStaticPool},
        {F().ChkDeviceName, F().EdDeviceName},
        {F().ChkIP, F().PanelGateway},
        {F().ChkDhcpCliStatus, F().CBoxDhcpCliStatus},
        {F().Chk11a11bConnection, F().CBox11a11bConnection},
        {F().ChkLoadBalance, F().CBoxLoadBalance},
        {F().ChkUserLimit, F().EdUserLimit},
        {F().ChkLinkIntegrity, F().CBoxLinkIntegrity},
        {F().Chk11aUnipkt_sta2sta, F().CBox11aUnipkt_sta2sta},
        {F().Chk11aBroadpkt_ap2sta, F().CBox11aBroadpkt_ap2sta},
        {F().Chk11aAclMode, F().Btn11aAclMacDel},
        {F().Chk11aAPMode, F().LB11aRemoteAPMac},
        {F().Chk11aAuthType, F().CBox11aWepKeyLen4},
        {F().Chk11aWPA, F().Ed11aRadiusSecret},
        {F().Chk11bUnipkt_sta2sta, F().CBox11bUnipkt_sta2sta},
        {F().Chk11bBroadpkt_ap2sta, F().CBox11bBroadpkt_ap2sta},
        {F().Chk11bAclMode, F().Btn11bAclMacDel},
        {F().Chk11gAPMode, F().LB11gRemoteAPMac},
        {F().Chk11gAuthType, F().CBox11gWepKeyLen4},
        {F().Chk11gWPA, F().Ed11gRadiusPort},
        {F().Chk11gVLanStatus, F().Ed11aGroupID3},
        {F().ChkRemoteSyslogStatus, F().PSyslogIP},
        {F().ChkAdminIP, F().PanelAdminIP2},
        {F().ChkLBS, F().PanelTrapIP_Old},
    };
    ASSERT_EQ(F().CheckGroups->Count(), 27);
    for (size_t i = 0; i < std::size(groups); ++i) {
        const Group& g = groups[i];
        // A group is a plain list of untyped pointers whose first item is the governing box
        // itself. The comparison is therefore by address and not by name.
        auto* group = static_cast<TList*>(F().CheckGroups->Items(static_cast<int>(i)));
        EXPECT_EQ(group->Items(0), static_cast<void*>(g.Box)) << "group " << i + 1;
        // Boxes that are hidden or shut at creation are left out, because their tick says nothing
        // about the start state the user sees.
        if (g.Box->Visible() && g.Box->Enabled()) {
            // The WPA boxes follow their radio's authentication, no WPA type at creation.
            const bool startsChecked = g.Box != F().ChkIP && g.Box != F().Chk11aWPA && g.Box != F().Chk11gWPA;
            EXPECT_EQ(g.Box->Checked(), startsChecked) << g.Box->Name();
        }
    }
    // The address box is checked again outside the condition above, so its start state is tested
    // even if the box were hidden or shut.
    EXPECT_FALSE(F().ChkIP->Checked());
    for (TPanel* panel : {F().PanelIP, F().PanelMask, F().PanelGateway})
        EXPECT_FALSE(panel->Enabled()) << panel->Name();
    EXPECT_TRUE(F().EdDeviceName->Enabled());
    // The address panels' fields follow their box with them.
    EXPECT_FALSE(F().PanelIP->Controls(0)->Enabled());

    // This second pass changes the ticks, so it has to follow the checks of the start state. It
    // leaves each box it has visited unticked.
    for (const Group& g : groups) {
        if (!g.Governed->Visible()) continue;
        g.Box->SetChecked(true);
        // GroupBoxClick takes the box after its tick has been set and passes that state on to the
        // group's controls. Ticking first and unticking second shows that both directions work,
        // whatever state the controls had at the start.
        F().CheckGroups->GroupBoxClick(g.Box);
        EXPECT_TRUE(g.Governed->Enabled()) << g.Box->Name();
        g.Box->SetChecked(false);
        F().CheckGroups->GroupBoxClick(g.Box);
        EXPECT_FALSE(g.Governed->Enabled()) << g.Box->Name();
    }
}

TEST_F(FormTest, TheStartStateHidesTheInternalPagesAndTakesTheInterfaceTexts) {
    EXPECT_EQ(F().PageConfig->ActivePage(), F().TabShtComm);
    // Pages counts hidden pages too, so the View File page has index 1 although its tab is not
    // shown.
    EXPECT_EQ(F().PageConfig->Pages(1), F().TabFileView);
    EXPECT_FALSE(F().TabFileView->TabVisible());
    EXPECT_FALSE(F().TabShtConst->TabVisible());
    EXPECT_EQ(F().ConfigListBox, F().LBoxCfgFile);
    // The Telnet box sits right below the LAN box.
    EXPECT_EQ(F().GBoxTelnet->Top(), F().GBoxLan->Top() + F().GBoxLan->Height() + 5);

    // The interface texts come from the newer editor's section of system.ini.
    Dir.Write("system.ini", "[Config_VNX_7350]\r\nTabFileView.TabVisible=true\r\nBtnExit.Caption=Close\r\n");
    // The form takes these texts while it is being created, so the file must be written first and
    // a new editor made. TabShtConst has no line in the file and therefore stays hidden.
    Create();
    EXPECT_TRUE(F().TabFileView->TabVisible());
    EXPECT_EQ(F().BtnExit->Caption(), "Close");
    EXPECT_FALSE(F().TabShtConst->TabVisible());
}

TEST_F(FormTest, IntCheckTakesDecimalNumbersWithinBothBounds) {
    struct Case {
        const char* Text;
        bool Passes;
        const char* Caption;
        const char* Message;
    };
    // Both limits belong to the range: 20 and 1000 pass, 19 and 1001 do not. The last two texts
    // are no numbers at all, so they fail at the conversion with its own caption and message, and
    // the range text never appears.
    const Case cases[] = {
        {"20", true, nullptr, nullptr},
        {"1000", true, nullptr, nullptr},
        {"19", false, "Warning", "Error: Available value is 20~1000"},
        {"1001", false, "Warning", "Error: Available value is 20~1000"},
        {"", false, "Error", "'' is not a valid integer value"},
        {"12a", false, "Error", "'12a' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(F().IntCheck(20, 1000, c.Text), c.Passes) << c.Text;
        const auto& messages = ScriptedDialogs().Messages();
        // An accepted text must show no message and a refused one exactly one. The assertion also
        // guards messages[0] below, which does not exist when nothing was shown.
        ASSERT_EQ(messages.size(), c.Message ? 1u : 0u) << c.Text;
        if (c.Message) {
            EXPECT_EQ(messages[0].Caption, c.Caption) << c.Text;
            EXPECT_EQ(messages[0].Text, c.Message) << c.Text;
        }
        // Messages() only looks at the collected messages and leaves them in place. Without this
        // reset the second refused text would find two messages instead of one.
        ScriptedDialogs().Reset();
    }
}

TEST_F(FormTest, EachModeSetsItsCaptionButtonsAndTheNameAndAddressBoxes) {
    struct Case {
        void (TVNX_7350V240::*Mode)();
        const char* Caption;
        bool Apply, Refresh, Open, Save, NameAndAddress;
    };
    // The modes run one after another on the same form, so each must also undo what the one before
    // it set. The mode for several devices comes twice, which makes both the read mode and the
    // edit mode open the name and address boxes from a shut state.
    const Case cases[] = {
        {&TVNX_7350V240::SetMultipleDeviceConfigMode, "Mutilple Device Configuration", true, false, true, true, false},
        {&TVNX_7350V240::SetReadConfigMode, "Read Configurations", false, true, false, true, true},
        {&TVNX_7350V240::SetMultipleDeviceConfigMode, "Mutilple Device Configuration", true, false, true, true, false},
        {&TVNX_7350V240::SetEditConfigMode, "Edit Configurations", false, false, true, true, true},
        {&TVNX_7350V240::SetDeviceConfigMode, "Device Configuration", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        (F().*c.Mode)();
        EXPECT_EQ(F().Caption(), c.Caption);
        EXPECT_EQ(F().BtnWriteConfig->Visible(), c.Apply) << c.Caption;
        EXPECT_EQ(F().BtnReadConfig->Visible(), c.Refresh) << c.Caption;
        EXPECT_EQ(F().BtnOpenConfig->Visible(), c.Open) << c.Caption;
        EXPECT_EQ(F().BtnSaveConfig->Visible(), c.Save) << c.Caption;
        // The casts give the list a single element type; a check box and a label share only a base
        // class.
        for (TControl* c2 : {static_cast<TControl*>(F().ChkDeviceName), static_cast<TControl*>(F().ChkIP),
                             static_cast<TControl*>(F().LabelIPMask)}) {
            EXPECT_EQ(c2->Enabled(), c.NameAndAddress) << c.Caption << " " << c2->Name();
        }
        for (TButton* always : {F().BtnExit, F().Button1, F().Button2}) EXPECT_TRUE(always->Visible()) << c.Caption;
    }
}

// Several devices: no name and no address, and nothing opens them again until one device is
// configured; a copy prepared before is no copy any more.
TEST_F(FormTest, SeveralDevicesKeepTheNameAndAddressShutUntilOneDeviceIsConfiguredAgain) {
    // Both boxes are ticked and the copy flag is set beforehand, so the checks below can pass only
    // if the mode change itself clears them.
    F().ChkDeviceName->SetChecked(true);
    F().ChkIP->SetChecked(true);
    F().CopyMode = true;
    F().SetMultipleDeviceConfigMode();
    EXPECT_FALSE(F().CopyMode);
    // What a load runs, and Check All.
    F().CBoxDhcpCliStatus->SetItemIndex(F().CBoxDhcpCliStatus->Items()->IndexOf("Disable"));
    // This handler and Check All are both run while the mode is active, as either could touch the
    // address group. The boxes must come out of both unticked and shut.
    F().CBoxDhcpCliStatusChange(F().CBoxDhcpCliStatus);
    F().Button1Click(F().Button1);
    for (TCheckBox* box : {F().ChkDeviceName, F().ChkIP}) {
        EXPECT_FALSE(box->Checked()) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    EXPECT_FALSE(F().LabelIPMask->Enabled());
    for (TControl* shut : {static_cast<TControl*>(F().EdDeviceName), static_cast<TControl*>(F().PanelIP),
                           static_cast<TControl*>(F().PanelMask), static_cast<TControl*>(F().PanelGateway)}) {
        EXPECT_FALSE(shut->Enabled()) << shut->Name();
    }
    // Another group's box is ticked, so Check All did its work and passed over just the name and
    // the address.
    EXPECT_TRUE(F().ChkDHCPSvrControl->Checked());

    // One device again: the boxes as a freshly started program has them, the name ticked.
    F().SetDeviceConfigMode();
    EXPECT_TRUE(F().ChkIP->Enabled());
    // Going back to one device makes the address box usable but does not tick it. Only the Check
    // All below ticks it and, with it, opens the address panel.
    EXPECT_FALSE(F().ChkIP->Checked());
    EXPECT_TRUE(F().ChkDeviceName->Checked());
    F().Button1Click(F().Button1);
    EXPECT_TRUE(F().ChkIP->Checked());
    EXPECT_TRUE(F().PanelIP->Enabled());
    EXPECT_TRUE(F().EdDeviceName->Enabled());
}

TEST_F(FormTest, CheckAllAndClearChecksSetTheGroupsAndTheWirelessExtras) {
    AccessPoint();
    TControl* const extras[] = {F().CBox11gWMM, F().CBox11gshortpreamble, F().CBoxAutoChannelScan};
    // A new form has most groups ticked, so the first round clears them, the second sets them and
    // the third clears them again. Each button thus works on a form in the opposite state.
    for (bool all : {false, true, false}) {
        // The companion box follows the authentication box whatever its own state was.
        F().Chk11gAuthTypeToUser->SetChecked(!all);
        if (all) {
            F().Button1Click(F().Button1);
        } else {
            F().Button2Click(F().Button2);
        }
        for (TControl* c : extras) EXPECT_EQ(c->Enabled(), all) << c->Name();
        EXPECT_EQ(F().Chk11gWireless->Checked(), all);
        EXPECT_EQ(F().ChkDHCPSvrControl->Checked(), all);
        EXPECT_EQ(F().ChkIP->Checked(), all);
        EXPECT_EQ(F().Chk11gAuthType->Checked(), all);
        // Before the button was pressed the companion box held the opposite of the expected state,
        // so being equal here means that it was really updated.
        EXPECT_EQ(F().Chk11gAuthTypeToUser->Checked(), F().Chk11gAuthType->Checked());
    }
    F().CopyMode = true;
    F().ConfigButtonsBtnExitClick(F().BtnExit);
    EXPECT_FALSE(F().CopyMode);
    // In a modal form a result of mrCancel closes the dialog as cancelled, and the Cancel property
    // makes the Esc key press this button.
    EXPECT_EQ(F().BtnExit->ModalResult(), mrCancel);
    EXPECT_TRUE(F().BtnExit->Cancel());
}

// The multi-SSID step of the view: the guest and VLAN boxes follow the hidden state lists, but
// only for a device of the first multi-SSID version.
TEST_F(FormTest, TheViewSetsTheGuestBoxesFromTheirStatesOnlyForTheFirstMultiSsidVersion) {
    // The hidden list must exist before the view is adjusted for the first time, so it is fetched
    // or made at the very start.
    TComboBox* state = MultiSsidList();
    // This only selects an entry and calls no handler, so the changes seen later in the boxes come
    // from AdjustConfigFormView.
    const auto choose = [](TComboBox* combo, const char* text) { combo->SetItemIndex(combo->Items()->IndexOf(text)); };
    // The states are mixed on purpose: guests 1 and 3 on, guest 2 and the VLAN off. If a box were
    // tied to the wrong list, the ticks checked further down would not match.
    choose(F().CBoxSSID1Status, "enable");
    choose(F().CBoxSSID2Status, "disable");
    choose(F().CBoxSSID3Status, "enable");
    choose(F().CBoxVLanStatus, "disable");
    choose(state, "Enable");
    TCheckBox* const boxes[] = {F().Chk11gSSIDStatus1, F().Chk11gSSIDStatus2, F().Chk11gSSIDStatus3,
                                F().Chk11gVLanStatus};
    // The boxes start unticked and shut, so with version "2" any tick or open box would show that
    // the step had run although it should not.
    for (TCheckBox* box : boxes) {
        box->SetChecked(false);
        box->SetEnabled(false);
    }
    F().ChkMultiSSID->SetChecked(false);

    F().State.MssidSupported = "enable";
    F().State.MssidVersion = "2";
    F().AdjustConfigFormView();
    for (TCheckBox* box : boxes) EXPECT_FALSE(box->Checked() || box->Enabled()) << box->Name();
    EXPECT_FALSE(F().ChkMultiSSID->Checked());

    // Only the version changes between the two calls, while the lists and the support flag stay as
    // they were. What differs afterwards is due to the version alone.
    F().State.MssidVersion = "1";
    F().AdjustConfigFormView();
    EXPECT_TRUE(F().ChkMultiSSID->Checked());
    EXPECT_TRUE(F().Chk11gSSIDStatus1->Checked());
    EXPECT_FALSE(F().Chk11gSSIDStatus2->Checked());
    EXPECT_TRUE(F().Chk11gSSIDStatus3->Checked());
    EXPECT_FALSE(F().Chk11gVLanStatus->Checked());
    // All four boxes are open, even the two left unticked: whether a box can be used depends on
    // the multi-SSID state, its tick on its own list.
    for (TCheckBox* box : boxes) EXPECT_TRUE(box->Enabled()) << box->Name();

    // The list of guest 1 still says "enable" here, yet its box ends up unticked, so the
    // multi-SSID state outranks the guest's own.
    choose(state, "Disable");
    F().AdjustConfigFormView();
    EXPECT_FALSE(F().ChkMultiSSID->Checked());
    // Clearing the Multi-SSID box clears the guests with it (the page's own click handler).
    EXPECT_FALSE(F().Chk11gSSIDStatus1->Checked());
    for (TCheckBox* box : boxes) EXPECT_FALSE(box->Enabled()) << box->Name();

    // The 802.11g authentication shown is the one the last read gave (any case).
    F().State.AuthType11gText = "shared";
    F().AdjustConfigFormView();
    EXPECT_EQ(F().CBox11gAuthType->Text(), "Shared");
}

TEST_F(FormTest, TheViewFilePageShowsTheKeyTableAndEveryPageIsRemembered) {
    F().EdDeviceName->SetText("Hall");
    // Leaving the control is what writes its text to the key table. The edit's text alone would
    // not appear on the View File page.
    F().ExitControl(F().EdDeviceName);
    F().PageConfig->SetActivePage(F().TabFileView);
    // Selecting a page in code does not raise the page control's change event, so the handler is
    // called directly. It stores the page index and fills the box.
    F().PageConfigChange(F().PageConfig);
    EXPECT_EQ(F().State.LastPageIndex, 1);
    TStrings* lines = F().LBoxCfgFile->Items();
    // The count is asserted before the loop, which would otherwise read lines that do not exist if
    // the box were filled only in part.
    ASSERT_EQ(lines->Count(), 113);
    for (int i = 0; i < 113; ++i) EXPECT_EQ(lines->Strings(i), F().KeyTable->Strings(i));
    // Index 8 is the ninth key, the one bound to EdDeviceName in the key table test. It shows that
    // the page lists current values and not the empty ones from creation.
    EXPECT_EQ(lines->Strings(8), "device_name=Hall");

    F().PageConfig->SetActivePage(F().TabShtDHCP);
    F().PageConfigChange(F().PageConfig);
    EXPECT_EQ(F().State.LastPageIndex, F().TabShtDHCP->PageIndex());
    EXPECT_EQ(lines->Count(), 113);  // only the View File page refills the box
}

TEST_F(FormTest, TheRogueApPageListsComeFromTheirFilesAndAListThatDidNotArriveStays) {
    // The quoted name is written as three-digit decimal character codes, each followed by a space:
    // "065 " is the letter A, which the row's caption must show decoded.
    Dir.Write("rogueAP", "1 \"065 \" 00:A0:C5:00:00:01 3 11 1 3 5\r\n");
    Dir.Write("APlist", "1 \"066 \" 00:A0:C5:00:00:02 0 6 2 1 0\r\n2 \"067 \" 00:A0:C5:00:00:03 0 6 2 1 0\r\n");
    ASSERT_EQ(F().LoadRogueApListFile(Dir.File("rogueAP")), 0);
    ASSERT_EQ(F().LoadApListFile(Dir.File("APlist")), 0);
    ASSERT_EQ(F().LVRogueAPList->Items()->Count(), 1);
    EXPECT_EQ(F().LVRogueAPList->Items()->Item(0)->Caption(), "A");
    ASSERT_EQ(F().LVAPList->Items()->Count(), 2);
    // The second row is checked because its code 067 gives C where the first row's 066 gives B, so
    // the rows must also keep the order of the file.
    EXPECT_EQ(F().LVAPList->Items()->Item(1)->Caption(), "C");

    // A file that did not arrive, and one larger than any device's list: -1, the lists emptied.
    std::string huge;
    while (huge.size() <= (4u << 20)) huge += "1 \"068 \" 00:A0:C5:00:00:04 0 6 2 1 0\r\n";
    // 4u << 20 is 4194304 bytes, and whole lines are added until the text is longer than that.
    // Every line is well formed, so the size is the only ground for refusing the file.
    Dir.Write("huge", huge);
    for (const std::string& file : {Dir.File("missing"), Dir.File("huge")}) {
        // The good list is loaded again in each round, so the AP list has two rows before the
        // failing load. The count of 0 below then proves that the failure cleared them.
        ASSERT_EQ(F().LoadApListFile(Dir.File("APlist")), 0);
        EXPECT_EQ(F().LoadRogueApListFile(file), -1) << file;
        EXPECT_EQ(F().LoadApListFile(file), -1) << file;
        EXPECT_EQ(F().LVRogueAPList->Items()->Count(), 0) << file;
        EXPECT_EQ(F().LVAPList->Items()->Count(), 0) << file;
    }
    // A failed load is reported through the return value alone; no message box appears, and
    // telling the user is left to the caller.
    EXPECT_EQ(Shown(), Texts{});
}

}  // namespace
