// Files from outside the program are read within bounds: a regular file of at most 4 MB with no
// other name, through a link only to a file in its own folder; a FIFO is refused at once, never
// waited for. A configuration text with a zero byte, an overlong line or too many lines is damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ListFiles.h"
#include "OutsideFile.h"
#include "SysUtils.h"
#include "TestSupport.h"

using vantrel::test::TempDir;

namespace {

// "" when the file was read (its bytes in bytes), else the reason of the refusal.
std::string Refusal(const std::string& name, std::string* bytes = nullptr) {
    try {
        const std::string read = ReadOutsideFile(name);
        if (bytes) *bytes = read;
        return "";
    } catch (const EFileRefused& e) {
        return e.Message;
    }
}

// count lines "ip=1", each followed by the break.
std::string Lines(size_t count, const std::string& lineBreak) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "ip=1" + lineBreak;
    return text;
}

}  // namespace

TEST(OutsideFile, OnlyARegularFileWithinTheBoundIsRead) {
    TempDir dir;
    const std::string folder = dir.File("Config/");
    dir.Write("Config/a.dcf", "VNX-7350AP\r\n");
    dir.Write("Config/sub/b.dcf", "in a folder below");
    dir.Write("outside.dcf", "VNX-7350AP\r\n");
    ASSERT_EQ(::symlink("a.dcf", (folder + "in.dcf").c_str()), 0);
    ASSERT_EQ(::symlink("sub/b.dcf", (folder + "below.dcf").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("outside.dcf").c_str(), (folder + "out.dcf").c_str()), 0);
    ASSERT_EQ(::symlink("../outside.dcf", (folder + "up.dcf").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (folder + "zero.dcf").c_str()), 0);
    // An absolute link into the folder, and a chain of links that stays in it, are followed.
    ASSERT_EQ(::symlink((folder + "a.dcf").c_str(), (folder + "absolute.dcf").c_str()), 0);
    ASSERT_EQ(::symlink("sub/back.dcf", (folder + "chain.dcf").c_str()), 0);
    ASSERT_EQ(::symlink("../a.dcf", (folder + "sub/back.dcf").c_str()), 0);
    ASSERT_EQ(::symlink("sub/../../Config/a.dcf", (folder + "around.dcf").c_str()), 0);
    // A file with a second name elsewhere may be any file of the system.
    dir.Write("Config/twice.dcf", "VNX-7350AP\r\n");
    ASSERT_EQ(::link((folder + "twice.dcf").c_str(), dir.File("twice.dcf").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder + "fifo.dcf").c_str(), 0600), 0);
    ASSERT_TRUE(ForceDirectories(folder + "dir.dcf"));
    // Sparse files: the size is what counts, not what was written.
    dir.Write("Config/edge.dcf", "");
    ASSERT_EQ(::truncate((folder + "edge.dcf").c_str(), MaxListFileBytes), 0);
    dir.Write("Config/big.dcf", "");
    ASSERT_EQ(::truncate((folder + "big.dcf").c_str(), 100 << 20), 0);

    const struct {
        const char* Name;
        const char* Reason;  // "" for a file read
    } cases[] = {
        {"a.dcf", ""},
        {"in.dcf", ""},
        {"below.dcf", ""},
        {"edge.dcf", ""},
        {"absolute.dcf", ""},
        {"chain.dcf", ""},
        {"around.dcf", "it is a link out of its folder"},
        {"twice.dcf", "it has more than one name"},
        {"out.dcf", "it is a link out of its folder"},
        {"up.dcf", "it is a link out of its folder"},
        {"zero.dcf", "it is a link out of its folder"},
        {"fifo.dcf", "it is not a regular file"},
        {"dir.dcf", "it is not a regular file"},
        {"big.dcf", "it is larger than 4 MB"},
    };
    for (const auto& c : cases) {
        const std::string name = folder + c.Name;
        const std::string expected = *c.Reason ? "The file \"" + name + "\" was not read: " + c.Reason + "." : "";
        EXPECT_EQ(Refusal(name), expected) << c.Name;
        // The check alone, as the list pages' gate makes it, says the same.
        bool refused = false;
        try {
            CheckOutsideFile(name);
        } catch (const EFileRefused&) {
            refused = true;
        }
        EXPECT_EQ(refused, *c.Reason != '\0') << c.Name;
    }
    std::string bytes;
    ASSERT_EQ(Refusal(folder + "in.dcf", &bytes), "");
    EXPECT_EQ(bytes, "VNX-7350AP\r\n");
    ASSERT_EQ(Refusal(folder + "edge.dcf", &bytes), "");
    EXPECT_EQ(bytes.size(), MaxListFileBytes);

    // A file that is not there is no refusal but a failure to read.
    try {
        ReadOutsideFile(folder + "missing.dcf");
        ADD_FAILURE() << "a missing file was read";
    } catch (const EFileRefused&) {
        ADD_FAILURE() << "a missing file was refused";
    } catch (const EInOutError&) {
    }
}

TEST(OutsideFile, AConfigurationTextWithAZeroByteAnOverlongLineOrTooManyLinesIsDamaged) {
    using namespace std::string_literals;
    const std::string longest(MaxConfigLineBytes, 'k');
    const struct {
        std::string Text;
        const char* Reason;  // "" for a text taken
    } cases[] = {
        {"VNX-7350AP\r\nip=1.2.3.4\r\n", ""},
        {"ip=" + longest.substr(3) + "\r\n" + longest + "\r" + longest + "\n" + longest, ""},
        {"VNX-7350AP\r\nip=1.2\0.3.4\r\n"s, "it is damaged (it holds a zero byte)"},
        {"\0"s, "it is damaged (it holds a zero byte)"},
        {"VNX-7350AP\r\n" + longest + "k\r\nip=1.2.3.4\r\n", "it is damaged (a line is longer than 64 KB)"},
        {"VNX-7350AP\r\n" + longest + "k", "it is damaged (a line is longer than 64 KB)"},
        {Lines(MaxConfigLines, "\r\n"), ""},
        {Lines(MaxConfigLines, "\n") + "last", "it is damaged (it has more than 4096 lines)"},
        {Lines(MaxConfigLines + 1, "\r"), "it is damaged (it has more than 4096 lines)"},
        {Lines(MaxConfigLines / 2, "\r\n\r\n"), ""},  // empty lines count
        {Lines(MaxConfigLines / 2, "\n\n") + "x", "it is damaged (it has more than 4096 lines)"},
    };
    for (const auto& c : cases) {
        std::string refusal;
        try {
            CheckConfigText(c.Text, "x.RD");
        } catch (const EFileRefused& e) {
            refusal = e.Message;
        }
        EXPECT_EQ(refusal, *c.Reason ? std::string("The file \"x.RD\" was not read: ") + c.Reason + "." : "")
            << c.Text.substr(0, 40);
    }
}
