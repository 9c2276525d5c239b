/*
 * Tests DES in CBC mode against published vectors and libcrypto, then padding, parity bits and
 * refused arguments. Encrypt and Decrypt adapt byte vectors to the raw-pointer functions and take
 * ownership of the returned array. DesTrace is a global hook that one test replaces and must clear
 * again. The macro has to precede the OpenSSL header, which would otherwise mark the DES calls
 * deprecated.
 */
#define OPENSSL_SUPPRESS_DEPRECATED

#include <gtest/gtest.h>
#include <openssl/des.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "KsDes.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    // Comparing i + 1 avoids the wrap of size() - 1 on an empty string and drops an odd last
    // digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(const unsigned char* p, int n) {
    static const char d[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// Owns an array that is released with delete[]; p is null when the call was refused.
struct Buffer {
    std::unique_ptr<unsigned char[]> p;
    int length;
};

Buffer Encrypt(const Bytes& key, const Bytes& data, const Bytes& iv) {
    // data() of an empty vector may be null, and a null data pointer is refused, so a length of 0
    // needs a real address.
    static const unsigned char empty[1] = {};
    // Goes in as the plain length and comes back as the padded one, so it must be read after the
    // call.
    int n = static_cast<int>(data.size());
    unsigned char* p = DesEncryptCBC(key.data(), data.empty() ? empty : data.data(), &n, iv.data());
    return {std::unique_ptr<unsigned char[]>(p), n};
}

Buffer Decrypt(const Bytes& key, const Bytes& data, const Bytes& iv) {
    static const unsigned char empty[1] = {};
    const int n = static_cast<int>(data.size());
    return {
        std::unique_ptr<unsigned char[]>(DesDecryptCBC(key.data(), data.empty() ? empty : data.data(), n, iv.data())),
        n};
}

const Bytes kKey = FromHex("0123456789ABCDEF");
const Bytes kIV = FromHex("1234567890ABCDEF");

TEST(DesCBC, PublishedCBCVectorBothWays) {
    const std::string text = "Now is the time for all ";
    const Bytes plain(text.begin(), text.end());
    const Bytes ivBefore = kIV;
    Buffer c = Encrypt(kKey, plain, kIV);
    ASSERT_TRUE(c.p);
    EXPECT_EQ(c.length, 24);
    EXPECT_EQ(ToHex(c.p.get(), 24), "E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6");
    // A zero byte follows the 24 counted ones, so the array holds at least length + 1 bytes.
    EXPECT_EQ(c.p[24], 0);
    Buffer d = Decrypt(kKey, Bytes(c.p.get(), c.p.get() + 24), kIV);
    ASSERT_TRUE(d.p);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(d.p.get()), 24), text);
    EXPECT_EQ(d.p[24], 0);
    EXPECT_EQ(kIV, ivBefore);
}

// Single blocks with a zero vector are plain DES: published vectors, then agreement with
// libcrypto on random keys and blocks in both directions.
TEST(DesCBC, BlockTransformMatchesTheStandard) {
    // XOR with a zero vector changes nothing, so a single CBC block equals the bare block
    // transform.
    const Bytes zero(8, 0);
    const struct {
        const char *key, *plain, *cipher;
    } vectors[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
        {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
    };
    for (const auto& v : vectors) {
        Buffer c = Encrypt(FromHex(v.key), FromHex(v.plain), zero);
        EXPECT_EQ(ToHex(c.p.get(), c.length), v.cipher) << v.key;
        Buffer d = Decrypt(FromHex(v.key), FromHex(v.cipher), zero);
        EXPECT_EQ(ToHex(d.p.get(), d.length), v.plain) << v.key;
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        Bytes key(8), block(8);
        for (auto& b : key) b = static_cast<unsigned char>(rng());
        for (auto& b : block) b = static_cast<unsigned char>(rng());
        DES_cblock k, in, out;
        std::memcpy(k, key.data(), 8);
        std::memcpy(in, block.data(), 8);
        DES_key_schedule ks;
        // Random keys mostly lack odd parity, which the checked variant would reject.
        DES_set_key_unchecked(&k, &ks);
        DES_ecb_encrypt(&in, &out, &ks, DES_ENCRYPT);
        Buffer c = Encrypt(key, block, zero);
        ASSERT_EQ(ToHex(c.p.get(), 8), ToHex(out, 8));
        // The random block itself is decrypted, not the cipher text from above, so this direction
        // is checked independently of encryption.
        DES_ecb_encrypt(&in, &out, &ks, DES_DECRYPT);
        Buffer d = Decrypt(key, block, zero);
        ASSERT_EQ(ToHex(d.p.get(), 8), ToHex(out, 8));
    }
}

TEST(DesCBC, LengthsAndPadding) {
    // Lengths round up to a multiple of 8: 13 becomes 16. A full block gets no extra padding, so
    // 16 stays 16 and 0 stays 0; the output alone therefore does not tell the true length.
    const struct { int in, out; } cases[] = {{0, 0}, {1, 8}, {8, 8}, {13, 16}, {16, 16}, {17, 24}};
    for (const auto& c : cases) {
        Bytes data(static_cast<size_t>(c.in));
        for (int i = 0; i < c.in; ++i) data[static_cast<size_t>(i)] = static_cast<unsigned char>(0x41 + i);
        Buffer e = Encrypt(kKey, data, kIV);
        ASSERT_TRUE(e.p) << c.in;
        EXPECT_EQ(e.length, c.out) << c.in;
        EXPECT_EQ(e.p[static_cast<size_t>(c.out)], 0) << c.in;
        Buffer d = Decrypt(kKey, Bytes(e.p.get(), e.p.get() + e.length), kIV);
        ASSERT_TRUE(d.p) << c.in;
        Bytes expected = data;
        expected.resize(static_cast<size_t>(c.out), 0);  // zero padding comes back
        EXPECT_EQ(Bytes(d.p.get(), d.p.get() + c.out), expected) << c.in;
    }
}

TEST(DesCBC, ParityBitsAreIgnoredAndOutputIsDeterministic) {
    const Bytes data = FromHex("00112233445566778899AABBCCDDEEFF");
    Bytes flipped = kKey;
    // The low bit of each key byte is the DES parity bit, which takes no part in the key schedule.
    for (auto& b : flipped) b ^= 1;
    Buffer a = Encrypt(kKey, data, kIV), b = Encrypt(flipped, data, kIV), c = Encrypt(kKey, data, kIV);
    EXPECT_EQ(ToHex(a.p.get(), 16), ToHex(b.p.get(), 16));
    EXPECT_EQ(ToHex(a.p.get(), 16), ToHex(c.p.get(), 16));
}

TEST(DesCBC, RefusedArguments) {
    std::vector<std::string> traced;
    // The hook captures a local vector by reference, so it must be cleared before the test
    // returns.
    DesTrace = [&](const std::string& t) { traced.push_back(t); };
    const Bytes data(16, 1);
    int n = 16;
    EXPECT_EQ(DesEncryptCBC(nullptr, data.data(), &n, kIV.data()), nullptr);
    EXPECT_EQ(DesEncryptCBC(kKey.data(), nullptr, &n, kIV.data()), nullptr);
    EXPECT_EQ(DesEncryptCBC(kKey.data(), data.data(), &n, nullptr), nullptr);
    EXPECT_EQ(n, 16);
    n = -8;
    EXPECT_EQ(DesEncryptCBC(kKey.data(), data.data(), &n, kIV.data()), nullptr);
    EXPECT_EQ(traced, std::vector<std::string>(4, "Wrong values passed for encryption\n"));
    traced.clear();
    // Decryption: lengths that are no multiple of 8 or negative, silently.
    for (int bad : {15, 1, -8, -1}) EXPECT_EQ(DesDecryptCBC(kKey.data(), data.data(), bad, kIV.data()), nullptr) << bad;
    EXPECT_TRUE(traced.empty());
    DesTrace = nullptr;
}

}  // namespace
