// The editors' range check: what a person calls a number, within its bounds, else one message
// box that says which of the two it is.
#include <gtest/gtest.h>

#include <string>

#include "Dialogs.h"
#include "IntCheck.h"

namespace {

// Clears the recorded message boxes before each test, so the counts and the "no message" check see
// only what that test caused.
class IntCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedDialogs().Reset(); }
};

// Both bounds are inclusive: 1 and 4094 pass for 1 to 4094. A leading plus and leading zeros are
// allowed, so "007" counts as 7. Nothing is reset inside the loop, so the single check at the end
// covers every case.
TEST_F(IntCheckTest, NumbersWithinTheBoundsPass) {
    struct Case {
        int Min, Max;
        const char* Text;
    } cases[] = {{1, 4094, "1"},
                 {1, 4094, "4094"},
                 {-5, 5, "-5"},
                 {0, 10, "+7"},
                 {0, 10, "007"},
                 {INT32_MIN, INT32_MAX, "-2147483648"},
                 {INT32_MIN, INT32_MAX, "2147483647"}};
    for (const Case& c : cases) EXPECT_TRUE(IntCheck(c.Min, c.Max, c.Text)) << c.Text;
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
}

// The syntax and 32-bit size checks come before the range check: "2147483648" also lies above
// 100000, yet it gets this message and not the one with the bounds. The last text is a full-width
// digit, which is not taken as a 1.
TEST_F(IntCheckTest, WhatIsNoNumberIsRefusedAsSuch) {
    // Hex forms that the library's own conversion accepts, blanks, signs without digits,
    // exponents and numbers beyond 32 bits.
    for (const std::string text : {"", "$10", "0x10", "0X1F", " 10", "10 ", "1e3", "-", "+", "1.5", "2147483648",
                                   "-2147483649", "99999999999999999999", "１"}) {
        ScriptedDialogs().Reset();
        EXPECT_FALSE(IntCheck(0, 100000, text)) << text;
        // This must stop the test on failure, because back() needs at least one recorded message.
        ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u) << text;
        EXPECT_EQ(ScriptedDialogs().LastText(), "'" + text + "' is not a valid integer value");
        EXPECT_EQ(ScriptedDialogs().Messages().back().Caption, "Error");
        EXPECT_EQ(ScriptedDialogs().Messages().back().Flags, MB_OK);
    }
}

// Each value is a valid number outside its bounds, some by just one, such as 19 for 20 to 1000.
// The caption is "Warning" here, though the text starts with "Error:".
TEST_F(IntCheckTest, NumbersOutsideTheBoundsNameTheBounds) {
    struct Case {
        int Min, Max;
        const char* Text;
        const char* Message;
    } cases[] = {
        {1, 4094, "4095", "Error: Available value is 1~4094"},
        {20, 1000, "19", "Error: Available value is 20~1000"},
        {-10, -1, "0", "Error: Available value is -10~-1"},
        {300, 9999999, "-300", "Error: Available value is 300~9999999"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs().Reset();
        EXPECT_FALSE(IntCheck(c.Min, c.Max, c.Text)) << c.Text;
        ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
        EXPECT_EQ(ScriptedDialogs().LastText(), c.Message);
        EXPECT_EQ(ScriptedDialogs().Messages().back().Caption, "Warning");
    }
}

}  // namespace
