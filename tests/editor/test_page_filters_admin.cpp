// Who may reach the device: the access-control MAC lists, the user limit, console and SNMP
// settings, the administrator address ranges and the management VLAN.
#include "KsEditConstraintExt.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;

// Works on a device whose loaded settings switch on the 11b MAC list, the address filter and SNMP
// and leave the 11a list off, so the controls that the tests press are usable without further
// steps.
class FiltersAdminTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Device("V2.50us");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a page
        // whose settings did not load.
        ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_acl_mode=allow", "80211a_acl_mode=disable",
                        "ip_filter_State=enable", "snmp_status=enable"}),
                  0);
        Shown();
    }

    // The From and To panels filled and Add pressed; the messages shown and their captions.
    std::vector<std::pair<std::string, std::string>> AddRange(const std::string& from, const std::string& to) {
        KsEditConstraintExt::SetPanelText(Form->PanelFromIp, from);
        KsEditConstraintExt::SetPanelText(Form->PanelToIp, to);
        Form->BtnLimitIpAdd->Click();
        std::vector<std::pair<std::string, std::string>> shown;
        // The requests are read directly because the captions matter here as well as the texts.
        // The reset after it makes each call report only its own messages.
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) shown.emplace_back(m.Text, m.Caption);
        ScriptedDialogs().Reset();
        return shown;
    }
    Texts Ranges() {
        Texts ranges;
        TListItems* rows = Form->LVLimitAdminIP->Items();
        for (int i = 0; i < rows->Count(); ++i) {
            TListItem* row = rows->Item(i);
            ranges.push_back(row->Caption() + " " + row->SubItems()->Strings(0) + "-" + row->SubItems()->Strings(1));
        }
        return ranges;
    }
};

TEST_F(FiltersAdminTest, MacListsHoldEachAddressOnceAndAtMost256) {
    TListBox* list = Form->LB11bAclMac;
    TMaskEdit* mac = Form->Ed11bAclMac;
    ASSERT_TRUE(list->Enabled());
    // After the first address come a duplicate, the all-zero address and an empty text. These
    // three are dropped without a message, unlike a full list, which is reported below.
    for (const char* typed : {"00:A0:C5:00:00:01", "00:A0:C5:00:00:01", "00:00:00:00:00:00", ""}) {
        mac->SetText(typed);
        Form->Btn11bAclMacAdd->Click();
    }
    EXPECT_EQ(Items(list), Texts{"00:A0:C5:00:00:01"});
    EXPECT_EQ(Shown(), Texts{});
    // The list already holds the address ending in 01, so 255 more fill it. The last, i = 256,
    // gives 01:00 as its final two bytes. The handler is called with a null sender, so it must not
    // use the sender.
    for (int i = 2; i <= 256; ++i) {
        mac->SetText(Format("00:A0:C5:00:%02X:%02X", i / 256, i % 256));
        Form->Btn11bAclMacAddClick(nullptr);
    }
    ASSERT_EQ(list->Items()->Count(), 256);
    mac->SetText("02:00:00:00:00:01");
    Form->Btn11bAclMacAdd->Click();
    EXPECT_EQ(Shown(), Texts{"Only 256 Mac addresses is available!"});
    // The refused address stays in the edit, so it need not be typed again once there is room.
    EXPECT_EQ(mac->Text(), "02:00:00:00:00:01");

    // Del takes the entry the edit names, whatever is selected; then there is room again.
    list->SetItemIndex(5);
    mac->SetText("00:A0:C5:00:00:01");
    EXPECT_EQ(list->ItemIndex(), 0);  // the edit selects the entry it names
    // Setting the text has just selected entry 0. The selection is moved away again so that Del
    // has to go by the text in the edit and not by the selected row.
    list->SetItemIndex(5);
    Form->Btn11bAclMacDel->Click();
    EXPECT_EQ(list->Items()->IndexOf("00:A0:C5:00:00:01"), -1);
    EXPECT_EQ(mac->Text(), "");
    mac->SetText("02:00:00:00:00:01");
    Form->Btn11bAclMacAdd->Click();
    EXPECT_EQ(list->Items()->Count(), 256);
    // The new entry is appended as the 256th, index 255, and becomes the selected one.
    EXPECT_EQ(list->ItemIndex(), 255);
    // A click on an entry copies it into the edit.
    Reveal(list);
    list->UserClickItem(3);
    EXPECT_EQ(mac->Text(), list->Items()->Strings(3));
}

TEST_F(FiltersAdminTest, TheModeShowsTheMacPanelForItsOwnAcceptAndReject) {
    struct Case {
        TComboBox* Mode;
        const char* Choice;
        TPanel* Panel;
        TListBox* List;
        bool Shown;
    };
    // The 11b mode box governs the panel named 11g together with the 11b list. The rows also end
    // each box on its disabled choice, and the step after the loop needs the 11a list to be off.
    const Case cases[] = {
        {Form->CBox11aAclMode, "accept", Form->Panel11aAclMac, Form->LB11aAclMac, true},
        {Form->CBox11aAclMode, "reject", Form->Panel11aAclMac, Form->LB11aAclMac, true},
        {Form->CBox11aAclMode, "disable", Form->Panel11aAclMac, Form->LB11aAclMac, false},
        {Form->CBox11bAclMode, "Reject", Form->Panel11gAclMac, Form->LB11bAclMac, true},
        {Form->CBox11bAclMode, "Disable", Form->Panel11gAclMac, Form->LB11bAclMac, false},
    };
    for (const Case& c : cases) {
        Pick(c.Mode, c.Choice);
        EXPECT_EQ(c.Panel->Visible(), c.Shown) << c.Choice;
        EXPECT_EQ(c.List->Enabled(), c.Shown) << c.Choice;
    }
    // Only an enabled list reaches the device.
    Form->Ed11aAclMac->SetText("00:A0:C5:00:00:09");
    Form->Btn11aAclMacAdd->Click();
    EXPECT_TRUE(LinesStarting(Save(), "80211a_acl_mac").empty());
}

TEST_F(FiltersAdminTest, AdministratorRangesAreCheckedInOrder) {
    struct Case {
        const char* From;
        const char* To;
        const char* Message;  // nullptr: added
        const char* Caption;
    };
    // Accepted ranges pile up, so the order counts. .20 to .30 lies within .10 to .50 and is
    // refused, while .40 to .60 only overlaps it and is added. .5 to .60 encloses all the earlier
    // ones and is added too: only a range inside an existing one is refused. That makes four, the
    // most allowed. An empty caption here stands for the box that shows the program's title.
    const Case cases[] = {
        {"192.168.1.10", "192.168.1.10", nullptr, ""},
        {"192.168.1.10", "192.168.2.20", "The Two IP Address is not in the same subnet!\nPlease check...", ""},
        {"19.168.1.1", "192.168.1.1", "The IP Range is not right!\nPlease check...", ""},
        {"192.168.1.300", "192.168.1.1", "Please input valid IP address range!", "Warning"},
        {"192.168.1.50", "192.168.1.20", "The IP Range is not right!\nPlease check...", "Warning"},
        {"192.168.1.10", "192.168.1.50", nullptr, ""},
        {"192.168.1.20", "192.168.1.30", "This IP Address Range has been included!", "Warning"},
        {"192.168.1.40", "192.168.1.60", nullptr, ""},
        {"192.168.1.5", "192.168.1.60", nullptr, ""},
        // A fifth range is refused before its order is looked at.
        {"192.168.1.90", "192.168.1.80", "Maximum number of IP Range List is 4!", "Waring"},
    };
    for (const Case& c : cases) {
        const auto shown = AddRange(c.From, c.To);
        if (c.Message) {
            // Fatal, because the first message is read right after it.
            ASSERT_EQ(shown.size(), 1u) << c.From << " " << c.To;
            EXPECT_EQ(shown[0].first, c.Message);
            // The plain box carries the program's title.
            if (*c.Caption) {
                EXPECT_EQ(shown[0].second, c.Caption) << c.Message;
            } else {
                EXPECT_NE(shown[0].second.find("editor_test"), std::string::npos) << c.Message;
            }
        } else {
            EXPECT_TRUE(shown.empty()) << c.From << " " << c.To;
            // An accepted range empties the From panel, ready for the next one; the check tells an
            // add from a silent refusal.
            EXPECT_EQ(Form->PanelFromIp->Caption(), "") << c.From;
        }
    }
    EXPECT_EQ(Ranges(), (Texts{"1 192.168.1.10-192.168.1.10", "2 192.168.1.10-192.168.1.50",
                               "3 192.168.1.40-192.168.1.60", "4 192.168.1.5-192.168.1.60"}));

    // Delete follows the selection and numbers the rest again.
    EXPECT_FALSE(Form->BtnLimitIpDel->Enabled());
    Form->LVLimitAdminIP->SetSelected(Form->LVLimitAdminIP->Items()->Item(0));
    EXPECT_TRUE(Form->BtnLimitIpDel->Enabled());
    Form->BtnLimitIpDel->Click();
    EXPECT_EQ(Ranges(),
              (Texts{"1 192.168.1.10-192.168.1.50", "2 192.168.1.40-192.168.1.60", "3 192.168.1.5-192.168.1.60"}));
    // The line has room for four pairs: three ranges fill six addresses, and the unused fourth
    // pair is written as zeros.
    EXPECT_TRUE(HasLine(Save(),
                        "ip_filter_admin_ip =192.168.1.10 192.168.1.50 192.168.1.40 192.168.1.60 "
                        "192.168.1.5 192.168.1.60 0.0.0.0 0.0.0.0"));
}

TEST_F(FiltersAdminTest, NumbersOutsideTheirRangesAreRefusedOnLeaving) {
    struct Case {
        TEdit* Edit;
        const char* Typed;
        const char* Message;
    };
    const char* vlan = "The VLAN ID is invalid!The range of group id is 1 to 4094.";
    const char* users = "The range of 'User Limit' is from 0 to 64.";
    // Both limits belong to the valid range: 0 and 64 users pass, 65 and -1 do not, and 4094 is
    // the last VLAN number taken. An empty field is refused and not read as 0, which for the user
    // limit would have been valid.
    const Case cases[] = {
        {Form->EdUserLimit, "", users},    {Form->EdUserLimit, "65", users},   {Form->EdUserLimit, "-1", users},
        {Form->EdUserLimit, "0", nullptr}, {Form->EdUserLimit, "64", nullptr}, {Form->EdVID, "", vlan},
        {Form->EdVID, "4095", vlan},       {Form->EdVID, "x", vlan},           {Form->EdVID, "4094", nullptr},
    };
    for (const Case& c : cases) {
        c.Edit->SetText(c.Typed);
        // Fires the exit event by hand with the edit as its sender, so the check runs without
        // moving the focus.
        c.Edit->OnExit(c.Edit);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Edit->Name() << " " << c.Typed;
    }
}

TEST_F(FiltersAdminTest, TheManagementVlanNeedsTheMultiSsidVlans) {
    Form->ChkAdminVIDtoUser->SetChecked(false);
    EXPECT_FALSE(Form->ChkAdminVID->Checked());
    EXPECT_FALSE(Form->CbxAdminVID->Enabled());
    // While the VLANs are off the switch stays grey, ticked or not.
    Form->ChkAdminVIDtoUser->SetChecked(true);
    EXPECT_FALSE(Form->CbxAdminVID->Enabled());

    // The box opens only now because it needs both switches, and the other one was ticked just
    // above.
    Form->ChkVLANState->SetChecked(true);
    EXPECT_TRUE(Form->CbxAdminVID->Enabled());
    Pick(Form->CbxAdminVID, "Enable");
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_TRUE(Form->EdVID->Enabled());
    // The VLAN state going off greys the management VLAN; it still shows what it holds.
    Form->ChkVLANState->SetChecked(false);
    EXPECT_EQ(Form->CbxAdminVID->Text(), "Enable");
    EXPECT_FALSE(Form->CbxAdminVID->Enabled());
    EXPECT_FALSE(Form->EdVID->Enabled());
}

TEST_F(FiltersAdminTest, ConsoleAndSnmpEnableWhatDependsOnThem) {
    Pick(Form->CBoxConsoleProtocol, "None");
    EXPECT_FALSE(Form->CBoxTelnetTimeout->Enabled());
    Pick(Form->CBoxConsoleProtocol, "Telnet");
    EXPECT_TRUE(Form->CBoxTelnetTimeout->Enabled());

    // The capabilities are set before SNMP is picked, because the pick is what opens the controls
    // for the trap status and LBS.
    Form->State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, true);
    Form->State.DeviceCapabilities.Set(Capability::TrapStatusSupport, true);
    Pick(Form->CBoxSNMPStatus, "Enable");
    EXPECT_TRUE(Form->EdPublicstream->Enabled());
    EXPECT_TRUE(Form->ChkTrapstatus->Enabled());
    // Both boxes are ticked so that Disable has something to undo: it must clear the ticks as well
    // as grey the boxes, and the trap address panel closes with them.
    Form->ChkTrapstatus->SetChecked(true);
    Form->ChkLBS->SetChecked(true);
    EXPECT_TRUE(Form->PanelTrapIP->Enabled());
    Pick(Form->CBoxSNMPStatus, "Disable");
    EXPECT_FALSE(Form->ChkLBS->Checked());
    EXPECT_FALSE(Form->ChkLBS->Enabled());
    EXPECT_FALSE(Form->ChkTrapstatus->Checked());
    EXPECT_FALSE(Form->ChkTrapstatus->Enabled());
    EXPECT_FALSE(Form->PanelTrapIP->Enabled());
    EXPECT_FALSE(Form->EdPublicstream->Enabled());
    EXPECT_FALSE(Form->EdPivatestream->Enabled());
}

}  // namespace
