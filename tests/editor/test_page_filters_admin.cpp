// Who may reach the device: the access-control MAC lists, the user limit, console and SNMP
// settings, the administrator address ranges and the management VLAN.
#include "KsEditConstraintExt.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;

class FiltersAdminTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Device("V2.50us");
        ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_acl_mode=allow", "80211a_acl_mode=disable",
                        "ip_filter_State=enable", "snmp_status=enable"}),
                  0);
        Shown();
    }

    // The From and To panels filled and Add pressed; the messages shown and their captions.
    std::vector<std::pair<std::string, std::string>> AddRange(const std::string& from, const std::string& to) {
        KsEditConstraintExt::SetPanelText(Editor->PanelFromIp, from);
        KsEditConstraintExt::SetPanelText(Editor->PanelToIp, to);
        Editor->BtnLimitIpAdd->Click();
        std::vector<std::pair<std::string, std::string>> shown;
        for (const TMessageBoxRequest& m : ScriptedDialogs().Messages()) shown.emplace_back(m.Text, m.Caption);
        ScriptedDialogs().Reset();
        return shown;
    }
    Texts Ranges() {
        Texts ranges;
        TListItems* rows = Editor->LVLimitAdminIP->Items();
        for (int i = 0; i < rows->Count(); ++i) {
            TListItem* row = rows->Item(i);
            ranges.push_back(row->Caption() + " " + row->SubItems()->Strings(0) + "-" + row->SubItems()->Strings(1));
        }
        return ranges;
    }
};

TEST_F(FiltersAdminTest, MacListsHoldEachAddressOnceAndAtMost256) {
    TListBox* list = Editor->LB11bAclMac;
    TMaskEdit* mac = Editor->Ed11bAclMac;
    ASSERT_TRUE(list->Enabled());
    for (const char* typed : {"00:A0:C5:00:00:01", "00:A0:C5:00:00:01", "00:00:00:00:00:00", ""}) {
        mac->SetText(typed);
        Editor->Btn11bAclMacAdd->Click();
    }
    EXPECT_EQ(Items(list), Texts{"00:A0:C5:00:00:01"});
    EXPECT_EQ(Shown(), Texts{});
    for (int i = 2; i <= 256; ++i) {
        mac->SetText(Format("00:A0:C5:00:%02X:%02X", i / 256, i % 256));
        Editor->Btn11bAclMacAddClick(nullptr);
    }
    ASSERT_EQ(list->Items()->Count(), 256);
    mac->SetText("02:00:00:00:00:01");
    Editor->Btn11bAclMacAdd->Click();
    EXPECT_EQ(Shown(), Texts{"Only 256 Mac addresses is available!"});
    EXPECT_EQ(mac->Text(), "02:00:00:00:00:01");

    // Del takes the entry the edit names, whatever is selected; then there is room again.
    list->SetItemIndex(5);
    mac->SetText("00:A0:C5:00:00:01");
    EXPECT_EQ(list->ItemIndex(), 0);  // the edit selects the entry it names
    list->SetItemIndex(5);
    Editor->Btn11bAclMacDel->Click();
    EXPECT_EQ(list->Items()->IndexOf("00:A0:C5:00:00:01"), -1);
    EXPECT_EQ(mac->Text(), "");
    mac->SetText("02:00:00:00:00:01");
    Editor->Btn11bAclMacAdd->Click();
    EXPECT_EQ(list->Items()->Count(), 256);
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
    const Case cases[] = {
        {Editor->CBox11aAclMode, "accept", Editor->Panel11aAclMac, Editor->LB11aAclMac, true},
        {Editor->CBox11aAclMode, "reject", Editor->Panel11aAclMac, Editor->LB11aAclMac, true},
        {Editor->CBox11aAclMode, "disable", Editor->Panel11aAclMac, Editor->LB11aAclMac, false},
        {Editor->CBox11bAclMode, "Reject", Editor->Panel11gAclMac, Editor->LB11bAclMac, true},
        {Editor->CBox11bAclMode, "Disable", Editor->Panel11gAclMac, Editor->LB11bAclMac, false},
    };
    for (const Case& c : cases) {
        Pick(c.Mode, c.Choice);
        EXPECT_EQ(c.Panel->Visible(), c.Shown) << c.Choice;
        EXPECT_EQ(c.List->Enabled(), c.Shown) << c.Choice;
    }
    // Only an enabled list reaches the device.
    Editor->Ed11aAclMac->SetText("00:A0:C5:00:00:09");
    Editor->Btn11aAclMacAdd->Click();
    EXPECT_TRUE(LinesStarting(Save(), "80211a_acl_mac").empty());
}

TEST_F(FiltersAdminTest, AdministratorRangesAreCheckedInOrder) {
    struct Case {
        const char* From;
        const char* To;
        const char* Message;  // nullptr: added
        const char* Caption;
    };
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
            EXPECT_EQ(Editor->PanelFromIp->Caption(), "") << c.From;
        }
    }
    EXPECT_EQ(Ranges(), (Texts{"1 192.168.1.10-192.168.1.10", "2 192.168.1.10-192.168.1.50",
                               "3 192.168.1.40-192.168.1.60", "4 192.168.1.5-192.168.1.60"}));

    // Delete follows the selection and numbers the rest again.
    EXPECT_FALSE(Editor->BtnLimitIpDel->Enabled());
    Editor->LVLimitAdminIP->SetSelected(Editor->LVLimitAdminIP->Items()->Item(0));
    EXPECT_TRUE(Editor->BtnLimitIpDel->Enabled());
    Editor->BtnLimitIpDel->Click();
    EXPECT_EQ(Ranges(),
              (Texts{"1 192.168.1.10-192.168.1.50", "2 192.168.1.40-192.168.1.60", "3 192.168.1.5-192.168.1.60"}));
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
    const Case cases[] = {
        {Editor->EdUserLimit, "", users},    {Editor->EdUserLimit, "65", users},   {Editor->EdUserLimit, "-1", users},
        {Editor->EdUserLimit, "0", nullptr}, {Editor->EdUserLimit, "64", nullptr}, {Editor->EdVID, "", vlan},
        {Editor->EdVID, "4095", vlan},       {Editor->EdVID, "x", vlan},           {Editor->EdVID, "4094", nullptr},
    };
    for (const Case& c : cases) {
        c.Edit->SetText(c.Typed);
        c.Edit->OnExit(c.Edit);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Edit->Name() << " " << c.Typed;
    }
}

TEST_F(FiltersAdminTest, TheManagementVlanNeedsTheMultiSsidVlans) {
    Editor->ChkAdminVIDtoUser->SetChecked(false);
    EXPECT_FALSE(Editor->ChkAdminVID->Checked());
    EXPECT_FALSE(Editor->CbxAdminVID->Enabled());
    Editor->ChkAdminVIDtoUser->SetChecked(true);
    EXPECT_TRUE(Editor->CbxAdminVID->Enabled());

    Pick(Editor->CbxAdminVID, "Enable");
    EXPECT_EQ(Shown(), Texts{"Please enable Multi-SSID and VLAN first!"});
    EXPECT_EQ(Editor->CbxAdminVID->Text(), "Disable");

    Editor->ChkVLANState->SetChecked(true);
    Pick(Editor->CbxAdminVID, "Enable");
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_TRUE(Editor->EdVID->Enabled());
    // The VLAN state going off takes the management VLAN with it.
    Editor->ChkVLANState->SetChecked(false);
    EXPECT_EQ(Editor->CbxAdminVID->Text(), "Disable");
    EXPECT_FALSE(Editor->EdVID->Enabled());
}

TEST_F(FiltersAdminTest, ConsoleAndSnmpEnableWhatDependsOnThem) {
    Pick(Editor->CBoxConsoleProtocol, "None");
    EXPECT_FALSE(Editor->CBoxTelnetTimeout->Enabled());
    Pick(Editor->CBoxConsoleProtocol, "Telnet");
    EXPECT_TRUE(Editor->CBoxTelnetTimeout->Enabled());

    Editor->State.DeviceCapabilities.Set(Capability::SnmpLbsSupported, true);
    Editor->State.DeviceCapabilities.Set(Capability::TrapStatusSupport, true);
    Pick(Editor->CBoxSNMPStatus, "Enable");
    EXPECT_TRUE(Editor->EdPublicstream->Enabled());
    EXPECT_TRUE(Editor->ChkTrapstatus->Enabled());
    Editor->ChkTrapstatus->SetChecked(true);
    Editor->ChkLBS->SetChecked(true);
    EXPECT_TRUE(Editor->PanelTrapIP->Enabled());
    Pick(Editor->CBoxSNMPStatus, "Disable");
    EXPECT_FALSE(Editor->ChkLBS->Checked());
    EXPECT_FALSE(Editor->ChkLBS->Enabled());
    EXPECT_FALSE(Editor->ChkTrapstatus->Checked());
    EXPECT_FALSE(Editor->ChkTrapstatus->Enabled());
    EXPECT_FALSE(Editor->PanelTrapIP->Enabled());
    EXPECT_FALSE(Editor->EdPublicstream->Enabled());
    EXPECT_FALSE(Editor->EdPivatestream->Enabled());
}

}  // namespace
