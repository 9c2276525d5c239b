// Protection of setting texts (the stored password): zero-padded 8-byte blocks, each enciphered
// with the triple-DES block operation of libcrypto under three ready-made key schedules, followed
// by the plaintext length as a 4-byte little-endian trailer, and written as upper-case hex.
#pragma once

#include <openssl/des.h>

#include <cstdint>
#include <string>
#include <vector>

// The program's key material: one key schedule in libcrypto's layout (16 entries of two
// little-endian 32-bit words). Texts protected with it read back only with it.
extern const unsigned char SettingsKeyMaterial[128];

// An owned byte buffer with hex conversion.
class KsBinaryString {
public:
    // Two hex digits per byte, high nibble first; an odd last digit is ignored. Digits are not
    // checked: any other character counts by its low bits.
    explicit KsBinaryString(const std::string& hex);
    KsBinaryString(const unsigned char* data, uint32_t length);

    uint32_t Length() const { return static_cast<uint32_t>(FData.size()); }
    const unsigned char* Data() const { return FData.data(); }
    std::string ToHex() const;  // upper case

private:
    std::vector<unsigned char> FData;
};

// *outLength is the capacity of out on entry and the size written on return. Throws the library
// exception -13 when the protected form would not fit; nothing is written then.
void Encrypt3DES(unsigned char* out, int* outLength, const unsigned char* in, uint32_t length, DES_key_schedule* ks1,
                 DES_key_schedule* ks2, DES_key_schedule* ks3);
// Throws -14 when the input is shorter than its trailer or the trailer claims more bytes than
// the body holds, -13 when the plaintext would not fit into out; nothing is written then.
void Decrypt3DES(unsigned char* out, int* outLength, const unsigned char* in, int length, DES_key_schedule* ks1,
                 DES_key_schedule* ks2, DES_key_schedule* ks3);

// The hex form of the protected text, and back; the result ends at the first zero byte of the
// decrypted plaintext. Key material: 128 bytes as SettingsKeyMaterial.
std::string EncryptTextToHex(const std::string& plain, const unsigned char* keyMaterial);
std::string DecryptTextFromHex(const std::string& hex, const unsigned char* keyMaterial);
