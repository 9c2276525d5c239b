// The WEP keys of both radios as the form wires them: sizes and entry modes, the 802.11a keys
// typed as characters, the 802.11g entry edits over the key edits, the active key and the
// encryption switch with the guest SSIDs.
#include "SysUtils.h"
#include "Mask.h"
#include "V240SecuritySupport.h"

using namespace v240test;

namespace {

class WepKeyTest : public SecurityPageTest {
protected:
    WepKeyTest() {
        Pick(Form->CBox11gAuthType, "Open");
        Pick(Form->CBox11gWepStatus, "Enable");
    }

    TComboBox* Size11g(int n) const {
        TComboBox* c[] = {Form->CBox11gWepKeyLen1, Form->CBox11gWepKeyLen2, Form->CBox11gWepKeyLen3, Form->CBox11gWepKeyLen4};
        return c[n - 1];
    }
    TComboBox* Mode11g(int n) const {
        TComboBox* c[] = {Form->CBox11gWepKeyAH1, Form->CBox11gWepKeyAH2, Form->CBox11gWepKeyAH3, Form->CBox11gWepKeyAH4};
        return c[n - 1];
    }
    TMaskEdit* Key11g(int n) const {
        TMaskEdit* c[] = {Form->Ed11gWepKey1, Form->Ed11gWepKey2, Form->Ed11gWepKey3, Form->Ed11gWepKey4};
        return c[n - 1];
    }
    TEdit* Entry11g(int n) const {
        TEdit* c[] = {Form->Ed11gWepKey1toUser, Form->Ed11gWepKey2toUser, Form->Ed11gWepKey3toUser,
                      Form->Ed11gWepKey4toUser};
        return c[n - 1];
    }
};

TEST_F(WepKeyTest, SizesAndEntryModesEmptyAndMaskTheKey) {
    Pick(Form->CBox11gKeyIdx, "2");
    Choose(Size11g(2), "128");
    EXPECT_EQ(Key11g(2)->EditText(), "00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Entry11g(2)->MaxLength(), 26);
    Choose(Mode11g(2), "ASCII");
    EXPECT_EQ(Key11g(2)->EditText(), "0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(Entry11g(2)->MaxLength(), 13);
    // The entry edit shows the key without its blanks, so an emptied key shows its template.
    EXPECT_EQ(Entry11g(2)->Text(), "");

    // "NULL" empties an 802.11a key for good; a size brings the entry mode back.
    Choose(Form->CBox11aWepKeyLen3, "NULL");
    EXPECT_EQ(Form->Ed11aWepKey3->Text(), "empty");
    EXPECT_FALSE(Form->CBox11aWepKeyAH3->Enabled());
    Choose(Form->CBox11aWepKeyLen3, "64");
    EXPECT_TRUE(Form->CBox11aWepKeyAH3->Enabled());
    EXPECT_EQ(Form->Ed11aWepKey3->EditText(), "00 00 00 00 00");
    Choose(Form->CBox11aWepKeyAH3, "ASCII");
    EXPECT_EQ(Form->Ed11aWepKey3->EditText(), "0 0 0 0 0");
}

TEST_F(WepKeyTest, TheActiveKeysEntryIsCheckedAndStoredInPairs) {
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
        Pick(Form->CBox11gKeyIdx, std::to_string(c.Key));
        Pick(Size11g(c.Key), c.Size);
        Pick(Mode11g(c.Key), c.Mode);
        Leave(Entry11g(c.Key), c.Typed);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{});
        EXPECT_EQ(Key11g(c.Key)->Text(), c.KeyText);
        EXPECT_EQ(Entry11g(c.Key)->Text(), c.EntryText);
    }
    // Whichever entry edit is left, the active key's is taken.
    Pick(Form->CBox11gKeyIdx, "1");
    Entry11g(1)->SetText("ffffffffff");
    Entry11g(4)->OnExit(Entry11g(4));
    EXPECT_EQ(Key11g(1)->Text(), "FF FF FF FF FF");
}

TEST_F(WepKeyTest, AHexEntryTakesHexDigitsOnly) {
    Pick(Form->CBox11gKeyIdx, "1");
    TEdit* entry = Entry11g(1);
    Reveal(entry);
    entry->SetFocus();
    entry->UserType("0g\bAf");
    EXPECT_EQ(entry->Text(), "Af");
    EXPECT_EQ(Shown(), (Texts{"Please input hexadecimal digitals."}));
    Pick(Mode11g(1), "ASCII");
    entry->SetText("");
    entry->UserType("g!");
    EXPECT_EQ(entry->Text(), "g!");
    EXPECT_EQ(Shown(), Texts{});
}

TEST_F(WepKeyTest, An11aKeyTypedAsCharactersBecomesHexWhenLeft) {
    Choose(Form->CBox11aWepKeyAH2, "ASCII");
    TMaskEdit* key = Form->Ed11aWepKey2;
    struct Case {
        const char* Typed;
        const char* Message;
        const char* After;
    };
    const Case cases[] = {
        // Three characters with their two separators are five characters of text, yet three typed.
        {"abc", "Input char isn't enough,Try again", "a b c"},
        {"", nullptr, ""},
        {"abcde", nullptr, "61 62 63 64 65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        key->SetText("");
        Reveal(key);
        key->SetFocus();
        key->UserType(c.Typed);
        ASSERT_TRUE(key->OnExit);
        key->OnExit(key);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{});
        EXPECT_EQ(key->Text(), c.After);
    }
    // Five pairs and four blanks: the key is hex now, and leaving it again converts nothing twice.
    EXPECT_EQ(Form->CBox11aWepKeyAH2->Text(), "HEX");
    key->OnExit(key);
    EXPECT_EQ(key->Text(), "61 62 63 64 65");
}

TEST_F(WepKeyTest, OnlyTheActiveKeyCanBeEditedWhileEncryptionIsOn) {
    Form->Chk11gSSIDStatus1->SetChecked(true);
    Form->Chk11gSSIDStatus3->SetChecked(true);
    Form->CBox11gSecurity1->SetEnabled(false);
    Choose(Form->CBox11gKeyIdx, "2");
    for (int n = 1; n <= 4; ++n) {
        for (TControl* c : {static_cast<TControl*>(Size11g(n)), static_cast<TControl*>(Mode11g(n)),
                            static_cast<TControl*>(Key11g(n)), static_cast<TControl*>(Entry11g(n))}) {
            EXPECT_EQ(c->Enabled(), n == 2) << c->Name();
        }
    }
    Choose(Form->CBox11gWepStatus, "Disable");
    EXPECT_FALSE(Form->CBox11gKeyIdx->Enabled());
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Entry11g(n)->Enabled()) << n;
    EXPECT_TRUE(Form->CBox11gSecurity1->Enabled());

    // Back on under "Both", the checked guests go without security.
    SetItems(Form->CBox11gAuthType, {"Open", "Shared", "Both", "WPA-EAP", "WPA-PSK"});
    Form->CBox11gAuthType->SetItemIndex(2);
    Form->CBox11gSecurity3->SetItemIndex(2);
    Choose(Form->CBox11gWepStatus, "Enable");
    EXPECT_TRUE(Entry11g(2)->Enabled());
    EXPECT_FALSE(Entry11g(1)->Enabled());
    EXPECT_EQ(Form->CBox11gSecurity3->Text(), "None");
    EXPECT_FALSE(Form->CBox11gSecurity3->Enabled());
    EXPECT_FALSE(Form->MEd11gKeyValue3->Enabled());

    // A disabled index leaves every key locked.
    Form->CBox11gKeyIdx->SetEnabled(false);
    Form->CBox11gKeyIdxChange(Form->CBox11gKeyIdx);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Key11g(n)->Enabled()) << n;
}

TEST_F(WepKeyTest, ASelectorTaggedOutsideTheFourKeysOrAKeyWithoutSizeChangesNothing) {
    Pick(Form->CBox11gKeyIdx, "1");
    Leave(Entry11g(1), "0102030405");
    for (TComboBox* selector : {Form->CBox11gWepKeyLen1, Form->CBox11aWepKeyAH1}) {
        SCOPED_TRACE(selector->Name());
        selector->SetTag(5);
        try {
            selector->OnChange(selector);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Wrong mapping of CBox11gWepKeyLen!");
        }
    }
    EXPECT_EQ(Key11g(1)->Text(), "01 02 03 04 05");

    // A key a file left without a size (its "empty" on a list without "NULL"): the entry mode
    // changes nothing and raises nothing.
    Form->CBox11gWepKeyLen1->SetItemIndex(-1);
    EXPECT_NO_THROW(Pick(Mode11g(1), "ASCII"));
    EXPECT_EQ(Key11g(1)->Text(), "01 02 03 04 05");
}

}  // namespace
