// The DHCP Server page of the editor for older firmware: the static pool's Add, Edit and Del with
// their checks (the address-in-use test by an echo that a scripted socket answers, never sent
// anywhere), the dynamic pool's line and checks when its fields are left, and the server switch.
#include <set>

#include "ConfigText.h"
#include "DhcpPageSteps.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "KsNet.h"
#include "V240PageFixture.h"

using namespace vantrel::test;

namespace {

// A static-pool entry line for the host on 192.168.1.x and the MAC address's last byte.
std::string Entry(const std::string& ip, const std::string& macEnd = "01", const std::string& mask = "255.255.255.0",
                  const std::string& gateway = "192.168.1.254", const std::string& domain = "lan",
                  const std::string& dns = "192.168.1.253", const std::string& wins = "0.0.0.0") {
    return ip + " " + mask + " " + gateway + " " + dns + " " + wins + " \"" + domain + "\" 00:A0:C5:00:00:" + macEnd +
           " enable";
}

const char* const OutOfPool = "Static IP should be out of the Dynamic IP range  !";

class V240DhcpTest : public DhcpPageSteps<V240PageTest> {
protected:
    void SetUp() override {
        DhcpPageSteps::SetUp();
        // The pool line's key, as the form's bindings give it.
        if (Form->IndexOfKey("dhcps_dynamic_entry") < 0)
            Form->RegisterEdit("dhcps_dynamic_entry=", Form->EdDynaPool, 256);
        Pick(Form->CBoxDHCPSvrControl, "Enable");
        // A pool of 10 addresses from 192.168.1.100 on: .100 to .109.
        Pool("192.168.1.100", "10");
        KsEditConstraintExt::SetPanelText(Form->DynaSubMask, "255.255.255.0");
        Form->EdLeaseTime->SetText("86400");
        Shown();
    }
    std::string PoolKey() const { return Form->KeyTable->Strings(Form->IndexOfKey("dhcps_dynamic_entry")); }
};

TEST_F(V240DhcpTest, AddChecksAnEntryInOrderAndKeepsTheTableSortedByMac) {
    struct Case {
        std::string Entry;
        std::string Message;  // "" : added
    };
    const Case cases[] = {
        {Entry("192.168.1.20", "20", "255.0.255.0"), "Mask is invalid. Please try again!"},
        {Entry("192.168.1.20", "21", "255.255.255.0", "192.168.1.254", "l\xE4n"), "Invalid value in Domain Name."},
        {Entry("192.168.1.77", "22"), "This IP address exist. Please choose another!"},  // answers an echo
        {Entry("192.168.1.2", "23"), "This IP address exist. Please choose another!"},   // the device's own
        {Entry("192.168.1.100", "24"), OutOfPool},                                       // the pool's first
        {Entry("192.168.1.109", "25"), OutOfPool},                                       // and its last
        {"192.168.1.30 255.255.255.0 192.168.1.254 0.0.0.0 0.0.0.0 \"\" 00:00:00:00:00:00 enable",
         "Mac Address should not be 00:00:00:00:00:00!"},
        {Entry("192.168.1.110", "12"), ""},  // the first address after the pool
        {Entry("10.0.0.105", "11"), ""},     // another network
        {Entry("192.168.1.110", "13"), "This IP Address exist in Static IP Table. Please choose another!"},
        {Entry("192.168.1.40", "12"), ""},  // the MAC of a row: that row takes the entry
    };
    for (const Case& c : cases) {
        Add(c.Entry);
        EXPECT_EQ(Shown(), c.Message.empty() ? Texts{} : Texts{c.Message}) << c.Entry;
    }
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"00:A0:C5:00:00:11 10.0.0.105 ON", "00:A0:C5:00:00:12 192.168.1.40 ON"}));
    EXPECT_EQ(Form->LVStaticPool->Items()->Item(1)->SubItems()->Strings(2), Entry("192.168.1.40", "12"));
    // The echo is the last resort: never for an address already refused, nor for the device's own.
    std::vector<std::string> pinged;
    for (const std::string& p : Pinged)
        if (pinged.empty() || pinged.back() != p) pinged.push_back(p);
    EXPECT_EQ(pinged, (std::vector<std::string>{"192.168.1.77", "192.168.1.100", "192.168.1.109", "192.168.1.30",
                                                "192.168.1.110", "10.0.0.105", "192.168.1.40"}));
    // Cancel changes nothing; with the dynamic pool unticked any address of it will do.
    Add(Entry("192.168.1.50", "14"), false);
    Form->ChkDynaPool->SetChecked(false);
    Add(Entry("192.168.1.105", "15"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Rows().size(), 3u);
}

// This firmware's static entries may go without a gateway, which the newer firmware's page refuses.
TEST_F(V240DhcpTest, AddTakesAnEntryWithAZeroGateway) {
    Add(Entry("192.168.1.20", "20", "255.255.255.0", "0.0.0.0"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Rows(), std::vector<std::string>{"00:A0:C5:00:00:20 192.168.1.20 ON"});
}

TEST_F(V240DhcpTest, EditChecksAgainstTheOtherRowsAndEchoesOnlyAChangedAddress) {
    Answering.clear();
    Add(Entry("192.168.1.10", "01"));
    Add(Entry("192.168.1.77", "02"));
    Answering = {"192.168.1.10", "192.168.1.77"};  // both in use now
    Shown();
    struct Case {
        int Row;
        std::string Entry;
        std::string Message;
    };
    const Case cases[] = {
        {0, Entry("192.168.1.10", "01", "255.255.0.255"), "Mask is invalid. Please try again!"},
        {0, Entry("192.168.1.10", "01", "255.255.255.0", "192.168.1.254", "\xFF"), "Invalid value in Domain Name."},
        {0, Entry("192.168.1.10", "01", "255.255.255.0", "255.255.255.255"),
         "Wrong Format!! Currect input like:xxx.xxx.xxx.xxx(xxx=0~255)"},
        {0, Entry("192.168.1.10", "01", "255.255.255.0", "192.168.1.254", "lan", "255.255.255.255"),
         "Wrong Format!! Currect input like:xxx.xxx.xxx.xxx(xxx=0~255)"},
        {0, Entry("192.168.1.10", "01", "255.255.255.0", "192.168.1.254", "lan", "0.0.0.0", "255.255.255.255"),
         "Wrong Format!! Currect input like:xxx.xxx.xxx.xxx(xxx=0~255)"},
        {0, Entry("192.168.1.77", "01"), "This IP Address exist in Static IP Table, please choose another!"},
        {0, Entry("192.168.1.11", "02"), "This MAC Address exist in Static IP Table, please choose another!"},
        {1, Entry("192.168.1.10", "02"), "This IP Address exist in Static IP Table, please choose another!"},
        {0, Entry("192.168.1.100", "01"), OutOfPool},
        {0, Entry("192.168.1.10", "01", "255.255.255.0", "192.168.1.1"), ""},  // unchanged address: no echo
        {1, Entry("192.168.1.78", "02"), ""},
        {1, Entry("192.168.1.10", "03"), "This IP Address exist in Static IP Table, please choose another!"},
    };
    for (const Case& c : cases) {
        Pinged.clear();
        Edit(c.Row, c.Entry);
        EXPECT_EQ(Shown(), c.Message.empty() ? Texts{} : Texts{c.Message}) << c.Entry;
    }
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"00:A0:C5:00:00:01 192.168.1.10 ON", "00:A0:C5:00:00:02 192.168.1.78 ON"}));
    // A changed address that answers an echo is in use.
    Edit(0, Entry("192.168.1.77", "01"));
    EXPECT_EQ(Shown(), Texts{"This IP Address exist, please choose another!"});
    EXPECT_FALSE(Pinged.empty());
    // Del removes the selected row; without one nothing happens.
    Form->LVStaticPool->SetSelected(Form->LVStaticPool->Items()->Item(0));
    Press(Form->BtnStaticPoolDel);
    EXPECT_EQ(Rows(), std::vector<std::string>{"00:A0:C5:00:00:02 192.168.1.78 ON"});
    Form->LVStaticPool->SetSelected(nullptr);
    Press(Form->BtnStaticPoolDel);
    Press(Form->BtnStaticPoolEdit);
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(V240DhcpTest, LeavingAPoolFieldChecksItAndCommitsTheLineOnlyWhenItPasses) {
    Add(Entry("192.168.1.120", "01"));
    Shown();
    const std::string before = PoolKey();
    struct Case {
        const char* Start;
        const char* Range;
        const char* Lease;
        TWinControl* Left;
        const char* Device;  // the selected row's address
        std::string Message;
        const char* RangeAfter;
        const char* LeaseAfter;
    };
    TVNX_7350V240& f = *Form;
    const Case cases[] = {
        {"192.168.1.100", "0", "86400", f.EdDynaRange, "192.168.1.2", "Valid value: 1 ~ 255", "1", "86400"},
        {"192.168.1.100", "300", "86400", f.EdDynaRange, "192.168.1.2", "Valid value: 1 ~ 255", "1", "86400"},
        {"192.168.1.100", "10", "59", f.EdLeaseTime, "192.168.1.2", "Valid value: 60 ~ 31536000", "10", "60"},
        {"192.168.1.100", "10", "31536001", f.EdLeaseTime, "192.168.1.2", "Valid value: 60 ~ 31536000", "10", "60"},
        {"192.168.1.100", "10", "86400", f.EdDynaRange, "192.168.1.105",
         "The range of Dynamic IP Address included AP's IP. Please input afresh!", "10", "86400"},
        {"192.168.1.111", "10", "86400", f.DynaIP, "192.168.1.2",
         "The range of Dynamic IP Address shoulen't included Static IP Address", "10", "86400"},
    };
    for (const Case& c : cases) {
        Pool(c.Start, c.Range);
        f.EdLeaseTime->SetText(c.Lease);
        DeviceRow->SubItems()->SetString(2, c.Device);
        ASSERT_TRUE(c.Left->OnExit) << c.Left->Name();
        c.Left->OnExit(c.Left);
        EXPECT_EQ(Shown(), Texts{c.Message}) << c.Start << " " << c.Range << " " << c.Lease;
        EXPECT_EQ(f.EdDynaRange->Text(), c.RangeAfter);
        EXPECT_EQ(f.EdLeaseTime->Text(), c.LeaseAfter);
        EXPECT_EQ(PoolKey(), before) << "the key line keeps the value accepted last";
        // The hidden line never holds a refused value.
        EXPECT_NE(f.EdDynaPool->Text().find(std::string(" ") + c.RangeAfter + " " + c.LeaseAfter + " "),
                  std::string::npos);
    }
    // The device's address just past the pool, and the static entry past it too, pass.
    Pool("192.168.1.100", "10");
    DeviceRow->SubItems()->SetString(2, "192.168.1.110");
    f.EdDynaDomainName->SetText("lan");
    Pick(f.CBoxDynaStatus, "ON");
    f.EdDynaRange->OnExit(f.EdDynaRange);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(PoolKey(),
              "dhcps_dynamic_entry=192.168.1.100 255.255.255.0 0.0.0.0 10 86400 0.0.0.0 0.0.0.0 \"lan\" enable");
    EXPECT_EQ(f.DynaGateway->Caption(), "0.0.0.0");
    // A domain name with a byte above 127 is refused and emptied.
    f.EdDynaDomainName->SetText("l\xE4n");
    f.EdDynaDomainName->OnExit(f.EdDynaDomainName);
    EXPECT_EQ(Shown(), Texts{"Invalid value in Domain Name."});
    EXPECT_EQ(f.EdDynaDomainName->Text(), "");
    // Under USEASCII the name travels as character codes.
    Form->State.UseAsciiCodes = true;
    f.EdDynaDomainName->SetText("AP");
    f.EdDynaDomainName->OnExit(f.EdDynaDomainName);
    EXPECT_NE(PoolKey().find("\"065 080 \""), std::string::npos) << PoolKey();
}

TEST_F(V240DhcpTest, EnteringAnEmptySizeOrLeaseFillsItsDefault) {
    struct Case {
        TEdit* Edit;
        const char* Text;
        const char* After;
    };
    const Case cases[] = {{Form->EdDynaRange, "", "1"},   {Form->EdDynaRange, "x", "1"}, {Form->EdDynaRange, "0", "1"},
                          {Form->EdDynaRange, "7", "7"},  {Form->EdLeaseTime, "", "60"}, {Form->EdLeaseTime, "0", "60"},
                          {Form->EdLeaseTime, "90", "90"}};
    for (const Case& c : cases) {
        c.Edit->SetText(c.Text);
        ASSERT_TRUE(c.Edit->OnEnter);
        c.Edit->OnEnter(c.Edit);
        EXPECT_EQ(c.Edit->Text(), c.After) << c.Edit->Name() << " \"" << c.Text << "\"";
    }
}

TEST_F(V240DhcpTest, TheServerSwitchChecksAndOpensOrUnchecksAndShutsBothPools) {
    Pick(Form->CBoxDHCPSvrControl, "Disable");
    for (TCheckBox* box : {Form->ChkDynaPool, Form->ChkStaticPool}) {
        EXPECT_FALSE(box->Checked()) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    Pick(Form->CBoxDHCPSvrControl, "Enable");
    for (TCheckBox* box : {Form->ChkDynaPool, Form->ChkStaticPool}) {
        EXPECT_TRUE(box->Checked()) << box->Name();
        EXPECT_TRUE(box->Enabled()) << box->Name();
    }
}

TEST_F(V240DhcpTest, AStaticEntryFollowsThisEditorsCharacterCodes) {
    Form->State.UseAsciiCodes = true;
    ScriptedDialogs().QueueModal([](TForm& form) {
        auto& dialog = dynamic_cast<TStaticPoolForm&>(form);
        dialog.SetEntry(Entry("192.168.1.50", "01", "255.255.255.0", "192.168.1.254", ""));
        dialog.DomainName->SetText("AP");
        dialog.BtnOK->UserClick();
    });
    Press(Form->BtnStaticPoolAdd);
    EXPECT_TRUE(Shown().empty());
    const std::string value = Form->LVStaticPool->Items()->Item(0)->SubItems()->Strings(2);
    EXPECT_NE(value.find("\"065 080 \""), std::string::npos) << value;
    // And the dialog shows the name decoded when the entry is edited.
    std::string shown;
    ScriptedDialogs().QueueModal([&shown](TForm& form) {
        auto& dialog = dynamic_cast<TStaticPoolForm&>(form);
        shown = dialog.DomainName->Text();
        dialog.BtnCancel->UserClick();
    });
    Form->LVStaticPool->SetSelected(Form->LVStaticPool->Items()->Item(0));
    Press(Form->BtnStaticPoolEdit);
    EXPECT_EQ(shown, "AP");
}

}  // namespace
