// The first WEP key's check before a write: a key typed as characters must fill its key size and
// is then sent as hex pairs; the typed characters count, not the separators between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dialogs.h"
#include "Forms.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "WepKeyCheck.h"

namespace {

class FirstWepKey : public ::testing::Test {
protected:
    FirstWepKey() {
        ScriptedDialogs().Reset();
        Form = std::make_unique<TForm>(nullptr);
        Type = Make<TComboBox>();
        Type->Items()->SetCommaText("HEX,ASCII");
        Size = Make<TComboBox>();
        Size->Items()->SetCommaText("64,128,152");
        Key = Make<TMaskEdit>();
        Constraints = std::make_unique<KsEditConstraintExt>(Form.get(), true);
        Form->Show();
    }
    ~FirstWepKey() override { ScriptedDialogs().Reset(); }

    template <class C>
    C* Make() {
        auto* c = new C(Form.get());
        c->SetParent(Form.get());
        return c;
    }

    // The key edit as the forms give it: type and size chosen, the mask of that many groups.
    void Choose(const std::string& type, const std::string& size, int groups) {
        Type->SetText(type);
        Size->SetText(size);
        Constraints->SetHexMode(type == "HEX");
        Constraints->SetKeyMask(Key, ' ', groups);
    }

    std::unique_ptr<TForm> Form;
    std::unique_ptr<KsEditConstraintExt> Constraints;
    TComboBox* Type = nullptr;
    TComboBox* Size = nullptr;
    TMaskEdit* Key = nullptr;
};

TEST_F(FirstWepKey, AHexKeyPassesUntouched) {
    Choose("HEX", "64", 5);
    Key->UserType("0102");
    EXPECT_TRUE(CheckFirstWepKeyLength(Type, Size, Key));
    EXPECT_EQ(Key->EditText(), "01 02 00 00 00");
    EXPECT_EQ(Type->Text(), "HEX");
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
}

TEST_F(FirstWepKey, AFullAsciiKeyBecomesHexPairs) {
    const struct {
        const char* size;
        int groups;
        const char* typed;
        const char* hex;
    } cases[] = {
        {"64", 5, "abcde", "61 62 63 64 65 "},
        {"64", 5, "a c~e", "61 20 63 7E 65 "},  // a typed blank is a character of the key
        {"128", 13, "ABCDEFGHIJKLM", "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Choose("ASCII", c.size, c.groups);
        Key->SetFocus();
        Key->UserType(c.typed);
        EXPECT_TRUE(CheckFirstWepKeyLength(Type, Size, Key));
        EXPECT_EQ(Key->Text(), c.hex);
        EXPECT_EQ(Key->EditText(), c.hex);
        EXPECT_EQ(Type->Text(), "HEX");
        // Converted once: the next check lets it pass as it is.
        EXPECT_TRUE(CheckFirstWepKeyLength(Type, Size, Key));
        EXPECT_EQ(Key->Text(), c.hex);
    }
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
}

TEST_F(FirstWepKey, AShortAsciiKeyIsRefusedWithTheFocusOnIt) {
    const struct {
        const char* size;
        int groups;
        const char* typed;  // with its separators, "a b c" is as long as five characters
        const char* message;
    } cases[] = {
        {"64", 5, "abc", "At least need 5 characters for 1st key ,Try again "},
        {"64", 5, "", "At least need 5 characters for 1st key ,Try again "},
        {"128", 13, "abcdefg", "At least need 13 characters for 1st key ,Try again "},
        {"152", 16, "abcdefghijklmno", "At least need 16 characters for 1st key ,Try again "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedDialogs().Reset();
        Choose("ASCII", c.size, c.groups);
        Key->SetFocus();
        Key->UserType(c.typed);
        const std::string before = Key->Text();
        Type->SetFocus();
        EXPECT_FALSE(CheckFirstWepKeyLength(Type, Size, Key));
        ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
        EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, c.message);
        EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "Warning");
        EXPECT_EQ(Form->ActiveControl(), Key);
        EXPECT_EQ(Key->Text(), before);
        EXPECT_EQ(Type->Text(), "ASCII");
    }
}

TEST_F(FirstWepKey, CharactersTypedCountWithoutSeparatorsOrTemplate) {
    Choose("HEX", "64", 5);
    EXPECT_EQ(KeyCharactersTyped(Key), 0);  // the template "00 00 00 00 00"
    Key->UserType("a0b");
    EXPECT_EQ(KeyCharactersTyped(Key), 3);
    Key->SetEditText("61 62 63 64 65 66 ");  // a text given in place of the mask
    EXPECT_EQ(KeyCharactersTyped(Key), 12);
}

}  // namespace
