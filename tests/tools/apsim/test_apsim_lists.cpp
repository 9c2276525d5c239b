// The lists a simulated device uploads: some dozens of rows with odd values that the program's
// parsers take whole, and the entries the device moves between its rogue-AP and AP lists.
#include <gtest/gtest.h>

#include <functional>

#include "ApLists.h"
#include "Classes.h"
#include "ListFiles.h"

namespace {

// Splits by way of TStringList::SetText, so the row counts and the log's 36 lines rest on that
// class's idea of where a line ends.
std::vector<std::string> LinesOf(const std::string& text) {
    TStringList list;
    list.SetText(text);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

TEST(ApsimLists, EveryGeneratedListParsesWholeWithOddButValidValues) {
    struct Case {
        const char* What;
        std::string Text;
        std::function<bool(const std::string&)> IsData;
        std::function<ListRow(const std::string&)> Parse;
        size_t Rows;
    };
    const std::string mac = "0200000000AB";
    // Each list goes with the test that tells its data lines from the rest and the parser that
    // must take them. Rows is an exact count, so a change to a generator needs a change here.
    const Case cases[] = {
        {"site survey", apsim::SiteSurveyList(mac), IsQuotedDataLine, ParseSiteSurveyLine, 40},
        {"clients", apsim::ClientList(mac), IsClientDataLine, ParseClientInfoLine, 24},
        {"rogue APs", apsim::RogueApList(mac), IsQuotedDataLine, ParseApListLine, 20},
        {"AP list", apsim::AcceptedApList(mac), IsQuotedDataLine, ParseApListLine, 8},
    };
    for (const Case& c : cases) {
        size_t rows = 0;
        bool highByte = false, blankInName = false, emptyName = false;
        for (const std::string& line : LinesOf(c.Text)) {
            // Skipped lines are not counted, so a data row wrongly skipped still shows as a count
            // that is too low.
            if (!c.IsData(line)) continue;
            ListRow row;
            ASSERT_NO_THROW(row = c.Parse(line)) << c.What << ": " << line;
            ++rows;
            // A client row has its name in the last sub-item, the other lists in the caption.
            const std::string name = std::string(c.What) == "clients" ? row.SubItems.back() : row.Caption;
            // Where char is signed, 0xE4 would be -28 and never above 127, hence the cast.
            for (char ch : name) highByte |= static_cast<unsigned char>(ch) > 127;
            blankInName |= name.find(' ') != std::string::npos;
            emptyName |= name.empty();
        }
        EXPECT_EQ(rows, c.Rows) << c.What;
        if (std::string(c.What) == "site survey") {
            EXPECT_TRUE(highByte && blankInName && emptyName) << c.What;
        }
    }
    EXPECT_EQ(apsim::SiteSurveyList(mac), apsim::SiteSurveyList(mac));
    EXPECT_NE(apsim::SiteSurveyList(mac), apsim::SiteSurveyList("0200000000AC"));
    EXPECT_EQ(LinesOf(apsim::SystemLogText(mac)).size(), 36u);

    apsim::DeviceSettings given;
    // GiveLists fills the lists that are empty and must leave one that was set beforehand.
    given.ApList = "mine\r\n";
    apsim::GiveLists(given);
    EXPECT_EQ(given.ApList, "mine\r\n");
    EXPECT_FALSE(given.SiteSurvey.empty());
}

TEST(ApsimLists, EntriesLeaveOneListAndJoinTheOther) {
    std::string rogue = "Rogue AP list\r\n1 \"065 \" a\r\n2 \"066 \" b\r\n3 \"067 \" c";
    std::string accepted = "AP list\r\n";
    EXPECT_EQ(apsim::ListEntryCount(rogue), 3);
    std::string line;
    for (int bad : {0, 4, -1}) EXPECT_FALSE(apsim::TakeListEntry(rogue, bad, line)) << bad;
    ASSERT_TRUE(apsim::TakeListEntry(rogue, 2, line));
    EXPECT_EQ(line, "2 \"066 \" b\r\n");
    EXPECT_EQ(rogue, "Rogue AP list\r\n1 \"065 \" a\r\n3 \"067 \" c");
    // Entries go by position, not by the number printed in them: with the second row gone, the row
    // that begins with 3 is entry 2.
    ASSERT_TRUE(apsim::TakeListEntry(rogue, 2, line));  // the last line, without its line end
    EXPECT_EQ(line, "3 \"067 \" c");
    // The taken line had no line end, so AppendListEntry supplies the CR LF. The printed 3 stays;
    // nothing is renumbered.
    apsim::AppendListEntry(accepted, line);
    EXPECT_EQ(accepted, "AP list\r\n3 \"067 \" c\r\n");
    EXPECT_EQ(apsim::ListEntryCount(accepted), 1);
}

}  // namespace
