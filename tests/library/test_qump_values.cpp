/*
 * Checks the text conversions of three SNMP value types against tables of literal cases. Tick
 * counts go to text and back, hex text is parsed and printed again, and dotted identifiers are
 * tested for length, single arcs and rejection. The tests share no state.
 */
#include <gtest/gtest.h>

#include "SnmpValues.h"

namespace {

// A tick is a hundredth of a second, so a day is 8640000 ticks. The largest count, 4294967295, is
// 497 days and 887295 ticks, and that rest reads 2:27:52.95.
TEST(SnmpValues, TimeTicksText) {
    struct Case {
        uint32_t ticks;
        const char* text;
    } cases[] = {
        {0, "0:00:00.00"},
        {100, "0:00:01.00"},
        {8639999, "23:59:59.99"},
        {8640000, "1 day 0:00:00.00"},
        {2 * 8640000 + 1, "2 days, 0:00:00.01"},
        {4294967295u, "497 days, 2:27:52.95"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeTicks(c.ticks).ToText(), c.text);
        EXPECT_EQ(TimeTicks::FromText(c.text).Value(), c.ticks) << c.text;
    }
}

TEST(SnmpValues, TimeTicksReadsPartsUpToTheirSeparators) {
    struct Case {
        const char* text;
        uint32_t ticks;
    } cases[] = {
        {"3 days", 3 * 8640000},
        {"1:02:03.04", 360000 + 2 * 6000 + 3 * 100 + 4},
        {"5.25", 525},          // seconds and hundredths only
        {"1:30", 360000},       // no second ":" and no ".": minutes and seconds count 0
        {"2 days, 1:00:00", 2 * 8640000 + 360000},  // no ".": seconds count 0
        {"", 0},
        {"abc", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeTicks::FromText(c.text).Value(), c.ticks) << c.text;
}

// Blanks are dropped, a character such as "g" or "-" counts as the digit 0, and an odd number of
// digits gets a 0 in front: "FF-FF" becomes 0F F0 FF, three bytes.
TEST(SnmpValues, OctetStrHexText) {
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", ""},         {"a", "0A"},         {"abc", "0ABC"},          {"ab cd", "ABCD"},
        {"0g", "00"},     {"FF-FF", "0FF0FF"},  {" 1 2 3 ", "0123"},
    };
    for (const Case& c : cases) EXPECT_EQ(OctetStr::FromHexText(c.text).ToHexText(), c.hex) << c.text;
    EXPECT_EQ(OctetStr::FromHexText("FF-FF").Length(), 3u);
}

// An arc must fit in 32 bits, so 4294967295 is the last one accepted. An identifier that failed to
// parse prints as empty text.
TEST(SnmpValues, OidDottedDecimal) {
    EXPECT_EQ(Oid("1.3.6.1.4.1").Length(), 6u);
    EXPECT_EQ(Oid("1.3.6.1.4.1")[5], 1u);
    EXPECT_EQ(Oid("1.3.6.4294967295").ToText(), "1.3.6.4294967295");
    for (const char* bad : {"", ".1", "1.", "1..2", "1.a", "1.4294967296", " 1.2"}) {
        EXPECT_FALSE(Oid(bad).Valid()) << bad;
        EXPECT_EQ(Oid(bad).ToText(), "") << bad;
    }
}

}  // namespace
