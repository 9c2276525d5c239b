// The single-block triple-DES operation of libcrypto is only offered through its low-level DES
// interface, which OpenSSL 3 marks deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "KsCipher.h"

#include <cstring>

#include "KsMessages.h"

const unsigned char SettingsKeyMaterial[128] = {
    0x90, 0x8C, 0x18, 0x98, 0x1B, 0xA7, 0xB7, 0x32, 0xD7, 0xA8, 0x25, 0xD7, 0xDD, 0xA1, 0x5F, 0xCF, 0x28, 0xC6, 0x71,
    0x6E, 0x57, 0x71, 0xCC, 0x49, 0x24, 0xFA, 0x98, 0x0F, 0x0F, 0x62, 0xE0, 0x6A, 0x15, 0x8C, 0x08, 0x7F, 0x74, 0x79,
    0x28, 0xDA, 0x1C, 0xE5, 0x64, 0xB1, 0x9E, 0x34, 0x0D, 0xEA, 0xDF, 0x8C, 0x9E, 0x8B, 0x63, 0xC9, 0x94, 0x14, 0x6D,
    0x0F, 0x9D, 0x9A, 0xA0, 0x31, 0xE3, 0x36, 0xBF, 0xFC, 0x9C, 0x50, 0x56, 0x04, 0x2F, 0x09, 0x96, 0xBB, 0x0D, 0x72,
    0x21, 0x17, 0x6A, 0x53, 0x2E, 0x19, 0xF9, 0x0D, 0x5B, 0x84, 0x27, 0xDF, 0x8B, 0xD7, 0x2A, 0xAB, 0x00, 0x56, 0xC8,
    0xA0, 0x48, 0x99, 0x05, 0xB1, 0xD5, 0x69, 0x15, 0x75, 0xD2, 0xD5, 0x9C, 0xC0, 0x84, 0x04, 0x45, 0x3F, 0x31, 0xF3,
    0x74, 0xCE, 0x83, 0x2F, 0xFB, 0xC2, 0xE1, 0xC5, 0xE8, 0xDE, 0x6C, 0xAD, 0x69, 0x81,
};

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Any character yields 0 to 15, so two results always combine into one byte; 'G' (0x47) counts
    // as 7.
    return c & 0x0F;
}

uint32_t ReadLE32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A schedule from 128 bytes of material, each byte raised by (index mod step) when step > 1.
void MakeSchedule(const unsigned char* material, int step, DES_key_schedule& ks) {
    // The material is used directly as round keys, with no key expansion. Step 1 leaves it as it
    // is, step 2 adds 1 to the odd positions, and step 3 adds 0, 1, 2 in turn; the cast makes a
    // sum above 255 wrap. Sixteen entries of 8 bytes use up the 128 bytes.
    unsigned char bytes[128];
    for (int i = 0; i < 128; ++i) bytes[i] = static_cast<unsigned char>(material[i] + (step > 1 ? i % step : 0));
    for (int i = 0; i < 16; ++i) {
        ks.ks[i].deslong[0] = ReadLE32(bytes + 8 * i);
        ks.ks[i].deslong[1] = ReadLE32(bytes + 8 * i + 4);
    }
}

// Derives the three schedules from one block of material. Both directions build them the same way
// and in the same order, which is what lets a text be read back; changing a step makes stored
// texts unreadable.
struct Schedules {
    DES_key_schedule ks1, ks2, ks3;
    explicit Schedules(const unsigned char* material) {
        MakeSchedule(material, 1, ks1);
        MakeSchedule(material, 2, ks2);
        MakeSchedule(material, 3, ks3);
    }
};

}  // namespace

KsBinaryString::KsBinaryString(const std::string& hex) {
    // Halving the length keeps the index 2 * i + 1 inside the text even when the number of digits
    // is odd.
    FData.resize(hex.size() / 2);
    for (size_t i = 0; i < FData.size(); ++i) {
        FData[i] = static_cast<unsigned char>(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
    }
}

KsBinaryString::KsBinaryString(const unsigned char* data, uint32_t length) : FData(data, data + length) {}

std::string KsBinaryString::ToHex() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(FData.size() * 2);
    for (unsigned char b : FData) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

void Encrypt3DES(unsigned char* out, int* outLength, const unsigned char* in, uint32_t length, DES_key_schedule* ks1,
                 DES_key_schedule* ks2, DES_key_schedule* ks3) {
    // Rounds up to whole blocks in 64 bits, so a length near the 32-bit limit does not wrap.
    // Length 5 gives a body of 8, length 8 also gives 8, and length 0 gives no block, just the
    // trailer.
    const uint64_t body = (static_cast<uint64_t>(length) + 7) / 8 * 8;
    // The negative test comes first because the cast would turn a negative capacity into a huge
    // one.
    if (*outLength < 0 || body + 4 > static_cast<uint64_t>(*outLength)) ThrowCommonError(-13);
    for (uint64_t pos = 0; pos < body; pos += 8) {
        // Cleared for each block, so a short last piece is padded with zeros.
        DES_cblock block = {};
        std::memcpy(block, in + pos, static_cast<size_t>(length - pos < 8 ? length - pos : 8));
        DES_ecb3_encrypt(&block, reinterpret_cast<DES_cblock*>(out + pos), ks1, ks2, ks3, DES_ENCRYPT);
    }
    // The length is stored unenciphered, 5 as 05 00 00 00. Decryption needs it to tell padding
    // from zero bytes that belong to the text.
    for (int i = 0; i < 4; ++i) out[body + i] = static_cast<unsigned char>(length >> (8 * i));
    *outLength = static_cast<int>(body + 4);
}

void Decrypt3DES(unsigned char* out, int* outLength, const unsigned char* in, int length, DES_key_schedule* ks1,
                 DES_key_schedule* ks2, DES_key_schedule* ks3) {
    if (length < 4) ThrowCommonError(-14);
    const int body = length - 4;
    const uint32_t plain = ReadLE32(in + body);
    // The trailer comes from the input and becomes the loop bound below, so it is checked against
    // the body first: a body of 8 with a trailer of 9 is refused.
    if (plain > static_cast<uint32_t>(body)) ThrowCommonError(-14);
    if (*outLength < 0 || plain > static_cast<uint32_t>(*outLength)) ThrowCommonError(-13);
    // Only the blocks that hold the first L bytes are needed; a short last piece is zero-padded.
    for (uint32_t pos = 0; pos < plain; pos += 8) {
        DES_cblock block = {};
        DES_cblock clear;
        // At least 1, since pos is below plain and plain does not exceed body; the subtraction
        // cannot wrap.
        const uint32_t have = static_cast<uint32_t>(body) - pos;
        std::memcpy(block, in + pos, have < 8 ? have : 8);
        DES_ecb3_encrypt(&block, &clear, ks1, ks2, ks3, DES_DECRYPT);
        // Drops the padding: with a length of 5, five bytes of the last block are copied, so
        // nothing is written beyond the plaintext length.
        std::memcpy(out + pos, clear, plain - pos < 8 ? plain - pos : 8);
    }
    *outLength = static_cast<int>(plain);
}

std::string EncryptTextToHex(const std::string& plain, const unsigned char* keyMaterial) {
    Schedules s(keyMaterial);
    // Padding adds at most 7 bytes and the trailer 4, so 12 more than the text is enough. A text
    // of 9 bytes needs 16 + 4 = 20 and gets 21.
    std::vector<unsigned char> out(plain.size() + 12);
    int outLength = static_cast<int>(out.size());
    Encrypt3DES(out.data(), &outLength, reinterpret_cast<const unsigned char*>(plain.data()),
                static_cast<uint32_t>(plain.size()), &s.ks1, &s.ks2, &s.ks3);
    return KsBinaryString(out.data(), static_cast<uint32_t>(outLength)).ToHex();
}

std::string DecryptTextFromHex(const std::string& hex, const unsigned char* keyMaterial) {
    Schedules s(keyMaterial);
    const KsBinaryString bytes(hex);
    // The plaintext is at least 4 bytes shorter than the input because of the trailer, so this
    // size suffices. An empty hex text gives an empty buffer and ends in exception -14.
    std::vector<unsigned char> out(bytes.Length());
    int outLength = static_cast<int>(out.size());
    Decrypt3DES(out.data(), &outLength, bytes.Data(), static_cast<int>(bytes.Length()), &s.ks1, &s.ks2, &s.ks3);
    const auto* text = reinterpret_cast<const char*>(out.data());
    // The buffer need not contain a zero byte, so the search is bounded by the decrypted length.
    return std::string(text, strnlen(text, static_cast<size_t>(outLength)));
}
