#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "OutsideFile.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "WriteFailures.h"

using vantrel::test::DiskFullAfter;
using vantrel::test::ReadOnlyFolder;
using vantrel::test::TempDir;

namespace {

std::vector<std::string> Lines(const TListBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->Items()->Count(); ++i) out.push_back(box->Items()->Strings(i));
    return out;
}

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The envelope of "VNX-7350AP\r\nip=192.168.0.50\r\n", kept in the tests' data folder.
std::string GoldenEnvelope() {
    std::ifstream in(VANTREL_TEST_DATA "/envelope.dcf", std::ios::binary);
    EXPECT_TRUE(in) << VANTREL_TEST_DATA "/envelope.dcf";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Envelope : public ::testing::Test {
protected:
    Envelope() : Form(new TConfig_Form(nullptr)), Box(new TListBox(Form)) { Form->ConfigListBox = Box; }
    ~Envelope() override { delete Form; }
    TempDir Dir;
    TConfig_Form* Form;
    TListBox* Box;
};

}  // namespace

TEST(EnvelopeText, PaddingAndDigestFollowTheText) {
    struct Case {
        std::string text;
        size_t size;
    } cases[] = {
        {"VNX-7350AP\r\n", 16 + 16},  // 12 bytes padded to 16
        {"abcdef\r\n", 16 + 8},       // a multiple of 8: no padding
        {"", 16},
    };
    for (const Case& c : cases) {
        const std::string envelope = EncipherConfigText(c.text);
        EXPECT_EQ(envelope.size(), c.size) << c.text;
        std::string text;
        bool matches = false;
        ASSERT_TRUE(DecipherConfigText(envelope, text, matches));
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(matches);
    }
    // The kept envelope deciphers to its text, and that text enciphers to it byte for byte: a
    // changed key, vector, padding or digest is caught.
    const std::string golden = GoldenEnvelope();
    ASSERT_EQ(golden.size(), 16u + 32u);
    std::string text;
    bool matches = false;
    ASSERT_TRUE(DecipherConfigText(golden, text, matches));
    EXPECT_EQ(text, "VNX-7350AP\r\nip=192.168.0.50\r\n");
    EXPECT_TRUE(matches);
    EXPECT_EQ(Hex(EncipherConfigText(text)), Hex(golden));

    matches = true;
    EXPECT_FALSE(DecipherConfigText("short", text, matches));
    EXPECT_FALSE(DecipherConfigText(std::string(16 + 5, 'x'), text, matches));
    std::string damaged = EncipherConfigText("ip=1.2.3.4\r\n");
    damaged[20] ^= 1;
    ASSERT_TRUE(DecipherConfigText(damaged, text, matches));
    EXPECT_FALSE(matches);
}

// A plain file the user opens is read and left as it is, byte for byte; a device's plain upload is
// read and rewritten as its envelope.
TEST_F(Envelope, PlainFileIsKeptAndRewrittenEnciphered) {
    const std::string plain = "VNX-7350AP\nip=192.168.0.50\n";
    Dir.Write("a.dcf", plain);
    Form->CipheredConfig = true;
    ASSERT_EQ(Form->ReadConfigLines(Box, Dir.File("a.dcf")), 0);
    EXPECT_FALSE(Form->CipheredConfig);
    const std::vector<std::string> expected = {"VNX-7350AP", "ip=192.168.0.50"};
    EXPECT_EQ(Lines(Box), expected);
    EXPECT_EQ(Dir.Read("a.dcf"), plain);

    Box->Items()->Clear();
    ASSERT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("a.dcf")), 0);
    EXPECT_EQ(Lines(Box), expected);
    const std::string envelope = Dir.Read("a.dcf");
    EXPECT_GT(envelope.size(), 16u);
    EXPECT_EQ((envelope.size() - 16) % 8, 0u);

    // The envelope is the one kept in the tests for this text (enciphered once with the
    // configuration-file key and vector by a standard DES tool), and its header is the text's MD5.
    const std::string text = "VNX-7350AP\r\nip=192.168.0.50\r\n";
    EXPECT_EQ(Hex(envelope), Hex(GoldenEnvelope()));
    Dir.Write("text", text);
    EXPECT_NE(Shell("openssl dgst -md5 " + Dir.File("text")).find(Hex(envelope.substr(0, 16))), std::string::npos);

    // Reading the envelope gives the same lines and leaves the file as it is.
    Box->Items()->Clear();
    ASSERT_EQ(Form->ReadConfigLines(Box, Dir.File("a.dcf")), 0);
    EXPECT_EQ(Lines(Box), expected);
    EXPECT_EQ(Dir.Read("a.dcf"), envelope);
    EXPECT_FALSE(Form->CipheredConfig);
}

TEST_F(Envelope, DeviceFileMarksTheConfigurationEnciphered) {
    Dir.Write("dev.RD", EncipherConfigText("ssid=lab\r\nUSEASCII\r\n"));
    ASSERT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("dev.RD")), 0);
    EXPECT_TRUE(Form->CipheredConfig);
    EXPECT_EQ(Lines(Box), (std::vector<std::string>{"ssid=lab", "USEASCII"}));

    Dir.Write("plain.RD", "VNX-7350AP\r\nssid=lab\r\n");
    ASSERT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("plain.RD")), 0);
    EXPECT_FALSE(Form->CipheredConfig);
}

TEST_F(Envelope, DigestMismatchRefusesAUserFileButNotADeviceFile) {
    std::string damaged = EncipherConfigText("VNX-7350AP\r\nip=10.0.0.1\r\n");
    damaged[0] ^= 0x55;  // the header no longer matches
    Dir.Write("bad.dcf", damaged);
    Box->Items()->Add("previous");
    Form->CipheredConfig = true;  // the form holds a configuration that came enciphered
    EXPECT_EQ(Form->ReadConfigLines(Box, Dir.File("bad.dcf")), -1);
    EXPECT_EQ(Lines(Box), (std::vector<std::string>{"previous"}));
    EXPECT_TRUE(Form->CipheredConfig);
    Form->CipheredConfig = false;

    std::vector<std::string> log;
    ConfigFileLog = [&](const std::string& text) { log.push_back(text); };
    EXPECT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("bad.dcf")), 0);
    ConfigFileLog = nullptr;
    EXPECT_EQ(Lines(Box), (std::vector<std::string>{"VNX-7350AP", "ip=10.0.0.1"}));
    EXPECT_TRUE(Form->CipheredConfig);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Envelope, FailuresGiveMinusOne) {
    Dir.Write("empty", "");
    Box->Items()->Add("x");
    EXPECT_EQ(Form->ReadConfigLines(Box, Dir.File("empty")), -1);
    EXPECT_EQ(Lines(Box), (std::vector<std::string>{"x"}));  // a read that fails fills nothing
    Box->Items()->Clear();
    EXPECT_EQ(Form->ReadConfigLines(Box, Dir.File("missing")), -1);
    Dir.Write("odd", std::string(16 + 3, 'x'));
    EXPECT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("odd")), -1);
    EXPECT_FALSE(Form->CipheredConfig);
    EXPECT_EQ(Form->EncipherConfigFile(Dir.File("missing")), -1);
    Form->ConfigListBox = nullptr;
    Dir.Write("p", "VNX\r\n");
    EXPECT_EQ(Form->EncipherConfigFile(Dir.File("p")), -1);
}

TEST_F(Envelope, EnvelopeWhoseDigestBeginsWithAZeroByteStillOpens) {
    // Find a text whose digest begins with a zero byte (one in 256 does).
    std::string text, envelope;
    for (int n = 0; n < 100000; ++n) {
        text = "VNX-7350AP\r\nname=" + std::to_string(n) + "\r\n";
        envelope = EncipherConfigText(text);
        if (envelope[0] == '\0') break;
    }
    ASSERT_EQ(envelope[0], '\0');
    Dir.Write("z.dcf", envelope);
    ASSERT_EQ(Form->ReadConfigLines(Box, Dir.File("z.dcf")), 0);
    EXPECT_EQ(Box->Items()->Count(), 2);
}

TEST_F(Envelope, EnvelopeWhoseRawFirstLineHoldsTheModelNameIsNotTakenForPlainText) {
    // This text's envelope holds "VNX" in the bytes before its first line break.
    const std::string text = "VNX-7350AP\r\nname=83547\r\n";
    const std::string envelope = EncipherConfigText(text);
    ASSERT_NE(envelope.substr(0, envelope.find_first_of(std::string("\r\n\0", 3))).find("VNX"), std::string::npos);
    Dir.Write("v.dcf", envelope);
    ASSERT_EQ(Form->ReadConfigLines(Box, Dir.File("v.dcf")), 0);
    EXPECT_EQ(Lines(Box), (std::vector<std::string>{"VNX-7350AP", "name=83547"}));
    EXPECT_EQ(Dir.Read("v.dcf"), envelope);
}

TEST_F(Envelope, EncipherConfigFileRewritesPlainFilesOnly) {
    Dir.Write("w.WR", "VNX-7350AP\r\nip=1.1.1.1\r\n");
    ASSERT_EQ(Form->EncipherConfigFile(Dir.File("w.WR")), 0);
    EXPECT_EQ(Lines(Box), (std::vector<std::string>{"VNX-7350AP", "ip=1.1.1.1"}));
    EXPECT_EQ(Dir.Read("w.WR"), EncipherConfigText("VNX-7350AP\r\nip=1.1.1.1\r\n"));

    // While the configuration came enciphered, files and the box are left alone.
    Form->CipheredConfig = true;
    Box->Items()->Clear();
    Dir.Write("v.WR", "already written");
    EXPECT_EQ(Form->EncipherConfigFile(Dir.File("v.WR")), 0);
    EXPECT_EQ(Dir.Read("v.WR"), "already written");
    EXPECT_EQ(Box->Items()->Count(), 0);
}

// A device's configuration upload is enciphered before it gets a name, byte for byte as it came;
// an envelope the device sent, or anything that is no plain configuration, stays as it came. The
// reader still takes it in the form the device sent it: only a configuration the device sent
// enciphered is written back enciphered, and the last landing of a text decides.
TEST_F(Envelope, AnUploadLandsEncipheredAndReadsInTheFormTheDeviceSentIt) {
    const std::string crlf = "VNX-7350AP\r\n80211g_passphrase=\"s3cret\"\r\nip=1.1.1.1\r\n";
    const std::string lf = "VNX-7350AP\n80211g_passphrase=\"s3cret\"\nip=1.1.1.1\n";
    const std::vector<std::string> lines = {"VNX-7350AP", "80211g_passphrase=\"s3cret\"", "ip=1.1.1.1"};
    const std::string sent = EncipherConfigText("VNX-7350AP\r\nssid=sent\r\n");
    const struct {
        const char* what;
        std::string upload;
        std::string kept;
        bool ciphered;
        std::vector<std::string> read;
    } cases[] = {
        {"plain", crlf, EncipherConfigText(crlf), false, lines},
        {"plain, LF", lf, EncipherConfigText(lf), false, lines},
        {"enciphered", sent, sent, true, {"VNX-7350AP", "ssid=sent"}},
    };
    for (const auto& c : cases) {
        std::string bytes = c.upload;
        ASSERT_TRUE(LandDeviceConfig(bytes)) << c.what;
        EXPECT_EQ(Hex(bytes), Hex(c.kept)) << c.what;
        Dir.Write("dev.RD", bytes);
        Form->CipheredConfig = !c.ciphered;
        ASSERT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("dev.RD")), 0) << c.what;
        EXPECT_EQ(Lines(Box), c.read) << c.what;
        EXPECT_EQ(Form->CipheredConfig, c.ciphered) << c.what;
        EXPECT_EQ(Dir.Read("dev.RD"), c.kept) << c.what;  // read, not rewritten
        // A file the user opens is the user's, whatever way it came.
        ASSERT_EQ(Form->ReadConfigLines(Box, Dir.File("dev.RD")), 0) << c.what;
        EXPECT_FALSE(Form->CipheredConfig) << c.what;
    }
    // No configuration at all: kept as it came, for the reader to refuse.
    for (const std::string& other : {std::string("hello\r\n"), std::string(16 + 5, 'x'), std::string()}) {
        std::string bytes = other;
        ASSERT_TRUE(LandDeviceConfig(bytes));
        EXPECT_EQ(bytes, other);
    }
    // The device sends the same text enciphered after it sent it plain: the last one counts.
    std::string again = EncipherConfigText(crlf);
    ASSERT_TRUE(LandDeviceConfig(again));
    Dir.Write("dev.RD", again);
    ASSERT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("dev.RD")), 0);
    EXPECT_TRUE(Form->CipheredConfig);
}

// What the program writes for a device is on disk only as its envelope; the device fetches the
// text (or the envelope, when its configuration came enciphered) from memory, while the file holds
// what was written. Whatever reads the file back reads it through the envelope: the value of a
// key, and the re-save, which loads the text and leaves an envelope as it is.
TEST_F(Envelope, AFileWrittenForADeviceIsOnDiskOnlyEncipheredAndReadBackThroughItsEnvelope) {
    const std::string text = "VNX-7350AP\r\nip=\"10.0.0.7\"\r\n80211g_passphrase=s3cret\r\n";
    const std::string file = Dir.File("d.WR");
    for (const bool enciphered : {false, true}) {
        WriteDeviceConfig(file, text, enciphered);
        EXPECT_EQ(Hex(Dir.Read("d.WR")), Hex(EncipherConfigText(text))) << enciphered;
        EXPECT_EQ(ServedDeviceConfig(file), enciphered ? EncipherConfigText(text) : text) << enciphered;
        // The same in an unnamed file, for the TFTP server to serve.
        const int fd = ServedDeviceConfigDescriptor(file);
        ASSERT_GE(fd, 0) << enciphered;
        std::string served(4096, '\0');
        const ssize_t n = ::read(fd, served.data(), served.size());
        ::close(fd);
        ASSERT_GE(n, 0) << enciphered;
        served.resize(static_cast<size_t>(n));
        EXPECT_EQ(served, enciphered ? EncipherConfigText(text) : text) << enciphered;
    }
    EXPECT_EQ(TConfig_Form::GetFileValue(file, "ip"), "10.0.0.7");
    EXPECT_EQ(TConfig_Form::GetFileValue(file, "80211G_PASSPHRASE"), "s3cret");
    ASSERT_EQ(Form->EncipherConfigFile(file), 0);
    EXPECT_EQ(Lines(Box), (std::vector<std::string>{"VNX-7350AP", "ip=\"10.0.0.7\"", "80211g_passphrase=s3cret"}));
    EXPECT_EQ(Hex(Dir.Read("d.WR")), Hex(EncipherConfigText(text)));
    EXPECT_EQ(ReadConfigFileText(file), text);
    // Another file under the name (or none) is served as it is.
    Dir.Write("d.WR", "VNX-7350AP\r\nip=2.2.2.2\r\n");
    EXPECT_EQ(ServedDeviceConfig(file), std::nullopt);
    EXPECT_EQ(ServedDeviceConfigDescriptor(file), -1);
    EXPECT_EQ(TConfig_Form::GetFileValue(file, "ip"), "2.2.2.2");
    EXPECT_EQ(ServedDeviceConfig(Dir.File("none.WR")), std::nullopt);
}

// A device's plain file is read first and enciphered after: when the envelope cannot be written
// whole (a full disk) or not at all (a read-only medium), the file keeps its bytes and the read
// stands.
TEST_F(Envelope, APlainFileThatCannotBeRewrittenKeepsItsBytesAndIsRead) {
    // 4086 bytes: its envelope (4104) does not fit below a limit of 4096.
    std::string text = "VNX-7350AP\r\n";
    for (int i = 0; text.size() < 4086 - 24; ++i) text += "80211g_ssid_" + std::to_string(i) + "=lab\r\n";
    text += std::string(4086 - 2 - text.size(), 'x') + "\r\n";
    ASSERT_EQ(text.size(), 4086u);
    TStringList expected;
    expected.SetText(text);

    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        Dir.Write("a.dcf", text);
        Box->Items()->Clear();
        int result = -1;
        {
            std::unique_ptr<DiskFullAfter> disk(full ? new DiskFullAfter(4096) : nullptr);
            std::unique_ptr<ReadOnlyFolder> folder(full ? nullptr : new ReadOnlyFolder(Dir.Path()));
            result = Form->ReadDeviceConfigLines(Box, Dir.File("a.dcf"));
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Box->Items()->Count(), expected.Count());
        EXPECT_EQ(Box->Items()->Strings(expected.Count() - 1), expected[expected.Count() - 1]);
        EXPECT_EQ(Dir.Read("a.dcf"), text);
        EXPECT_EQ(Shell("ls -A " + Dir.Path()), "a.dcf\n");  // nothing left beside it
    }
    // Once it can be, the file is rewritten as the envelope of the same lines.
    ASSERT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("a.dcf")), 0);
    EXPECT_EQ(Dir.Read("a.dcf"), EncipherConfigText(text));
    EXPECT_EQ(Shell("ls -A " + Dir.Path()), "a.dcf\n");
}

TEST_F(Envelope, TheRewriteKeepsTheFilesRightsAndGoesThroughALinkToItsTarget) {
    Dir.Write("t.dcf", "VNX-7350AP\r\nip=1.1.1.1\r\n");
    ASSERT_EQ(::chmod(Dir.File("t.dcf").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("t.dcf", Dir.File("l.dcf").c_str()), 0);
    ASSERT_EQ(Form->ReadDeviceConfigLines(Box, Dir.File("l.dcf")), 0);
    EXPECT_EQ(Dir.Read("t.dcf"), EncipherConfigText("VNX-7350AP\r\nip=1.1.1.1\r\n"));
    struct stat st {};
    ASSERT_EQ(::lstat(Dir.File("l.dcf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(Dir.File("t.dcf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A damaged text (a zero byte, a line over 64 KB) or a file out of bounds is refused whole: the
// box, the flag and the file stay as they were, and the refusal names the file and the reason; a
// device's file is also noted in the log.
TEST_F(Envelope, DamagedAndOutOfBoundsFilesAreRefusedWhole) {
    using namespace std::string_literals;
    const std::string zero = "VNX-7350AP\r\nip=1.2.3.4\r\n\0device_name=cut\r\n"s;
    const std::string overlong = "VNX-7350AP\r\nip=" + std::string(MaxConfigLineBytes, '1') + "\r\n";
    const std::string hiddenZero = "ip=1.2.3.4\r\n\0device_name=cut\r\n"s;
    Dir.Write("zero.RD", zero);
    Dir.Write("overlong.RD", overlong);
    Dir.Write("hidden.RD", EncipherConfigText(hiddenZero));
    ASSERT_EQ(::mkfifo(Dir.File("fifo.RD").c_str(), 0600), 0);
    Dir.Write("big.RD", "VNX-7350AP\r\n");
    ASSERT_EQ(::truncate(Dir.File("big.RD").c_str(), 100 << 20), 0);
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"zero.RD", "it is damaged (it holds a zero byte)"},
        {"overlong.RD", "it is damaged (a line is longer than 64 KB)"},
        {"hidden.RD", "it is damaged (it holds a zero byte)"},
        {"fifo.RD", "it is not a regular file"},
        {"big.RD", "it is larger than 4 MB"},
    };
    std::vector<std::string> log;
    ConfigFileLog = [&](const std::string& text) { log.push_back(text); };
    for (const auto& c : cases) {
        const std::string name = Dir.File(c.Name);
        const std::string message = "The file \"" + name + "\" was not read: " + c.Reason + ".";
        // The FIFO and the large file (sparse) are not read here either.
        const std::string before = FileSize(name) > 0 && FileSize(name) < (1 << 20) ? Dir.Read(c.Name) : "";
        for (const bool device : {false, true}) {
            Box->Items()->SetText("previous\n");
            Form->CipheredConfig = true;
            log.clear();
            EXPECT_EQ(device ? Form->ReadDeviceConfigLines(Box, name) : Form->ReadConfigLines(Box, name), -1) << c.Name;
            EXPECT_EQ(Lines(Box), (std::vector<std::string>{"previous"})) << c.Name;
            EXPECT_TRUE(Form->CipheredConfig) << c.Name;
            EXPECT_EQ(Form->ConfigFileRefusal, message) << c.Name;
            EXPECT_EQ(log, device ? std::vector<std::string>{message} : std::vector<std::string>{}) << c.Name;
        }
        if (!before.empty()) {
            EXPECT_EQ(Dir.Read(c.Name), before) << c.Name;
        }
    }
    ConfigFileLog = nullptr;
}

// A folder on the way to the file is swapped for a link out of the Config folder, again and
// again, while files are read and opened: what is read is the file inside or nothing, and no file
// outside is ever read or replaced.
TEST_F(Envelope, AFolderSwappedForALinkMeanwhileLeadsNoReadNorRewriteOutOfTheFolder) {
    const std::string inside = "VNX-7350AP\r\nname=inside\r\n";
    const std::string outside = "VNX-7350AP\r\nname=outside\r\n";
    // r.dcf is only read; each p<n>.dcf is read once as a device's (a plain file, rewritten
    // enciphered).
    constexpr int opened = 250;
    std::vector<std::string> names = {"r.dcf"};
    for (int n = 0; n < opened; ++n) names.push_back("p" + std::to_string(n) + ".dcf");
    for (const std::string& name : names) {
        Dir.Write("Config/sub/" + name, inside);
        Dir.Write("outside/" + name, outside);
        ASSERT_EQ(::symlink(("sub/" + name).c_str(), Dir.File("Config/" + name).c_str()), 0);
    }
    ASSERT_EQ(::symlink(Dir.File("outside").c_str(), Dir.File("Config/link").c_str()), 0);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::string a = Dir.File("Config/sub"), b = Dir.File("Config/link");
        while (!stop) {
            ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
            std::this_thread::yield();
        }
    });
    const std::vector<std::string> insideLines = {"VNX-7350AP", "name=inside"};
    int read = 0;
    for (int i = 0; i < opened * 16; ++i) {
        try {
            EXPECT_EQ(ReadOutsideFile(Dir.File("Config/r.dcf")), inside);
            ++read;
        } catch (const EInOutError&) {
            // Refused, or not found on the way: both are right while the folder is away.
        }
        if (i % 16 != 0) continue;
        Box->Items()->Clear();
        if (Form->ReadDeviceConfigLines(Box, Dir.File("Config/p" + std::to_string(i / 16) + ".dcf")) == 0) {
            EXPECT_EQ(Lines(Box), insideLines);
        }
    }
    stop = true;
    swapper.join();
    EXPECT_GT(read, 0);
    std::string listing;
    for (const std::string& name : names) {
        EXPECT_EQ(Dir.Read("outside/" + name), outside) << name;
        listing += name + "\n";
    }
    EXPECT_EQ(Shell("ls -A " + Dir.File("outside") + " | sort"), Shell("printf '" + listing + "' | sort"));
}

// A replacement killed at each of its steps leaves the old file or the new one, and beside it at
// most the whole new bytes under the replacement name, which the next replacement removes.
TEST(FileReplacement, AKillAtAnyStepLeavesTheOldFileOrTheNewOne) {
    TempDir dir;
    const std::string file = dir.File("k.dcf");
    const std::string before = EncipherConfigText("ip=1.1.1.1\r\n");
    const std::string after = EncipherConfigText("ip=2.2.2.2\r\n");
    for (const char* step : {"created", "written", "named", "replaced"}) {
        dir.Write("k.dcf", before);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ReplaceFileStep = [step](const char* now) {
                if (std::strcmp(now, step) == 0) ::kill(::getpid(), SIGKILL);
            };
            try {
                ReplaceFileBytes(file, after);
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << step;
        EXPECT_EQ(dir.Read("k.dcf"), std::strcmp(step, "replaced") == 0 ? after : before) << step;
        const std::string left = Shell("ls -A " + dir.Path());
        // Beside the file, at most its new bytes under a name of the replacement's own.
        const std::string beside = left.substr(std::min(left.size(), std::string("k.dcf\n").size()));
        EXPECT_EQ(left.substr(0, 6), "k.dcf\n") << step;
        EXPECT_TRUE(beside.empty() || (beside.size() == 19 && beside.substr(0, 10) == "k.dcf.new-"))
            << step << ": " << left;
        if (!beside.empty()) {
            EXPECT_EQ(dir.Read(beside.substr(0, 18)), after) << step;
        }
        ReplaceFileBytes(file, before);
        EXPECT_EQ(Shell("ls -A " + dir.Path()), "k.dcf\n") << step;
        EXPECT_EQ(dir.Read("k.dcf"), before) << step;
    }
}
