/*
 * Checks how text lines about surveyed sites, access points and clients become rows, first through
 * the single-line parsers and then through whole files loaded into a list box and a list view. The
 * line tests compare a ListRow, the file tests read the view back, and both flatten a row to the
 * caption followed by its sub-items so that one vector comparison covers it. A file parser returns
 * 0 or -1, and a conversion failure also leaves a message in the scripted dialogs, which the
 * fixture resets before a test starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ConfigForm.h"
#include "Dialogs.h"
#include "ListFiles.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

namespace {

using Row = std::vector<std::string>;  // caption, then the sub-items

// Sub-item n of the row lands at index n + 1, behind the caption.
Row Flat(const ListRow& row) {
    Row out{row.Caption};
    out.insert(out.end(), row.SubItems.begin(), row.SubItems.end());
    return out;
}

// Builds the same layout as Flat, so rows read from the view can be written in the tests like
// parsed lines.
std::vector<Row> Rows(const TListView* view) {
    std::vector<Row> rows;
    for (int i = 0; i < view->Items()->Count(); ++i) {
        TListItem* item = view->Items()->Item(i);
        Row row{item->Caption()};
        for (int k = 0; k < item->SubItems()->Count(); ++k) row.push_back(item->SubItems()->Strings(k));
        rows.push_back(row);
    }
    return rows;
}

// Box and View have no owner, so the destructor must delete them. The dialogs are reset here
// because the tests count messages from zero.
class ListFiles : public ::testing::Test {
protected:
    ListFiles() : Box(new TListBox(nullptr)), View(new TListView(nullptr)) { ScriptedDialogs().Reset(); }
    ~ListFiles() override {
        delete View;
        delete Box;
    }
    TempDir Dir;
    TListBox* Box;
    TListView* View;
};

}  // namespace

// Text before the first quote is skipped, and the quoted part is a run of decimal character codes:
// "065 066 " gives "AB", while "0x5 " gives an empty name. The BSSID keeps its trailing blank.
// Codes without a name stay as they were read, such as 9 or 7, and the comparison is by text: "0"
// becomes "OFF" but "00" stays "00". Words after the BSS type are dropped.
TEST(ListLines, SiteSurvey) {
    struct Case {
        std::string line;
        Row row;
    } cases[] = {
        {"1 \"065 066 \" 00:11:22:33:44:55  80 3 6 1",
         {"AB", "00:11:22:33:44:55 ", "80%", "WPA-PSK", "6", "Infrastructure"}},
        {"\"\" 00:11:22:33:44:55  5 9 11 2 extra", {"", "00:11:22:33:44:55 ", "5%", "9", "11", "Ad-Hoc"}},
        {"\"0x5 \" 00:11:22:33:44:55  5 0 1 7", {"", "00:11:22:33:44:55 ", "5%", "OFF", "1", "7"}},
        {"\"065 \" 00:11:22:33:44:55  40 00 1 1", {"A", "00:11:22:33:44:55 ", "40%", "00", "1", "Infrastructure"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Flat(ParseSiteSurveyLine(c.line)), c.row) << c.line;
    // The BSS type is a number; a line that ends before it is a conversion failure.
    EXPECT_THROW(ParseSiteSurveyLine("\"065 \" 00:11:22:33:44:55  40 1 6"), EConvertError);
    EXPECT_THROW(ParseSiteSurveyLine("\"065 \" 00:11:22:33:44:55  40 1 6 x"), EConvertError);
}

// Security comes first here and its last field is optional: without it the final sub-item is
// empty, and "x" passes through as text. Unnamed codes stay as read, such as 5 in the third field.
TEST(ListLines, ApAndRogueLists) {
    struct Case {
        std::string line;
        Row row;
    } cases[] = {
        {"\"097 \" 00:0A:0B:0C:0D:0E  1 6 1 1 5",
         {"a", "00:0A:0B:0C:0D:0E ", "WEP", "6", "AP-BSS", "802.11a", "WPA2-PSK"}},
        {"\"097 \" 00:0A:0B:0C:0D:0E  0 11 2 3", {"a", "00:0A:0B:0C:0D:0E ", "OFF", "11", "Ad-Hoc", "802.11g", ""}},
        {"\"097 \" 00:0A:0B:0C:0D:0E  7 1 5 0 x", {"a", "00:0A:0B:0C:0D:0E ", "WPA-Auto-PSK", "1", "5", "0", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Flat(ParseApListLine(c.line)), c.row) << c.line;
    // The fourth number must convert even though the field after it may be any text.
    EXPECT_THROW(ParseApListLine("\"097 \" 00:0A:0B:0C:0D:0E  1 6 1 b 5"), EConvertError);
}

// Client lines have no quotes and are cut at runs of blanks, so "4  50   0 s" has the same fields
// as with single blanks. The last field joins two words, "my lab" to "mylab", and drops a third. A
// band or state without a name reads "Unknown", but the code 9 in the second field is shown as it
// is.
TEST(ListLines, ClientInfo) {
    struct Case {
        std::string line;
        Row row;
    } cases[] = {
        {"00:11:22:33:44:55 1 3 70 1 my lab extra", {"00:11:22:33:44:55", "802.11b", "WPA-PSK", "70%", "On", "mylab"}},
        {"AA 0 8 5 0", {"AA", "802.11a", "WPA-Auto-PSK", "5%", "OFF", ""}},
        {"AA 7 9 5 5 x", {"AA", "Unknown", "9", "5%", "Unknown", "x"}},
        {"AA b 4  50   0 s", {"AA", "Unknown", "Auto", "50%", "OFF", "s"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Flat(ParseClientInfoLine(c.line)), c.row) << c.line;
    // An empty line has no state field, and the state must be a number, so it fails just as "on"
    // does.
    EXPECT_THROW(ParseClientInfoLine(""), EConvertError);
    EXPECT_THROW(ParseClientInfoLine("AA 1 1 5 on"), EConvertError);
    // The line has all its fields, yet the 802.11 in the last one makes it no data line, as in the
    // headings of the client files below.
    EXPECT_FALSE(IsClientDataLine("AA 1 1 5 0 802.11net"));
}

TEST(ListLines, LongLinesAreReadFromTheirFirst255Characters) {
    // Fields beyond the kept text are empty; the BSSID comes from the whole line.
    const std::string ssid = "\"" + std::string(250, ' ') + "\"";  // closing quote at 251
    // The head takes 252 characters and the blank one more, so the kept 255 end two characters
    // into the BSSID. The BSS type is therefore empty and its conversion throws.
    const std::string line = ssid + " 00:11:22:33:44:55  80 3 6 1";
    EXPECT_THROW(ParseSiteSurveyLine(line), EConvertError);
    // A client line keeps only what fits: the SSID beyond character 255 is not shown.
    const ListRow client = ParseClientInfoLine("AA 1 1 5 0 " + std::string(244, 's') + " tail");
    // "AA 1 1 5 0 " is 11 characters and 11 + 244 = 255, so the name just fits and " tail" is cut
    // off instead of being joined to it.
    EXPECT_EQ(client.SubItems[4], std::string(244, 's'));
}

TEST(ListLines, QuotedHeadsNeverReadPastTheLine) {
    // The last line's quote lies beyond the 255 characters that are kept.
    for (const std::string& line :
         {std::string("\""), std::string("\"065"), std::string("x\"065 \""), std::string("\"065 \" 00:11"),
          std::string(300, '"'), std::string(300, ' ') + "\"065 \" 00:11:22:33:44:55  80 3 6 1"}) {
        // A lone quote, an unclosed one, nothing after the head and a cut BSSID must all end in
        // the same conversion error, for both parsers.
        EXPECT_THROW(ParseSiteSurveyLine(line), EConvertError) << line;
        EXPECT_THROW(ParseApListLine(line), EConvertError) << line;
    }
}

TEST_F(ListFiles, SiteSurveyFileFillsTheView) {
    Dir.Write("sitesurvey",
              "Site survey\r\n"
              "\r\n"
              "1 \"065 066 \" 00:11:22:33:44:55  80 3 6 1\r\n"
              "2 \"067 \" 00:11:22:33:44:66  20 0 11 2\r\n");
    // This row must be gone afterwards: the parser empties the view before it fills it.
    View->Items()->Add()->SetCaption("old");
    ASSERT_EQ(TConfig_Form::ParseSiteSurveyFile(Box, View, Dir.File("sitesurvey")), 0);
    // The box takes the lines as they are, heading and blank line included, while the view gets
    // rows just for the two lines with a quoted head.
    EXPECT_EQ(Box->Items()->Count(), 4);
    const std::vector<Row> expected = {
        {"AB", "00:11:22:33:44:55 ", "80%", "WPA-PSK", "6", "Infrastructure"},
        {"C", "00:11:22:33:44:66 ", "20%", "OFF", "11", "Ad-Hoc"},
    };
    EXPECT_EQ(Rows(View), expected);
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
}

TEST_F(ListFiles, ConversionFailureKeepsEarlierRowsReportsOnceAndFails) {
    Dir.Write("sitesurvey",
              "\"065 \" 00:11:22:33:44:55  80 3 6 1\r\n"
              "\"066 \" 00:11:22:33:44:56  80 3 6 2\r\n"
              "\"067 \" 00:11:22:33:44:57  80 3 6\r\n"
              "\"068 \" 00:11:22:33:44:58  80 3 6 1\r\n");
    // The third line ends before its BSS type. Reading stops there, so the good fourth line adds
    // no row, and the two rows before it stay.
    EXPECT_EQ(TConfig_Form::ParseSiteSurveyFile(Box, View, Dir.File("sitesurvey")), -1);
    ASSERT_EQ(View->Items()->Count(), 2);
    EXPECT_EQ(View->Items()->Item(1)->Caption(), "B");
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 1u);

    // The heading is skipped, but a blank line is no heading to the client parser: it fails to
    // convert and "BB" is not reached. In the site survey above a blank line does no harm.
    Dir.Write("clientinfo", "MAC 802.11 band\r\nAA 1 1 5 0 s\r\n\r\nBB 1 1 5 0 s\r\n");
    EXPECT_EQ(TConfig_Form::ParseClientInfoFile(Box, View, Dir.File("clientinfo")), -1);
    EXPECT_EQ(View->Items()->Count(), 1);
    // The count covers both files, since the dialogs were not reset between them.
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 2u);
}

TEST_F(ListFiles, ApListAndClientFiles) {
    Dir.Write("rogueAP", "\"097 \" 00:0A:0B:0C:0D:0E  1 6 1 1 5\r\nno quote here\r\n");
    // A line without a quote is passed over and is no failure.
    ASSERT_EQ(TConfig_Form::ParseApListFile(Box, View, Dir.File("rogueAP")), 0);
    EXPECT_EQ(Rows(View), (std::vector<Row>{{"a", "00:0A:0B:0C:0D:0E ", "WEP", "6", "AP-BSS", "802.11a", "WPA2-PSK"}}));

    Dir.Write("clientinfo", "MAC  802.11 Band\r\n00:11:22:33:44:55 1 3 70 1 my lab\r\n");
    // The same box and view are used again, so the expected single row also shows that the access
    // point row was cleared.
    ASSERT_EQ(TConfig_Form::ParseClientInfoFile(Box, View, Dir.File("clientinfo")), 0);
    EXPECT_EQ(Rows(View), (std::vector<Row>{{"00:11:22:33:44:55", "802.11b", "WPA-PSK", "70%", "On", "mylab"}}));
}

// Old contents must not remain and look like the result of the failed load.
TEST_F(ListFiles, MissingFileEmptiesBoxAndView) {
    Box->Items()->Add("old");
    View->Items()->Add()->SetCaption("old");
    EXPECT_EQ(TConfig_Form::ParseApListFile(Box, View, Dir.File("missing")), -1);
    EXPECT_EQ(Box->Items()->Count(), 0);
    EXPECT_EQ(View->Items()->Count(), 0);
}
