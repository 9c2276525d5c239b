// The authentication settings of both radios: what each type shows, enables and offers, the
// cipher types by firmware and AP mode, the pass phrase kept across types, the profiles of the
// multi-SSID page, and the checks of the WPA and RADIUS fields.
#include <algorithm>

#include "ExtCtrls.h"
#include "Graphics.h"
#include "V240SecuritySupport.h"
#include "V240TextFixture.h"

using namespace v240test;

namespace {

const Texts AllTypes11g = {"Open",     "Shared",   "Open System/Shared Key", "WPA-EAP",     "WPA-PSK",
                           "WPA2-EAP", "WPA2-PSK", "WPA-Auto-EAP",           "WPA-Auto-PSK"};

class SecurityTest : public SecurityPageTest {
protected:
    void SetUp() override {
        SecurityPageTest::SetUp();
        SetItems(Form->CBox11gAuthType, AllTypes11g);
        SetItems(Form->CBox11gAPMode, {"Access Point", "WDS with AP", "WDS", "AP Repeater", "AP Client"});
        Form->CBox11gAPMode->SetItemIndex(0);
        Form->CBox11gWepStatus->SetItemIndex(0);
        Form->CBox11gKeyIdx->SetItemIndex(1);
    }
};

TEST_F(SecurityTest, Each11gTypeShowsItsPageServersWepAndPassPhrase) {
    Form->State.PassPhrase11g = "remembered phrase";
    struct Case {
        const char* Auth;
        bool Wpa;               // the WPA page, its box, and the WEP keys locked
        bool Servers;           // the security server group shown
        const char* WepStatus;  // what the encryption switch shows after the choice
        bool WepStatusFree;
        const char* PassPhrase;  // nullptr: the edit is left as it was
        bool PassPhraseFree;
    };
    // In order: a type without WPA leaves the servers as the type before it left them.
    const Case cases[] = {
        {"WPA-PSK", true, false, "Enable", false, "remembered phrase", true},
        {"Open", false, false, "Enable", true, nullptr, false},
        {"Shared", false, false, "Enable", false, nullptr, false},
        {"Open System/Shared Key", false, false, "Enable", false, nullptr, false},
        {"WPA-EAP", true, true, "Enable", false, "", false},
        {"WPA-Auto-PSK", true, false, "Enable", false, "remembered phrase", true},
        {"WPA2-EAP", true, true, "Enable", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Auth);
        Form->Ed11gPassPhrase->SetText("left as it was");
        Pick(Form->CBox11gAuthType, c.Auth);
        EXPECT_EQ(Form->TabShtWPA11g->TabVisible(), c.Wpa);
        EXPECT_EQ(Form->Chk11gWPA->Checked(), c.Wpa);
        EXPECT_EQ(Form->CBox11gKeyIdx->Enabled(), !c.Wpa);
        // The active key's size (the multi-SSID page may have moved the index under WPA).
        TComboBox* sizes[] = {Form->CBox11gWepKeyLen1, Form->CBox11gWepKeyLen2, Form->CBox11gWepKeyLen3,
                              Form->CBox11gWepKeyLen4};
        EXPECT_EQ(sizes[std::max(0, Form->CBox11gKeyIdx->ItemIndex())]->Enabled(), !c.Wpa);
        EXPECT_EQ(Form->GBox11gSecurityServer->Visible(), c.Servers);
        EXPECT_EQ(Form->Ed11gRadiusPort->Enabled(), c.Servers);
        EXPECT_EQ(Form->CBox11gWepStatus->Text(), c.WepStatus);
        EXPECT_EQ(Form->CBox11gWepStatus->Enabled(), c.WepStatusFree);
        EXPECT_EQ(Form->Ed11gPassPhrase->Text(), c.PassPhrase ? c.PassPhrase : "left as it was");
        if (c.PassPhrase) {
            EXPECT_EQ(Form->Ed11gPassPhrase->Enabled(), c.PassPhraseFree);
            EXPECT_EQ(Form->Label11gPassPhrase->Enabled(), c.PassPhraseFree);
            EXPECT_EQ(Form->Ed11gPassPhrase->Color(), c.PassPhraseFree ? clWindow : clBtnFace);
        }
        if (c.Wpa) {
            EXPECT_FALSE(Form->CBox11gCipherType->Text().empty());
        }
    }
    // EAP empties the edit but the remembered pass phrase stays for the next PSK choice.
    EXPECT_EQ(Form->State.PassPhrase11g, "remembered phrase");
    // Without WPA the active key alone can be edited.
    Pick(Form->CBox11gAuthType, "Open");
    Pick(Form->CBox11gKeyIdx, "2");
    EXPECT_TRUE(Form->Ed11gWepKey2toUser->Enabled());
    EXPECT_FALSE(Form->Ed11gWepKey1toUser->Enabled());
}

TEST_F(SecurityTest, PskCiphersFollowTheFirmwareAndTheApMode) {
    struct Case {
        const char* Version;      // characters 2 to 5 of "F/W Version"
        const char* VersionText;  // the whole of it
        bool WdsForUs;
        const char* ApMode;
        const char* CipherBefore;
        Texts Ciphers;
        const char* Cipher;
        bool CipherFree;
    };
    const Case cases[] = {
        // Firmware that keeps the list: a client is fixed to its third item.
        {"2.10", "V2.10us", false, "AP Client", "Auto", {"Auto", "AES", "TKIP"}, "TKIP", false},
        {"2.20", "V2.20us", false, "AP Client", "Auto", {"AES", "TKIP"}, "AES", true},
        {"2.20", "V2.20us", false, "WDS with AP", "TKIP", {"AES"}, "AES", true},
        // "WDS_for_US" lets 2.10 choose by mode as well.
        {"2.10", "2.10us", true, "WDS", "Auto", {"AES"}, "AES", true},
        {"2.20", "V2.20us", false, "Access Point", "TKIP", {"Auto", "AES", "TKIP"}, "TKIP", true},
        {"2.20", "V2.20us", false, "AP Repeater", "", {"Auto", "AES", "TKIP"}, "Auto", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + " " + c.ApMode);
        Form->State.RowFirmware.FirmwareVersion = c.Version;
        Form->State.RowFirmware.FirmwareVersionText = c.VersionText;
        Form->State.DeviceCapabilities.Set(Capability::WdsForUs, c.WdsForUs);
        SetItems(Form->CBox11gCipherType, {"Auto", "AES", "TKIP"});
        Form->CBox11gCipherType->SetItemIndex(Form->CBox11gCipherType->Items()->IndexOf(c.CipherBefore));
        Form->CBox11gCipherType->SetEnabled(true);
        Form->CBox11gAPMode->SetItemIndex(Form->CBox11gAPMode->Items()->IndexOf(c.ApMode));
        Pick(Form->CBox11gAuthType, "WPA-PSK");
        EXPECT_EQ(Items(Form->CBox11gCipherType), c.Ciphers);
        EXPECT_EQ(Form->CBox11gCipherType->Text(), c.Cipher);
        EXPECT_EQ(Form->CBox11gCipherType->Enabled(), c.CipherFree);
        EXPECT_TRUE(Form->Chk11gAPMode->Enabled());
    }
}

TEST_F(SecurityTest, TypesWithoutWpaOfferTheModelsApModes) {
    Form->State.ApModeList = "\"Access Point\",\"WDS with AP\",WDS,\"Universal Repeater\",\"Wireless Client\"";
    struct Case {
        const char* Model;  // nullptr: no device row is selected
        const char* ApMode;
        Texts Modes;
        const char* Shown;
    };
    const Case cases[] = {
        {"VNX-7350AP", "WDS", {"Access Point", "WDS with AP", "WDS", "Universal Repeater", "Wireless Client"}, "WDS"},
        {"VNX-7450AP", "AP Repeater", {"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater"}, "AP Repeater"},
        // A mode the model lacks leaves none chosen.
        {"VNX-9999AP", "AP Repeater", {"Access Point", "PtP Bridge", "PtMP Bridge"}, ""},
        {nullptr, "AP Client", {"Access Point", "WDS with AP", "WDS", "AP Repeater", "AP Client"}, "AP Client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model ? c.Model : "no device");
        Main->DeviceListView->Items()->Clear();
        if (c.Model) Device(c.Model);
        SetItems(Form->CBox11gAPMode, {"Access Point", "WDS with AP", "WDS", "AP Repeater", "AP Client"});
        Form->CBox11gAPMode->SetItemIndex(Form->CBox11gAPMode->Items()->IndexOf(c.ApMode));
        Pick(Form->CBox11gAuthType, "Shared");
        EXPECT_EQ(Items(Form->CBox11gAPMode), c.Modes);
        EXPECT_EQ(Form->CBox11gAPMode->Text(), c.Shown);
    }
}

TEST_F(SecurityTest, The11aTypesFixTheModeAndGiveADefaultPassPhrase) {
    Form->CBox11gAuthType->SetItemIndex(Form->CBox11gAuthType->Items()->IndexOf("WPA2-PSK"));
    Form->CBox11aAPMode->SetItemIndex(Form->CBox11aAPMode->Items()->IndexOf("bridge"));
    struct Case {
        const char* Auth;
        bool Wpa;
        bool Servers;
        bool CipherFree;
        bool WepStatusFree;
        const char* PassPhrase;
    };
    // In order: a type without WPA leaves the WPA page's controls as the type before it left them.
    const Case cases[] = {
        {"wpa-eap", true, true, true, false, ""},        {"wpa-psk", true, false, false, false, "58204713"},
        {"open", false, false, false, true, "58204713"}, {"shared", false, false, false, false, "58204713"},
        {"both", false, false, false, true, "58204713"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Auth);
        Pick(Form->CBox11aAuthType, c.Auth);
        EXPECT_EQ(Form->TabShtWPA11a->TabVisible(), c.Wpa);
        EXPECT_EQ(Form->Chk11aWPA->Checked(), c.Wpa);
        EXPECT_EQ(Form->CBox11aAPMode->Enabled(), !c.Wpa);
        EXPECT_EQ(Form->Chk11aAPMode->Enabled(), !c.Wpa);
        EXPECT_EQ(Form->Ed11aWepKey3->Enabled(), !c.Wpa);
        EXPECT_EQ(Form->CBox11aKeyIdx->Enabled(), !c.Wpa);
        EXPECT_EQ(Form->GBox11aSecurityServer->Visible(), c.Servers);
        EXPECT_EQ(Form->CBox11aCipherType->Enabled(), c.CipherFree);
        EXPECT_EQ(Form->CBox11aWepStatus->Enabled(), c.WepStatusFree);
        if (!c.WepStatusFree) {
            EXPECT_EQ(Form->CBox11aWepStatus->Text(), "enable");
        }
        EXPECT_EQ(Form->Ed11aPassPhrase->Text(), c.PassPhrase);
        EXPECT_EQ(Form->EdSecurity->Text(), "WPA2-PSK");
    }
    Pick(Form->CBox11aAuthType, "wpa-psk");
    EXPECT_EQ(Form->CBox11aAPMode->Text(), "normal");
    EXPECT_TRUE(Form->Chk11aAPMode->Checked());
    EXPECT_EQ(Form->CBox11aCipherType->Text(), "TKIP");
    // A pass phrase already there is kept.
    Form->Ed11aPassPhrase->SetText("my own phrase");
    Pick(Form->CBox11aAuthType, "wpa-psk");
    EXPECT_EQ(Form->Ed11aPassPhrase->Text(), "my own phrase");
}

TEST_F(SecurityTest, AnUncheckedAuthenticationChangesNothingUntilCheckedAgain) {
    Pick(Form->CBox11gAuthType, "Open");
    ASSERT_FALSE(Form->TabShtWPA11g->TabVisible());
    Reveal(Form->Chk11gAuthTypeToUser);
    Form->Chk11gAuthTypeToUser->UserClick();
    ASSERT_FALSE(Form->Chk11gAuthTypeToUser->Checked());
    EXPECT_FALSE(Form->Chk11gAuthType->Checked());
    Pick(Form->CBox11gAuthType, "WPA-EAP");
    EXPECT_FALSE(Form->TabShtWPA11g->TabVisible());
    Form->Chk11gAuthTypeToUser->UserClick();
    EXPECT_TRUE(Form->Chk11gAuthType->Checked());
    EXPECT_TRUE(Form->TabShtWPA11g->TabVisible());
    EXPECT_TRUE(Form->GBox11gSecurityServer->Visible());

    Form->Chk11aAuthType->SetChecked(false);
    Pick(Form->CBox11aAuthType, "wpa-psk");
    EXPECT_EQ(Form->Ed11aPassPhrase->Text(), "");
    // Leaving the 802.11g type shows it on the multi-SSID page.
    Form->CBox11gAuthType->OnExit(Form->CBox11gAuthType);
    EXPECT_EQ(Form->EdSecurity->Text(), "WPA-EAP");
}

TEST_F(SecurityTest, WpaOnTheGuestPageTakesTheGuestsSecurityAndStops) {
    Form->PageConfig->SetActivePage(Form->TabShtMultiSSID);
    Form->Chk11gSSIDStatus2->SetChecked(true);
    SetItems(Form->CBox11gSecurity2, {"None", "Open", "Shared"});
    Form->CBox11gSecurity2->SetItemIndex(2);
    Form->CBox11gSecurity2->SetEnabled(true);
    SetItems(Form->CBox11gKeyIdx, {"1", "4"});
    Pick(Form->CBox11gAuthType, "WPA-PSK");
    EXPECT_EQ(Form->CBox11gSecurity2->Text(), "None");
    for (TControl* c : {static_cast<TControl*>(Form->CBox11gSecurity2), static_cast<TControl*>(Form->CBox11gKeyIndex2),
                        static_cast<TControl*>(Form->MEd11gKeyValue2)}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    // The handler ended there: the key index list was not rebuilt.
    EXPECT_EQ(Items(Form->CBox11gKeyIdx), (Texts{"1", "4"}));
}

// The profile list: the primary row first, the other profiles ("MSSID<n>") after it in the store.
class ProfileTest : public SecurityTest {
protected:
    void Profile(const std::string& caption, const std::string& encryption, const std::string& value) {
        TListItem* row = Form->LVMultiSSID->Items()->Add();
        row->SetCaption(caption);
        for (const std::string& text :
             {std::string("ssid"), std::string("11g"), encryption, std::string("1"), std::string("0"), value}) {
            row->SubItems()->Add(text);
        }
    }
    static Texts Row(TListItem* row) {
        Texts texts{row->Caption()};
        for (int i = 0; i < row->SubItems()->Count(); ++i) texts.push_back(row->SubItems()->Strings(i));
        return texts;
    }
};

TEST_F(ProfileTest, APrimaryWithoutRadiusTakesTheEapProfilesSecurityOnce) {
    Form->ChkMultiSSIDver->SetChecked(true);
    Form->LVMultiSSID->Items()->Clear();
    Form->Ed11bSSid->SetText("home");
    Profile("Primary", "Open", "");
    Profile("MSSID1", "WPA-EAP", "enable \"staff net\" wpa-eap tkip 7");
    Profile("MSSID2", "WPA-PSK", "enable \"guest\" wpa-psk aes \"phrase\" 3");
    Profile("MSSID3", "WPA2-EAP", "enable \"lab\" wpa2-eap aes 9");
    Pick(Form->CBox11gAuthType, "WPA-PSK");
    EXPECT_EQ(Shown(), Texts{"To change authentication type of Primary SSID will change WPA-Enterprise of Secondary "
                             "SSID to non security."});
    ASSERT_EQ(Form->LVMultiSSID11g->Items()->Count(), 3);
    EXPECT_EQ(Row(Form->LVMultiSSID11g->Items()->Item(0)),
              (Texts{"MSSID1", "ssid", "11g", "None", "1", "0", "enable \"staff net\" open disable  7"}));
    EXPECT_EQ(Row(Form->LVMultiSSID11g->Items()->Item(1))[3], "WPA-PSK");
    EXPECT_EQ(Row(Form->LVMultiSSID11g->Items()->Item(2))[3], "None");
    // A profile still using WPA leaves key slots 1 and 4 to both pages.
    EXPECT_EQ(Items(Form->CBox11gKeyIdx), (Texts{"1", "4"}));
    EXPECT_EQ(Items(Form->CBoxKeyIndex), (Texts{"1", "4"}));
    ASSERT_GE(Form->LVMultiSSID->Items()->Count(), 1);
    EXPECT_EQ(Row(Form->LVMultiSSID->Items()->Item(0)), (Texts{"Primary", "home", "11g", "WPA-PSK", "OFF", "1", ""}));

    // Choosing again changes no profile and says nothing.
    Pick(Form->CBox11gAuthType, "Open");
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(ProfileTest, TheStoreKeepsEveryProfileAndThePrimaryRowShowsTheVlanAndKey) {
    Form->ChkVLANState->SetChecked(true);
    Form->State.MasterVlanId = "12";
    // A list whose first row is no primary row: none of its profiles is lost.
    Profile("MSSID1", "Open", "enable \"a\" open enable 1 64 0x01 0x02 0x03 0x04 0x05 1");
    Profile("MSSID2", "None", "enable \"b\" open disable 2");
    Pick(Form->CBox11gWepStatus, "Enable");
    Pick(Form->CBox11gAuthType, "Open");
    ASSERT_EQ(Form->LVMultiSSID11g->Items()->Count(), 2);
    EXPECT_EQ(Form->LVMultiSSID11g->Items()->Item(1)->Caption(), "MSSID2");
    EXPECT_EQ(Items(Form->CBox11gKeyIdx), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(Row(Form->LVMultiSSID->Items()->Item(0)), (Texts{"Primary", "", "11g", "Open", "12", "2", ""}));
}

TEST_F(SecurityTest, PassPhrasesPortsIntervalsAndSecretsAreChecked) {
    Pick(Form->CBox11aAuthType, "wpa-psk");
    Pick(Form->CBox11gAuthType, "WPA-PSK");
    Form->State.PassPhrase11g = "first phrase";
    struct Case {
        TEdit* Edit;
        std::string Typed;
        const char* Message;  // nullptr: accepted
        const char* After;    // the edit's text afterwards
        bool Recorded;        // the key table took the text
    };
    const std::string longest(63, 'p');
    const Case cases[] = {
        {Form->Ed11gPassPhrase, "1234567", "Valid pass phrase length is 8~63.", "1234567", false},
        {Form->Ed11gPassPhrase, longest + "p", "Valid pass phrase length is 8~63.", nullptr, false},
        // A byte above 127 is refused and neither remembered nor recorded.
        {Form->Ed11gPassPhrase, "1234567\xE9", "Invalid value in passphrase.", "1234567\xE9", false},
        {Form->Ed11gPassPhrase, longest, nullptr, nullptr, true},
        {Form->Ed11gPassPhrase, "12345678", nullptr, "12345678", true},
        // The 802.11a pass phrase is its own.
        {Form->Ed11aPassPhrase, "a-radio-phrase", nullptr, "a-radio-phrase", true},
        {Form->Ed11aRadiusPort, "  ", nullptr, "  ", false},
        {Form->Ed11aRadiusPort, "0", "Error: Available value is 1~65535", "0", false},
        {Form->Ed11aRadiusPort, "65535", nullptr, "65535", true},
        {Form->Ed11aGrpKeyUpdInteval, "299", "Error: Available value is 300~9999999", "0", false},
        {Form->Ed11aGrpKeyUpdInteval, "9999999", nullptr, "9999999", true},
        {Form->Ed11gGrpKeyUpdInteval, "10000000", "Error: Available value is 300~9999999", "0", false},
        {Form->Ed11gGrpKeyUpdInteval, "300", nullptr, "300", true},
        {Form->Ed11gRadiusSecret, "s\x80", "Invalid value in Radius Secret.", "s\x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit->Name() + " " + c.Typed);
        const std::string before = LineOf(c.Edit);
        Leave(c.Edit, c.Typed);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{});
        EXPECT_EQ(c.Edit->Text(), c.After ? c.After : c.Typed);
        const std::string key = before.substr(0, before.find('='));
        EXPECT_EQ(LineOf(c.Edit), c.Recorded ? key + "=" + c.Edit->Text() : before);
    }
    EXPECT_EQ(Form->State.PassPhrase11g, "12345678");
    // A number the check cannot read goes no further than its own message.
    Leave(Form->Ed11gRadiusPort, "12a");
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Form->Ed11gRadiusPort->Text(), "0");
    // A disabled pass phrase is not checked.
    Pick(Form->CBox11gAuthType, "WPA-EAP");
    Leave(Form->Ed11gPassPhrase, "short");
    EXPECT_EQ(Shown(), Texts{});
}

// What a device's configuration brings to the page through the reader.
using ReadSecurityTest = vantrel::test::V240TextTest;

TEST_F(ReadSecurityTest, ALoadedConfigurationShowsItsAuthenticationsAndKeys) {
    Device("V2.40us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=wpa_psk", "80211g_passphrase=\"secret phrase\"",
                    "80211g_cipher_type=TKIP", "80211g_wep_status=enable", "80211g_active_key_index=1",
                    "80211G_WEP128_KEY=0x01 0x23 0x45 0x67 0x89 0xab 0xcd 0xef 0x01 0x23 0x45 0x67 0x89",
                    "80211a_auth_type=wpa-eap", "80211a_radius_port=1812"}),
              0);
    EXPECT_TRUE(Form->TabShtWPA11g->TabVisible());
    EXPECT_TRUE(Form->Ed11gPassPhrase->Enabled());
    EXPECT_EQ(Form->Ed11gPassPhrase->Text(), "secret phrase");
    EXPECT_EQ(Form->CBox11gCipherType->Text(), "TKIP");
    EXPECT_FALSE(Form->GBox11gSecurityServer->Visible());
    // The key is kept under WPA, its controls locked.
    EXPECT_EQ(Form->Ed11gWepKey1->Text(), "01 23 45 67 89 AB CD EF 01 23 45 67 89");
    EXPECT_EQ(Form->Ed11gWepKey1toUser->Text(), "0123456789ABCDEF0123456789");
    EXPECT_EQ(Form->Ed11gWepKey1toUser->MaxLength(), 26);
    EXPECT_FALSE(Form->Ed11gWepKey1->Enabled());
    EXPECT_FALSE(Form->CBox11gKeyIdx->Enabled());

    EXPECT_TRUE(Form->TabShtWPA11a->TabVisible());
    EXPECT_TRUE(Form->GBox11aSecurityServer->Visible());
    EXPECT_TRUE(Form->Ed11aRadiusPort->Enabled());
    EXPECT_EQ(Form->Ed11aRadiusPort->Text(), "1812");
    EXPECT_FALSE(Form->Ed11aPassPhrase->Enabled());
    EXPECT_EQ(Form->CBox11aAPMode->Text(), "normal");
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 0u);
}

TEST_F(ReadSecurityTest, AFirstKeyTheDeviceLeftEmptyDoesNotStopTheRead) {
    Device("V2.40us");
    // "empty" has no size on the 802.11g lists; the key type handler that follows each key has
    // nothing to mask then.
    ASSERT_EQ(Load({"80211G_WEP64_KEY=EMPTY", "80211G_WEP64_KEY=0x01 0x02 0x03 0x04 0x05", "80211g_auth_type=open",
                    "80211g_wep_status=enable", "80211g_active_key_index=2"}),
              0);
    EXPECT_EQ(Form->Ed11gWepKey2->Text(), "01 02 03 04 05");
    EXPECT_TRUE(Form->Ed11gWepKey2toUser->Enabled());
}

}  // namespace
