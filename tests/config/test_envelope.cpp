#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "StdCtrls.h"
#include "TestSupport.h"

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
    std::string text;
    bool matches = true;
    EXPECT_FALSE(DecipherConfigText("short", text, matches));
    EXPECT_FALSE(DecipherConfigText(std::string(16 + 5, 'x'), text, matches));
    std::string damaged = EncipherConfigText("ip=1.2.3.4\r\n");
    damaged[20] ^= 1;
    ASSERT_TRUE(DecipherConfigText(damaged, text, matches));
    EXPECT_FALSE(matches);
}

TEST_F(Envelope, PlainFileIsKeptAndRewrittenEnciphered) {
    Dir.Write("a.dcf", "VNX-7350AP\nip=192.168.0.50\n");
    Form->CipheredConfig = true;
    ASSERT_EQ(Form->ReadConfigLines(Box, Dir.File("a.dcf")), 0);
    EXPECT_FALSE(Form->CipheredConfig);
    const std::vector<std::string> expected = {"VNX-7350AP", "ip=192.168.0.50"};
    EXPECT_EQ(Lines(Box), expected);
    const std::string envelope = Dir.Read("a.dcf");
    EXPECT_GT(envelope.size(), 16u);
    EXPECT_EQ((envelope.size() - 16) % 8, 0u);

    // The body deciphers with the standard tool and the header is its MD5.
    Dir.Write("body", envelope.substr(16));
    const std::string plain = Shell("openssl enc -d -des-cbc -provider legacy -provider default -nopad -K " +
                                    Hex(std::string(reinterpret_cast<const char*>(ConfigFileKey), 8)) + " -iv " +
                                    Hex(std::string(reinterpret_cast<const char*>(ConfigFileIV), 8)) + " -in " +
                                    Dir.File("body") + " 2>/dev/null");
    const std::string text = "VNX-7350AP\r\nip=192.168.0.50\r\n";
    ASSERT_EQ(plain.substr(0, text.size()), text);
    EXPECT_EQ(plain.find_first_not_of('\0', text.size()), std::string::npos);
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
    EXPECT_EQ(Box->Items()->Count(), 0);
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
