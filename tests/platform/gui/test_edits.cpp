#include <functional>

#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class EditTest : public GuiTest {
protected:
    int Changes = 0;
    template <class T>
    T* Watched() {
        auto* edit = Add<T>();
        edit->OnChange = [this](TObject*) { ++Changes; };
        return edit;
    }
};

TEST_F(EditTest, TextSetInCodeFiresOnChangeOnlyWhenItChanges) {
    auto* edit = Watched<TEdit>();
    edit->SetText("a");
    edit->SetText("a");
    EXPECT_EQ(Changes, 1);
    edit->SetText("");
    EXPECT_EQ(Changes, 2);

    auto* mask = Watched<TMaskEdit>();
    mask->SetEditMask(">aa:aa;1;0");
    Changes = 0;
    mask->SetText("ab:cd");
    mask->SetText("AB:CD");  // the same once the mask has applied its case
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(mask->Text(), "AB:CD");
}

TEST_F(EditTest, MaxLengthLimitsTypingAndPastingButNotCode) {
    auto* edit = Watched<TEdit>();
    edit->SetMaxLength(3);
    edit->SetText("12345");
    EXPECT_EQ(edit->Text(), "12345");

    edit->SetText("");
    edit->UserType("12345");
    EXPECT_EQ(edit->Text(), "123");

    edit->SetText("1");
    edit->UserPaste("abcdef");
    EXPECT_EQ(edit->Text(), "1ab");
}

TEST_F(EditTest, TypingGoesThroughOnKeyPressAndTheEditsRules) {
    auto* edit = Watched<TEdit>();
    edit->OnKeyPress = [](TObject*, char& key) {
        if (key == 'x') key = 0;    // discarded
        if (key == 'u') key = 'U';  // changed
    };
    edit->UserType("axub\b");
    EXPECT_EQ(edit->Text(), "aU");
    EXPECT_EQ(Changes, 4);  // a, U, b, Backspace

    edit->SetReadOnly(true);
    edit->UserType("z");
    EXPECT_EQ(edit->Text(), "aU");
    edit->SetReadOnly(false);
    edit->SetEnabled(false);
    edit->UserType("z");
    EXPECT_EQ(edit->Text(), "aU");
}

TEST_F(EditTest, EditingKeysMoveTheCaretAndDelete) {
    auto* edit = Watched<TEdit>();
    edit->SetText("abcd");
    for (uint16_t key : {VK_HOME, VK_RIGHT, VK_DELETE}) edit->UserKeyDown(key);
    EXPECT_EQ(edit->Text(), "acd");
    edit->UserKeyDown(VK_END);
    edit->UserKeyDown(VK_DELETE);  // nothing after the caret
    edit->UserType("e");
    EXPECT_EQ(edit->Text(), "acde");
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    edit->UserType("X");
    EXPECT_EQ(edit->Text(), "aXe");
}

// A change handler may set the text again (a filter removing refused characters one by one).
TEST_F(EditTest, OnChangeMaySetTheTextAgain) {
    auto* edit = Add<TEdit>();
    const int beeps = Application->BeepCount();
    edit->OnChange = [edit](TObject*) {
        const std::string text = edit->Text();
        const size_t bad = text.find_first_not_of("0123456789");
        if (bad == std::string::npos) return;
        Beep(1000, 200);
        edit->SetText(text.substr(0, bad) + text.substr(bad + 1));
    };
    edit->UserPaste("1a2b");
    EXPECT_EQ(edit->Text(), "12");
    EXPECT_EQ(Application->BeepCount() - beeps, 2);
}

struct MaskCase {
    const char* Mask;
    const char* Typed;  // typed by a person (nullptr: set in code)
    const char* Set;    // set in code
    const char* Text;
    const char* EditText;
};

class MaskTable : public EditTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTable, TextAndDisplay) {
    const MaskCase& c = GetParam();
    auto* edit = Add<TMaskEdit>();
    edit->SetEditMask(c.Mask);
    if (c.Set) edit->SetText(c.Set);
    if (c.Typed) edit->UserType(c.Typed);
    EXPECT_EQ(edit->Text(), c.Text);
    EXPECT_EQ(edit->EditText(), c.EditText);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTable,
    ::testing::Values(
        // hex key groups: upper case, literals kept, unfilled shown as "0"
        MaskCase{">aa:aa:aa:aa:aa:aa;1;0", nullptr, "00:11:aa:BB:cc:dd", "00:11:AA:BB:CC:DD", "00:11:AA:BB:CC:DD"},
        MaskCase{">aa:aa:aa:aa:aa:aa;1;0", nullptr, "", "", "00:00:00:00:00:00"},
        MaskCase{">aa aa aa aa aa;1;0", "0a1b2c3d4e", nullptr, "0A 1B 2C 3D 4E", "0A 1B 2C 3D 4E"},
        MaskCase{">aa aa;1;0", "0a-1b", nullptr, "0A 1B", "0A 1B"},  // "-" is no letter or digit
        // single characters of any kind: a half-filled key is shorter
        MaskCase{"c c c c c;1;0", "ab", nullptr, "a b", "a b 0 0 0"},
        MaskCase{"c c c c c;1;0", "a-b?c", nullptr, "a - b ? c", "a - b ? c"},
        // literals not kept in Text
        MaskCase{"aa-aa;0;_", nullptr, "1234", "1234", "12-34"},
        // masks without input positions take no input
        MaskCase{" ", "abc", nullptr, "", " "}, MaskCase{"empty", "abc", nullptr, "empty", "empty"},
        // no mask: a plain edit
        MaskCase{"", "ab", nullptr, "ab", "ab"},
        // Backspace clears the last filled position
        MaskCase{">aa:aa;1;0", "abc\b", nullptr, "AB", "AB:00"}));

TEST_F(EditTest, MaskEditDisplayReplacedBypassingTheMask) {
    auto* edit = Watched<TMaskEdit>();
    edit->SetEditMask("c c c c c;1;0");
    edit->UserType("abcde");
    Changes = 0;
    edit->SetEditText("61 62 63 64 65 ");
    EXPECT_EQ(edit->Text(), "61 62 63 64 65 ");
    EXPECT_EQ(Changes, 1);
    // a new mask applies to the text again
    edit->SetText("");
    edit->SetEditMask("c c c;1;0");
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->EditText(), "0 0 0");
}

TEST_F(EditTest, MaskEditChangeHandlersSeeTheDisplayedTextAfterEveryChange) {
    // A handler mirrors the key into a second field as it shows (blanks removed), as the WEP
    // pages do; a new mask or an emptied key must reach it with the new template.
    auto* key = Add<TMaskEdit>();
    std::vector<std::string> seen;
    key->OnChange = [&](TObject*) { seen.push_back(key->EditText()); };
    struct Step {
        const char* What;
        std::function<void()> Do;
        const char* Shown;
    } steps[] = {
        {"a first mask", [&] { key->SetEditMask(">aa aa;1;0"); }, "00 00"},
        {"typed", [&] { key->UserType("a1"); }, "A1 00"},
        {"emptied", [&] { key->SetText(""); }, "00 00"},
        {"a longer mask", [&] { key->SetEditMask(">aa aa aa;1;0"); }, "00 00 00"},
        {"characters", [&] { key->SetEditMask("c c c;1;0"); }, "0 0 0"},
        {"no input", [&] { key->SetEditMask(" "); }, " "},
        {"no mask", [&] { key->SetEditMask(""); }, ""},
        {"a mask again", [&] { key->SetEditMask("c c c;1;0"); }, "0 0 0"},
        {"a raw text", [&] { key->SetEditText("61 62 63 64 65 "); }, "61 62 63 64 65 "},
    };
    for (const Step& step : steps) {
        seen.clear();
        step.Do();
        ASSERT_FALSE(seen.empty()) << step.What;
        EXPECT_EQ(seen.back(), step.Shown) << step.What;
        EXPECT_EQ(key->EditText(), step.Shown) << step.What;
    }
}

TEST_F(EditTest, MaskEditRawTextKeepsSeparatorsAndWhatCodeSetVerbatim) {
    struct Case {
        const char* Mask;
        const char* Typed;
        const char* Raw;  // set in code bypassing the mask (nullptr: none)
        const char* RawText;
    } cases[] = {
        {">aa aa aa aa aa;1;0", "", nullptr, "00 00 00 00 00"},
        {">aa:aa:aa;1;0", "1f", nullptr, "1F:00:00"},
        {"c c c c c;1;0", "ab", nullptr, "a b 0 0 0"},
        {"c c c c c;1;0", "", "61 62 63 64 65 ", "61 62 63 64 65 "},  // longer than the mask
        {" ", "x", nullptr, ""},
        {"empty", "", nullptr, "empty"},
        {"", "abc", nullptr, "abc"},
    };
    for (const Case& c : cases) {
        auto* edit = Add<TMaskEdit>();
        edit->SetEditMask(c.Mask);
        edit->UserType(c.Typed);
        if (c.Raw) edit->SetEditText(c.Raw);
        EXPECT_EQ(edit->RawText(), c.RawText) << c.Mask;
    }
}

TEST_F(EditTest, MemoLinesAndText) {
    auto* memo = Watched<TMemo>();
    memo->Lines()->Add("one");
    memo->Lines()->Add("two");
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    EXPECT_EQ(Changes, 2);
    memo->SetText("a\nb\rc");
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), "c");
}

}  // namespace
