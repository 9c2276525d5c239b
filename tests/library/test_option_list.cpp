/*
 * Checks how KsOptionList turns stored values into display texts and back, for its numeric,
 * whole-string and prefix kinds, and how it picks an entry in a combo box or radio group. Each
 * test builds a list over an array that ends at a null text, then looks values and texts up in it.
 * A lookup without a match gives -1 where an index is asked for and hands the input back unchanged
 * where a text or value is.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ExtCtrls.h"
#include "KsOptionList.h"
#include "StdCtrls.h"

namespace {

// Value 2 occurs twice and the text "2" belongs to value 3, so the array shows both which
// duplicate wins and whether texts or values are tried first. The null text ends it and is not
// counted.
const _OptionItem Words[] = {{1, "One"}, {2, "Two"}, {3, "2"}, {7, "Seven"}, {2, "Again"}, {0, nullptr}};

TEST(OptionList, NumericValuesAndTexts) {
    KsOptionList list(Words, KsOptionList::Numeric, false);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.ValueToText("2"), "Two");  // the first of two pairs with that value
    EXPECT_EQ(list.ValueToText("+7"), "Seven");
    EXPECT_EQ(list.TextToValue("seven"), "7");
    EXPECT_EQ(list.TextToValue("2"), "3");  // display texts win over values
    // a number beyond 32 bits matches nothing, also not the value it would wrap to
    for (const char* input : {"(NULL)", "", "x", "9", "4294967297", "-4294967294"}) {
        EXPECT_EQ(list.IndexOfValue(input), -1) << input;
        EXPECT_EQ(list.ValueToText(input), input);
    }
    EXPECT_EQ(list.TextToValue("Eight"), "Eight");
}

TEST(OptionList, StringKindsAndCase) {
    const _OptionItem modes[] = {{OptionValue("auto"), "Auto"}, {OptionValue("ab"), "Alpha"}, {0, nullptr}};
    KsOptionList whole(modes, KsOptionList::String, false);
    EXPECT_EQ(whole.IndexOfText("AUTO"), 0);
    EXPECT_EQ(whole.TextToValue("alpha"), "ab");
    KsOptionList exact(modes, KsOptionList::String, true);
    EXPECT_EQ(exact.IndexOfText("AUTO"), -1);

    // Only the leading part is translated and the rest is kept: "ab-12" becomes "Alpha" plus
    // "-12". In "xab" the value is not at the start, so nothing changes.
    KsOptionList prefix(modes, KsOptionList::PrefixString, true);
    EXPECT_EQ(prefix.ValueToText("ab-12"), "Alpha-12");
    EXPECT_EQ(prefix.TextToValue("Alpha-12"), "ab-12");
    EXPECT_EQ(prefix.ValueToText("xab"), "xab");
}

TEST(OptionList, EmptyArraysGiveEmptyLists) {
    const _OptionItem none[] = {{5, nullptr}};
    for (const _OptionItem* pairs : {static_cast<const _OptionItem*>(nullptr), none}) {
        KsOptionList list(pairs, KsOptionList::Numeric, false);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.IndexOfText("5"), -1);
        EXPECT_EQ(list.ValueToText("5"), "5");
        EXPECT_EQ(list.TextToValue("x"), "x");
    }
    // Words has entries for both inputs, so the -1 comes from the kind 9 and not from an empty
    // list.
    KsOptionList unknownKind(Words, 9, false);
    EXPECT_EQ(unknownKind.IndexOfValue("1"), -1);
    EXPECT_EQ(unknownKind.IndexOfText("One"), -1);
}

TEST(OptionList, CaseSensitivityOfDisplayTexts) {
    const _OptionItem modes[] = {{1, "Open"}, {3, "Auto"}, {0, nullptr}};
    KsOptionList loose(modes, KsOptionList::Numeric, false);
    EXPECT_EQ(loose.TextToValue("AUTO"), "3");
    EXPECT_EQ(loose.ValueToText("4"), "4");
    KsOptionList strict(modes, KsOptionList::Numeric, true);
    EXPECT_EQ(strict.IndexOfText("AUTO"), -1);
    EXPECT_EQ(strict.TextToValue("AUTO"), "AUTO");
    EXPECT_EQ(strict.TextToValue("Auto"), "3");
}

// The controls hold the display texts in the list's order; a text wins over a value.
TEST(OptionList, SelectsInComboBoxesAndRadioGroups) {
    const _OptionItem modes[] = {{1, "3"}, {3, "Auto"}, {5, "Off"}, {0, nullptr}};
    KsOptionList list(modes, KsOptionList::Numeric, false);
    auto combo = std::make_unique<TComboBox>(nullptr);
    auto radio = std::make_unique<TRadioGroup>(nullptr);
    for (int i = 0; i < list.GetCount(); ++i) {
        combo->Items()->Add(list.Item(i)->Text);
        radio->Items()->Add(list.Item(i)->Text);
    }
    const struct {
        const char* s;
        int index;
    } cases[] = {{"3", 0}, {"auto", 1}, {"5", 2}, {"1", 0}, {"7", -1}, {"(NULL)", -1}, {"", -1}};
    for (const auto& c : cases) {
        // Starting from a selected entry shows that an input without a match clears the selection
        // to -1 instead of leaving the old one.
        combo->SetItemIndex(2);
        list.SelectInComboBox(combo.get(), c.s);
        EXPECT_EQ(combo->ItemIndex(), c.index) << c.s;
        list.SelectInRadioGroup(radio.get(), c.s);
        EXPECT_EQ(radio->ItemIndex(), c.index) << c.s;
    }
}

}  // namespace
