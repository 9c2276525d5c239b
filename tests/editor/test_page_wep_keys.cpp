// The WEP keys of both radios in both editors (firmware 2.50 and later, and below 2.50): sizes
// and entry modes, the 802.11a keys typed as characters, the 802.11g entry edits over the key
// edits, the active key index and the WEP status with the guest SSIDs. One test serves both
// editors; what they do differently stands in their traits.
#include <string>
#include <vector>

#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "PageFixture.h"
#include "SysUtils.h"
#include "V240SecuritySupport.h"

namespace {

using Texts = std::vector<std::string>;

// The editor for firmware 2.50 and later, loaded as an access point with WEP on 802.11g (key 1
// active) and "Open" on 802.11a.
class NewerWep : public vantrel::test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Device("V2.50us");
        ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=open", "80211g_wep_status=enable",
                        "80211g_active_key_index=1", "80211a_auth_type=open"}),
                  0);
        Shown();
    }
    TConfig_VNX_7350* F() const { return Form.get(); }

    // An 802.11a key typed as five characters and left: this editor keeps the blank after the last
    // pair and leaves the entry mode on "ASCII".
    static constexpr const char* AsciiKeyAsHex = "61 62 63 64 65 ";
    static constexpr const char* ModeAfterAsciiKey = "ASCII";
};

// The editor for firmware below 2.50, both radios' authentication on, "Open" with WEP on 802.11g.
class OlderWep : public v240test::SecurityPageTest {
protected:
    void SetUp() override {
        SecurityPageTest::SetUp();
        Pick(Form->CBox11gAuthType, "Open");
        Pick(Form->CBox11gWepStatus, "Enable");
    }
    TVNX_7350V240* F() const { return Form.get(); }

    // This one turns the entry mode to "HEX" with the key.
    static constexpr const char* AsciiKeyAsHex = "61 62 63 64 65";
    static constexpr const char* ModeAfterAsciiKey = "HEX";
};

template <class Editor>
class WepKeyTest : public Editor {
protected:
    TComboBox* Size11g(int n) const {
        auto* f = this->F();
        TComboBox* c[] = {f->CBox11gWepKeyLen1, f->CBox11gWepKeyLen2, f->CBox11gWepKeyLen3, f->CBox11gWepKeyLen4};
        return c[n - 1];
    }
    TComboBox* Mode11g(int n) const {
        auto* f = this->F();
        TComboBox* c[] = {f->CBox11gWepKeyAH1, f->CBox11gWepKeyAH2, f->CBox11gWepKeyAH3, f->CBox11gWepKeyAH4};
        return c[n - 1];
    }
    TMaskEdit* Key11g(int n) const {
        auto* f = this->F();
        TMaskEdit* c[] = {f->Ed11gWepKey1, f->Ed11gWepKey2, f->Ed11gWepKey3, f->Ed11gWepKey4};
        return c[n - 1];
    }
    TEdit* Entry11g(int n) const {
        auto* f = this->F();
        TEdit* c[] = {f->Ed11gWepKey1toUser, f->Ed11gWepKey2toUser, f->Ed11gWepKey3toUser, f->Ed11gWepKey4toUser};
        return c[n - 1];
    }

    // A person leaves the edit after the text was put in; the exit handler the form binds runs.
    static void Leave(TCustomEdit* edit, const std::string& text) {
        edit->SetText(text);
        ASSERT_TRUE(edit->OnExit) << edit->Name() << " has no exit handler";
        edit->OnExit(edit);
    }
    // A person makes the 802.11g key active and leaves its entry edit after typing the text.
    void Enter(int key, const std::string& text) {
        this->Pick(this->F()->CBox11gKeyIdx, std::to_string(key));
        Leave(Entry11g(key), text);
    }
};

using Editors = ::testing::Types<NewerWep, OlderWep>;
TYPED_TEST_SUITE(WepKeyTest, Editors);

TYPED_TEST(WepKeyTest, SizesAndEntryModesEmptyAndMaskTheKey) {
    auto* f = this->F();
    this->Enter(2, "0102030405");
    ASSERT_EQ(this->Key11g(2)->Text(), "01 02 03 04 05");
    this->Choose(this->Size11g(2), "128");
    EXPECT_EQ(this->Key11g(2)->Text(), "");
    EXPECT_EQ(this->Key11g(2)->EditText(), "00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(this->Entry11g(2)->MaxLength(), 26);
    this->Choose(this->Mode11g(2), "ASCII");
    EXPECT_EQ(this->Key11g(2)->EditText(), "0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(this->Entry11g(2)->MaxLength(), 13);
    // The entry edit shows the key without its blanks, so an emptied key shows its template.
    EXPECT_EQ(this->Entry11g(2)->Text(), "");

    // "NULL" empties an 802.11a key for good; a size brings the entry mode back.
    this->Choose(f->CBox11aWepKeyLen3, "NULL");
    EXPECT_EQ(f->Ed11aWepKey3->Text(), "empty");
    EXPECT_FALSE(f->CBox11aWepKeyAH3->Enabled());
    this->Choose(f->CBox11aWepKeyLen3, "64");
    EXPECT_TRUE(f->CBox11aWepKeyAH3->Enabled());
    EXPECT_EQ(f->Ed11aWepKey3->EditText(), "00 00 00 00 00");
    this->Choose(f->CBox11aWepKeyAH3, "ASCII");
    EXPECT_EQ(f->Ed11aWepKey3->EditText(), "0 0 0 0 0");
}

TYPED_TEST(WepKeyTest, TheActiveKeysEntryIsCheckedAndStoredInPairs) {
    struct Case {
        int Key;
        const char* Size;
        const char* Mode;
        const char* Typed;
        const char* Message;    // nullptr: accepted
        const char* KeyText;    // the key edit afterwards
        const char* EntryText;  // the entry edit afterwards: the key without blanks, or what was refused
    };
    const Case cases[] = {
        {1, "64", "HEX", "012345678", "Please input 10 characters.", "", "012345678"},
        {1, "64", "HEX", "01234567ab", nullptr, "01 23 45 67 AB", "01234567AB"},
        {1, "64", "HEX", "0123456789", nullptr, "01 23 45 67 89", "0123456789"},
        {3, "64", "HEX", " ", "No key value in 3th Key.", "", " "},
        {4, "128", "HEX", "000102030405060708090a0b0c", nullptr, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C",
         "000102030405060708090A0B0C"},
        // A blank inside a key is kept in the key and lost in the entry edit.
        {2, "64", "ASCII", "ab de", nullptr, "a b   d e", "abde"},
        {2, "152", "ASCII", "short", "Please input 16 characters.", "", "short"},
        // Nothing typed: the key stays empty and is not refused.
        {3, "64", "HEX", "", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        this->Pick(this->F()->CBox11gKeyIdx, std::to_string(c.Key));
        this->Pick(this->Size11g(c.Key), c.Size);
        this->Pick(this->Mode11g(c.Key), c.Mode);
        this->Enter(c.Key, c.Typed);
        EXPECT_EQ(this->Shown(), c.Message ? Texts{c.Message} : Texts{});
        EXPECT_EQ(this->Key11g(c.Key)->Text(), c.KeyText);
        EXPECT_EQ(this->Entry11g(c.Key)->Text(), c.EntryText);
    }
    // The entry edits go on showing the keys the key edits hold.
    EXPECT_EQ(this->Entry11g(1)->Text(), "0123456789");
    EXPECT_EQ(this->Entry11g(3)->Text(), "");

    // Whichever entry edit is left, the active key's is taken.
    this->Pick(this->F()->CBox11gKeyIdx, "1");
    this->Entry11g(1)->SetText("ffffffffff");
    this->Entry11g(4)->OnExit(this->Entry11g(4));
    EXPECT_EQ(this->Key11g(1)->Text(), "FF FF FF FF FF");
}

TYPED_TEST(WepKeyTest, AHexEntryTakesHexDigitsOnly) {
    auto* f = this->F();
    this->Choose(f->CBox11gKeyIdx, "1");
    TEdit* entry = this->Entry11g(1);
    this->Reveal(entry);
    entry->SetFocus();
    entry->UserType("0g\bAf");
    EXPECT_EQ(entry->Text(), "Af");
    EXPECT_EQ(this->Shown(), (Texts{"Please input hexadecimal digitals."}));

    // Without an active key nothing is filtered or checked.
    f->CBox11gKeyIdx->SetItemIndex(-1);
    char key = 'g';
    f->Ed11gWepKey1toUserKeyPress(entry, key);
    EXPECT_EQ(key, 'g');
    f->Ed11gWepKey1toUserExit(entry);
    EXPECT_EQ(this->Shown(), Texts{});

    // A key entered as characters takes any character.
    this->Pick(f->CBox11gKeyIdx, "1");
    this->Shown();
    this->Pick(this->Mode11g(1), "ASCII");
    entry->SetText("");
    entry->UserType("g!");
    EXPECT_EQ(entry->Text(), "g!");
    EXPECT_EQ(this->Shown(), Texts{});
}

TYPED_TEST(WepKeyTest, An11aKeyTypedAsCharactersBecomesHexWhenLeft) {
    auto* f = this->F();
    this->Choose(f->CBox11aWepKeyAH2, "ASCII");
    TMaskEdit* key = f->Ed11aWepKey2;
    struct Case {
        const char* Typed;
        const char* Message;
        const char* After;
    };
    const Case cases[] = {
        // Three characters with their two separators are five characters of text, yet three typed.
        {"abc", "Input char isn't enough,Try again", "a b c"},
        {"", nullptr, ""},
        {"abcde", nullptr, TypeParam::AsciiKeyAsHex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        key->SetText("");
        this->Reveal(key);
        key->SetFocus();
        key->UserType(c.Typed);
        ASSERT_TRUE(key->OnExit);
        key->OnExit(key);
        EXPECT_EQ(this->Shown(), c.Message ? Texts{c.Message} : Texts{});
        EXPECT_EQ(key->Text(), c.After);
    }
    // Five pairs: the key is hex now, and leaving it again converts nothing twice.
    EXPECT_EQ(f->CBox11aWepKeyAH2->Text(), TypeParam::ModeAfterAsciiKey);
    key->OnExit(key);
    EXPECT_EQ(key->Text(), TypeParam::AsciiKeyAsHex);
    EXPECT_EQ(this->Shown(), Texts{});
}

TYPED_TEST(WepKeyTest, OnlyTheActiveKeyCanBeEditedWhileEncryptionIsOn) {
    auto* f = this->F();
    f->Chk11gSSIDStatus1->SetChecked(true);
    f->Chk11gSSIDStatus3->SetChecked(true);
    f->CBox11gSecurity1->SetEnabled(false);
    this->Choose(f->CBox11gKeyIdx, "2");
    for (int n = 1; n <= 4; ++n) {
        for (TControl* c : {static_cast<TControl*>(this->Size11g(n)), static_cast<TControl*>(this->Mode11g(n)),
                            static_cast<TControl*>(this->Key11g(n)), static_cast<TControl*>(this->Entry11g(n))}) {
            EXPECT_EQ(c->Enabled(), n == 2) << c->Name();
        }
    }
    this->Choose(f->CBox11gWepStatus, "Disable");
    EXPECT_FALSE(f->CBox11gKeyIdx->Enabled());
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(this->Entry11g(n)->Enabled()) << n;
    EXPECT_TRUE(f->CBox11gSecurity1->Enabled());
    this->Choose(f->CBox11gWepStatus, "Enable");
    EXPECT_TRUE(f->CBox11gKeyIdx->Enabled());
    EXPECT_TRUE(this->Entry11g(2)->Enabled());
    EXPECT_FALSE(this->Entry11g(1)->Enabled());

    // Back on under "Both", the checked guests go without security.
    this->Choose(f->CBox11gWepStatus, "Disable");
    f->CBox11gAuthType->Items()->Clear();
    for (const char* type : {"Open", "Shared", "Both", "WPA-EAP", "WPA-PSK"}) f->CBox11gAuthType->Items()->Add(type);
    f->CBox11gAuthType->SetItemIndex(2);
    f->CBox11gSecurity3->SetItemIndex(2);
    this->Choose(f->CBox11gWepStatus, "Enable");
    EXPECT_TRUE(this->Entry11g(2)->Enabled());
    EXPECT_FALSE(this->Entry11g(1)->Enabled());
    EXPECT_EQ(f->CBox11gSecurity3->Text(), "None");
    EXPECT_FALSE(f->CBox11gSecurity3->Enabled());
    EXPECT_FALSE(f->MEd11gKeyValue3->Enabled());

    // A disabled index leaves every key locked.
    f->CBox11gKeyIdx->SetEnabled(false);
    f->CBox11gKeyIdxChange(f->CBox11gKeyIdx);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(this->Key11g(n)->Enabled()) << n;
}

TYPED_TEST(WepKeyTest, GuestSsidsLoseTheirSecurityUnderWpaAndKeepItOtherwise) {
    auto* f = this->F();
    f->Chk11gSSIDStatus1->SetChecked(true);
    f->CBox11gSecurity1->SetItemIndex(f->CBox11gSecurity1->Items()->Count() - 1);
    // During a load the WEP status is still free while the type already reads WPA-PSK.
    f->CBox11gAuthType->SetItemIndex(f->CBox11gAuthType->Items()->IndexOf("WPA-PSK"));
    f->CBox11gWepStatus->SetEnabled(true);
    f->CBox11gWepStatus->SetItemIndex(0);
    f->CBox11gWepStatusChange(f->CBox11gWepStatus);
    EXPECT_EQ(f->CBox11gSecurity1->Text(), "None");
    EXPECT_FALSE(f->CBox11gSecurity1->Enabled());
    EXPECT_FALSE(f->MEd11gKeyValue1->Enabled());
    f->CBox11gAuthType->SetItemIndex(f->CBox11gAuthType->Items()->IndexOf("Open"));
    f->CBox11gWepStatusChange(f->CBox11gWepStatus);
    EXPECT_TRUE(f->CBox11gSecurity1->Enabled());
}

TYPED_TEST(WepKeyTest, ASelectorTaggedOutsideTheFourKeysOrAKeyWithoutSizeChangesNothing) {
    auto* f = this->F();
    this->Enter(1, "0102030405");
    f->CBox11gWepKeyLen1->SetItemIndex(1);
    for (TComboBox* selector : {f->CBox11gWepKeyLen1, f->CBox11aWepKeyAH1}) {
        SCOPED_TRACE(selector->Name());
        selector->SetTag(5);
        try {
            selector->OnChange(selector);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Wrong mapping of CBox11gWepKeyLen!");
        }
    }
    // The 802.11a entry mode's handler refuses a selector of the 802.11g sizes outside the four.
    EXPECT_THROW(f->CBox11aWepKeyAH1Change(f->CBox11gWepKeyLen1), Exception);
    EXPECT_EQ(this->Key11g(1)->Text(), "01 02 03 04 05");
    // An 802.11a key tagged outside the four is left without a word.
    f->Ed11aWepKey1->SetTag(0);
    f->Ed11aWepKey1Exit(f->Ed11aWepKey1);
    EXPECT_EQ(this->Shown(), Texts{});

    // A key a file left without a size (its "empty" on a list without "NULL"): the entry mode
    // changes nothing and raises nothing.
    f->CBox11gWepKeyLen1->SetItemIndex(-1);
    EXPECT_NO_THROW(this->Pick(this->Mode11g(1), "ASCII"));
    EXPECT_EQ(this->Key11g(1)->Text(), "01 02 03 04 05");
}

}  // namespace
