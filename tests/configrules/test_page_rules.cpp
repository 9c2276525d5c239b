// The rules the wireless, security and AP-mode pages share with any editor: channel lists by
// country, WEP key entry, pass phrases and cipher types, and what each AP mode offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApModeRules.h"
#include "ChannelLists.h"
#include "SecurityRules.h"
#include "WepKeyEntry.h"

namespace {

using Items = std::vector<std::string>;

// Every case starts from the same four short marks, so the result shows which of three things
// happened to a list: a mark still there means it was left alone, an empty text means it was
// cleared, and anything else means it was filled.
TEST(ChannelListsTest, CountryRowsSetTheirListsAndLeaveTheRest) {
    struct Case {
        const char* Country;
        const char* DeviceList;
        ChannelLists Expected;
    };
    // What the lists held before: a previous computation.
    const ChannelLists before{"1a", "st", "dt", "1g"};
    // The four texts of an expected result stand in the order 802.11a, static turbo, dynamic
    // turbo, 802.11g. Country codes match by exact case: "us" fills all four lists, while "US"
    // takes the path of a country without a row.
    const Case cases[] = {
        {"cz", "", {"36 40 44 48 52 56 60 64 149 153 157 161 165,169", "", "", "1 2 3 4 5 6 7 8 9 10 11 12 13"}},
        {"fr", "", {"36 40 44 48 52 56 60 64", "", "", "10 11 12 13"}},
        {"us",
         "",
         {"36 40 44 48 52 56 60 64 149 153 157 161 165", "42 50 58 152 160", "40 48 56 153 161",
          "1 2 3 4 5 6 7 8 9 10 11"}},
        {"u2", "", {"52 56 60 64 149 153 157 161 165", "58 152 160", "56 153 161", "1 2 3 4 5 6 7 8 9 10 11"}},
        // No 802.11a row: that list stays, the turbo lists are emptied.
        {"jp", "", {"1a", "", "", "1 2 3 4 5 6 7 8 9 10 11 12 13"}},
        // No row at all.
        {"sk", "", {"1a", "", "", "1g"}},
        {"US", "", {"1a", "", "", "1g"}},
        // The device's own list wins and touches nothing else.
        {"fr", "1 2 3", {"1a", "st", "dt", "1 2 3"}},
    };
    for (const Case& c : cases) {
        // FillChannelLists changes its argument in place and may leave some lists as they were, so
        // each case needs a fresh copy. With one shared object the "jp" case would still hold the
        // 802.11a list of "u2" instead of "1a".
        ChannelLists lists = before;
        FillChannelLists(lists, c.Country, c.DeviceList);
        EXPECT_EQ(lists.Channels11a, c.Expected.Channels11a) << c.Country << " " << c.DeviceList;
        EXPECT_EQ(lists.StaticTurbo11a, c.Expected.StaticTurbo11a) << c.Country;
        EXPECT_EQ(lists.DynamicTurbo11a, c.Expected.DynamicTurbo11a) << c.Country;
        EXPECT_EQ(lists.Channels11g, c.Expected.Channels11g) << c.Country << " " << c.DeviceList;
    }
}

TEST(ChannelListsTest, ItemsAreSeparatedByBlanksAndCommas) {
    // The "cz" list mixes both separators. Splitting at blanks alone would leave "165,169" as one
    // item.
    EXPECT_EQ(ChannelItems("149 153 157 161 165,169"), (Items{"149", "153", "157", "161", "165", "169"}));
    // Leading, trailing and doubled separators produce no empty items, and an empty text gives no
    // items at all rather than one empty item.
    EXPECT_EQ(ChannelItems("  1  2,,3 "), (Items{"1", "2", "3"}));
    EXPECT_EQ(ChannelItems(""), Items{});
}

// A device's lists: those it gave, the ones it lacks from its country (or its 802.11g channels);
// the 802.11a list a Super A choice offers, shown text or device token alike; a channel is held
// only as a whole item.
TEST(ChannelListsTest, ADevicesListsAndTheChannelsTheyHold) {
    // The device's own lists win even where the country has longer ones: "us" would give eleven
    // 802.11g channels, but the three given stay.
    const ChannelLists given = DeviceChannelLists({"36 40", "", "", "1 2 3"}, "us", "");
    EXPECT_EQ(given.Channels11a, "36 40");
    EXPECT_EQ(given.Channels11g, "1 2 3");
    const ChannelLists us = DeviceChannelLists({}, "us", "");
    EXPECT_EQ(us.Channels11g, "1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ(us.StaticTurbo11a, "42 50 58 152 160");
    // The third argument fills a missing 802.11g list ahead of the country's channels.
    EXPECT_EQ(DeviceChannelLists({"36", "", "", ""}, "eu", "10 11").Channels11g, "10 11");

    const struct {
        const char* SuperA;
        const char* Expected;
    } choices[] = {{"disable", "36 40 44 48 52 56 60 64 149 153 157 161 165"},
                   {"super A with static turbo", "42 50 58 152 160"},
                   {"super_a_with_dynamic_turbo", "40 48 56 153 161"},
                   {"super A without turbo", "36 40 44 48 52 56 60 64 149 153 157 161 165"}};
    for (const auto& c : choices) EXPECT_EQ(Channels11aOf(us, c.SuperA), c.Expected) << c.SuperA;
    // A turbo choice need not shorten the list: for "eu" the static turbo choice offers channels
    // from 36 to 140 in steps of four.
    EXPECT_EQ(Channels11aOf(DeviceChannelLists({}, "eu", ""), "super A with static turbo"),
              "36 40 44 48 52 56 60 64 100 104 108 112 116 120 124 128 132 136 140");

    EXPECT_TRUE(ListHoldsChannel("1 2 3 10 11", "11"));
    // "1 " is found in the list by a plain substring search, and so is "1" in "10 11 12 13" below.
    // Both must fail, because the comparison is between whole items.
    EXPECT_FALSE(ListHoldsChannel("1 2 3 10 11", "1 "));
    EXPECT_FALSE(ListHoldsChannel("10 11 12 13", "1"));
    EXPECT_TRUE(ListHoldsChannel("149 165,169", "169"));
}

TEST(WepKeyEntryTest, SizesGiveGroupsAndEntryLengths) {
    struct Case {
        const char* Mode;
        const char* Size;
        int Groups;
        int EntryLength;
    };
    // A hex entry takes two characters a group and an ASCII entry one, so size 64 with its 5
    // groups needs 10 or 5 characters. An unknown or empty size gives 0 groups and so length 0; an
    // empty mode gives length 0 even where the size has groups.
    const Case cases[] = {
        {"HEX", "64", 5, 10},  {"HEX", "128", 13, 26},   {"HEX", "152", 16, 32},
        {"ASCII", "64", 5, 5}, {"ASCII", "128", 13, 13}, {"ASCII", "152", 16, 16},
        {"HEX", "NULL", 0, 0}, {"", "64", 5, 0},         {"ASCII", "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WepKeyGroupsOfSize(c.Size), c.Groups) << c.Mode << " " << c.Size;
        EXPECT_EQ(WepKeyEntryLength(c.Mode, c.Size), c.EntryLength) << c.Mode << " " << c.Size;
    }
    // The variant that takes a number hands 7 back as it is, where the text variant turns an
    // unknown size into 0.
    EXPECT_EQ(WepKeyGroupsOfBits(7), 7);
}

TEST(WepKeyEntryTest, TypedKeysAreCheckedAndGroupedForTheKeyEdit) {
    struct Case {
        const char* Entry;
        int Length;
        const char* Problem;
    };
    // Entries one character too short and one too long get the same message, which names the
    // required length. A single blank is also too short, but it is reported as a missing key, so
    // that check has to come before the length check.
    const Case cases[] = {
        {"012345678", 10, "Please input 10 characters."},
        {"0123456789a", 10, "Please input 10 characters."},
        {" ", 10, "No key value in 3th Key."},
        {"0123456789", 10, ""},
        // An empty entry is an empty key, not a short one.
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WepKeyEntryProblem(c.Entry, c.Length, "3"), c.Problem) << c.Entry;

    EXPECT_EQ(WepKeyEntryToKeyText("0123456789", true), "01 23 45 67 89");
    // A blank typed in an ASCII key is a character of its own. Between its two separators it
    // becomes three blanks in a row, which must not be collapsed.
    EXPECT_EQ(WepKeyEntryToKeyText("ab de", false), "a b   d e");
    EXPECT_EQ(WepKeyEntryToKeyText("", true), "");
    // The separators the mask puts between one-character groups are not characters entered.
    EXPECT_EQ(WepKeyCharsEntered("a b c"), 3u);
    EXPECT_EQ(WepKeyCharsEntered("a b c d e"), 5u);
    EXPECT_EQ(WepKeyCharsEntered(""), 0u);
}

TEST(SecurityRulesTest, PassPhrasesNeedEightToSixtyThreeAsciiCharacters) {
    EXPECT_EQ(PassPhraseProblem("1234567"), "Valid pass phrase length is 8~63.");
    EXPECT_EQ(PassPhraseProblem(std::string(64, 'a')), "Valid pass phrase length is 8~63.");
    // These are eight characters, so the length check passes and the refusal comes from the last
    // one, whose code 0x80 is the first beyond ASCII.
    EXPECT_EQ(PassPhraseProblem("1234567\x80"), "Invalid value in passphrase.");
    EXPECT_EQ(PassPhraseProblem("12345678"), "");
    EXPECT_EQ(PassPhraseProblem(std::string(63, 'a')), "");
}

TEST(SecurityRulesTest, CipherTypesFollowTheFirmwareAndTheMode) {
    struct Rules {
        const char* Version;
        const char* Text;
        bool WdsForUs;
        bool New;
    };
    // Without the flag, 2.10 still follows the old rules and 2.20 the new ones. With the flag set,
    // 2.10 already counts as new and 2.05 does not. An empty version counts as old.
    for (const Rules& r : {Rules{"2.20", "V2.20us", false, true}, Rules{"2.50", "V2.50us", false, true},
                           Rules{"2.10", "V2.10us", false, false}, Rules{"2.10", "2.10us", true, true},
                           Rules{"2.05", "2.05us", true, false}, Rules{"", "", false, false}}) {
        EXPECT_EQ(NewCipherRules(r.Version, r.Text, r.WdsForUs), r.New) << r.Version << " " << r.WdsForUs;
    }
    EXPECT_EQ(PskCipherItems("WDS"), (Items{"AES"}));
    EXPECT_EQ(PskCipherItems("WDS with AP"), (Items{"Auto", "AES"}));
    EXPECT_EQ(PskCipherItems("Wireless Client"), (Items{"AES", "TKIP"}));
    EXPECT_EQ(PskCipherItems("Universal Repeater"), (Items{"Auto", "AES", "TKIP"}));
    // A mode without a cipher list gives no value, so callers must test the result before reading
    // items from it.
    EXPECT_FALSE(PskCipherItems("PtP Bridge").has_value());
    EXPECT_TRUE(IsWpaAuthType("WPA-Auto-EAP"));
    EXPECT_FALSE(IsWpaAuthType("Both"));
    // Matching is by case: the lower-case form, as written in a profile's para value, is not
    // recognised here.
    EXPECT_FALSE(IsPskAuthType("wpa-psk"));
}

TEST(ApModeRulesTest, EachModeOffersItsAuthenticationTypes) {
    struct Case {
        const char* Mode;
        bool NewFirmware;
        bool RepeaterWpa;
        Items Expected;
    };
    // The lists are compared item by item, so their order counts too. The repeater flag alone
    // brings WPA-PSK and WPA2-PSK to Universal Repeater, even on old firmware.
    const Case cases[] = {
        {"WDS", true, false, {"Open", "Shared", "Open System/Shared Key", "WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"}},
        {"PtP Bridge", false, false, {"Open", "Shared", "Open System/Shared Key"}},
        {"AP Client", true, false, {"Open", "Shared", "WPA-PSK", "WPA2-PSK"}},
        {"Wireless Client", false, false, {"Open", "Shared", "WPA-PSK"}},
        {"AP Repeater", true, false, {"Open", "Shared"}},
        {"Universal Repeater", false, true, {"Open", "Shared", "WPA-PSK", "WPA2-PSK"}},
        {"Access Point", false, false, {"Open", "Shared", "Both", "WPA-EAP", "WPA-PSK"}},
        {"normal",
         true,
         false,
         {"Open", "Shared", "Open System/Shared Key", "WPA-EAP", "WPA-PSK", "WPA2-EAP", "WPA2-PSK", "WPA-Auto-EAP",
          "WPA-Auto-PSK"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AuthTypeItems11g(ApModeClassOf(c.Mode), c.NewFirmware, c.RepeaterWpa), c.Expected) << c.Mode;
    }
}

TEST(ApModeRulesTest, RemoteApListsHaveTheirLimits) {
    struct Case {
        bool Radio11g;
        const char* Mode;
        size_t Count;
        const char* Refusal;
    };
    // Count is the number of addresses already held, before another is added: 7 leaves room for an
    // eighth, 8 is refused. Access Point has no refusal even at 20, whereas "normal" on the
    // 802.11a radio is limited like "mbridge".
    const Case cases[] = {
        {true, "PtP Bridge", 0, ""},
        {true, "PtP Bridge", 1, "Only one Remote AP MAC address is available in bridge mode!"},
        {true, "PtMP Bridge", 7, ""},
        {true, "PtMP Bridge", 8, "Only 8 Remote AP Mac addresses is available in mbridge mode!"},
        {true, "WDS with AP", 8, "Only 8 Remote AP Mac addresses is available in WDS with AP mode!"},
        {true, "WDS", 8, "Only 8 Remote AP Mac addresses is available in WDS mode!"},
        {true, "Access Point", 20, ""},
        {false, "bridge", 1, "Only one Remote AP MAC address is available in bridge mode!"},
        {false, "mbridge", 8, "Only 8 Remote AP Mac addresses is available in mbridge mode!"},
        {false, "normal", 8, "Only 8 Remote AP Mac addresses is available in mbridge mode!"},
        {false, "mbridge", 7, ""},
    };
    for (const Case& c : cases) {
        const std::string refusal =
            c.Radio11g ? RemoteApMacRefusal11g(c.Mode, c.Count) : RemoteApMacRefusal11a(c.Mode, c.Count);
        EXPECT_EQ(refusal, c.Refusal) << c.Mode << " " << c.Count;
    }
}

TEST(ApModeRulesTest, SuperGAndModeItemsFollowTheDevice) {
    EXPECT_EQ(SuperGItemsWithoutAprTurbo("Universal Repeater"), (Items{"Enable", "Disable"}));
    EXPECT_EQ(SuperGItemsWithoutAprTurbo("WDS"),
              (Items{"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"}));
    EXPECT_FALSE(SuperGItemsWithoutAprTurbo("PtMP Bridge").has_value());
    // With the first argument false the version decides: 2.05 offers the two bridge modes, 2.50
    // the two WDS modes.
    EXPECT_EQ(ApModeItems11g(false, "2.05", " 2.05us"),
              (Items{"Access Point", "PtP Bridge", "PtMP Bridge", "AP Repeater", "AP Client"}));
    EXPECT_EQ(ApModeItems11g(false, "2.50", "V2.50us"),
              (Items{"Access Point", "WDS with AP", "WDS", "AP Repeater", "AP Client"}));
    // With the first argument true the WDS modes appear even at 2.05, and Universal Repeater and
    // Wireless Client replace AP Repeater and AP Client.
    EXPECT_EQ(ApModeItems11g(true, "2.05", ""),
              (Items{"Access Point", "WDS with AP", "WDS", "Universal Repeater", "Wireless Client"}));
}

}  // namespace
