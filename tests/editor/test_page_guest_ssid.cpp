// The three guest SSIDs of the first multi-SSID generation: their switches, security and keys,
// the key slot checks, and Apply's comparisons with the master SSID and each other.
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;

// Every test starts from a page without a clash: the master is on key slot 1 and the guests g1, g2
// and g3 are on slots 2, 3 and 4, each switched on with encryption. A message in a test therefore
// comes from the change that test makes.
class GuestSsidTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Device("V2.50us");
        // The version line decides which of the two multi-SSID pages appears. With 1 it is
        // TabShtMultiSSID, and the assertions below stop the test if the other page came up
        // instead.
        ASSERT_EQ(Load({"80211g_MSSID_supported=enable",
                        "80211g_mssid_version=1",
                        "80211g_ap_mode=normal",
                        "80211g_ssid=\"master\"",
                        "80211g_auth_type=open",
                        "80211g_wep_status=enable",
                        "80211g_active_key_index=1",
                        "80211g_secondary1_ssid=g1",
                        "80211g_secondary2_ssid=g2",
                        "80211g_secondary3_ssid=g3",
                        "80211g_secondary1_auth=Open",
                        "80211g_secondary2_auth=Open",
                        "80211g_secondary3_auth=Open",
                        "80211g_secondary1_key_index=2",
                        "80211g_secondary2_key_index=3",
                        "80211g_secondary3_key_index=4",
                        "80211g_secondary1_individual_state=enable",
                        "80211g_secondary2_individual_state=enable",
                        "80211g_secondary3_individual_state=enable",
                        "80211g_secondary1_encryption=enable",
                        "80211g_secondary2_encryption=enable",
                        "80211g_secondary3_encryption=enable"}),
                  0);
        ASSERT_TRUE(Form->TabShtMultiSSID->TabVisible());
        ASSERT_FALSE(Form->TabShtMultiSSIDver->TabVisible());
        ASSERT_TRUE(Form->Chk11gSSIDStatus3->Checked());
        // Reading the messages also empties them, so whatever loading raised cannot turn up in a
        // test's first comparison.
        Shown();
    }
};

TEST_F(GuestSsidTest, LeavingAnSsidChecksIt) {
    struct Case {
        const char* Typed;
        const char* Message;
        const char* Stored;
    };
    // The refused texts come first because they must leave the stored line at g2. Once "guest two"
    // has been accepted, that expectation would no longer hold.
    const Case cases[] = {
        {"", "Please input SSID", "g2"},
        {" guest", "The first character can't be blank", "g2"},
        {"guest two", nullptr, "guest two"},
    };
    for (const Case& c : cases) {
        Form->Ed11gSSID2->SetText(c.Typed);
        // SetText does not stand for leaving the field, so the exit handler is called by hand. It
        // both reports and stores.
        Form->Ed11gSSID2->OnExit(Form->Ed11gSSID2);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Typed;
        EXPECT_EQ(Key("80211g_secondary2_ssid"), std::string("80211g_secondary2_ssid=") + c.Stored) << c.Typed;
    }
}

TEST_F(GuestSsidTest, AKeySlotInUseIsReportedButKept) {
    // Slot 1 belongs to the master. The clash is reported, but the list keeps the choice; refusing
    // it is left to Apply.
    Pick(Form->CBox11gKeyIndex3, "1");
    EXPECT_EQ(Shown(), Texts{"The 11g Guest SSID's keyindex is same as Master SSID"});
    EXPECT_EQ(Form->CBox11gKeyIndex3->Text(), "1");
    Pick(Form->CBox11gKeyIndex3, "2");
    EXPECT_EQ(Shown(), Texts{"The 11g Guest SSID's keyindex is same as Master SSID 1"});
    // A disabled list of another guest is no clash.
    Pick(Form->CBox11gSecurity1, "None");
    EXPECT_FALSE(Form->CBox11gKeyIndex1->Enabled());
    // This is the same choice that was reported above. It is silent now because security "None"
    // has shut guest 1's key list, and a shut list does not hold its slot.
    Pick(Form->CBox11gKeyIndex3, "2");
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(GuestSsidTest, SecurityAndStatusEnableTheRow) {
    Pick(Form->CBox11gSecurity2, "None");
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (TControl* c : {static_cast<TControl*>(Form->CBox11gKeyIndex2), static_cast<TControl*>(Form->CBox11gKeySize2),
                        static_cast<TControl*>(Form->CBox11gKeyType2), static_cast<TControl*>(Form->MEd11gKeyValue2)}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    Pick(Form->CBox11gSecurity2, "Open");
    EXPECT_TRUE(Form->MEd11gKeyValue2->Enabled());
    // Without the master switch the key stays as it was.
    Pick(Form->CBox11gSecurity2, "None");
    Form->ChkMultiSSID->SetChecked(false);
    // The status box is enabled and ticked by hand, which leaves the unticked master switch as the
    // reason why "Shared" does not open the key. "None" shut the key while the switch was still
    // on.
    Form->Chk11gSSIDStatus2->SetEnabled(true);
    Form->Chk11gSSIDStatus2->SetChecked(true);
    Pick(Form->CBox11gSecurity2, "Shared");
    EXPECT_FALSE(Form->MEd11gKeyValue2->Enabled());

    // Clearing a status box disables its row; ticking it chooses the first Super G item.
    Form->Chk11gSSIDStatus1->SetChecked(false);
    EXPECT_FALSE(Form->Ed11gSSID1->Enabled());
    EXPECT_FALSE(Form->CBox11gSecurity1->Enabled());
    // Super G is moved off the first item beforehand, otherwise the 0 expected below would prove
    // nothing.
    Form->CBox11gSuperG->SetItemIndex(1);
    Form->Chk11gSSIDStatus1->SetChecked(true);
    EXPECT_TRUE(Form->Ed11gSSID1->Enabled());
    EXPECT_EQ(Form->CBox11gSuperG->ItemIndex(), 0);
}

TEST_F(GuestSsidTest, AGuestUnderAWepMasterBeyondOpenAndSharedCannotChooseItsSecurity) {
    Pick(Form->CBox11gAuthType, "Open System/Shared Key");
    Form->CBox11gWepStatus->SetItemIndex(0);  // "Enable"
    Form->Chk11gSSIDStatus1->SetChecked(false);
    // Ticking the box works out the row's state afresh, so it is cleared and ticked again after
    // the master's authentication changes.
    Form->Chk11gSSIDStatus1->SetChecked(true);
    EXPECT_FALSE(Form->CBox11gSecurity1->Enabled());
    Pick(Form->CBox11gAuthType, "Open");
    Form->Chk11gSSIDStatus1->SetChecked(false);
    Form->Chk11gSSIDStatus1->SetChecked(true);
    EXPECT_TRUE(Form->CBox11gSecurity1->Enabled());
}

TEST_F(GuestSsidTest, SizeAndTypeMaskTheKeyInTheRowsOwnEntryMode) {
    Pick(Form->CBox11gKeyType1, "ASCII");
    Pick(Form->CBox11gKeySize1, "128");
    // A hex key masked elsewhere last does not change this row's entry.
    Pick(Form->CBox11gKeySize2, "64");
    // Row 2 was masked for 64 bits just before. Row 1 must still come out as ASCII: 13 characters
    // of 8 bits are 104, and the 24-bit initialisation vector makes 128. In the same way, row 3's
    // 16 hex pairs make 128 + 24 = 152.
    Pick(Form->CBox11gKeySize1, "128");
    EXPECT_EQ(Form->MEd11gKeyValue1->Text(), "");
    EXPECT_EQ(Form->MEd11gKeyValue1->EditText(), "0 0 0 0 0 0 0 0 0 0 0 0 0");
    Pick(Form->CBox11gKeyType3, "HEX");
    Pick(Form->CBox11gKeySize3, "152");
    EXPECT_EQ(Form->MEd11gKeyValue3->EditText(), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST_F(GuestSsidTest, ApplyComparesSsidsAndKeySlots) {
    struct Case {
        std::function<void()> Change;
        const char* Message;
    };
    const Case cases[] = {
        {[&] { Form->Ed11gSSID3->SetText("master"); }, "The 11g Guest SSID3's SSID is same as Master SSID"},
        {[&] { Form->Ed11gSSID3->SetText("g1"); }, "The 11g Guest SSID1's SSID is same as Guest SSID3"},
        {[&] { Form->Ed11gSSID2->SetText("g1"); }, "The 11g Guest SSID1's SSID is same as Guest SSID2"},
        {[&] { Form->CBox11gKeyIndex2->SetItemIndex(0); }, "The 11g Master SSID's keyindex is same as Guest SSID2"},
        {[&] { Form->CBox11gKeyIndex2->SetItemIndex(3); }, "The 11g Guest SSID2's keyindex is same as Guest SSID3"},
        // A disabled guest is compared with nobody.
        {[&] {
             // The name clashes with guest 1, but the guest is switched off right after, so Apply
             // must pass.
             Form->Ed11gSSID3->SetText("g1");
             Form->Chk11gSSIDStatus3->SetChecked(false);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // The rows are put back before each change, so a case cannot inherit the previous one's
        // clash. List positions count from 0: position 0 is slot 1, the master's, and position 3
        // is slot 4, guest 3's.
        Form->Ed11gSSID1->SetText("g1");
        Form->Ed11gSSID2->SetText("g2");
        Form->Ed11gSSID3->SetText("g3");
        Form->CBox11gKeyIndex1->SetItemIndex(1);
        Form->CBox11gKeyIndex2->SetItemIndex(2);
        Form->CBox11gKeyIndex3->SetItemIndex(3);
        Form->Chk11gSSIDStatus3->SetChecked(true);
        c.Change();
        EXPECT_EQ(Form->ApplyGuestSsidChecks(), c.Message == nullptr) << (c.Message ? c.Message : "none");
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{});
    }
    // A guest that is on puts the radio into the access-point mode.
    EXPECT_EQ(Form->CBox11gAPMode->Text(), "Access Point");
}

TEST_F(GuestSsidTest, ApplyLeavesAHiddenPageAlone) {
    // On a visible page this name is refused, as the first case of the test above shows.
    Form->Ed11gSSID3->SetText("master");
    Form->TabShtMultiSSID->SetTabVisible(false);
    EXPECT_TRUE(Form->ApplyGuestSsidChecks());
    EXPECT_EQ(Shown(), Texts{});
}

}  // namespace
