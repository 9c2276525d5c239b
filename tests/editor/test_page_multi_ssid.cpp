// The Multi-SSID page with VLANs as a person uses it: profiles chosen, filled in, saved and
// deleted; what each security shows; the key slots and keys the profiles share with the primary
// SSID; and what the writer then writes.
#include "ConfigText.h"
#include "KsEditConstraintExt.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;

// These tests begin with an open primary SSID without WEP on key slot 1, VLAN ids in use with 3
// for the primary, and seven unused profiles. The inherited Save helper fills in the page from an
// entry and presses the save button; its messages are then collected with Shown(), which also
// empties them.
class MultiSsidTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Device("V2.50us");
        // Version 2 selects the page with VLANs. Each of the seven profiles has its own para and
        // accounting line, while the WMM and broadcast switches stand seven to a line, in profile
        // order.
        ASSERT_EQ(Load({"80211g_MSSID_supported=enable",
                        "80211g_mssid_version=2",
                        "80211g_ap_mode=normal",
                        "80211g_ssid=\"primary\"",
                        "80211g_auth_type=open",
                        "80211g_wep_status=disable",
                        "80211g_active_key_index=1",
                        "80211g_multiple_ssid_state=enable",
                        "80211g_vlan_state=enable",
                        "80211g_master_vlan_id=3",
                        "80211g_group_key_update_interval=1800",
                        "80211g_radius_server=10.0.0.5",
                        "80211g_radius_port=1812",
                        "80211g_account_server=0.0.0.0",
                        "80211g_account_port=1813",
                        "80211g_mssid_secondary1_para=disable",
                        "80211g_mssid_secondary2_para=disable",
                        "80211g_mssid_secondary3_para=disable",
                        "80211g_mssid_secondary4_para=disable",
                        "80211g_mssid_secondary5_para=disable",
                        "80211g_mssid_secondary6_para=disable",
                        "80211g_mssid_secondary7_para=disable",
                        "80211g_mssid_secondary1_account_setting=disable 0.0.0.0 1813",
                        "80211g_mssid_secondary2_account_setting=disable 0.0.0.0 1813",
                        "80211g_mssid_secondary3_account_setting=disable 0.0.0.0 1813",
                        "80211g_mssid_secondary4_account_setting=disable 0.0.0.0 1813",
                        "80211g_mssid_secondary5_account_setting=disable 0.0.0.0 1813",
                        "80211g_mssid_secondary6_account_setting=disable 0.0.0.0 1813",
                        "80211g_mssid_secondary7_account_setting=disable 0.0.0.0 1813",
                        "80211g_mssid_secondary_wmm=enable enable enable enable enable enable enable",
                        "80211g_mssid_secondary_broadcast=enable enable enable enable enable enable enable"}),
                  0);
        ASSERT_TRUE(Form->TabShtMultiSSIDver->TabVisible());
        ASSERT_TRUE(Form->ChkMultiSSIDver->Checked());
        Shown();
    }

    // Columns count from 0 and leave out the caption. The tests use 0 for the SSID, 2 for the
    // security, 3 for the VLAN id, 4 for the key slot and 5 for the para value, the text that goes
    // into the configuration.
    static std::string Column(TListItem* row, int column) { return row->SubItems()->Strings(column); }
};

TEST_F(MultiSsidTest, ProfilesKeepTheirOrderAndTheWriterFillsTheGaps) {
    // Profile 5 is saved before profile 2, so the order expected below must come from the profile
    // number and not from the order of saving.
    Save({"MSSID5", "five"});
    Save({"MSSID2", "two"});
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Captions(Form->LVMultiSSID), (Texts{"Primary", "MSSID2", "MSSID5"}));
    // The second list is the master list behind the page. It holds profiles alone, without the
    // primary's row.
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), (Texts{"MSSID2", "MSSID5"}));
    // This is the shortest layout: state, quoted SSID, authentication, encryption switch and VLAN
    // id. The final 1 is the VLAN id, not a key slot.
    EXPECT_EQ(Column(MssidRow("MSSID2"), 5), "enable \"two\" open disable 1");

    Form->TabShtMultiSSIDver->SetTabVisible(true);
    const std::vector<std::string> lines = PageTest::Save();
    // The lists hold two rows, yet seven para lines must be written, so the numbers without a row
    // are written as "disable". The comparison is exact down to the blank before the equals sign,
    // which the accounting, WMM and broadcast lines have and the para lines lack.
    EXPECT_EQ(
        LinesStarting(lines, "80211g_mssid_secondary"),
        (Texts{"80211g_mssid_secondary1_para=disable", "80211g_mssid_secondary2_para=enable \"two\" open disable 1",
               "80211g_mssid_secondary3_para=disable", "80211g_mssid_secondary4_para=disable",
               "80211g_mssid_secondary5_para=enable \"five\" open disable 1", "80211g_mssid_secondary6_para=disable",
               "80211g_mssid_secondary7_para=disable", "80211g_mssid_secondary1_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary2_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary3_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary4_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary5_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary6_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary7_account_setting =disable 0.0.0.0 1813",
               "80211g_mssid_secondary_wmm =enable enable enable enable enable enable enable",
               "80211g_mssid_secondary_broadcast =enable enable enable enable enable enable enable"}));
}

TEST_F(MultiSsidTest, AnOpenProfileCarriesItsKeySlotKeyAndVlan) {
    // The entry's fields are profile, SSID, security, VLAN id, key slot, key size and key. Ten hex
    // digits are 5 bytes or 40 bits, which with the 24-bit initialisation vector make the size 64.
    Save({"MSSID1", "Lab", "Open", "12", "2", "64", "0102030405"});
    EXPECT_EQ(Shown(), Texts{});
    TListItem* lab = MssidRow("MSSID1");
    // With WEP on, slot, size and key bytes come between the encryption switch and the VLAN id:
    // slot 2, size 64, five bytes, VLAN 12.
    EXPECT_EQ(Column(lab, 5), "enable \"Lab\" open enable 2 64 0x01 0x02 0x03 0x04 0x05 12");
    EXPECT_EQ(Column(lab, 2), "Open");
    EXPECT_EQ(Column(lab, 3), "12");
    EXPECT_EQ(Column(lab, 4), "2");

    // Chosen again, the profile shows what was saved.
    Pick(Form->CBoxMIndex, "MSSID3");
    // Choosing an unused profile empties the entry fields. The values read for MSSID1 afterwards
    // must therefore come from its row and not be left over from typing.
    EXPECT_EQ(Form->EdSSID->Text(), "");
    Pick(Form->CBoxMIndex, "MSSID1");
    EXPECT_EQ(Form->EdSSID->Text(), "Lab");
    EXPECT_EQ(Form->CBoxMSecru->Text(), "Open");
    EXPECT_EQ(Form->EdGroupID->Text(), "12");
    EXPECT_EQ(Form->CBoxKeyIndex->Text(), "2");
    // The key lives in two edits: one shows it in groups of two digits, the other, in which a
    // person types, without separators. Both have to be filled.
    EXPECT_EQ(Form->EdWepKey->Text(), "01 02 03 04 05");
    EXPECT_EQ(Form->EdWepKeytoUser->Text(), "0102030405");
}

TEST_F(MultiSsidTest, AnAsciiKeyIsStoredAsItsCodesAndComesBackAsHex) {
    Save({"MSSID1", "Lab", "Shared", "", "1", "64", "abcde", "", "ASCII"});
    EXPECT_EQ(Shown(), Texts{});
    // Each character is stored as its code, so "abcde" becomes 0x61 to 0x65. The 1 before 64 is
    // the key slot, the last 1 the VLAN id.
    EXPECT_EQ(Column(MssidRow("MSSID1"), 5), "enable \"Lab\" shared enable 1 64 0x61 0x62 0x63 0x64 0x65 1");
    Pick(Form->CBoxMIndex, "MSSID2");
    Pick(Form->CBoxMIndex, "MSSID1");
    // The para value has no place for the entry type, so a key typed as ASCII can come back only
    // as hex digits.
    EXPECT_EQ(Form->CBoxKeyType->Text(), "HEX");
    EXPECT_EQ(Form->EdWepKey->Text(), "61 62 63 64 65");
}

TEST_F(MultiSsidTest, SaveRefusesWhatIsMissingOrTaken) {
    // This profile supplies the taken name for the last case, and it must remain the sole profile
    // through the refusals.
    Save({"MSSID1", "taken"});
    Shown();
    struct Case {
        MssidEntry P;
        Texts Messages;
    };
    // The cases cover a missing SSID, a missing passphrase, a key two digits short, and an SSID
    // that equals the primary's or another profile's. The last two are separate comparisons with
    // separate messages.
    const Case cases[] = {
        {{"MSSID2", ""}, {"Please input SSID."}},
        {{"MSSID2", "x", "WPA-PSK"}, {"The length of 'passphrase' must be 8 to 63. "}},
        // Leaving the short key says so, and Save refuses it.
        {{"MSSID2", "x", "Open", "", "1", "64", "01020304"},
         {"Please input 10 characters.", "Please input 10 HEX digitals in MSSID2"}},
        {{"MSSID2", "primary"}, {"The 11g MSSID2's SSID is same as Primary SSID!"}},
        {{"MSSID2", "taken"}, {"The 11g MSSID2's SSID is same as MSSID1"}},
    };
    for (const Case& c : cases) {
        Save(c.P);
        EXPECT_EQ(Shown(), c.Messages) << c.P.Ssid;
        // A refused profile must not reach the master list, not even in part.
        EXPECT_EQ(Captions(Form->LVMultiSSID11g), Texts{"MSSID1"}) << c.P.Ssid;
    }
    // An empty VLAN id while VLAN ids are used.
    Pick(Form->CBoxMIndex, "MSSID2");
    // The fields are filled by hand because an entry with an empty VLAN id goes through the Save
    // helper without this message, as the ASCII key test shows.
    Form->EdSSID->SetText("x");
    Form->EdGroupID->SetText("");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Shown(), Texts{"Please input VLAN ID."});
    // A profile without security needs no key, whatever the key entry holds.
    Save({"MSSID2", "x", "None", "7", "1", "64", ""});
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), (Texts{"MSSID1", "MSSID2"}));
}

TEST_F(MultiSsidTest, WpaTakesKeySlotsTwoAndThreeFromTheOthersOnce) {
    // The two profiles sit on the slots that WPA claims, one as open and one as shared, so both
    // kinds of WEP are seen losing their key.
    Save({"MSSID1", "Lab", "Open", "12", "2", "64", "0102030405"});
    Save({"MSSID2", "Cafe", "Shared", "13", "3", "64", "0A0B0C0D0E"});
    Shown();
    // Slot 1 and size 64 in this entry have no effect: a WPA para value carries a cipher and, for
    // PSK, a passphrase in place of slot, size and key.
    Save({"MSSID3", "Staff", "WPA2-PSK", "14", "1", "64", "", "staff phrase"});
    EXPECT_EQ(Shown(), Texts{"WPA or PSK will use key slot 2 and 3.Other Multiple SSID which uses WEP key 2 and 3 "
                             "will be set to no security"});
    TListItem* lab = MssidRow("MSSID1");
    // The profile stays enabled and keeps its SSID and VLAN id 12. Slot, size and key are dropped
    // from the value, the security column shows None and the slot column 0.
    EXPECT_EQ(Column(lab, 5), "enable \"Lab\" open disable 12");
    EXPECT_EQ(Column(lab, 2), "None");
    EXPECT_EQ(Column(lab, 4), "0");
    // Shared authentication is turned into open as well, since shared makes no sense once
    // encryption is off.
    EXPECT_EQ(Column(MssidRow("MSSID2"), 5), "enable \"Cafe\" open disable 13");
    EXPECT_EQ(Column(MssidRow("MSSID3"), 5), "enable \"Staff\" wpa2-psk enable auto \"staff phrase\" 14");
    // Slots 2 and 3 must vanish from this page's list and from the 11g page's list alike, or the
    // primary could still be put on a slot in use by WPA.
    EXPECT_EQ(Items(Form->CBoxKeyIndex), (Texts{"1", "4"}));
    EXPECT_EQ(Items(Form->CBox11gKeyIdx), (Texts{"1", "4"}));
    // The master list took the changes.
    EXPECT_EQ(Form->LVMultiSSID11g->Items()->Item(0)->SubItems()->Strings(5), "enable \"Lab\" open disable 12");

    // Deleting the WPA profile gives the slots back.
    Form->LVMultiSSID->SetSelected(MssidRow("MSSID3"));
    Form->BtnDeleteMSSID->Click();
    EXPECT_EQ(Captions(Form->LVMultiSSID), (Texts{"Primary", "MSSID1", "MSSID2"}));
    EXPECT_EQ(Items(Form->CBoxKeyIndex), (Texts{"1", "2", "3", "4"}));
}

TEST_F(MultiSsidTest, APrimaryOnAWpaSlotLosesItsWepButKeepsNoParaValue) {
    // The fixture's primary has no WEP and sits on slot 1, so the test starts over with a primary
    // that uses WEP on slot 2.
    ResetUnitState();
    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=2", "80211g_ap_mode=normal",
                    "80211g_ssid=\"primary\"", "80211g_auth_type=open", "80211g_wep_status=enable",
                    "80211g_active_key_index=2", "80211g_multiple_ssid_state=enable"}),
              0);
    // Checks the starting point: were the primary not on slot 2, the rest would pass or fail for
    // the wrong reason.
    ASSERT_EQ(Column(MssidRow("Primary"), 4), "2");
    Shown();
    Save({"MSSID1", "Staff", "WPA-PSK", "", "1", "64", "", "staff phrase"});
    EXPECT_EQ(Shown(), Texts{"WPA or PSK will use key slot 2 and 3.Other Multiple SSID which uses WEP key 2 and 3 "
                             "will be set to no security"});
    // The authentication stays as it was; it is the WEP switch that goes off.
    EXPECT_EQ(Form->CBox11gAuthType->Text(), "Open");
    EXPECT_EQ(Form->CBox11gWepStatus->Text(), "Disable");
    // The primary's settings travel in their own lines, never as a para value.
    EXPECT_EQ(Column(MssidRow("Primary"), 5), "");
}

TEST_F(MultiSsidTest, ASharedIntervalChangedOnARefusedSaveStaysChanged) {
    // A saved WPA-PSK profile makes the interval a shared setting. That is why changing it for
    // MSSID2 below raises the warning.
    Save({"MSSID1", "Staff", "WPA-PSK", "", "1", "64", "", "staff phrase"});
    Shown();
    Pick(Form->CBoxMIndex, "MSSID2");
    Pick(Form->CBoxMSecru, "WPA-PSK");
    // The primary's own name is used so that the save is sure to be refused after the interval has
    // been dealt with.
    Form->EdSSID->SetText("primary");
    Form->Ed11gMPassPhrase->SetText("other phrase");
    Form->Ed11gMGrpKeyUpdInteval->SetText("2400");
    Form->BtnAddMSSID->Click();
    // The order of the two messages matters: the warning about the interval comes before the SSID
    // comparison, so the new interval is already in place when the save is refused.
    EXPECT_EQ(Shown(), (Texts{"Group Key Update Interval is used by SSID!To change Group Key Update Interval affects "
                              "other SSID settings.",
                              "The 11g MSSID2's SSID is same as Primary SSID!"}));
    // The new value has reached both the shared state and the 11g page's edit, and the refusal
    // takes neither back. Whoever reorders the checks in the save must expect this to change.
    EXPECT_EQ(Form->State.GroupKeyInterval11g, "2400");
    EXPECT_EQ(Form->Ed11gGrpKeyUpdInteval->Text(), "2400");
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), Texts{"MSSID1"});
}

TEST_F(MultiSsidTest, DeleteResetsTheAccountingRowAndIgnoresThePrimary) {
    Save({"MSSID3", "three"});
    TListItems* settings = Form->LVAddMultiSSID11g->Items();
    // Row 2 of this list belongs to MSSID3, as rows count from 0. It is given values other than
    // the defaults so that the reset can be seen.
    settings->Item(2)->SubItems()->SetString(0, "enable 10.0.0.9 1813");
    settings->Item(2)->SubItems()->SetString(1, "disable");
    // The address and port on the 11g page differ from those in the row, which shows where the
    // reset takes its values from.
    KsEditConstraintExt::SetPanelText(Form->Panel11gAccountServer, "10.0.0.7");
    Form->Ed11gAccountingPort->SetText("1646");

    // The primary has a row in the list but cannot be deleted. The button must do nothing, and
    // without a message, as the last check confirms.
    Form->LVMultiSSID->SetSelected(MssidRow("Primary"));
    Form->BtnDeleteMSSID->Click();
    EXPECT_EQ(Captions(Form->LVMultiSSID), (Texts{"Primary", "MSSID3"}));

    Form->LVMultiSSID->SetSelected(MssidRow("MSSID3"));
    Form->BtnDeleteMSSID->Click();
    EXPECT_EQ(Captions(Form->LVMultiSSID), Texts{"Primary"});
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), Texts{});
    EXPECT_EQ(settings->Item(2)->SubItems()->Strings(0), "disable 10.0.0.7 1646");
    EXPECT_EQ(settings->Item(2)->SubItems()->Strings(1), "enable");
    EXPECT_EQ(settings->Item(2)->SubItems()->Strings(2), "enable");
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(MultiSsidTest, WithoutVlanIdsProfilesGetVlanOneAndTheColumnShowsOff) {
    Form->ChkVLANState->SetChecked(false);
    EXPECT_FALSE(Form->EdGroupID->Enabled());
    // Giving up VLAN ids must not lock the switch for the profiles themselves, which work without
    // them.
    EXPECT_TRUE(Form->ChkMultiSSIDver->Enabled());
    Save({"MSSID1", "novlan"});
    // The para value always needs a VLAN id in last place, so 1 is stored while the column shows
    // OFF.
    EXPECT_EQ(Column(MssidRow("MSSID1"), 5), "enable \"novlan\" open disable 1");
    EXPECT_EQ(Column(MssidRow("MSSID1"), 3), "OFF");
    EXPECT_EQ(Column(MssidRow("Primary"), 3), "OFF");

    // Saving the primary SSID changes its VLAN id only while VLAN ids are used.
    Pick(Form->CBoxMIndex, "Primary-SSID");
    // The text is put into a disabled edit, which code can do though a person cannot. Saving must
    // still ignore it and leave the loaded id 3.
    Form->EdGroupID->SetText("44");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Form->State.MasterVlanId, "3");
    Form->ChkVLANState->SetChecked(true);
    Pick(Form->CBoxMIndex, "Primary-SSID");
    Form->EdGroupID->SetText("44");
    Form->BtnAddMSSID->Click();
    EXPECT_EQ(Form->State.MasterVlanId, "44");
    EXPECT_EQ(Column(MssidRow("Primary"), 3), "44");
    // The profile's stored id comes back into view once VLAN ids are used again; the column had
    // merely hidden it.
    EXPECT_EQ(Column(MssidRow("MSSID1"), 3), "1");
    // Saving the primary goes through the same button but must not add a row for it to the master
    // list.
    EXPECT_EQ(Captions(Form->LVMultiSSID11g), Texts{"MSSID1"});
}

TEST_F(MultiSsidTest, FieldChecksOnLeaving) {
    struct Case {
        TEdit* Edit;
        const char* Typed;
        const char* Message;  // "" for none
        const char* After;
    };
    // After says what the field holds once the message is gone. A bad VLAN id becomes 1 and a bad
    // SSID is emptied. A blank interval or port stays as typed, while one out of range is
    // replaced: 299 by 1800 and 65536 by 1. The limits themselves, 4094 and 300, are tried as well
    // and must pass.
    const Case cases[] = {
        {Form->EdGroupID, "4095", "The VLAN ID is invalid!The range of group id is 1 to 4094.", "1"},
        {Form->EdGroupID, "0", "The VLAN ID is invalid!The range of group id is 1 to 4094.", "1"},
        {Form->EdGroupID, "", "The VLAN ID is invalid!The range of group id is 1 to 4094.", "1"},
        {Form->EdGroupID, "4094", "", "4094"},
        {Form->EdSSID, " lead", "The first character of SSID can't be blank.", ""},
        {Form->EdSSID, "caf\xe9", "Invalid valud in secondary SSID.", ""},
        {Form->EdSSID, "plain", "", "plain"},
        {Form->Ed11gMGrpKeyUpdInteval, " ", "Please input value in Group Key Update Interval.", " "},
        {Form->Ed11gMGrpKeyUpdInteval, "299", "Error: Available value is 300~9999999", "1800"},
        {Form->Ed11gMGrpKeyUpdInteval, "300", "", "300"},
        {Form->Ed11gMRadiusPort, "", "Please input value in Radius Port.", ""},
        {Form->Ed11gMRadiusPort, "65536", "Error: Available value is 1~65535", "1"},
    };
    Pick(Form->CBoxMIndex, "MSSID1");
    for (const Case& c : cases) {
        c.Edit->SetText(c.Typed);
        c.Edit->OnExit(c.Edit);
        const Texts shown = Shown();
        if (*c.Message) {
            // Stops the test when there is not exactly one message, because shown[0] is read next.
            ASSERT_EQ(shown.size(), 1u) << c.Typed;
            // Just the beginning is compared, so a message may carry more text after the part
            // given in the case.
            EXPECT_EQ(shown[0].substr(0, std::string(c.Message).size()), c.Message) << c.Typed;
        } else {
            EXPECT_EQ(shown, Texts{}) << c.Typed;
        }
        EXPECT_EQ(c.Edit->Text(), c.After) << c.Typed;
    }
}

TEST_F(MultiSsidTest, TheKeyIsTypedWithoutSeparatorsAndShownInGroups) {
    Pick(Form->CBoxMIndex, "MSSID1");
    Pick(Form->CBoxMSecru, "Open");
    Pick(Form->CBoxKeySize, "64");
    char g = 'g';
    // The handler receives the character by reference and sets it to 0 to swallow it, hence a
    // variable and not a literal.
    Form->EdWepKeytoUser->OnKeyPress(Form->EdWepKeytoUser, g);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(Shown(), Texts{"Please input hexadecimal digitals."});
    // Backspace has to pass the hex filter, or a typed digit could not be removed. Digits and
    // letters of either case pass too.
    for (char passes : {'\b', 'F', '0', 'a'}) {
        // The handler may change its argument, so it gets a copy and the original is kept for the
        // comparison.
        char c = passes;
        Form->EdWepKeytoUser->OnKeyPress(Form->EdWepKeytoUser, c);
        EXPECT_EQ(c, passes);
    }
    EXPECT_EQ(Shown(), Texts{});

    // Nine digits are one short of the ten that size 64 needs.
    Form->EdWepKeytoUser->SetText("012345678");
    Form->EdWepKeytoUser->OnExit(Form->EdWepKeytoUser);
    EXPECT_EQ(Shown(), Texts{"Please input 10 characters."});
    Form->EdWepKeytoUser->SetText("0123456789");
    Form->EdWepKeytoUser->OnExit(Form->EdWepKeytoUser);
    EXPECT_EQ(Shown(), Texts{});
    // Leaving the typing edit with a full key is what carries it over to the grouped edit.
    EXPECT_EQ(Form->EdWepKey->Text(), "01 23 45 67 89");

    // A new size or type empties the key; ASCII takes characters.
    Pick(Form->CBoxKeySize, "128");
    EXPECT_EQ(Form->EdWepKey->Text(), "");
    // Size 128 stands for 13 key bytes: 26 hex digits here, and 13 characters once the type is
    // ASCII.
    EXPECT_EQ(Form->EdWepKeytoUser->MaxLength(), 26);
    Pick(Form->CBoxKeyType, "ASCII");
    EXPECT_EQ(Form->EdWepKeytoUser->MaxLength(), 13);
    char any = '%';
    Form->EdWepKeytoUser->OnKeyPress(Form->EdWepKeytoUser, any);
    EXPECT_EQ(any, '%');
    // An ASCII key edit counts the characters entered, not the separators between them.
    Form->EdWepKey->SetText("a b c d e f g");
    Form->EdWepKey->OnExit(Form->EdWepKey);
    EXPECT_EQ(Shown(), Texts{"Input char isn't enough,Try again"});
}

TEST_F(MultiSsidTest, EachSecurityShowsItsGroup) {
    struct Case {
        const char* PrimaryAuth;  // token of the primary SSID's authentication
        const char* Security;
        bool KeyGroup;
        const char* Caption;
        bool PassPhrase;
        bool Interval;
        bool Radius;
        bool KeyFields;
    };
    // The key group and the WPA group take turns: where KeyGroup is false the other group is
    // shown, under a caption that fits the security. A case without a caption leaves the hidden
    // group's caption unchecked. Radius is false even for WPA-EAP, whose server and port are
    // displayed but cannot be edited here.
    const Case cases[] = {
        {"open", "None", true, nullptr, false, false, false, false},
        {"open", "Shared", true, nullptr, false, false, false, true},
        {"open", "WPA-PSK", false, "PassPhrase Setting", true, true, false, false},
        {"WPA-EAP", "WPA-EAP", false, "Radius Server Setting", false, false, false, false},
    };
    for (const Case& c : cases) {
        ResetUnitState();
        Form->State.RadiusServer11g = "10.0.0.5";
        Form->State.RadiusPort11g = "1812";
        // The page is loaded anew for each case, since the primary's authentication differs and
        // the form must not carry over the previous security.
        ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=2", "80211g_ap_mode=normal",
                        std::string("80211g_auth_type=") + c.PrimaryAuth, "80211g_multiple_ssid_state=enable",
                        "80211g_vlan_state=disable", "80211g_radius_server=10.0.0.5", "80211g_radius_port=1812",
                        "80211g_radius_secret=s3cret"}),
                  0);
        Pick(Form->CBoxMIndex, "MSSID1");
        // A passphrase is left in the field on purpose: choosing a security other than WPA-PSK has
        // to remove it.
        Form->Ed11gMPassPhrase->SetText("left over");
        Pick(Form->CBoxMSecru, c.Security);
        EXPECT_EQ(Form->GBkeysetting->Visible(), c.KeyGroup) << c.Security;
        EXPECT_EQ(Form->GBWPA11g->Visible(), !c.KeyGroup) << c.Security;
        if (c.Caption) {
            EXPECT_EQ(Form->GBWPA11g->Caption(), c.Caption) << c.Security;
        }
        EXPECT_EQ(Form->Ed11gMPassPhrase->Enabled(), c.PassPhrase) << c.Security;
        EXPECT_EQ(Form->Ed11gMGrpKeyUpdInteval->Enabled(), c.Interval) << c.Security;
        EXPECT_EQ(Form->Ed11gMRadiusPort->Enabled(), c.Radius) << c.Security;
        for (TControl* key : {static_cast<TControl*>(Form->CBoxKeyIndex), static_cast<TControl*>(Form->CBoxKeySize),
                              static_cast<TControl*>(Form->EdWepKeytoUser)}) {
            EXPECT_EQ(key->Enabled(), c.KeyFields) << c.Security << " " << key->Name();
        }
        if (std::string(c.Security) != "WPA-PSK") {
            EXPECT_EQ(Form->Ed11gMPassPhrase->Text(), "") << c.Security;
        }
        if (std::string(c.Security) == "WPA-EAP") {
            // The profile shows the server and port loaded for the primary, as it has none of its
            // own.
            EXPECT_EQ(Form->Ed11gMRadiusServer->Caption(), "10.0.0.5");
            EXPECT_EQ(Form->Ed11gMRadiusPort->Text(), "1812");
            EXPECT_TRUE(Form->CBox11gMCipherType->Enabled());
            EXPECT_TRUE(Form->CB11gMAccountMode->Enabled());
            // The accounting mode can be chosen at this point, while the panel for the accounting
            // server stays shut.
            EXPECT_FALSE(Form->Panel11gMAccountServer->Enabled());
        }
    }
}

TEST_F(MultiSsidTest, ThePrimarySsidIsShownReadOnly) {
    ResetUnitState();
    // The two key lines differ in size, so size 128 and the 13 bytes expected below show that the
    // key of the primary's slot 2 was taken and not the first one.
    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=2", "80211g_ap_mode=normal",
                    "80211g_ssid=\"primary\"", "80211g_auth_type=open", "80211g_wep_status=enable",
                    "80211g_active_key_index=2", "80211g_wep64_key=0x11 0x11 0x11 0x11 0x11",
                    "80211g_wep128_key=0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D",
                    "80211g_multiple_ssid_state=enable"}),
              0);
    Pick(Form->CBoxMIndex, "Primary-SSID");
    EXPECT_EQ(Form->EdSSID->Text(), "primary");
    EXPECT_EQ(Form->CBoxMSecru->Text(), "Open");
    EXPECT_EQ(Form->CBoxKeyIndex->Text(), "2");
    EXPECT_EQ(Form->CBoxKeySize->Text(), "128");
    EXPECT_EQ(Form->EdWepKey->Text(), "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D");
    // The fields are filled but disabled. The VLAN id is left out of this list, since it is the
    // one thing that saving the primary can change.
    for (TControl* c : {static_cast<TControl*>(Form->EdSSID), static_cast<TControl*>(Form->CBoxMSecru),
                        static_cast<TControl*>(Form->CBoxKeyIndex), static_cast<TControl*>(Form->EdWepKeytoUser),
                        static_cast<TControl*>(Form->CB11gMWmm)}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
}

TEST_F(MultiSsidTest, AKeySavedForASlotBecomesEverySsidsKeyOnIt) {
    ResetUnitState();
    // The primary and MSSID1 both use slot 1 with the key 11 11 11 11 11, so a different key saved
    // for that slot has two other users.
    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=2", "80211g_ap_mode=normal",
                    "80211g_ssid=\"primary\"", "80211g_auth_type=open", "80211g_wep_status=enable",
                    "80211g_active_key_index=1", "80211g_wep64_key=0x11 0x11 0x11 0x11 0x11",
                    "80211g_multiple_ssid_state=enable", "80211g_vlan_state=disable",
                    "80211g_mssid_secondary1_para=enable \"one\" open enable 1 64 0x11 0x11 0x11 0x11 0x11 1"}),
              0);
    Save({"MSSID2", "two", "Open", "", "1", "64", "AABBCCDDEE"});
    EXPECT_EQ(Shown(), Texts{"Key value is used by SSID!Change key value affects other SSID setting!"});
    // MSSID1's row is rewritten although it was not being edited. A slot has a single key, and a
    // row with the old bytes would contradict it. Name, slot, size and VLAN id stay the same.
    EXPECT_EQ(Column(MssidRow("MSSID1"), 5), "enable \"one\" open enable 1 64 0xAA 0xBB 0xCC 0xDD 0xEE 1");
    // The primary's key on the 11g page follows in both of its edits, the grouped one and the one
    // for typing.
    EXPECT_EQ(Form->Ed11gWepKey1->Text(), "AA BB CC DD EE");
    EXPECT_EQ(Form->Ed11gWepKey1toUser->Text(), "AABBCCDDEE");
}

TEST_F(MultiSsidTest, SsidsTravelAsCharacterCodesUnderUseAscii) {
    Form->State.UseAsciiCodes = true;
    Save({"MSSID1", "AB"});
    // In this mode each character of the SSID is stored as three decimal digits and a blank: A is
    // 065 and B is 066.
    EXPECT_EQ(Column(MssidRow("MSSID1"), 5), "enable \"065 066 \" open disable 1");
    // The codes belong to the para value alone; the list, and the edit when the profile is chosen
    // again, show readable text.
    EXPECT_EQ(Column(MssidRow("MSSID1"), 0), "AB");
    Pick(Form->CBoxMIndex, "MSSID2");
    Pick(Form->CBoxMIndex, "MSSID1");
    EXPECT_EQ(Form->EdSSID->Text(), "AB");
}

// Every para value layout: saved on the page, written, read back and shown again.
TEST_F(MultiSsidTest, EveryLayoutIsWrittenReadBackAndShownAgain) {
    struct Case {
        MssidEntry P;
        const char* Para;
    };
    // Together the entries cover the layouts. Without security just the VLAN id follows the
    // switch; WEP adds slot, size and key; PSK adds cipher and passphrase; EAP adds the cipher
    // alone. The WEP profiles use slots 1 and 4, because the WPA profiles would take 2 and 3 from
    // them and raise a message.
    const Case cases[] = {
        {{"MSSID1", "plain", "None", "11"}, "enable \"plain\" open disable 11"},
        {{"MSSID2", "opened", "Open", "12", "1", "128", "000102030405060708090A0B0C"},
         "enable \"opened\" open enable 1 128 0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 12"},
        {{"MSSID3", "shared", "Shared", "13", "4", "64", "0102030405"},
         "enable \"shared\" shared enable 4 64 0x01 0x02 0x03 0x04 0x05 13"},
        {{"MSSID4", "psk", "WPA-Auto-PSK", "14", "1", "64", "", "a long phrase", "HEX", "TKIP"},
         "enable \"psk\" wpa-auto-psk enable tkip \"a long phrase\" 14"},
        {{"MSSID5", "eap", "WPA2-EAP", "15", "1", "64", "", "", "HEX", "AES"}, "enable \"eap\" wpa2-eap enable aes 15"},
    };
    ResetUnitState();
    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=2", "80211g_ap_mode=normal",
                    "80211g_ssid=\"primary\"", "80211g_auth_type=WPA-EAP", "80211g_multiple_ssid_state=enable",
                    "80211g_vlan_state=enable", "80211g_radius_server=10.0.0.5", "80211g_radius_port=1812",
                    "80211g_group_key_update_interval=1800"}),
              0);
    for (const Case& c : cases) Save(c.P);
    EXPECT_EQ(Shown(), Texts{});
    // The values are checked before writing too, so that a failure after reading back points at
    // the writer or the reader and not at the page.
    for (const Case& c : cases) EXPECT_EQ(Column(MssidRow(c.P.Index), 5), c.Para) << c.P.Security;

    ASSERT_EQ(Form->SaveConfigFile(Main->DeviceListView->Selected(), Dir.File("device.RD")), 0);
    // The state is wiped between writing and loading; what the page shows afterwards can then come
    // just from the file.
    ResetUnitState();
    ASSERT_EQ(Form->LoadConfigFile(Dir.File("device.RD")), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(Column(MssidRow(c.P.Index), 5), c.Para) << c.P.Security;
        Pick(Form->CBoxMIndex, c.P.Index);
        EXPECT_EQ(Form->EdSSID->Text(), c.P.Ssid);
        EXPECT_EQ(Form->CBoxMSecru->Text(), c.P.Security);
        EXPECT_EQ(Form->EdGroupID->Text(), c.P.Vlan) << c.P.Security;
        // The fields to compare depend on the security: a WEP profile has slot, size and key, a
        // WPA profile cipher and passphrase. For WPA2-EAP the expected passphrase is empty.
        if (c.P.Security == "Open" || c.P.Security == "Shared") {
            EXPECT_EQ(Form->CBoxKeyIndex->Text(), c.P.KeyIndex) << c.P.Security;
            EXPECT_EQ(Form->CBoxKeySize->Text(), c.P.KeySize) << c.P.Security;
            EXPECT_EQ(Form->EdWepKeytoUser->Text(), c.P.Key) << c.P.Security;
        } else if (c.P.Security != "None") {
            EXPECT_EQ(Form->CBox11gMCipherType->Text(), c.P.Cipher) << c.P.Security;
            EXPECT_EQ(Form->Ed11gMPassPhrase->Text(), c.P.PassPhrase) << c.P.Security;
        }
    }
    // Neither loading nor choosing the profiles may raise a message, as nobody has changed a
    // shared setting.
    EXPECT_EQ(Shown(), Texts{});
}

// ---- Apply's rules for the page ----

TEST_F(MultiSsidTest, ApplyTakesKeySlotsForAWpaPrimaryAndRefusesItsSsidTwice) {
    Save({"MSSID1", "Lab", "Open", "12", "2", "64", "0102030405"});
    Shown();
    // The primary itself turns to WPA here, on the 11g page and not through a saved profile, so
    // Apply is the place where the slots are claimed.
    Form->CBox11gAuthType->SetItemIndex(Form->CBox11gAuthType->Items()->IndexOf("WPA2-PSK"));
    // Taking the slots is a change with a notice and not a refusal, so Apply goes on and returns
    // true.
    EXPECT_TRUE(Form->ApplyMultiSsidRules());
    EXPECT_EQ(Shown(), Texts{"WPA or PSK will use key slot 2 and 3.Other Multiple SSID which uses WEP key 2 and 3 "
                             "will be set to no security"});
    EXPECT_EQ(Column(MssidRow("MSSID1"), 5), "enable \"Lab\" open disable 12");
    EXPECT_EQ(Column(MssidRow("MSSID1"), 2), "None");
    EXPECT_EQ(Column(MssidRow("MSSID1"), 4), "0");
    // Nothing left on slots 2 and 3: no message the second time.
    EXPECT_TRUE(Form->ApplyMultiSsidRules());
    EXPECT_EQ(Shown(), Texts{});

    Form->Ed11bSSid->SetText("Lab");
    // A duplicate SSID does stop Apply. The edit of the primary is emptied as well, so the name
    // has to be typed again.
    EXPECT_FALSE(Form->ApplyMultiSsidRules());
    EXPECT_EQ(Shown(), Texts{"The 11g Primary SSID is same as MSSID1's SSID."});
    EXPECT_EQ(Form->Ed11bSSid->Text(), "");
}

TEST_F(MultiSsidTest, ApplyPutsProfilesOnAnAccessPointWithoutSuperG) {
    Save({"MSSID1", "Lab"});
    Shown();
    Form->CBox11gAPMode->SetItemIndex(Form->CBox11gAPMode->Items()->IndexOf("AP Client"));
    ASSERT_EQ(Form->CBox11gAPMode->Text(), "AP Client");
    // Super G is switched off first, so that the change of mode is the one thing left for Apply to
    // report.
    Form->CBox11gSuperG->SetItemIndex(Form->CBox11gSuperG->Items()->IndexOf("Disable"));
    EXPECT_TRUE(Form->ApplyMultiSsidRules());
    EXPECT_EQ(Shown(), Texts{"If MSSID is enable ,after reboot,AP mode will be set 'Access Point'. "});
    EXPECT_EQ(Form->CBox11gAPMode->Text(), "Access Point");
    // The configuration line has to follow the list; changing the list alone would leave the old
    // mode to be written.
    EXPECT_EQ(Key("80211g_ap_mode"), "80211g_ap_mode=Access Point");
}

// A device that runs profiles beside WDS keeps Super G in its bridge modes on this firmware; the
// access-point modes still lose it.
TEST_F(MultiSsidTest, ApplyKeepsSuperGInTheBridgeModesOfADeviceWithWds) {
    Save({"MSSID1", "Lab"});
    // The capability is set directly on the state, because the fixture's device is loaded without
    // it.
    Form->State.DeviceCapabilities.Set(Capability::MssidWdsSupported, true);
    // The entries are quoted because comma text also splits at blanks; unquoted, "PtP Bridge"
    // would become two items.
    Form->CBox11gAPMode->Items()->SetCommaText(R"("Access Point","PtP Bridge","WDS with AP")");
    // Of the three modes, only the PtP bridge keeps Super G. "WDS with AP" counts as an
    // access-point mode here in spite of its name and loses it just as "Access Point" does.
    const struct {
        const char* Mode;
        Texts Messages;
        const char* SuperGAfter;
    } cases[] = {
        {"PtP Bridge", {}, "Super G without Turbo"},
        {"WDS with AP", {"If MSSID is enable ,after reboot,Super G will be set 'Disable'."}, "Disable"},
        {"Access Point", {"If MSSID is enable ,after reboot,Super G will be set 'Disable'."}, "Disable"},
    };
    for (const auto& c : cases) {
        Shown();
        // Both lists are set again for each case, because the case before may have left Super G on
        // "Disable".
        for (const auto& [combo, text] :
             {std::pair{Form->CBox11gAPMode, c.Mode}, std::pair{Form->CBox11gSuperG, "Super G without Turbo"}}) {
            combo->SetItemIndex(combo->Items()->IndexOf(text));
            // IndexOf gives -1 for a text that is not in the list, which would leave the list
            // without a choice. The assertion catches that before Apply is judged.
            ASSERT_EQ(combo->Text(), text);
        }
        EXPECT_TRUE(Form->ApplyMultiSsidRules()) << c.Mode;
        EXPECT_EQ(Shown(), c.Messages) << c.Mode;
        // With this capability Apply leaves the mode alone in the three cases, unlike the AP
        // Client of the test above.
        EXPECT_EQ(Form->CBox11gAPMode->Text(), c.Mode);
        EXPECT_EQ(Form->CBox11gSuperG->Text(), c.SuperGAfter) << c.Mode;
    }
}

TEST_F(MultiSsidTest, ApplyGivesThePrimarysKeyToTheProfilesOnItsSlot) {
    ResetUnitState();
    // The primary and MSSID1 share slot 1 but hold different keys, 0x11 and 0x22, while MSSID2 has
    // slot 4 for itself. One row must change and the other must not.
    ASSERT_EQ(Load({"80211g_MSSID_supported=enable", "80211g_mssid_version=2", "80211g_ap_mode=normal",
                    "80211g_ssid=\"primary\"", "80211g_auth_type=open", "80211g_wep_status=enable",
                    "80211g_active_key_index=1", "80211g_wep64_key=0x11 0x11 0x11 0x11 0x11",
                    "80211g_multiple_ssid_state=enable", "80211g_vlan_state=disable",
                    "80211g_mssid_secondary1_para=enable \"one\" shared enable 1 64 0x22 0x22 0x22 0x22 0x22 1",
                    "80211g_mssid_secondary2_para=enable \"two\" open enable 4 64 0x33 0x33 0x33 0x33 0x33 1"}),
              0);
    Shown();
    EXPECT_TRUE(Form->ApplyMultiSsidRules());
    EXPECT_EQ(Shown(), Texts{"Key value is used by SSID!Change key value affects other SSID setting!"});
    // Just the key bytes are replaced; shared authentication, slot, size and VLAN id stay. The
    // direction is the reverse of saving a profile, where the profile's key replaces the
    // primary's.
    EXPECT_EQ(Column(MssidRow("MSSID1"), 5), "enable \"one\" shared enable 1 64 0x11 0x11 0x11 0x11 0x11 1");
    EXPECT_EQ(Column(MssidRow("MSSID2"), 5), "enable \"two\" open enable 4 64 0x33 0x33 0x33 0x33 0x33 1");
}

TEST_F(MultiSsidTest, ApplyLeavesAHiddenPageAlone) {
    Save({"MSSID1", "Lab"});
    Form->TabShtMultiSSIDver->SetTabVisible(false);
    // On a visible page this duplicate makes Apply fail and empties the edit. Behind a hidden page
    // the profiles do not count, so the name must survive.
    Form->Ed11bSSid->SetText("Lab");
    EXPECT_TRUE(Form->ApplyMultiSsidRules());
    EXPECT_EQ(Form->Ed11bSSid->Text(), "Lab");
}

}  // namespace
