/*
 * Checks the runtime routines for text, numbers, dates, files, ticks, string lists and ini files
 * against fixed expected results, as tables of cases or short runs of calls where each step builds
 * on the one before. Tests that need files work in a TempDir of their own. Several change state
 * the whole process shares, namely the C locale, FormatSettings, the current directory and the
 * executable name, and set it back in their closing steps, because tests run later in the same
 * process read it too.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <chrono>
#include <cstdlib>

#include "Classes.h"
#include "Profile.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

TEST(Text, PositionsCountFromOneAndTolerateTheEnd) {
    EXPECT_EQ(Pos("lo", "hello"), 4);
    EXPECT_EQ(Pos("x", "hello"), 0);
    EXPECT_EQ(Pos("", "hello"), 0);
    EXPECT_EQ(Copy("hello", 2, 3), "ell");
    // A count that reaches past the end is cut to what is left, so start 4 of five characters
    // gives "lo"; a start beyond the end gives an empty text, not an error.
    EXPECT_EQ(Copy("hello", 4, 100), "lo");
    EXPECT_EQ(Copy("hello", 9, 2), "");
    std::string s = "hello";
    Delete(s, 2, 100);
    EXPECT_EQ(s, "h");
    Delete(s, 5, 1);
    EXPECT_EQ(s, "h");
    Insert("ey", s, 9);
    EXPECT_EQ(s, "hey");
    EXPECT_EQ(Trim("\t\r\n a b \x01"), "a b");
    // Where char is signed these bytes are negative, so a plain comparison with the space
    // character would strip them as if they were control characters.
    EXPECT_EQ(Trim("\xa0x\xff"), "\xa0x\xff");   // bytes above 127 are text
    EXPECT_EQ(UpperCase("ab\xe4z"), "AB\xe4Z");  // ASCII letters only
    EXPECT_TRUE(SameText("TEdit", "tedit"));
}

TEST(Numbers, StrToIntTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},
        {"-12", true, -12},
        {"+7", true, 7},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1 ", false, 0},
        {"$FF", true, 255},
        {"0x10", true, 16},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        // The value is compared just for texts that convert; the 0 in the failing rows is a filler
        // and says nothing about what v holds after a refusal.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12a' is not a valid integer value");
    }
    EXPECT_EQ(StrToIntDef("x", -5), -5);
}

TEST(Numbers, FloatToStrGeneralForm) {
    EXPECT_EQ(FloatToStr(1), "1");
    EXPECT_EQ(FloatToStr(-2.5), "-2.5");
    // Fifteen significant digits are kept: the digits after 6.9999998435378 are 075, which round
    // to 1. The same limit lets 0.1 come out short although its binary value is inexact.
    EXPECT_EQ(FloatToStr(6.9999998435378075), "6.99999984353781");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(1e20), "1E+20");
    EXPECT_DOUBLE_EQ(StrToFloat("2.5"), 2.5);
    EXPECT_THROW(StrToFloat("2,5"), EConvertError);
}

// The GUI toolkit takes the C library's locale from the environment; number texts must not follow it.
TEST(Numbers, IgnoreTheEnvironmentsDecimalComma) {
    const TempDir dir;
    const std::string make = "localedef -i de_DE -f UTF-8 '" + dir.Path() + "de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot build a comma locale here";
    ::setenv("LOCPATH", dir.Path().c_str(), 1);
    // The result is kept instead of skipping at once, because GTEST_SKIP returns from the test and
    // would leave LOCPATH set for the tests that follow.
    const bool comma = ::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (comma) {
        EXPECT_EQ(FloatToStr(2.5), "2.5");
        EXPECT_EQ(FloatToStr(1e-7), "1E-7");
        EXPECT_DOUBLE_EQ(StrToFloat("2.5"), 2.5);
        EXPECT_EQ(Format("%.1f", 2.5), "2.5");
    }
    ::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
    if (!comma) GTEST_SKIP() << "the comma locale did not load";
}

TEST(Dates, FormatAndParse) {
    // Day 0 is 1899/12/30 and the fraction is the part of the day gone by, so 0.5 is noon. Both
    // noon and midnight are written as 12, told apart by pm and am.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss am/pm", 0.5), "1899/12/30 12:00:00 pm");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss am/pm", 0), "1899/12/30 12:00:00 am");
    const TDateTime t = EncodeDate(2026, 12, 12) + EncodeTime(21, 5, 7, 89);
    EXPECT_EQ(FormatDateTime("hh:nn:ss ampm", t), "09:05:07 PM");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", t), "2026/12/12 21:05:07");
    int h, m, s, ms;
    DecodeTime(t, h, m, s, ms);
    EXPECT_EQ(ms, 89);
    EXPECT_DOUBLE_EQ(StrToDateTime("2026/12/12 21:05:07"), EncodeDate(2026, 12, 12) + EncodeTime(21, 5, 7, 0));
    EXPECT_THROW(StrToDateTime("2026-12-12"), EConvertError);
}

TEST(Dates, ParseTwelveHourClockAndRejectGarbage) {
    const TDateTime day = EncodeDate(2026, 12, 12);
    const struct {
        const char* text;
        int h, m, s;
    } good[] = {
        {"2026/12/12 09:05:07 pm", 21, 5, 7},
        {"2026/12/12 09:05:07 PM", 21, 5, 7},
        {"2026/12/12 09:05:07 am", 9, 5, 7},
        {"2026/12/12 12:00:00 am", 0, 0, 0},
        {"2026/12/12 12:30:00 pm", 12, 30, 0},
        {"2026/12/12 21:05", 21, 5, 0},
        {"2026/12/12", 0, 0, 0},
    };
    // With am or pm, 12 am becomes hour 0, 12 pm stays 12 and 9 pm becomes 21; without either, the
    // hour is read as 21 directly. Missing seconds, or a missing time, count as zero.
    for (const auto& c : good) {
        EXPECT_DOUBLE_EQ(StrToDateTime(c.text), day + EncodeTime(c.h, c.m, c.s, 0)) << c.text;
    }
    // What the formatter writes parses back to the same second.
    const TDateTime t = day + EncodeTime(23, 59, 58, 0);
    EXPECT_DOUBLE_EQ(StrToDateTime(FormatDateTime("yyyy/mm/dd hh:nn:ss am/pm", t)), t);
    // A 12-hour time must have an hour from 1 to 12, so 13 pm and 00 am are refused. So are a day
    // the month lacks, an hour without minutes and anything left over after a valid date or time.
    for (const char* bad : {"2026/12/12 13:00:00 pm", "2026/12/12 00:10:00 am", "2026/12/12 09:05:07 xm",
                            "2026/12/12 09:05:07 junk", "2026/02/30", "2026/12/12 9", "2026/12/12x"}) {
        EXPECT_THROW(StrToDateTime(bad), EConvertError) << bad;
    }
}

// Dates and times are written with the settings' separators and 12-hour strings, which a test may set.
TEST(Dates, FormatSettingsChooseTheSeparators) {
    const TFormatSettings saved = FormatSettings;
    const TDateTime t = EncodeDate(2026, 1, 2) + EncodeTime(15, 4, 5, 0);
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss ampm", t), "2026/01/02 03:04:05 PM");
    FormatSettings.DateSeparator = '-';
    FormatSettings.TimeSeparator = '.';
    FormatSettings.TimePMString = "nm";
    // Reading and writing share this setting: -2.5 is written as "-2,5", and "2,5", which the
    // default settings refuse, now parses.
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss ampm", t), "2026-01-02 03.04.05 nm");
    EXPECT_EQ(FloatToStr(-2.5), "-2,5");
    EXPECT_DOUBLE_EQ(StrToFloat("2,5"), 2.5);
    FormatSettings = saved;
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
}

TEST(Files, ExistsDeleteFoldersAndTheProgramsPath) {
    TempDir dir;
    dir.Write("a.txt", "x");
    EXPECT_TRUE(FileExists(dir.File("a.txt")));
    EXPECT_FALSE(FileExists(dir.Path()));  // a folder is no file
    EXPECT_TRUE(DirectoryExists(dir.Path()));
    EXPECT_EQ(FileSize(dir.File("a.txt")), 1);
    EXPECT_TRUE(DeleteFile(dir.File("a.txt")));
    EXPECT_FALSE(DeleteFile(dir.File("a.txt")));
    EXPECT_EQ(FileSize(dir.File("a.txt")), -1);
    EXPECT_TRUE(ForceDirectories(dir.File("b/c/")));
    EXPECT_TRUE(DirectoryExists(dir.File("b/c")));

    const std::string here = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir.File("b")));
    EXPECT_EQ(ExpandFileName("c"), IncludeTrailingPathDelimiter(GetCurrentDir()) + "c");
    EXPECT_TRUE(DirectoryExists(ExpandFileName("c")));
    ASSERT_TRUE(SetCurrentDir(here));

    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/opt/app/vantrelx", "/opt/app/", "vantrelx", ""},
        {"Config/Temp/0011.WR", "Config/Temp/", "0011.WR", ".WR"},
        {"/a.b/file", "/a.b/", "file", ""},
        {"plain", "", "plain", ""},
    };
    // The folder keeps its closing slash, so folder and name joined give the path again. A dot
    // counts as an extension just after the last slash, which is why "/a.b/file" has none.
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("/x/0011.WR", ".RD"), "/x/0011.RD");

    // The program's path is the running executable's unless a test sets another one.
    const std::string exe = ParamStr0();
    EXPECT_TRUE(FileExists(exe)) << exe;
    // This ties the test to the name of its executable; renaming the build target means changing
    // the text here.
    EXPECT_EQ(ExtractFileName(exe), "rtl_test_sysutils");
    SetExeName(dir.File("vantrelx"));
    EXPECT_EQ(ExtractFilePath(ParamStr0()), dir.Path());
    SetExeName("");
    EXPECT_EQ(ParamStr0(), exe);
}

TEST(Time, TickCountIsMonotonicMilliseconds) {
    const uint64_t start = GetTickCount64();
    const auto wall = std::chrono::steady_clock::now();
    uint64_t last = start;
    while (std::chrono::steady_clock::now() - wall < std::chrono::milliseconds(20)) {
        const uint64_t now = GetTickCount64();
        ASSERT_GE(now, last);
        last = now;
    }
    // Read after the 20 ms have passed, so at least 20 ticks lie between; microseconds would
    // give 20000 or more.
    const uint64_t end = GetTickCount64();
    EXPECT_GE(end, last);
    EXPECT_GE(end - start, 20u);
    // The upper bound is far above 20 so that a slow machine still passes, yet below the 20000
    // that a microsecond counter would reach.
    EXPECT_LT(end - start, 10000u);
}

TEST(StringList, TextCommaTextAndLookups) {
    TStringList l;
    l.SetText("a\r\nb\nc\rd");
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[3], "d");
    EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
    // The empty line in the middle is an item, but the final line break ends "b" without starting
    // a fourth one.
    l.SetText("a\n\nb\n");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l.IndexOf("B"), 2);
    try {
        l.Strings(3);
        ADD_FAILURE() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (3)");
    }

    // Spaces and commas both separate, and a comma followed by a space counts once. Quotes matter
    // at the start of an item: there they hold "a b" together and a doubled quote inside stands
    // for one, while c""d starts without a quote and keeps both.
    l.SetCommaText("1 2, \"a b\",c\"\"d,\"x\"\"y\"");
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0], "1");
    EXPECT_EQ(l[1], "2");
    EXPECT_EQ(l[2], "a b");
    EXPECT_EQ(l[3], "c\"\"d");
    EXPECT_EQ(l[4], "x\"y");

    TStringList kv;
    kv.Add("Ip=1.2.3.4");
    kv.SetValue("mask", "255.0.0.0");
    EXPECT_EQ(kv.Values("IP"), "1.2.3.4");
    EXPECT_EQ(kv.IndexOfName("MASK"), 1);
}

TEST(StringList, FilesStopAtZeroByteAndEndLinesWithCrLf) {
    TempDir dir;
    // The length 20 is needed because a string built from the literal alone would end at the zero
    // byte, and "four" would never reach the file.
    dir.Write("in.txt", std::string("one\r\ntwo\nthree\0four\n", 20));
    TStringList l;
    l.LoadFromFile(dir.File("in.txt"));
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[2], "three");
    l.SaveToFile(dir.File("out.txt"));
    EXPECT_EQ(dir.Read("out.txt"), "one\r\ntwo\r\nthree\r\n");
    EXPECT_THROW(l.LoadFromFile(dir.File("missing")), EInOutError);
}

TEST(Profile, ReadWriteKeepsOtherLines) {
    TempDir dir;
    const std::string ini = dir.File("system.ini");
    dir.Write("system.ini", "; settings\r\n[System]\r\nDiscoveryTimeout = 3 \r\n\r\n[Main Form]\r\nA=1\r\n");
    EXPECT_EQ(GetPrivateProfileString("system", "DISCOVERYTIMEOUT", "x", ini), "3");
    EXPECT_EQ(GetPrivateProfileString("System", "Missing", "def", ini), "def");
    EXPECT_EQ(GetPrivateProfileString("Nope", "A", "def", dir.File("none.ini")), "def");

    ASSERT_TRUE(WritePrivateProfileString("SYSTEM", "discoverytimeout", "5", ini));
    ASSERT_TRUE(WritePrivateProfileString("System", "New", "v", ini));
    ASSERT_TRUE(WritePrivateProfileString("Other", "K", "w", ini));
    // A changed key keeps its line but takes the caller's spelling and loses the spaces around the
    // equals sign. A new key goes after the section's last filled line, before the blank one, and
    // a new section goes to the end of the file.
    EXPECT_EQ(dir.Read("system.ini"),
              "; settings\r\n[System]\r\ndiscoverytimeout=5\r\nNew=v\r\n\r\n[Main Form]\r\nA=1\r\n[Other]\r\nK=w\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", dir.File("no/such/folder/x.ini")));
}

TEST(StringList, IndexOfObjectFindsTheFirstItemHoldingIt) {
    int a = 0, b = 0;
    TStringList l;
    l.AddObject("x", &a);
    l.AddObject("y", &b);
    l.AddObject("z", &a);
    l.Add("none");
    EXPECT_EQ(l.IndexOfObject(&a), 0);
    EXPECT_EQ(l.IndexOfObject(&b), 1);
    // Items added without an object hold null, so searching for null finds "none" at index 3
    // instead of reporting -1.
    EXPECT_EQ(l.IndexOfObject(nullptr), 3);
    int c = 0;
    EXPECT_EQ(l.IndexOfObject(&c), -1);
}
