/*
 * Tests text encryption to hex and back, and a triple-DES block layer that writes the same kind of
 * trailer. Enc and Dec fix the key material to SettingsKeyMaterial, and ThrownCode turns a failed
 * decryption into the HelpContext of its exception. The encrypted form is a padded body of 8-byte
 * blocks followed by a 4-byte trailer with the text length; the failure tests damage one part or
 * shrink a buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KsCipher.h"
#include "SysUtils.h"

namespace {

std::string Enc(const std::string& s) { return EncryptTextToHex(s, SettingsKeyMaterial); }
std::string Dec(const std::string& s) { return DecryptTextFromHex(s, SettingsKeyMaterial); }

// Returns 0 when nothing is thrown, which cannot be mistaken for the negative codes expected
// below.
int ThrownCode(const std::string& hex) {
    try {
        Dec(hex);
    } catch (const Exception& e) {
        return e.HelpContext;
    }
    return 0;
}

TEST(SettingsText, HexFormAndRoundTrip) {
    EXPECT_EQ(Enc(""), "00000000");
    EXPECT_EQ(Dec("00000000"), "");
    // Text is padded to whole 8-byte blocks, then 4 length bytes follow, low byte first, at two
    // digits per byte. 9 characters give (16 + 4) * 2 = 40 digits; 300 is 0x12C, hence 2C010000.
    const struct {
        std::string text;
        size_t digits;
        std::string trailer;
    } cases[] = {
        {"abcde", 24, "05000000"},
        {"12345678", 24, "08000000"},
        {"123456789", 40, "09000000"},
        {std::string(300, 'x'), 2 * (304 + 4), "2C010000"},
    };
    for (const auto& c : cases) {
        const std::string hex = Enc(c.text);
        EXPECT_EQ(hex.size(), c.digits) << c.text;
        EXPECT_EQ(hex.substr(hex.size() - 8), c.trailer) << c.text;
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(Dec(hex), c.text);
        EXPECT_EQ(Dec(LowerCase(hex)), c.text);
    }
    // Each block on its own: equal blocks give equal cipher text.
    const std::string twice = Enc("SameBlk!SameBlk!");
    EXPECT_EQ(twice.substr(0, 16), twice.substr(16, 16));
    // Another key material reads something else.
    unsigned char other[128];
    for (int i = 0; i < 128; ++i) other[i] = static_cast<unsigned char>(SettingsKeyMaterial[i] ^ 0x55);
    EXPECT_NE(DecryptTextFromHex(Enc("password"), other), "password");
}

// The explicit length 9 carries the zero byte into the string; a plain literal would already stop
// at it, before encryption.
TEST(SettingsText, PlaintextEndsAtFirstZeroByte) { EXPECT_EQ(Dec(Enc(std::string("pass\0word", 9))), "pass"); }

TEST(SettingsText, MalformedHexThrows) {
    EXPECT_EQ(ThrownCode("000000"), -14);  // shorter than the trailer
    // 20 bytes whose trailer claims 17 of a 16-byte body.
    EXPECT_EQ(ThrownCode(std::string(32, '0') + "11000000"), -14);
    try {
        Dec("00");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "(KsCommon) The source to dncrypt is not encrypted!");
    }
    // A trailer that claims fewer bytes than the body holds keeps that many.
    const std::string hex = Enc("abcdefgh");
    EXPECT_EQ(Dec(hex.substr(0, 16) + "03000000"), "abc");
}

TEST(SettingsText, BlockLayerChecksCapacityBeforeWriting) {
    DES_key_schedule ks1{}, ks2{}, ks3{};
    const unsigned char in[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<unsigned char> out(20, 0xEE);
    // 9 bytes pad to 16 and the 4-byte trailer makes 20, so 19 is one short. The same variable
    // passes the capacity in and brings the size back.
    int n = 19;
    try {
        Encrypt3DES(out.data(), &n, in, 9, &ks1, &ks2, &ks3);
        FAIL() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -13);
        EXPECT_EQ(e.Message, "(KsCommon) Destination buffer is undersize!");
    }
    EXPECT_EQ(out, std::vector<unsigned char>(20, 0xEE));
    n = 20;
    Encrypt3DES(out.data(), &n, in, 9, &ks1, &ks2, &ks3);
    EXPECT_EQ(n, 20);
    // 8 bytes are one short of the 9 that were encrypted; the 0xEE fill shows up a write made
    // before the throw.
    std::vector<unsigned char> back(8, 0xEE);
    int m = 8;
    try {
        Decrypt3DES(back.data(), &m, out.data(), 20, &ks1, &ks2, &ks3);
        FAIL() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -13);
    }
    EXPECT_EQ(back, std::vector<unsigned char>(8, 0xEE));
    back.assign(9, 0);
    m = 9;
    Decrypt3DES(back.data(), &m, out.data(), 20, &ks1, &ks2, &ks3);
    EXPECT_EQ(m, 9);
    EXPECT_EQ(back, std::vector<unsigned char>(in, in + 9));
}

TEST(SettingsText, BinaryStringHex) {
    const KsBinaryString b("0aFf1");  // odd last digit ignored
    ASSERT_EQ(b.Length(), 2u);
    EXPECT_EQ(b.Data()[0], 0x0A);
    EXPECT_EQ(b.Data()[1], 0xFF);
    EXPECT_EQ(b.ToHex(), "0AFF");
}

}  // namespace
