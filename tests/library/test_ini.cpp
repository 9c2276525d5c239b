/*
 * Writes ini files into a temporary folder and checks what KsIni and KsIniSection make of them:
 * how values are trimmed, defaulted and cut, how a write replaces the file, and what a failed
 * write throws. KsIniSection is held to the same answers as KsIni, so the two lookups have to
 * change together. The global CommonMessages pointer is swapped for one check and then put back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "KsIni.h"
#include "KsMessages.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

TEST(KsIni, ReadStringTable) {
    TempDir dir;
    // The repeated key " plain " differs from Plain only in case and blanks, and the first of the
    // two wins. Likewise [system] comes back after [Other], and the loop below asks both readers
    // for its key Later.
    dir.Write("system.ini",
              "[System]\r\n"
              "Spaced=  v w  \r\n"
              "Tabbed=\tx\t\r\n"
              "Empty=\r\n"
              "Plain=value\r\n"
              " plain = second\r\n"
              "Quoted=\" q \"\r\n"
              "Long=" +
                  std::string(5000, 'L') +
                  "\r\n"
                  "[Other]\r\n"
                  "Only=here\r\n"
                  "[system]\r\n"
                  "Later=again\r\n");
    const KsIni ini(dir.File("system.ini"));
    // A key with an empty value counts as missing and gives the default, which is returned
    // untrimmed: " d " stays " d ". Only exists in [Other], so System does not find it.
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

    // A section read at once answers every key as the file does, key by key.
    const KsIniSection system(dir.File("system.ini"), "System");
    // Just the agreement of the two readers is checked here, with two defaults so that a fallback
    // shows up in both.
    for (const char* key :
         {"Spaced", "Tabbed", "Empty", "Plain", "PLAIN", " Quoted ", "Long", "Later", "Only", "Missing"}) {
        for (const char* def : {"", "d"})
            EXPECT_EQ(system.ReadString(key, def), ini.ReadString("System", key, def)) << key;
    }
    EXPECT_EQ(system.ReadString("Long", "").size(), 4095u);
    EXPECT_EQ(KsIniSection(dir.File("absent.ini"), "System").ReadString("Plain", "def"), "def");

    const KsIni missing(dir.File("absent.ini"));
    EXPECT_EQ(missing.ReadString("System", "Plain", "def"), "def");
}

TEST(KsIni, WriteStringRoundTripsAndCutsLongValues) {
    TempDir dir;
    const KsIni ini(dir.File("system.ini"));
    ini.WriteString("System", "Name", "first");
    ini.WriteString("System", "Other", "kept");
    ini.WriteString("System", "Name", "  v w  ");
    // The blanks around the written value are gone when it is read back.
    EXPECT_EQ(ini.ReadString("System", "Name", "d"), "v w");
    EXPECT_EQ(ini.ReadString("System", "Other", "d"), "kept");

    std::string longValue;
    // The running alphabet makes a shifted cut visible: the last character kept, number 4094, has
    // to be 'm' (4094 % 26 = 12).
    for (int i = 0; i < 5000; ++i) longValue += static_cast<char>('a' + i % 26);
    ini.WriteString("System", "Long", longValue);
    EXPECT_EQ(ini.ReadString("System", "Long", ""), longValue.substr(0, 4095));
}

// A write makes the whole new file aside and puts it in place in one step: a reader never sees
// half a file, and a failed write leaves the old one as it was.
TEST(KsIni, WriteReplacesTheFileInOneStep) {
    TempDir dir;
    const std::string before = "; kept\r\n[System]\r\nName=old\r\n";
    dir.Write("system.ini", before);
    // A hard link is a second name for the same file. Writing into system.ini in place would show
    // up in snapshot.ini too, while a new file put under the name leaves the snapshot alone.
    ASSERT_EQ(::link(dir.File("system.ini").c_str(), dir.File("snapshot.ini").c_str()), 0);
    const KsIni ini(dir.File("system.ini"));
    ini.WriteString("System", "Name", "new");
    EXPECT_EQ(dir.Read("system.ini"), "; kept\r\n[System]\r\nName=new\r\n");
    EXPECT_EQ(dir.Read("snapshot.ini"), before);  // the old file was never written into

    // A path whose name is taken by a folder cannot be replaced: nothing is left behind.
    ASSERT_TRUE(ForceDirectories(dir.File("taken.ini/inner")));
    EXPECT_THROW(KsIni(dir.File("taken.ini")).WriteString("System", "Name", "v"), Exception);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    // A directory iterator gives its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"snapshot.ini", "system.ini", "taken.ini"}));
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
    // Texts are numbered from 0 and code -n takes text n, so seventeen fillers (0 to 16) put the
    // next line at code -17, the one a failed write uses.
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
