// The Multi-SSID with VLAN page of the editor for older firmware as a person uses it: entries
// chosen, filled in, saved and deleted; the para value of each security and its reading back; the
// settings that saving an entry changes for the other SSIDs; the switches and the field checks.
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "V240Fixture.h"
#include "V240State.h"

namespace {

using Texts = std::vector<std::string>;

// Fixture that puts the page in one known state before each test: Multi-SSID on, VLAN off, the
// primary SSID open and without WEP. The tests then act through Pick, Save or the form's own
// controls and compare three things: the page's fields, the list rows and the messages. Shown()
// hands over the messages gathered so far and empties the store, so each check covers only what
// happened since the last call.
class MssidVlanTest : public V240Test {
protected:
    void SetUp() override {
        V240Test::SetUp();
        // With this off, SSIDs and pass phrases stand in the para value as plain text; with it on,
        // as decimal codes of three digits.
        Form->State.UseAsciiCodes = false;
        Form->State.VlanEnabled = false;
        Form->State.MasterVlanId = "7";
        // Without WDS support each entry keeps a security of its own; the last test of this class
        // turns it on and expects the opposite.
        Form->State.DeviceCapabilities.Set(Capability::MssidWdsSupported, false);
        Form->State.RadiusServer11g = "10.0.0.5";
        Form->State.RadiusPort11g = "1812";
        Form->State.RadiusSecret11g = "secret";
        Form->State.GroupKeyInterval11g = "1800";
        Form->State.PassPhrase11g = "";
        // The primary SSID: open, no WEP, key 1 active.
        Form->Ed11bSSid->SetText("primary");
        Select(Form->CBox11gAuthType, "Open");
        Select(Form->CBox11gWepStatus, "Disable");
        Select(Form->CBox11gKeyIdx, "1");
        Select(Form->CBox11gAPMode, "Access Point");
        // The page's RADIUS and interval fields start equal to the State values set above. A
        // difference counts as a change to a setting shared by the SSIDs, which could bring a
        // message or alter the State in tests about something else.
        KsEditConstraintExt::SetPanelText(Form->Ed11gMRadiusServer, Form->State.RadiusServer11g);
        Form->Ed11gMRadiusPort->SetText(Form->State.RadiusPort11g);
        Form->Ed11gMRadiusSecret->SetText(Form->State.RadiusSecret11g);
        Form->Ed11gMGrpKeyUpdInteval->SetText(Form->State.GroupKeyInterval11g);
        // LVMultiSSID has rows only while this box is on, and the tests look up their rows there.
        Form->ChkMultiSSIDver->SetChecked(true);
        // Drops whatever the setup itself reported, since many tests compare the whole list of
        // messages.
        Shown();
    }

    // Encryption, Index and Value of a visible row.
    Texts Cells(const std::string& caption) {
        // Subitems count from 0 and leave out the caption. Number 3, not returned here, is the
        // VLAN column; tests that need it read it from the row directly.
        TListItem* row = MssidRow(caption);
        return {row->SubItems()->Strings(2), row->SubItems()->Strings(4), row->SubItems()->Strings(5)};
    }
};

// Each security's para value as Save builds it, and the page's fields when the entry is chosen
// again.
TEST_F(MssidVlanTest, EachSecurityIsSavedAsItsParaValueAndReadBack) {
    // One saved entry and the value expected for it. E lists index, SSID, security, VLAN id, key
    // index, key size, key, pass phrase, key type and cipher; trailing members left out take their
    // defaults.
    struct Case {
        MssidEntry E;
        bool Vlan;
        bool Ascii;
        std::string Value;
    };
    // The last word of each value is the VLAN id: 10 where VLAN is on, 1 where it is off. For WEP
    // the key slot, size and bytes stand before it, so slot 4 with the 64 bit key 0102030405 gives
    // "4 64 0x01 ... 0x05 10". For WPA the cipher and pass phrase take that place. In coded text
    // each character is followed by a blank, the last one too: "abc" gives "097 098 099 ".
    const Case cases[] = {
        {{"MSSID1", "abc"}, false, false, "enable \"abc\" open disable 1"},
        {{"MSSID1", "abc"}, false, true, "enable \"097 098 099 \" open disable 1"},
        {{"MSSID2", "Lab", "Open", "10", "4", "64", "0102030405"},
         true,
         false,
         "enable \"Lab\" open enable 4 64 0x01 0x02 0x03 0x04 0x05 10"},
        {{"MSSID3", "Lab2", "Shared", "", "1", "64", "abcde", "", "ASCII"},
         false,
         false,
         "enable \"Lab2\" shared enable 1 64 0x61 0x62 0x63 0x64 0x65 1"},
        {{"MSSID4", "psk", "WPA-PSK", "", "1", "64", "", "pass phrase", "HEX", "AES"},
         false,
         false,
         "enable \"psk\" wpa-psk enable aes \"pass phrase\" 1"},
        {{"MSSID5", "ab", "WPA2-PSK", "", "1", "64", "", "xy12345678"},
         false,
         true,
         "enable \"097 098 \" wpa2-psk enable auto \"120 121 049 050 051 052 053 054 055 056 \" 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.E.Index + " " + c.E.Security);
        // Set before the save and left alone until the entry is chosen again, so that the value is
        // read back in the same form in which it was written.
        Form->State.UseAsciiCodes = c.Ascii;
        Form->ChkVLANState->SetChecked(c.Vlan);
        Save(c.E);
        EXPECT_EQ(Shown(), Texts{});
        EXPECT_EQ(Cells(c.E.Index)[2], c.Value);
        // The shown list has the "Primary" row on top of the saved entries, the 11g list has not,
        // hence the difference of one. Entries pile up over the loop, so this also holds for more
        // than one.
        EXPECT_EQ(Form->LVMultiSSID11g->Items()->Count(), Form->LVMultiSSID->Items()->Count() - 1);

        // A detour over an unused entry. It blanks the fields, so what they show after the second
        // Pick was read from the saved entry and is not left over from typing.
        Pick(Form->CBoxMIndex, c.E.Index == "MSSID7" ? "MSSID6" : "MSSID7");
        EXPECT_EQ(Form->EdSSID->Text(), "");
        Pick(Form->CBoxMIndex, c.E.Index);
        EXPECT_EQ(Form->EdSSID->Text(), c.E.Ssid);
        EXPECT_EQ(Form->CBoxMSecru->Text(), c.E.Security);
        EXPECT_EQ(Form->EdGroupID->Text(), c.Vlan ? c.E.Vlan : "1");
        // HEX even for the entry saved with an ASCII key: the value holds bytes and not the type
        // they were typed in. "abcde" therefore comes back as 61 62 63 64 65.
        EXPECT_EQ(Form->CBoxKeyType->Text(), "HEX");
        if (c.E.Security == "Open") {
            EXPECT_EQ(Form->CBoxKeyIndex->Text(), "4");
            EXPECT_EQ(Form->EdWepKey->RawText(), "01 02 03 04 05");
            EXPECT_EQ(Form->EdWepKeytoUser->Text(), "0102030405");
        }
        if (c.E.Security == "Shared") {
            EXPECT_EQ(Form->EdWepKey->RawText(), "61 62 63 64 65");
        }
        if (!c.E.PassPhrase.empty()) {
            EXPECT_EQ(Form->Ed11gMPassPhrase->Text(), c.E.PassPhrase);
        }
        if (c.E.Cipher == "AES") {
            EXPECT_EQ(Form->CBox11gMCipherType->Text(), "AES");
        }
    }
}

TEST_F(MssidVlanTest, AValueOutsideTheLayoutsShowsNoSecurity) {
    Save({"MSSID1", "odd"});
    // Written straight into the row, past Save, to get a combination that none of the saved values
    // above has: shared together with disable.
    MssidRow("MSSID1")->SubItems()->SetString(5, "enable \"odd\" shared disable 5");
    Pick(Form->CBoxMIndex, "MSSID2");
    Pick(Form->CBoxMIndex, "MSSID1");
    EXPECT_EQ(Form->EdSSID->Text(), "odd");
    // The key fields are expected at their defaults, 64 bits and ten zeros, and the VLAN id at 1
    // and not at the 5 in the value. The SSID is still taken from it.
    EXPECT_EQ(Form->CBoxKeySize->Text(), "64");
    EXPECT_EQ(Form->EdWepKeytoUser->Text(), "0000000000");
    EXPECT_EQ(Form->EdGroupID->Text(), "1");
}

TEST_F(MssidVlanTest, EntriesKeepTheirOrderAndDeleteRemovesTheSameEntryFromBothLists) {
    // Saved in the order 5, 1, 3 so that a list which merely appended would fail the check for 1,
    // 3, 5.
    Save({"MSSID5", "five"});
    Save({"MSSID1", "one"});
    Save({"MSSID3", "three"});
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Captions(Form->LVMultiSSID), (Texts{"Primary", "MSSID1", "MSSID3", "MSSID5"}));
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), (Texts{"MSSID1", "MSSID3", "MSSID5"}));

    // Nothing selected, or the "Primary" row: nothing happens.
    Form->BtnDeleteMSSID->Click();
    Form->LVMultiSSID->Items()->Item(0)->SetSelected(true);
    Form->BtnDeleteMSSID->Click();
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), (Texts{"MSSID1", "MSSID3", "MSSID5"}));

    // The "Primary" row must be deselected first, or two rows would be selected when the button is
    // pressed.
    Form->LVMultiSSID->Items()->Item(0)->SetSelected(false);
    // Row 2 of the shown list is MSSID3, but in the 11g list, which has no "Primary" row, number 2
    // is MSSID5. Deleting by position in both lists would remove different entries.
    Form->LVMultiSSID->Items()->Item(2)->SetSelected(true);
    Form->BtnDeleteMSSID->Click();
    EXPECT_EQ(Captions(Form->LVMultiSSID), (Texts{"Primary", "MSSID1", "MSSID5"}));
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), (Texts{"MSSID1", "MSSID5"}));
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(MssidVlanTest, SaveRefusesWhatIsMissingOrTakenAndChangesNothing) {
    // The one entry that exists during all the refusals. It supplies the SSID for the clash case,
    // and each refused save must leave it as the only row.
    Save({"MSSID2", "taken"});
    struct Case {
        MssidEntry E;
        bool Vlan;
        std::string Message;
    };
    // Each case breaks one rule: no SSID, no pass phrase, 10 digits where a 128 bit key takes 26
    // (13 bytes of two digits), the primary's SSID, and the SSID of another entry.
    const Case cases[] = {
        {{"MSSID1", ""}, false, "Please input SSID."},
        {{"MSSID1", "x", "WPA-PSK"}, false, "The length of 'passphrase' must be 8 to 63. "},
        {{"MSSID1", "x", "Open", "", "1", "128", "0102030405"}, false, "Please input 26 HEX digitals in MSSID1"},
        {{"MSSID1", "primary"}, false, "The 11g MSSID1's SSID is same as Primary SSID!"},
        {{"MSSID4", "taken"}, false, "The 11g MSSID4's SSID is same as MSSID2"},
    };
    Shown();
    // The missing VLAN id is tried by hand, with the field emptied after the entry was chosen and
    // just before the button is pressed.
    Form->ChkVLANState->SetChecked(true);
    Pick(Form->CBoxMIndex, "MSSID1");
    Form->EdSSID->SetText("x");
    Form->EdGroupID->SetText("");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Shown(), Texts{"Please input VLAN ID."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // Vlan is false in all five cases, which takes back the tick set for the VLAN id check
        // above.
        Form->ChkVLANState->SetChecked(c.Vlan);
        Save(c.E);
        const Texts shown = Shown();
        // Must stop the test when nothing was shown, because back() on an empty vector is
        // undefined. Only the last message is compared, so earlier ones do not matter here.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.Message);
        EXPECT_EQ(Captions(Form->LVMultiSSID11g), Texts{"MSSID2"});
    }
    // The same entry saved again with its own SSID is no clash.
    Form->ChkVLANState->SetChecked(false);
    Save({"MSSID2", "taken", "Shared", "", "1", "64", "0102030405"});
    EXPECT_EQ(Shown(), Texts{});
    // Shows that the second save went through and replaced the entry's security, rather than just
    // staying silent.
    EXPECT_EQ(Cells("MSSID2")[0], "Shared");
}

TEST_F(MssidVlanTest, ThePrimaryEntryKeepsOnlyItsVlanId) {
    Save({"MSSID1", "one"});
    // The choice is called "Primary-SSID" in the box but "Primary" in the list, so the two texts
    // are not interchangeable in these tests.
    Pick(Form->CBoxMIndex, "Primary-SSID");
    EXPECT_EQ(Form->EdSSID->Text(), "primary");
    EXPECT_FALSE(Form->EdSSID->Enabled());
    EXPECT_EQ(Form->CBoxMSecru->Text(), "None");
    EXPECT_FALSE(Form->CBoxMSecru->Enabled());
    // The primary gets another list of securities than the guest entries, whose fourth choice is
    // "WPA-PSK".
    EXPECT_EQ(Items(Form->CBoxMSecru)[3], "Open System/Shared Key");

    Form->BtnAddMSSID->Click();  // VLAN state off: nothing
    EXPECT_EQ(Form->State.MasterVlanId, "7");

    Form->ChkVLANState->SetChecked(true);
    Pick(Form->CBoxMIndex, "Primary-SSID");
    Form->EdGroupID->SetText("42");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Form->State.MasterVlanId, "42");
    // SetUp left this false; after the save it must agree with the ticked box.
    EXPECT_TRUE(Form->State.VlanEnabled);
    EXPECT_EQ(MssidRow("Primary")->SubItems()->Strings(3), "42");
    // MSSID1 was saved while VLAN was off and never given an id, so it shows 1 once VLAN is on.
    EXPECT_EQ(MssidRow("MSSID1")->SubItems()->Strings(3), "1");
    // The primary's id goes to MasterVlanId; saving it must not add a row to the 11g list.
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), Texts{"MSSID1"});
}

TEST_F(MssidVlanTest, TheVlanSwitchLocksMultiSsidAndTheListFollowsTheSwitch) {
    Save({"MSSID1", "one"});
    Form->ChkVLANState->SetChecked(true);
    // VLAN needs Multi-SSID, so while VLAN is on the box stays ticked and cannot be changed.
    // Turning VLAN off only unlocks it and does not untick it.
    EXPECT_TRUE(Form->ChkMultiSSIDver->Checked());
    EXPECT_FALSE(Form->ChkMultiSSIDver->Enabled());
    EXPECT_TRUE(Form->EdGroupID->Enabled());
    Form->ChkVLANState->SetChecked(false);
    EXPECT_TRUE(Form->ChkMultiSSIDver->Checked());
    EXPECT_TRUE(Form->ChkMultiSSIDver->Enabled());
    EXPECT_FALSE(Form->EdGroupID->Enabled());

    Form->ChkMultiSSIDver->SetChecked(false);
    EXPECT_EQ(Form->LVMultiSSID->Items()->Count(), 0);
    EXPECT_FALSE(Form->BtnAddMSSID->Enabled());
    EXPECT_FALSE(Form->CBoxMSecru->Enabled());
    // The 11g list keeps its entries while the shown list is empty. It is what the shown list is
    // filled from again when the box is ticked.
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), Texts{"MSSID1"});
    Form->ChkMultiSSIDver->SetChecked(true);
    EXPECT_EQ(Captions(Form->LVMultiSSID), (Texts{"Primary", "MSSID1"}));

    // The VLAN column follows the state last saved, not the box.
    Form->ChkVLANState->SetChecked(true);
    Save({"MSSID2", "two", "None", "12"});
    EXPECT_EQ(MssidRow("MSSID2")->SubItems()->Strings(3), "12");
    // The 7 comes from the MasterVlanId of SetUp; saving MSSID2 with id 12 must not touch it.
    EXPECT_EQ(MssidRow("Primary")->SubItems()->Strings(3), "7");
    Form->ChkVLANState->SetChecked(false);
    Save({"MSSID3", "three"});
    // Saving one entry with VLAN off changes the column in every row, also for MSSID2, which
    // showed 12 before.
    for (const char* caption : {"Primary", "MSSID1", "MSSID2", "MSSID3"})
        EXPECT_EQ(MssidRow(caption)->SubItems()->Strings(3), "OFF") << caption;
}

TEST_F(MssidVlanTest, VlanIdsOutsideOneTo4094AreReplacedOnLeaving) {
    // Both ends of the range, the first number beyond each end, a text that is no number, and
    // nothing at all.
    for (const char* text : {"1", "4094", "0", "4095", "12a", ""}) {
        SCOPED_TRACE(text);
        Form->EdGroupID->SetText(text);
        // The exit handler is called directly, as setting the text alone does not leave the field.
        // The same goes for the other Exit calls in these tests.
        Form->EdGroupIDExit(Form->EdGroupID);
        const bool valid = std::string(text) == "1" || std::string(text) == "4094";
        EXPECT_EQ(Form->EdGroupID->Text(), valid ? text : "1");
        EXPECT_EQ(Shown(), valid ? Texts{} : Texts{"The VLAN ID is invalid!The range of group id is 1 to 4094."});
    }
    struct Case {
        const char* Ssid;
        const char* Message;
    };
    // A blank is fine inside an SSID but not in front, and a byte above the ASCII range is
    // refused. A refused SSID is cleared, an accepted one stays as typed.
    for (const Case& c : {Case{"a b", ""}, Case{" ab", "The first character of SSID can't be blank."},
                          Case{"caf\xe9", "Invalid valud in secondary SSID."}}) {
        Form->EdSSID->SetText(c.Ssid);
        Form->EdSSIDExit(Form->EdSSID);
        EXPECT_EQ(Form->EdSSID->Text(), *c.Message ? "" : c.Ssid);
        EXPECT_EQ(Shown(), *c.Message ? Texts{c.Message} : Texts{});
    }
}

TEST_F(MssidVlanTest, TheSecurityChoiceDrivesTheKeyAndWpaGroups) {
    Pick(Form->CBoxMIndex, "MSSID1");
    EXPECT_EQ(Items(Form->CBoxMSecru), (Texts{"None", "Open", "Shared", "WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"}));
    EXPECT_FALSE(Form->CBoxKeyIndex->Enabled());

    Pick(Form->CBoxMSecru, "Open");
    EXPECT_TRUE(Form->GBkeysetting->Visible());
    EXPECT_TRUE(Form->CBoxKeyIndex->Enabled());
    // A new entry's key reads as zeros of its size.
    EXPECT_EQ(Form->EdWepKeytoUser->Text(), "0000000000");

    Pick(Form->CBoxMSecru, "WPA-PSK");
    EXPECT_TRUE(Form->GBWPA11g->Visible());
    EXPECT_FALSE(Form->GBkeysetting->Visible());
    EXPECT_EQ(Form->GBWPA11g->Caption(), "PassPhrase Setting");
    EXPECT_EQ(Form->GBWPA11g->Top(), 60);
    EXPECT_TRUE(Form->Ed11gMPassPhrase->Enabled());
    EXPECT_TRUE(Form->Ed11gMGrpKeyUpdInteval->Enabled());
    EXPECT_FALSE(Form->Ed11gMRadiusPort->Enabled());

    // EAP is offered while the primary uses it; the entry shows the shared RADIUS server only.
    Select(Form->CBox11gAuthType, "WPA-EAP");
    // The entry is chosen again after the primary's change, and the list of securities is checked
    // only then: the six from above and three for EAP.
    Pick(Form->CBoxMIndex, "MSSID1");
    EXPECT_EQ(Items(Form->CBoxMSecru).size(), 9u);
    // Changed in the State only, while the field was last set to 1812. Reading 1645 below proves
    // that the choice of EAP fetches the server from the State.
    Form->State.RadiusPort11g = "1645";
    Pick(Form->CBoxMSecru, "WPA2-EAP");
    EXPECT_EQ(Form->GBWPA11g->Caption(), "Radius Server Setting");
    EXPECT_EQ(Form->Ed11gMRadiusPort->Text(), "1645");
    EXPECT_FALSE(Form->Ed11gMRadiusPort->Enabled());
    EXPECT_FALSE(Form->Ed11gMPassPhrase->Enabled());
    EXPECT_TRUE(Form->CBox11gMCipherType->Enabled());
    // With the primary on WPA both key index lists offer slots 1 and 4 only.
    EXPECT_EQ(Items(Form->CBoxKeyIndex), (Texts{"1", "4"}));
    EXPECT_EQ(Items(Form->CBox11gKeyIdx), (Texts{"1", "4"}));
}

TEST_F(MssidVlanTest, TheUserKeyTakesHexDigitsOfTheRightLength) {
    Pick(Form->CBoxMIndex, "MSSID1");
    Pick(Form->CBoxMSecru, "Open");
    char key = 'G';
    // The handler gets the key by reference and sets it to 0 to swallow it. G is no hex digit, so
    // it is refused here but passes once the type is ASCII.
    Form->EdWepKeytoUserKeyPress(Form->EdWepKeytoUser, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Shown(), Texts{"Please input hexadecimal digitals."});
    Pick(Form->CBoxKeyType, "ASCII");
    key = 'G';
    Form->EdWepKeytoUserKeyPress(Form->EdWepKeytoUser, key);
    EXPECT_EQ(key, 'G');
    // The new type discards the key: zeros of the new length.
    EXPECT_EQ(Form->EdWepKeytoUser->Text(), "00000");

    Form->EdWepKeytoUser->SetText("abc");
    Form->EdWepKeytoUserExit(Form->EdWepKeytoUser);
    EXPECT_EQ(Shown(), Texts{"Please input 5 characters."});
    // A lone blank counts as no key, not as a key of the wrong length, so the message differs from
    // the one for "abc".
    Form->EdWepKeytoUser->SetText(" ");
    Form->EdWepKeytoUserExit(Form->EdWepKeytoUser);
    EXPECT_EQ(Shown(), Texts{"No key value in 1th Key."});
    Form->EdWepKeytoUser->SetText("abcde");
    Form->EdWepKeytoUserExit(Form->EdWepKeytoUser);
    // The masked field holds the same key with a blank between the characters; leaving the user
    // field is what carries it over.
    EXPECT_EQ(Form->EdWepKey->RawText(), "a b c d e");
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(MssidVlanTest, AnEmptyIntervalOrPortIsAskedFor) {
    Form->Ed11gMGrpKeyUpdInteval->SetText(" ");
    // A lone blank in the interval counts as empty. Both fields are left before the messages are
    // taken, so their order is checked too.
    Form->Ed11gMGrpKeyUpdIntevalExit(Form->Ed11gMGrpKeyUpdInteval);
    Form->Ed11gMRadiusPort->SetText("");
    Form->Ed11gMRadiusPortExit(Form->Ed11gMRadiusPort);
    EXPECT_EQ(Shown(),
              (Texts{"Please input value in Group Key Update Interval.", "Please input value in Radius Port."}));
}

// ---- What saving an entry does to the others ----

TEST_F(MssidVlanTest, WpaTakesKeySlotsTwoAndThreeFromEverySsid) {
    // Two WEP entries on different sides of the rule: slot 2 is one that WPA claims, slot 4 is
    // not.
    Save({"MSSID1", "one", "Open", "", "2", "64", "0102030405"});
    Save({"MSSID2", "two", "Shared", "", "4", "64", "0a0b0c0d0e"});
    // The primary uses WEP on slot 3.
    Select(Form->CBox11gWepStatus, "Enable");
    Select(Form->CBox11gKeyIdx, "3");
    Shown();
    Save({"MSSID3", "three", "WPA-PSK", "", "1", "64", "", "HEX", "12345678"});
    EXPECT_EQ(Shown(),
              (Texts{"WPA or PSK will use key slot 2 and 3.Other Multiple SSID which uses WEP key 2 and 3 will "
                     "be set to no security"}));
    // Without security, the old value's tail kept after a blank: two blanks before the VLAN id.
    EXPECT_EQ(Cells("MSSID1"), (Texts{"None", "0", "enable \"one\" open disable  1"}));
    EXPECT_EQ(Cells("MSSID2")[0], "Shared");
    // The primary gives up WEP on slot 3: "Open" (the Security page's handler then runs).
    EXPECT_EQ(Form->CBox11gAuthType->Text(), "Open");
    EXPECT_EQ(Items(Form->CBoxKeyIndex), (Texts{"1", "4"}));
    EXPECT_EQ(Items(Form->CBox11gKeyIdx), (Texts{"1", "4"}));
    // The store keeps what the rule changed.
    Form->ChkMultiSSIDver->SetChecked(false);
    Form->ChkMultiSSIDver->SetChecked(true);
    EXPECT_EQ(Cells("MSSID1")[0], "None");
}

TEST_F(MssidVlanTest, AKeySavedForASlotBecomesTheKeyOfEverySsidOnIt) {
    Save({"MSSID1", "one", "Open", "", "1", "64", "0102030405"});
    // The primary is on slot 1 since SetUp, so with WEP on it shares that slot with MSSID1, and a
    // key saved for slot 1 has to reach both.
    Select(Form->CBox11gWepStatus, "Enable");
    Form->Ed11gWepKey1->SetText("AA BB CC DD EE");
    Shown();
    const std::string key13 = "0102030405060708090A0B0C0D";
    // MSSID4 uses slot 1; the number of an entry and its key slot are unrelated. The new key is
    // also longer, so MSSID1 must change from 64 to 128 bits and from 5 bytes to 13.
    Save({"MSSID4", "four", "Shared", "", "1", "128", key13});
    EXPECT_EQ(Shown(), Texts{"Key value is used by SSID!Change key value affects other SSID setting!"});
    EXPECT_EQ(Cells("MSSID1")[2],
              "enable \"one\" open enable 1 128 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D 1");
    EXPECT_EQ(Form->CBox11gWepKeyLen1->Text(), "128");
    EXPECT_EQ(Form->Ed11gWepKey1toUser->Text(), key13);

    // Saved again on its own slot, an entry shares with nobody.
    Select(Form->CBox11gWepStatus, "Disable");
    // Moves MSSID1 from slot 1, which MSSID4 still uses, to slot 4, which nobody else has. The key
    // changes as well, yet no other SSID is affected.
    Save({"MSSID1", "one", "Open", "", "4", "64", "0102030405"});
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(MssidVlanTest, TheSharedIntervalAndRadiusServerComeFromThePage) {
    Save({"MSSID1", "psk", "WPA-PSK", "", "1", "64", "", "HEX", "12345678"});
    Pick(Form->CBoxMIndex, "MSSID2");
    Form->EdSSID->SetText("plain");
    Form->Ed11gMGrpKeyUpdInteval->SetText("3600");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Shown(), (Texts{"Group Key Update Interval is used by SSID!To change Group Key Update Interval affects "
                              "other SSID settings."}));
    // The new interval must reach both the State and the Security page's own field, or the two
    // pages would show different values for one shared setting.
    EXPECT_EQ(Form->State.GroupKeyInterval11g, "3600");
    EXPECT_EQ(Form->Ed11gGrpKeyUpdInteval->Text(), "3600");

    // An EAP entry on a changed RADIUS server: no message, the server is everyone's.
    Select(Form->CBox11gAuthType, "WPA-EAP");
    // Makes MSSID2 look like an EAP entry by writing its Encryption cell, without saving it as
    // one.
    MssidRow("MSSID2")->SubItems()->SetString(2, "WPA-EAP");
    Pick(Form->CBoxMIndex, "MSSID3");
    Form->EdSSID->SetText("three");
    Form->Ed11gMGrpKeyUpdInteval->SetText("900");
    Form->Ed11gMRadiusSecret->SetText("other");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Form->State.RadiusSecret11g, "other");
    EXPECT_EQ(Form->Ed11gRadiusSecret->Text(), "other");
}

TEST_F(MssidVlanTest, UnderWdsWithApEverySsidTakesThePrimarysSecurity) {
    Save({"MSSID1", "one"});
    Save({"MSSID2", "two", "WPA-PSK", "5", "1", "64", "", "HEX", "12345678"});
    Form->State.DeviceCapabilities.Set(Capability::MssidWdsSupported, true);
    // The mode is added to the box before it is selected; the capability set above and this mode
    // together put the entries under the primary's security.
    Form->CBox11gAPMode->Items()->Add("WDS with AP");
    Select(Form->CBox11gAPMode, "WDS with AP");
    Select(Form->CBox11gAuthType, "Open");
    Select(Form->CBox11gWepStatus, "Enable");
    Pick(Form->CBox11gWepKeyAH1, "HEX");
    Pick(Form->CBox11gWepKeyLen1, "64");
    Form->Ed11gWepKey1->SetText("11 22 33 44 55");
    Form->Ed11gWepKey1toUser->SetText("1122334455");

    // A new entry shows the primary's security and cannot choose another.
    Pick(Form->CBoxMIndex, "MSSID3");
    EXPECT_EQ(Form->CBoxMSecru->Text(), "Open");
    EXPECT_FALSE(Form->CBoxMSecru->Enabled());
    EXPECT_EQ(Form->EdWepKey->RawText(), "11 22 33 44 55");
    Form->EdSSID->SetText("three");
    Form->BtnAddMSSID->Click();
    Shown();
    // The two older entries must have been rewritten as well, not just the new one. The primary's
    // 11 22 33 44 55 appears as 0x11 to 0x55 in each value, while each SSID stays its own. MSSID2
    // was given VLAN id 5, but VLAN is off, so its value ends in 1.
    for (const char* caption : {"MSSID1", "MSSID2", "MSSID3"}) {
        const std::string ssid = std::string(caption) == "MSSID1"   ? "one"
                                 : std::string(caption) == "MSSID2" ? "two"
                                                                    : "three";
        EXPECT_EQ(Cells(caption),
                  (Texts{"Open", "1", "enable \"" + ssid + "\" open enable 1 64 0x11 0x22 0x33 0x44 0x55 1"}))
            << caption;
    }
}

}  // namespace
