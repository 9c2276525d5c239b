#include <gtest/gtest.h>

#include "KsOptionList.h"

namespace {

const _OptionItem Words[] = {{1, "One"}, {2, "Two"}, {3, "2"}, {7, "Seven"}, {2, "Again"}, {0, nullptr}};

TEST(OptionList, NumericValuesAndTexts) {
    KsOptionList list(Words, KsOptionList::Numeric, false);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.ValueToText("2"), "Two");  // the first of two pairs with that value
    EXPECT_EQ(list.ValueToText("+7"), "Seven");
    EXPECT_EQ(list.TextToValue("seven"), "7");
    EXPECT_EQ(list.TextToValue("2"), "3");  // display texts win over values
    for (const char* input : {"(NULL)", "", "x", "9"}) {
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
    KsOptionList unknownKind(Words, 9, false);
    EXPECT_EQ(unknownKind.IndexOfValue("1"), -1);
    EXPECT_EQ(unknownKind.IndexOfText("One"), -1);
}

}  // namespace
