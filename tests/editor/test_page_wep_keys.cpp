// The WEP keys of both radios: sizes and entry modes, the 802.11a ASCII conversion, the 802.11g
// entry edits, the active key index and the WEP status.
#include "KsEditConstraintExt.h"
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using Texts = std::vector<std::string>;

class WepKeyTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // An access point with WEP on 802.11g and "Open" on 802.11a.
        Device("V2.50us");
        ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_auth_type=open", "80211g_wep_status=enable",
                        "80211g_active_key_index=1", "80211a_auth_type=open"}),
                  0);
        Shown();
    }

    // A person leaves the entry edit of the active 802.11g key after typing the text.
    void Enter(int key, const std::string& text) {
        TEdit* entries[] = {Editor->Ed11gWepKey1toUser, Editor->Ed11gWepKey2toUser, Editor->Ed11gWepKey3toUser,
                            Editor->Ed11gWepKey4toUser};
        Pick(Editor->CBox11gKeyIdx, std::to_string(key));
        entries[key - 1]->SetText(text);
        entries[key - 1]->OnExit(entries[key - 1]);
    }
};

TEST_F(WepKeyTest, SizeAndEntryModeEmptyAndMaskTheKey) {
    Enter(2, "0102030405");
    ASSERT_EQ(Editor->Ed11gWepKey2->Text(), "01 02 03 04 05");
    Choose(Editor->CBox11gWepKeyLen2, "128");
    EXPECT_EQ(Editor->Ed11gWepKey2->Text(), "");
    EXPECT_EQ(Editor->Ed11gWepKey2->EditText(), "00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Editor->Ed11gWepKey2toUser->MaxLength(), 26);
    Choose(Editor->CBox11gWepKeyAH2, "ASCII");
    EXPECT_EQ(Editor->Ed11gWepKey2->EditText(), "0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(Editor->Ed11gWepKey2toUser->MaxLength(), 13);

    // "NULL" empties an 802.11a key for good; a size brings the entry mode back.
    Choose(Editor->CBox11aWepKeyLen3, "NULL");
    EXPECT_EQ(Editor->Ed11aWepKey3->Text(), "empty");
    EXPECT_FALSE(Editor->CBox11aWepKeyAH3->Enabled());
    Choose(Editor->CBox11aWepKeyLen3, "64");
    EXPECT_TRUE(Editor->CBox11aWepKeyAH3->Enabled());
    EXPECT_EQ(Editor->Ed11aWepKey3->EditText(), "00 00 00 00 00");
}

TEST_F(WepKeyTest, TypedKeysAreCheckedAndShownInPairs) {
    struct Case {
        int Key;
        const char* Size;
        const char* Mode;
        const char* Typed;
        const char* Message;  // nullptr: accepted
        const char* KeyText;  // the key edit afterwards
    };
    const Case cases[] = {
        {1, "64", "HEX", "012345678", "Please input 10 characters.", ""},
        {1, "64", "HEX", "0123456789", nullptr, "01 23 45 67 89"},
        {3, "64", "HEX", " ", "No key value in 3th Key.", ""},
        {4, "128", "HEX", "000102030405060708090a0b0c", nullptr, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C"},
        {2, "64", "ASCII", "ab de", nullptr, "a b   d e"},
        {2, "152", "ASCII", "short", "Please input 16 characters.", ""},
        // Nothing typed: the key stays empty and is not refused.
        {3, "64", "HEX", "", nullptr, ""},
    };
    TComboBox* sizes[] = {Editor->CBox11gWepKeyLen1, Editor->CBox11gWepKeyLen2, Editor->CBox11gWepKeyLen3,
                          Editor->CBox11gWepKeyLen4};
    TComboBox* modes[] = {Editor->CBox11gWepKeyAH1, Editor->CBox11gWepKeyAH2, Editor->CBox11gWepKeyAH3,
                          Editor->CBox11gWepKeyAH4};
    TMaskEdit* keys[] = {Editor->Ed11gWepKey1, Editor->Ed11gWepKey2, Editor->Ed11gWepKey3, Editor->Ed11gWepKey4};
    for (const Case& c : cases) {
        Pick(Editor->CBox11gKeyIdx, std::to_string(c.Key));
        Pick(sizes[c.Key - 1], c.Size);
        Pick(modes[c.Key - 1], c.Mode);
        Enter(c.Key, c.Typed);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Typed;
        EXPECT_EQ(keys[c.Key - 1]->Text(), c.KeyText) << c.Typed;
    }
    // The entry edits show the keys the key edits hold.
    EXPECT_EQ(Editor->Ed11gWepKey1toUser->Text(), "0123456789");
    EXPECT_EQ(Editor->Ed11gWepKey3toUser->Text(), "");
}

TEST_F(WepKeyTest, HexEntryTakesHexDigitsOnly) {
    Choose(Editor->CBox11gKeyIdx, "1");
    TEdit* entry = Editor->Ed11gWepKey1toUser;
    Reveal(entry);
    entry->SetFocus();
    entry->UserType("0g\bAf");
    EXPECT_EQ(entry->Text(), "Af");
    EXPECT_EQ(Shown(), (Texts{"Please input hexadecimal digitals."}));
    // Without an active key nothing is filtered.
    Editor->CBox11gKeyIdx->SetItemIndex(-1);
    char key = 'g';
    Editor->Ed11gWepKey1toUserKeyPress(entry, key);
    EXPECT_EQ(key, 'g');
    Editor->Ed11gWepKey1toUserExit(entry);
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(WepKeyTest, AsciiKeysOf11aBecomeHexWhenLeft) {
    Choose(Editor->CBox11aWepKeyAH2, "ASCII");
    TMaskEdit* key = Editor->Ed11aWepKey2;
    struct Case {
        const char* Typed;
        const char* Message;
        const char* After;
    };
    const Case cases[] = {
        // Three characters with their two separators are five characters of text, yet three typed.
        {"abc", "Input char isn't enough,Try again", "a b c"},
        {"", nullptr, ""},
        {"abcde", nullptr, "61 62 63 64 65 "},
    };
    for (const Case& c : cases) {
        key->SetText("");
        Reveal(key);
        key->SetFocus();
        key->UserType(c.Typed);
        key->OnExit(key);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Typed;
        EXPECT_EQ(key->Text(), c.After) << c.Typed;
    }
    // Leaving it again converts nothing twice.
    key->OnExit(key);
    EXPECT_EQ(key->Text(), "61 62 63 64 65 ");
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(WepKeyTest, OnlyTheActiveKeyCanBeEdited) {
    Choose(Editor->CBox11gKeyIdx, "2");
    struct Row {
        TComboBox* Size;
        TComboBox* Mode;
        TMaskEdit* Key;
        TEdit* Entry;
    };
    const Row rows[] = {
        {Editor->CBox11gWepKeyLen1, Editor->CBox11gWepKeyAH1, Editor->Ed11gWepKey1, Editor->Ed11gWepKey1toUser},
        {Editor->CBox11gWepKeyLen2, Editor->CBox11gWepKeyAH2, Editor->Ed11gWepKey2, Editor->Ed11gWepKey2toUser},
        {Editor->CBox11gWepKeyLen3, Editor->CBox11gWepKeyAH3, Editor->Ed11gWepKey3, Editor->Ed11gWepKey3toUser},
        {Editor->CBox11gWepKeyLen4, Editor->CBox11gWepKeyAH4, Editor->Ed11gWepKey4, Editor->Ed11gWepKey4toUser}};
    for (int n = 0; n < 4; ++n) {
        for (TControl* c : {static_cast<TControl*>(rows[n].Size), static_cast<TControl*>(rows[n].Mode),
                            static_cast<TControl*>(rows[n].Key), static_cast<TControl*>(rows[n].Entry)}) {
            EXPECT_EQ(c->Enabled(), n == 1) << c->Name();
        }
    }
    Choose(Editor->CBox11gWepStatus, "Disable");
    EXPECT_FALSE(Editor->CBox11gKeyIdx->Enabled());
    for (const Row& row : rows) EXPECT_FALSE(row.Entry->Enabled()) << row.Entry->Name();
    Choose(Editor->CBox11gWepStatus, "Enable");
    EXPECT_TRUE(Editor->CBox11gKeyIdx->Enabled());
    EXPECT_TRUE(rows[1].Entry->Enabled());
    EXPECT_FALSE(rows[0].Entry->Enabled());
}

TEST_F(WepKeyTest, ARowTaggedOutsideTheFourKeysChangesNothing) {
    Enter(1, "0102030405");
    Editor->CBox11gWepKeyLen1->SetTag(5);
    Editor->CBox11gWepKeyLen1->SetItemIndex(1);
    try {
        Editor->CBox11gWepKeyLenChange(Editor->CBox11gWepKeyLen1);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Wrong mapping of CBox11gWepKeyLen!");
    }
    EXPECT_THROW(Editor->CBox11aWepKeyAH1Change(Editor->CBox11gWepKeyLen1), Exception);
    EXPECT_EQ(Editor->Ed11gWepKey1->Text(), "01 02 03 04 05");
    Editor->Ed11aWepKey1->SetTag(0);
    Editor->Ed11aWepKey1Exit(Editor->Ed11aWepKey1);
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(WepKeyTest, GuestSsidsLoseTheirSecurityUnderWpaAndKeepItOtherwise) {
    Editor->Chk11gSSIDStatus1->SetChecked(true);
    Editor->CBox11gSecurity1->SetItemIndex(Editor->CBox11gSecurity1->Items()->Count() - 1);
    // During a load the WEP status is still free while the type already reads WPA-PSK.
    Editor->CBox11gAuthType->SetItemIndex(Editor->CBox11gAuthType->Items()->IndexOf("WPA-PSK"));
    Editor->CBox11gWepStatus->SetEnabled(true);
    Editor->CBox11gWepStatus->SetItemIndex(0);
    Editor->CBox11gWepStatusChange(Editor->CBox11gWepStatus);
    EXPECT_EQ(Editor->CBox11gSecurity1->Text(), "None");
    EXPECT_FALSE(Editor->CBox11gSecurity1->Enabled());
    EXPECT_FALSE(Editor->MEd11gKeyValue1->Enabled());
    Editor->CBox11gAuthType->SetItemIndex(Editor->CBox11gAuthType->Items()->IndexOf("Open"));
    Editor->CBox11gWepStatusChange(Editor->CBox11gWepStatus);
    EXPECT_TRUE(Editor->CBox11gSecurity1->Enabled());
}

}  // namespace
