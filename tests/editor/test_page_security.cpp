// The authentication settings: what each 802.11g and 802.11a type enables, hides and offers, the
// pass phrase and RADIUS checks, and the key slots WPA takes from the multi-SSID profiles.
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;
using SecurityTest = PageTest;

// The three cases share one form and load the same "Auto" cipher and an enabled WEP status; they
// differ in firmware and mode. On V2.50us the list has no "Auto", so the selection lands on "AES",
// its first item. The WEP controls must be locked although the loaded status is "enable": the
// authentication type decides here, not the status.
TEST_F(SecurityTest, PskTypesOfferTheFirmwaresCiphersAndHideTheServers) {
    struct Case {
        const char* Firmware;
        const char* ApMode;  // device token
        const char* Auth;
        Texts Ciphers;
        const char* Cipher;
        bool CipherFree;
    };
    const Case cases[] = {
        // Older firmware keeps the list; a client then gets its third item, fixed.
        {"V2.10us", "apclient", "wpa_psk", {"Auto", "AES", "TKIP"}, "TKIP", false},
        {"V2.50us", "mbridge_without_ap", "wpa_psk", {"AES"}, "AES", true},
        {"V2.50us", "apclient", "wpa_psk", {"AES", "TKIP"}, "AES", true},
    };
    for (const Case& c : cases) {
        // The row of the previous case goes first, so that the firmware under test is not mixed
        // with an earlier one.
        Main->DeviceListView->Items()->Clear();
        Device(c.Firmware);
        // Emptied so that the "secret phrase" expected below has to come from this case's load and
        // not from the one before.
        Form->State.PassPhrase11g.clear();
        ASSERT_EQ(Load({std::string("80211g_ap_mode=") + c.ApMode, std::string("80211g_auth_type=") + c.Auth,
                        "80211g_cipher_type=Auto", "80211g_passphrase=\"secret phrase\"", "80211g_wep_status=enable"}),
                  0);
        EXPECT_EQ(Items(Form->CBox11gCipherType), c.Ciphers) << c.Firmware << " " << c.ApMode;
        EXPECT_EQ(Form->CBox11gCipherType->Text(), c.Cipher) << c.Firmware << " " << c.ApMode;
        EXPECT_EQ(Form->CBox11gCipherType->Enabled(), c.CipherFree) << c.Firmware << " " << c.ApMode;
        EXPECT_FALSE(Form->GBox11gSecurityServer->Visible());
        EXPECT_TRUE(Form->TabShtWPA11g->TabVisible());
        EXPECT_TRUE(Form->Ed11gPassPhrase->Enabled());
        EXPECT_EQ(Form->Ed11gPassPhrase->Text(), "secret phrase");
        // The casts give the braced list one element type; without them the combo boxes and the
        // edit have no common type to deduce and the loop does not compile.
        for (TControl* wep :
             {static_cast<TControl*>(Form->CBox11gKeyIdx), static_cast<TControl*>(Form->CBox11gWepStatus),
              static_cast<TControl*>(Form->Ed11gWepKey1), static_cast<TControl*>(Form->CBox11gWepKeyLen1)}) {
            EXPECT_FALSE(wep->Enabled()) << wep->Name();
        }
    }
}

// The types are chosen one after the other without a new load, so each case starts from what the
// previous one left and the order counts. "Open" must free the WEP status that "Shared" locked,
// and "WPA2-PSK" must bring back "kept phrase" after "WPA-EAP" has emptied the edit, so the phrase
// has to be held somewhere besides the edit.
TEST_F(SecurityTest, EachTypeSetsTheWepStatusAndThePassPhrase) {
    Device("V2.50us");
    // The form showed a pass-phrase configuration before: its server group is hidden.
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=wpa_psk"}), 0);
    // Guards the later "WPA-EAP" case: seeing the group visible there proves something only if it
    // was hidden before.
    ASSERT_FALSE(Form->GBox11gSecurityServer->Visible());
    // WEP is loaded as disabled, so the "Enable" expected from the first case on is the work of
    // the chosen type and not of the file.
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=open", "80211g_wep_status=disable",
                    "80211g_passphrase=\"kept phrase\""}),
              0);
    // PassPhrase has three meanings: nullptr leaves the edit unchecked, "" expects it empty and
    // disabled, and a text expects that text in an enabled edit.
    struct Case {
        const char* Auth;
        const char* WepStatus;
        bool WepStatusFree;
        bool Wpa;
        bool Servers;
        const char* PassPhrase;
    };
    const Case cases[] = {
        {"Shared", "Enable", false, false, false, nullptr},
        {"Open", "Enable", true, false, false, nullptr},
        {"Open System/Shared Key", "Enable", false, false, false, nullptr},
        {"WPA-EAP", "Enable", false, true, true, ""},
        {"WPA2-PSK", "Enable", false, true, false, "kept phrase"},
    };
    for (const Case& c : cases) {
        Choose(Form->CBox11gAuthType, c.Auth);
        EXPECT_EQ(Form->CBox11gWepStatus->Text(), c.WepStatus) << c.Auth;
        EXPECT_EQ(Form->CBox11gWepStatus->Enabled(), c.WepStatusFree) << c.Auth;
        EXPECT_EQ(Form->TabShtWPA11g->TabVisible(), c.Wpa) << c.Auth;
        EXPECT_EQ(Form->Chk11gWPAtoUser->Checked(), c.Wpa) << c.Auth;
        EXPECT_EQ(Form->GBox11gSecurityServer->Visible(), c.Servers) << c.Auth;
        if (c.PassPhrase) {
            EXPECT_EQ(Form->Ed11gPassPhrase->Text(), c.PassPhrase) << c.Auth;
            EXPECT_EQ(Form->Ed11gPassPhrase->Enabled(), *c.PassPhrase != '\0') << c.Auth;
        }
    }
}

TEST_F(SecurityTest, The11aWpaTypesFixTheModeAndGiveADefaultPassPhrase) {
    Device("V2.50us");
    // The phrase is loaded empty because the default is expected to fill an empty edit.
    ASSERT_EQ(Load({"80211a_auth_type=open", "80211a_ap_mode=normal", "80211a_passphrase="}), 0);
    Choose(Form->CBox11aAuthType, "wpa-psk");
    EXPECT_EQ(Form->Ed11aPassPhrase->Text(), "58204713");
    EXPECT_EQ(Form->CBox11aAPMode->Text(), "normal");
    EXPECT_FALSE(Form->CBox11aAPMode->Enabled());
    EXPECT_EQ(Form->CBox11aCipherType->Text(), "TKIP");
    EXPECT_FALSE(Form->GBox11aSecurityServer->Visible());
    EXPECT_EQ(Form->CBox11aWepStatus->Text(), "enable");
    EXPECT_TRUE(Form->TabShtWPA11a->TabVisible());
    EXPECT_FALSE(Form->Ed11aWepKey1->Enabled());
    Form->Ed11aPassPhrase->SetText("my own phrase");
    // Choosing the same type again runs the change handler a second time; a phrase already typed
    // must survive it and not give way to the default.
    Choose(Form->CBox11aAuthType, "wpa-psk");
    EXPECT_EQ(Form->Ed11aPassPhrase->Text(), "my own phrase");
    Choose(Form->CBox11aAuthType, "wpa-eap");
    EXPECT_EQ(Form->Ed11aPassPhrase->Text(), "");
    EXPECT_TRUE(Form->GBox11aSecurityServer->Visible());
    // Going back to "open" must undo the locks the WPA types set, or the mode and WEP status would
    // stay fixed for good.
    Choose(Form->CBox11aAuthType, "open");
    EXPECT_TRUE(Form->CBox11aAPMode->Enabled());
    EXPECT_TRUE(Form->CBox11aWepStatus->Enabled());
    EXPECT_FALSE(Form->TabShtWPA11a->TabVisible());
}

TEST_F(SecurityTest, OnlyAnAcceptedPassPhraseIsStored) {
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=wpa_psk", "80211a_auth_type=wpa-psk",
                    "80211g_passphrase=\"first phrase\""}),
              0);
    struct Case {
        TEdit* Edit;
        std::string Typed;
        const char* Message;
        const char* Stored;
    };
    // Seven characters fail on length. The second text has eight, so it passes the length check
    // and fails on the byte 0xE9 alone. Eight plain characters are just enough. Stored is the
    // 802.11g phrase in every row, also in the one that types into the 802.11a edit.
    const Case cases[] = {
        {Form->Ed11gPassPhrase, "1234567", "Valid pass phrase length is 8~63.", "first phrase"},
        {Form->Ed11gPassPhrase, "1234567\xE9", "Invalid value in passphrase.", "first phrase"},
        {Form->Ed11gPassPhrase, "12345678", nullptr, "12345678"},
        // The 802.11a pass phrase is committed to its own key only.
        {Form->Ed11aPassPhrase, "a-radio-phrase", nullptr, "12345678"},
    };
    for (const Case& c : cases) {
        c.Edit->SetText(c.Typed);
        c.Edit->OnExit(c.Edit);
        // Comparing the whole list also catches an extra message; it relies on Shown() handing
        // over just what came up since the last call.
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Typed;
        EXPECT_EQ(Form->State.PassPhrase11g, c.Stored) << c.Typed;
    }
    // The file's value was quoted, the committed one is written without quotes.
    EXPECT_EQ(Key("80211g_passphrase"), "80211g_passphrase=12345678");
    EXPECT_EQ(Key("80211a_passphrase"), "80211a_passphrase=a-radio-phrase");
}

TEST_F(SecurityTest, PortsIntervalsAndSecretsAreChecked) {
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=wpa-eap", "80211a_auth_type=wpa-eap"}), 0);
    struct Case {
        TEdit* Edit;
        const char* Typed;
        const char* Message;
        const char* After;
    };
    // The values sit on the edges: 0 and 65536 lie just outside the port range, 299 and 300 on
    // either side of the smallest interval. The editors differ in what a refusal leaves: the
    // 802.11a interval is reset to "0", while the refused ports and secrets keep the typed text.
    // An empty 802.11a port passes without a message, an empty 802.11g one does not.
    const Case cases[] = {
        {Form->Ed11aRadiusPort, "", nullptr, ""},
        {Form->Ed11aRadiusPort, "0", "Error: Available value is 1~65535", "0"},
        {Form->Ed11aGrpKeyUpdInteval, "299", "Error: Available value is 300~9999999", "0"},
        {Form->Ed11gGrpKeyUpdInteval, "300", nullptr, "300"},
        {Form->Ed11gRadiusPort, "65536", "RADIUS Port must between 1 to 65535!\nPlease check...", "65536"},
        {Form->Ed11gSndRadiusPort, "0", "Secondary RADIUS Port must between 1 to 65535!\nPlease check...", "0"},
        {Form->Ed11gSndAccountingPort, "70000", "Secondary Accounting Port must between 1 to 65535!\nPlease check...",
         "70000"},
        // A port left empty (as one the configuration read did not hold) is out of range too.
        {Form->Ed11gSndRadiusPort, "", "Secondary RADIUS Port must between 1 to 65535!\nPlease check...", ""},
        {Form->Ed11gAccountingPort, " ", "Accounting Port must between 1 to 65535!\nPlease check...", " "},
        {Form->Ed11gRadiusSecret, "s\x80", "Invalid value in Radius Secret.", "s\x80"},
        {Form->Ed11gSndRadiusSecret, "ok", nullptr, "ok"},
        {Form->Ed11gSndRadiusSecret, "s\xE9", "Invalid value in Secondary Radius Secret.", "s\xE9"},
    };
    for (const Case& c : cases) {
        c.Edit->SetText(c.Typed);
        c.Edit->OnExit(c.Edit);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Edit->Name() << " " << c.Typed;
        EXPECT_EQ(c.Edit->Text(), c.After) << c.Edit->Name();
    }
    // A port that is no number goes no further than the conversion error.
    Form->Ed11gRadiusPort->SetText("x");
    EXPECT_THROW(Form->Ed11gRadiusPortExit(Form->Ed11gRadiusPort), EConvertError);

    // The accounting port reaches the multi-SSID page when it is in range or cannot be checked.
    Form->Ed11gAccountingPort->SetText("1813");
    // The RADIUS port still holds "x" here, so this handler must get by without converting that
    // edit.
    Form->Ed11gAccountingPortExit(Form->Ed11gAccountingPort);
    EXPECT_EQ(Form->Ed11gMAccountPort->Text(), "1813");
    // With the RADIUS port edit disabled the accounting check is skipped: 70000 brings no message
    // and is still copied.
    Form->Ed11gRadiusPort->SetEnabled(false);
    Form->Ed11gAccountingPort->SetText("70000");
    Form->Ed11gAccountingPortExit(Form->Ed11gAccountingPort);
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Form->Ed11gMAccountPort->Text(), "70000");
}

TEST_F(SecurityTest, WpaProfilesLeaveOnlyKeySlotsOneAndFour) {
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=open", "80211g_wep_status=enable",
                    "80211g_active_key_index=3"}),
              0);
    // Slot 3 must really be selected first, since the test is about losing it.
    ASSERT_EQ(Form->CBox11gKeyIdx->Text(), "3");
    TListItem* profile = Form->LVMultiSSID->Items()->Add();
    profile->SetCaption("MSSID1");
    // The columns count from 0: 2 holds the security type, 3 the key index and 5 the whole profile
    // as one line of text.
    for (const char* text : {"guest", "11g", "WPA2-PSK", "1", "0", "enable \"guest\" wpa2-psk aes \"pw\" 1"}) {
        profile->SubItems()->Add(text);
    }
    // "Open" is already selected; choosing it again makes the handler look at the profile just
    // added. Slot 3 is no longer offered, so the selection falls back to "1".
    Choose(Form->CBox11gAuthType, "Open");
    EXPECT_EQ(Items(Form->CBox11gKeyIdx), (Texts{"1", "4"}));
    EXPECT_EQ(Form->CBox11gKeyIdx->Text(), "1");
    EXPECT_EQ(Items(Form->CBoxKeyIndex), (Texts{"1", "4"}));
}

TEST_F(SecurityTest, AnEapProfileUnderAPskPrimaryLosesItsSecurity) {
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=open"}), 0);
    Form->ChkMultiSSIDver->SetChecked(true);
    // The primary row gets a caption and no columns; the values checked at the end must therefore
    // come from the rebuild.
    TListItem* primary = Form->LVMultiSSID->Items()->Add();
    primary->SetCaption("Primary");
    TListItem* profile = Form->LVMultiSSID->Items()->Add();
    profile->SetCaption("MSSID2");
    for (const char* text : {"staff", "11g", "WPA-EAP", "7", "0", "enable \"staff\" wpa-eap tkip 7"}) {
        profile->SubItems()->Add(text);
    }
    Choose(Form->CBox11gAuthType, "WPA-PSK");
    // The list is rebuilt: the primary SSID first, the other profiles after it.
    ASSERT_GE(Form->LVMultiSSID11g->Items()->Count(), 1);
    TListItem* kept = Form->LVMultiSSID11g->Items()->Item(0);
    EXPECT_EQ(kept->SubItems()->Strings(2), "None");
    // Type and cipher turn from "wpa-eap tkip" into "open disable" while the 7 stays. The two
    // blanks before it belong to the expected text.
    EXPECT_EQ(kept->SubItems()->Strings(5), "enable \"staff\" open disable  7");
    TListItem* first = Form->LVMultiSSID->Items()->Item(0);
    EXPECT_EQ(first->Caption(), "Primary");
    EXPECT_EQ(first->SubItems()->Strings(2), "WPA-PSK");
    EXPECT_EQ(first->SubItems()->Strings(3), "OFF");
}

}  // namespace
