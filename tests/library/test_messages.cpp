/*
 * Checks the message tables: the text found for an error code, the exceptions that carry text and
 * code, and the replacing of the common table by a file. CommonMessages points to the table in
 * force; LoadMessageTable points it to the texts of the file, and GetCommonMessage and
 * ThrowCommonError then answer from those. Text n of the file, counted from 0 without blank lines,
 * belongs to code -n.
 */
#include <gtest/gtest.h>

#include "KsMessages.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

namespace {

// The common table is global: every test gets the table it started with back.
class CommonTable : public ::testing::Test {
protected:
    // GoogleTest calls this after a failed assertion too, so a broken test does not pass its table
    // on.
    void TearDown() override { CommonMessages = Saved; }
    // Taken when the fixture object is built, which happens anew for each test and before its body
    // can load a table.
    const char* const* Saved = CommonMessages;
    TempDir Dir;
};

}  // namespace

// The codes sit at the edges of each table: -1027 is known and -1028 is not, and the common codes
// run from 0 down to -18. The TFTP codes form two ranges, 0 to 3 and -1101 to -1114, with unknown
// codes between them.
TEST(MessageTables, TextsByCode) {
    struct Case {
        std::string (*lookup)(int);
        int code;
        const char* text;
    } cases[] = {
        {GetQUMPMessage, 0, "(KsQUMP) Ok!"},
        {GetQUMPMessage, -1014, "(KsQUMP) Timeout!"},
        {GetQUMPMessage, -1027, "(KsQUMP) 11a/11g Radio has been turned off,the Rogue AP Detection will be invalid!"},
        {GetQUMPMessage, -1000, "Unknown error code -1000"},
        {GetQUMPMessage, -1028, "Unknown error code -1028"},
        {GetQUMPMessage, 1, "Unknown error code 1"},
        {GetTFTPMessage, 3, "(KsTFTP) Success to transfer file."},
        {GetTFTPMessage, 0, "(KsTFTP) A TFTP session is disconnected..."},
        {GetTFTPMessage, -1101, "(KsTFTP) Undefined error:"},
        {GetTFTPMessage, -1114, "(KsTFTP) Transfer has been canceled."},
        {GetTFTPMessage, 4, "Unknown error code 4"},
        {GetTFTPMessage, -1, "Unknown error code -1"},
        {GetTFTPMessage, -1100, "Unknown error code -1100"},
        {GetTFTPMessage, -1115, "Unknown error code -1115"},
        {GetCommonMessage, 0, "(KsCommon) Ok!"},
        {GetCommonMessage, -8, " Please enter a number between [MIN] and [MAX]!"},
        {GetCommonMessage, -18, "(KsCommon) Fail to read option data from file([FILENAME])!"},
        {GetCommonMessage, -19, "Unknown error code -19"},
        {GetCommonMessage, 1, "Unknown error code 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lookup(c.code), c.text) << c.code;
    // The log templates keep their placeholders in square brackets unfilled.
    EXPECT_STREQ(QUMPLogTemplates[0], "Discover:[ERROR]Request:[VARLIST].Receive at [TIME].");
    EXPECT_STREQ(QUMPLogTemplates[2], "Set:[ERROR]Request:[VARLIST].Receive at [TIME].");
}

// A caller can tell errors apart by HelpContext without looking at the text, which a file may
// replace.
TEST(MessageTables, ThrowCarriesTheCodeAsHelpContext) {
    try {
        ThrowQUMPError(-1010);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "(KsQUMP) Bad MAC address!");
        EXPECT_EQ(e.HelpContext, -1010);
    }
}

TEST_F(CommonTable, FileReplacesTheTextsInOrder) {
    const std::string lines[] = {"zero", "  one with blanks  ", "two", "three"};
    // Lines of nothing but blanks and tabs must not take a number, at the start or between texts,
    // whereas blanks around a text are kept.
    std::string lf = "\n \t \n", crlf = "\r\n \t \r\n";
    for (const std::string& line : lines) {
        lf += line + "\n\n";
        crlf += line + "\r\n\r\n";
    }
    Dir.Write("lf.err", lf);
    Dir.Write("crlf.err", crlf);
    for (const char* file : {"lf.err", "crlf.err"}) {
        // Back to the built-in table, so that the second file is not judged by what the first one
        // loaded.
        CommonMessages = Saved;
        LoadMessageTable(&CommonMessages, Dir.File(file));
        EXPECT_NE(CommonMessages, Saved) << file;
        EXPECT_EQ(GetCommonMessage(0), "zero") << file;
        EXPECT_EQ(GetCommonMessage(-1), "  one with blanks  ") << file;
        EXPECT_EQ(GetCommonMessage(-3), "three") << file;
        // Codes beyond the shorter table keep their built-in texts; outside every table stays unknown.
        EXPECT_EQ(GetCommonMessage(-4), "(KsCommon) Please enter a string whose length is less than [MAXLEN]!") << file;
        EXPECT_EQ(GetCommonMessage(-19), "Unknown error code -19") << file;
    }
    try {
        ThrowCommonError(-2);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "two");
        EXPECT_EQ(e.HelpContext, -2);
    }
}

// The file is read in pieces of at most 1023 characters; each piece of a longer line is a text.
TEST_F(CommonTable, ALineLongerThan1023CharactersGivesOneTextPerPiece) {
    // 1500 characters make two texts, of 1023 and 477.
    const std::string longLine(1500, 'x');
    Dir.Write("long.err", longLine + "\r\n" + std::string(1023, 'y') + "\nlast\n");
    LoadMessageTable(&CommonMessages, Dir.File("long.err"));
    EXPECT_EQ(GetCommonMessage(0), longLine.substr(0, 1023));
    EXPECT_EQ(GetCommonMessage(-1), longLine.substr(1023));
    EXPECT_EQ(GetCommonMessage(-2), std::string(1023, 'y'));  // its line end alone is an empty piece
    // The empty piece after the 1023 characters takes no number, or this text would be at -4.
    EXPECT_EQ(GetCommonMessage(-3), "last");
}

TEST_F(CommonTable, MissingOrBlankFileKeepsTheTable) {
    Dir.Write("blank.err", "\r\n   \n\t\n");
    for (const char* file : {"absent.err", "blank.err"}) {
        LoadMessageTable(&CommonMessages, Dir.File(file));
        // Compares the pointers: a file without a text must leave the very same table in force,
        // not an empty one or a copy.
        EXPECT_EQ(CommonMessages, Saved) << file;
        EXPECT_EQ(GetCommonMessage(-1), "(KsCommon) Bad logic operand!") << file;
    }
}
