#include <gtest/gtest.h>

#include "KsIni.h"
#include "KsMessages.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

TEST(KsIni, ReadStringTable) {
    TempDir dir;
    dir.Write("system.ini",
              "[System]\r\n"
              "Spaced=  v w  \r\n"
              "Tabbed=\tx\t\r\n"
              "Empty=\r\n"
              "Plain=value\r\n"
              "[Other]\r\n"
              "Only=here\r\n");
    const KsIni ini(dir.File("system.ini"));
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    } cases[] = {
        {"System", "Spaced", "d", "v w"}, {"System", "Tabbed", "", "x"},     {"System", "Plain", "d", "value"},
        {"System", "Empty", "d", "d"},    {"System", "Empty", " d ", " d "}, {"System", "Missing", "d", "d"},
        {"System", "Missing", "", ""},    {"System", "Only", "d", "d"},      {"Nowhere", "Plain", "d", "d"},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, c.def), c.expected) << c.key;

    const KsIni missing(dir.File("absent.ini"));
    EXPECT_EQ(missing.ReadString("System", "Plain", "def"), "def");
}

TEST(KsIni, WriteStringRoundTripsAndCutsLongValues) {
    TempDir dir;
    const KsIni ini(dir.File("system.ini"));
    ini.WriteString("System", "Name", "first");
    ini.WriteString("System", "Other", "kept");
    ini.WriteString("System", "Name", "  v w  ");
    EXPECT_EQ(ini.ReadString("System", "Name", "d"), "v w");
    EXPECT_EQ(ini.ReadString("System", "Other", "d"), "kept");

    std::string longValue;
    for (int i = 0; i < 5000; ++i) longValue += static_cast<char>('a' + i % 26);
    ini.WriteString("System", "Long", longValue);
    EXPECT_EQ(ini.ReadString("System", "Long", ""), longValue.substr(0, 4095));
}

TEST(KsIni, FailedWriteThrowsWithTheFileName) {
    TempDir dir;
    const std::string path = dir.File("no/such/folder/system.ini");
    const KsIni ini(path);
    try {
        ini.WriteString("System", "Key", "value");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -17);
        EXPECT_EQ(e.Message, "(KsCommon) Fail to write value in ini file(" + path + ")!");
    }
    EXPECT_FALSE(DirectoryExists(dir.File("no")));

    // The text comes from the common table in force, every placeholder filled.
    std::string table;
    for (int i = 0; i < 17; ++i) table += "text " + std::to_string(i) + "\n";
    table += "cannot write [FILENAME] ([FILENAME])\n";
    dir.Write("common.err", table);
    const char* const* saved = CommonMessages;
    LoadMessageTable(&CommonMessages, dir.File("common.err"));
    try {
        ini.WriteString("System", "Key", "value");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "cannot write " + path + " (" + path + ")");
    }
    CommonMessages = saved;
}
