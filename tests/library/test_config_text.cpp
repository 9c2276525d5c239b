/*
 * Tests text helpers: signed character codes, token scanning, IPv4 numbers and rules, hex keys, an
 * ASCII check and strict decimal parsing. Several tests run a table of inputs through one
 * function. The token tests instead carry one position through successive calls, since each call
 * resumes where the last one stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigText.h"

TEST(CharCodes, EncodeWritesSignedThreeDigitCodes) {
    // Each byte is written as a signed number, at least three characters wide with the sign
    // counted, then a blank: 0xFF is -1 and gives "-01 ". 0x80 needs four characters plus the
    // blank, which breaks the four-character grid the decoder reads.
    struct Case {
        std::string text;
        const char* codes;
    } cases[] = {
        {"AB", "065 066 "}, {"", ""},          {" ", "032 "},    {std::string(1, '\0'), "000 "},
        {"\xff", "-01 "},   {"\x80", "-128 "}, {"\xc8", "-56 "},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeCharCodes(c.text), c.codes) << c.codes;
}

TEST(CharCodes, DecodeReadsFourCharacterGroups) {
    // In "-128 -128 " the groups are "-128" and " -12", giving 0x80 and 0xF4, and the rest "8 " is
    // too short to count. 321 is 0x141, whose low eight bits are 0x41, "A". A bad group discards
    // what was decoded before it.
    struct Case {
        const char* codes;
        std::string text;
    } cases[] = {
        {"065 066 ", "AB"},
        {"065 066", "AB"},    // the missing last blank is supplied
        {"065 066 0", "AB"},  // a rest shorter than a group is ignored
        {"065 0x6 ", ""},     // a letter in a group
        {"065     ", ""},     // a group of blanks is no number
        {"", ""},
        {"-01 ", ""},  // the code -1 empties the result
        {"-56 ", "\xc8"},
        {"321 ", "A"},               // low eight bits
        {"-128 -128 ", "\x80\xf4"},  // a five-character code shifts the later groups
        {"+65 ", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeCharCodes(c.codes), c.text) << c.codes;
}

TEST(CharCodes, AsciiTextRoundTrips) {
    // Stops at 127 because higher bytes need not survive: 0xFF becomes -01, which empties the
    // decoded text, and 0x80 shifts the groups after it.
    std::string all;
    for (int c = 0; c < 128; ++c) all += static_cast<char>(c);
    EXPECT_EQ(DecodeCharCodes(EncodeCharCodes(all)), all);
}

TEST(NextToken, WalksBlankSeparatedAndQuotedTokens) {
    const std::string text = "a  b \"my lab\" end";
    int pos = 0;
    EXPECT_EQ(NextToken(pos, text, ' '), "a");
    EXPECT_EQ(NextToken(pos, text, ' '), "b");
    // The position is one past the blank at index 4 that ended "b", so it stands on the quote.
    EXPECT_EQ(pos, 5);
    // A run of blanks is skipped, but a quote at the start yields an empty token, so one call is
    // spent on it before the quoted text.
    EXPECT_EQ(NextToken(pos, text, '"'), "");  // the opening quote
    EXPECT_EQ(NextToken(pos, text, '"'), "my lab");
    EXPECT_EQ(NextToken(pos, text, ' '), "end");
    // The text has 17 characters; its end counts as a delimiter at index 17, so the position
    // becomes 18.
    EXPECT_EQ(pos, static_cast<int>(text.size()) + 1);
    // Past the end nothing more is read and the position stays.
    EXPECT_EQ(NextToken(pos, text, ' '), "");
    EXPECT_EQ(pos, static_cast<int>(text.size()) + 1);
}

TEST(NextToken, EndsAtTheEndOfTheTextAndAtZeroBytes) {
    int pos = 0;
    EXPECT_EQ(NextToken(pos, "", ' '), "");
    EXPECT_EQ(pos, 1);
    const std::string withZero("ab\0cd", 5);
    pos = 0;
    EXPECT_EQ(NextToken(pos, withZero, ' '), "ab");
    EXPECT_EQ(pos, 3);
    pos = 0;
    EXPECT_EQ(NextToken(pos, "xyz", '\0'), "xyz");  // the zero delimiter reads to the end
    EXPECT_EQ(pos, 4);
    pos = 0;
    EXPECT_EQ(NextToken(pos, "   ", ' '), "");  // only delimiters
}

// Each part moves the earlier ones up eight bits, so a fifth part pushes the first out of the 32
// bits, and a part that is no number counts as 0. The casts allow comparison with unsigned
// constants above 0x7FFFFFFF.
TEST(IPv4Numbers, IPToNumberShiftsEachPart) {
    EXPECT_EQ(static_cast<unsigned>(IPToNumber("192.168.0.1")), 0xC0A80001u);
    EXPECT_EQ(IPToNumber("0.0.0.0"), 0);
    EXPECT_EQ(IPToNumber("1.x.0.2"), 0x01000002);
    EXPECT_EQ(IPToNumber("7"), 7);
    EXPECT_EQ(static_cast<unsigned>(IPToNumber("255.255.255.255")), 0xFFFFFFFFu);
    EXPECT_EQ(IPToNumber("1.2.3.4.5"), 0x02030405);  // wraps
}

TEST(HexKeys, IntToHexTextAndAsciiKeyToHex) {
    EXPECT_EQ(IntToHexText(0), "0");
    EXPECT_EQ(IntToHexText(10), "A");
    EXPECT_EQ(IntToHexText(65), "41");
    EXPECT_EQ(IntToHexText(255), "FF");
    // Characters at even indexes are taken and the ones between skipped. An even length, the empty
    // key included, ends with an extra 0.
    struct Case {
        const char* key;
        const char* hex;
    } cases[] = {
        {"a b c", "61 62 63 "},
        {"a b c ", "61 62 63 0 "},  // even length: one more code 0
        {"", "0 "},
        {"A", "41 "},
        {"1 2 3 4 5", "31 32 33 34 35 "},
    };
    for (const Case& c : cases) EXPECT_EQ(AsciiKeyToHex(c.key), c.hex) << c.key;
}

TEST(Ascii, IsAsciiLooksAtEveryByte) {
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAscii(std::string("a\x7f\0b", 4)));
    EXPECT_FALSE(IsAscii("ab\x80"));
}

TEST(IPv4Rules, Netmasks) {
    const std::vector<std::string> valid = {"255.255.255.252", "192.0.0.0",     "255.0.0.0",       "255.128.0.0",
                                            "255.255.0.0",     "255.255.255.0", "255.255.255.254", "254.0.0.0"};
    const std::vector<std::string> invalid = {
        "0.0.0.0",         "128.0.0.0",  "255.255.255.255", "255.255.0.255", "255.254.255.0",
        "255.255.1.0",     "191.0.0.0",  "255.255.255",     "a.b.c.d",       "",
        "255.255.255.0.0", "255..255.0", " 255.0.0.0",      "-1.0.0.0"};
    for (const std::string& m : valid) EXPECT_TRUE(IsValidNetmask(m)) << m;
    for (const std::string& m : invalid) EXPECT_FALSE(IsValidNetmask(m)) << m;
}

TEST(IPv4Rules, HostAddresses) {
    const std::vector<std::string> valid = {"1.0.0.1",        "223.255.255.254", "11.128.255.255", "10.255.255.255",
                                            "63.255.255.255", "192.168.0.50",    "10.1.5",         "172.16.255.254"};
    const std::vector<std::string> invalid = {"0.0.0.0",
                                              "255.255.255.255",
                                              "224.0.0.1",
                                              "127.0.0.1",
                                              "128.0.5.5",
                                              "129.255.1.1",
                                              "172.16.255.255",
                                              "192.168.1.255",
                                              "11.127.255.255",
                                              "10.0.0.0",
                                              "64.255.255.255",
                                              "x.1.1.1",
                                              "",
                                              "10.1.1.256",
                                              "10.-1.1.1"};
    for (const std::string& a : valid) EXPECT_TRUE(IsValidIPAddress(a)) << a;
    for (const std::string& a : invalid) EXPECT_FALSE(IsValidIPAddress(a)) << a;
}

TEST(DecimalNumbers, OnlySignAndDigitsWithin32Bits) {
    struct Case {
        const char* text;
        bool taken;
        int value;
    } cases[] = {
        {"10", true, 10},
        {"+10", true, 10},
        {"-10", true, -10},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {" 10", false, 0},
        {"10 ", false, 0},
        {"$10", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        // A refused text must leave the caller's value alone; 12345 is the value of no row, so a
        // write shows.
        int value = 12345;
        EXPECT_EQ(DecimalToInt(c.text, value), c.taken) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : 12345) << c.text;
    }
}
