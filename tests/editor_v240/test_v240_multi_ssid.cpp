// The Multi-SSID page of the editor for older firmware: the three guest SSIDs, their switches,
// key fields and key slots (Apply's checks of the page: test_v240_apply.cpp).
#include <string>
#include <vector>

#include "V240Fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Fixture for the guest page: Multi-SSID on, the master open, without WEP and on key slot 1. Tests
// choose values through Pick, which runs the change handlers, or call a handler with the control
// it is to treat as the sender, and then look at the enabled states, key fields and messages.
class GuestSsidTest : public V240Test {
protected:
    void SetUp() override {
        V240Test::SetUp();
        Select(Form->CBox11gAuthType, "Open");
        Select(Form->CBox11gWepStatus, "Disable");
        Select(Form->CBox11gKeyIdx, "1");
        // A key index box that is disabled does not count as using its slot, so the master causes
        // no clash until a test enables the box.
        Form->CBox11gKeyIdx->SetEnabled(false);
        Form->ChkMultiSSID->SetChecked(true);
        Shown();
    }
    // The four key controls of guest g. g runs from 1 to 3 and is not checked; anything else would
    // read outside the array. The form keeps ownership of the controls.
    std::vector<TControl*> KeyControls(int g) {
        TControl* all[3][4] = {
            {Form->CBox11gKeyIndex1, Form->CBox11gKeySize1, Form->CBox11gKeyType1, Form->MEd11gKeyValue1},
            {Form->CBox11gKeyIndex2, Form->CBox11gKeySize2, Form->CBox11gKeyType2, Form->MEd11gKeyValue2},
            {Form->CBox11gKeyIndex3, Form->CBox11gKeySize3, Form->CBox11gKeyType3, Form->MEd11gKeyValue3}};
        return {std::begin(all[g - 1]), std::end(all[g - 1])};
    }
    void ExpectKeyControls(int g, bool enabled) {
        for (TControl* c : KeyControls(g)) EXPECT_EQ(c->Enabled(), enabled) << c->Name();
    }
};

TEST_F(GuestSsidTest, AGuestOnIsUsableAndItsKeyFollowsItsSecurity) {
    EXPECT_TRUE(Form->Chk11gVLanStatus->Checked());
    EXPECT_TRUE(Form->Chk11gSSIDStatus2->Enabled());
    Pick(Form->CBox11gSecurity2, "Open");
    ExpectKeyControls(2, true);
    Pick(Form->CBox11gSecurity2, "None");
    ExpectKeyControls(2, false);

    Form->Chk11gSSIDStatus2->SetChecked(false);
    EXPECT_FALSE(Form->Ed11gSSID2->Enabled());
    EXPECT_FALSE(Form->CBox11gSecurity2->Enabled());

    // Multi-SSID off: every guest off and locked.
    Form->ChkMultiSSID->SetChecked(false);
    for (TCheckBox* box : {Form->Chk11gSSIDStatus1, Form->Chk11gSSIDStatus3, Form->Chk11gVLanStatus}) {
        EXPECT_FALSE(box->Checked()) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
}

TEST_F(GuestSsidTest, GuestsTurnSuperGOffAndFollowTheMastersWep) {
    // Guest 1 goes off first, so that ticking it later is a real change, made when Super G and the
    // master's WPA-PSK are already set.
    Form->Chk11gSSIDStatus1->SetChecked(false);
    Select(Form->CBox11gSuperG, "Super G with Static Turbo");
    Select(Form->CBox11gAuthType, "WPA-PSK");
    Select(Form->CBox11gWepStatus, "Enable");
    Form->Chk11gSSIDStatus1->SetChecked(true);
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Disable");
    EXPECT_TRUE(Form->Ed11gSSID1->Enabled());
    // Under a WPA-PSK master the guest may have its own SSID but not choose its security.
    EXPECT_FALSE(Form->CBox11gSecurity1->Enabled());
}

TEST_F(GuestSsidTest, KeyTypeAndSizeMaskTheKeyAfresh) {
    Pick(Form->CBox11gSecurity1, "Shared");
    Pick(Form->CBox11gKeyType1, "HEX");
    Pick(Form->CBox11gKeySize1, "64");
    Form->MEd11gKeyValue1->SetText("01 02 03 04 05");
    Pick(Form->CBox11gKeyType1, "ASCII");
    // Five zeros with blanks between them: the old key is dropped, not converted. At 128 bits it
    // is 13 characters and 12 blanks, which makes the 25 below.
    EXPECT_EQ(Form->MEd11gKeyValue1->RawText(), "0 0 0 0 0");
    Pick(Form->CBox11gKeySize1, "128");
    EXPECT_EQ(Form->MEd11gKeyValue1->RawText().size(), 25u);

    // The three guests share one handler, which tells them apart by the sender's Tag. There is no
    // guest 4, so it has to throw.
    Form->CBox11gKeySize2->SetTag(4);
    EXPECT_THROW(Form->CBox11gKeySize1Change(Form->CBox11gKeySize2), Exception);
}

TEST_F(GuestSsidTest, AKeySlotInUseIsReportedAndKept) {
    struct Case {
        bool MasterEnabled;
        bool Guest1Enabled;
        const char* Message;
    };
    // Guest 3 picks slot 2; the master and guest 1 show 2 as well, guest 2 shows 2 and is on.
    for (const Case& c : {Case{true, true, "The 11g Guest SSID's keyindex is same as Master SSID"},
                          Case{false, true, "The 11g Guest SSID's keyindex is same as Master SSID 1"},
                          Case{false, false, "The 11g Guest SSID's keyindex is same as Master SSID 2"}}) {
        Select(Form->CBox11gKeyIdx, "2");
        Form->CBox11gKeyIdx->SetEnabled(c.MasterEnabled);
        for (TComboBox* index : {Form->CBox11gKeyIndex1, Form->CBox11gKeyIndex2}) {
            Select(index, "2");
            index->SetEnabled(true);
        }
        Form->CBox11gKeyIndex1->SetEnabled(c.Guest1Enabled);
        // From the second round on the box already shows 2, so the message depends on Pick running
        // the change handler even when the text stays the same.
        Pick(Form->CBox11gKeyIndex3, "2");
        EXPECT_EQ(Shown(), Texts{c.Message});
        EXPECT_EQ(Form->CBox11gKeyIndex3->Text(), "2");
    }
}

TEST_F(GuestSsidTest, AGuestSsidMustHoldTextNotStartingWithABlank) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    for (const Case& c :
         {Case{"", "Please input SSID"}, Case{" lab", "The first character can't be blank"}, Case{"guest lab", ""}}) {
        Form->Ed11gSSID3->SetText(c.Text);
        // Guest 1's handler serves guest 3 here: it checks the box passed as the sender.
        Form->Ed11gSSID1Exit(Form->Ed11gSSID3);
        EXPECT_EQ(Shown(), *c.Message ? Texts{c.Message} : Texts{}) << c.Text;
    }
}

}  // namespace
