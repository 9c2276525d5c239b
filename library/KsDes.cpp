/*
 * Enciphers and deciphers buffers with single DES in CBC mode. Both entry points check their
 * arguments, allocate the result, turn the key into sixteen round keys and then run block by block
 * through Load, Crypt and Store, with a chain value that starts as the initialisation vector.
 * Crypt is the same for both directions; the order of the round keys alone decides which one it
 * performs. The lookup tables are shared by all calls and built on first use. Results are
 * allocated with new[], so the caller must release them with delete[].
 */
#include "KsDes.h"

#include <cstdint>
#include <cstring>
#include <new>

// Optional receiver of failure messages; while it is empty, failures show only as a null result.
std::function<void(const std::string& text)> DesTrace;

namespace {

// The standard's tables; bit 1 is the most significant bit of the first byte.
const uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
                         14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
                         27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
// The inverse of kIP: kIP takes input bit 58 to place 1, and entry 58 here takes bit 1 back to
// place 58.
const uint8_t kFP[64] = {40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
                         62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
                         51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};
const uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                        2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Leaves out bits 8, 16, up to 64, the parity bits, so keys that differ only there act alike. The
// first 28 entries form one half of the key state, the rest the other.
const uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                          35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                          46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                          26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                          51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, so each half has made one full turn after sixteen rounds.
const uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of sixteen values, stored row after row.
const uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2,  8, 4, 6, 15, 11, 1, 10, 9, 3,  14, 5,  0, 12, 7, 1, 15, 13, 8, 10, 3,  7, 4,  12, 5,  6, 11, 0, 14, 9, 2,
     7,  11, 4, 1, 9, 12, 14, 2, 0,  6, 10, 13, 15, 3, 5,  8, 2, 1,  14, 7, 4,  10, 8, 13, 15, 12, 9, 0,  3, 5,  6, 11},
};

// Picks bits of an inBits-wide value into a new value, in the table's order.
uint64_t Permute(uint64_t in, int inBits, const uint8_t* table, int outBits) {
    uint64_t out = 0;
    // Table entries count from 1 at the most significant bit, hence the subtraction: entry 1 of a
    // 64-bit value is read with a shift of 63, entry 64 with a shift of 0.
    for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

// The block transformation works from tables computed once from the standard's: each 64-bit
// permutation as eight byte-indexed tables (the OR of the lookups of a block's bytes is the
// permuted block), and each S-box merged with the permutation after it (one lookup per box
// and round gives that box's bits already in place).
struct Tables {
    uint64_t IP[8][256];
    uint64_t FP[8][256];
    uint32_t SP[8][64];

    Tables() {
        for (int byte = 0; byte < 8; ++byte) {
            for (unsigned v = 0; v < 256; ++v) {
                // Puts v at its place in an otherwise zero block. A permutation moves each bit
                // independently of the others, so the results for the eight bytes can later be
                // combined with OR.
                const uint64_t in = static_cast<uint64_t>(v) << (56 - 8 * byte);
                IP[byte][v] = Permute(in, 64, kIP, 64);
                FP[byte][v] = Permute(in, 64, kFP, 64);
            }
        }
        for (int box = 0; box < 8; ++box) {
            for (unsigned six = 0; six < 64; ++six) {
                // The outer two of the six bits select the row, the inner four the column. For 27
                // (binary 011011) that is row 1 and column 13, which in the first box holds 5.
                const unsigned row = ((six >> 4) & 2u) | (six & 1u);
                const unsigned col = (six >> 1) & 0xFu;
                // Places the four bits where the box's output sits before the permutation: the top
                // four for box 0, the lowest four for box 7.
                const uint32_t s = static_cast<uint32_t>(kS[box][row * 16 + col]) << (28 - 4 * box);
                SP[box][six] = static_cast<uint32_t>(Permute(s, 32, kP, 32));
            }
        }
    }
};

const Tables& DesTables() {
    // Initialised on the first call, which the language makes safe between threads; afterwards the
    // tables are only read.
    static const Tables tables;
    return tables;
}

uint64_t PermuteBytes(const uint64_t (&parts)[8][256], uint64_t in) {
    return parts[0][in >> 56] | parts[1][(in >> 48) & 0xFFu] | parts[2][(in >> 40) & 0xFFu] |
           parts[3][(in >> 32) & 0xFFu] | parts[4][(in >> 24) & 0xFFu] | parts[5][(in >> 16) & 0xFFu] |
           parts[6][(in >> 8) & 0xFFu] | parts[7][in & 0xFFu];
}

// The round keys as the six-bit groups that meet each S-box, in the order the rounds use them.
struct Subkeys {
    uint8_t K[16][8];
};

// Derives the sixteen round keys from the 8 key bytes, first byte most significant. The two 28-bit
// halves keep turning from round to round, so the rounds must be computed in this order even for
// decryption; only the place where each key is stored changes.
Subkeys KeySchedule(const unsigned char* key8, bool encrypt) {
    uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key = (key << 8) | key8[i];
    const uint64_t cd = Permute(key, 64, kPC1, 56);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0FFFFFFFu;
    uint32_t d = static_cast<uint32_t>(cd) & 0x0FFFFFFFu;
    Subkeys ks{};
    for (int round = 0; round < 16; ++round) {
        const int s = kShifts[round];
        // A left rotation within 28 bits: the mask removes what moved above them, and the right
        // shift brings those bits back at the bottom.
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFFu;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFFu;
        const uint64_t k = Permute((static_cast<uint64_t>(c) << 28) | d, 56, kPC2, 48);
        // Decryption runs the rounds with the subkeys in reverse order.
        uint8_t* six = ks.K[encrypt ? round : 15 - round];
        // Cuts the 48 bits into eight groups of six, the topmost for box 0 (shift 42), the lowest
        // for box 7 (shift 0).
        for (int box = 0; box < 8; ++box) six[box] = static_cast<uint8_t>((k >> (42 - 6 * box)) & 0x3Fu);
    }
    return ks;
}

// The expansion gives box b the bits 4b to 4b+5 of r, counted from 1 at the most significant
// bit and wrapping round: the low six bits of r turned right by 27-4b bits (by 31 for the last).
template <int Right>
uint32_t Six(uint32_t r) {
    // Right must lie between 1 and 31, or one of the shifts would reach the full width of 32,
    // which is undefined. Neighbouring boxes share bits: for r = 1, Six<27> gives 32 and Six<31>
    // gives 2.
    return ((r >> Right) | (r << (32 - Right))) & 0x3Fu;
}

uint32_t Feistel(const Tables& t, uint32_t r, const uint8_t (&k)[8]) {
    // Both operands of each XOR have six bits, so every index is below 64. The eight lookups fill
    // separate bits of the result, so OR joins them without loss.
    return t.SP[0][Six<27>(r) ^ k[0]] | t.SP[1][Six<23>(r) ^ k[1]] | t.SP[2][Six<19>(r) ^ k[2]] |
           t.SP[3][Six<15>(r) ^ k[3]] | t.SP[4][Six<11>(r) ^ k[4]] | t.SP[5][Six<7>(r) ^ k[5]] |
           t.SP[6][Six<3>(r) ^ k[6]] | t.SP[7][Six<31>(r) ^ k[7]];
}

uint64_t Load(const unsigned char* b) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
    return v;
}

void Store(uint64_t v, unsigned char* b) {
    for (int i = 7; i >= 0; --i) {
        b[i] = static_cast<unsigned char>(v);
        v >>= 8;
    }
}

uint64_t Crypt(const Tables& t, const Subkeys& ks, uint64_t block) {
    const uint64_t ip = PermuteBytes(t.IP, block);
    uint32_t l = static_cast<uint32_t>(ip >> 32);
    uint32_t r = static_cast<uint32_t>(ip);
    // Two rounds a turn, so that the halves change places without a copy.
    for (int round = 0; round < 16; round += 2) {
        // One half is changed by a function of the other, which itself stays as it is. Repeating
        // the step with the same round key therefore undoes it, and reversed keys decipher.
        l ^= Feistel(t, r, ks.K[round]);
        r ^= Feistel(t, l, ks.K[round + 1]);
    }
    // The right half goes first: the standard leaves out the exchange after the last round, and
    // decryption relies on it.
    return PermuteBytes(t.FP, (static_cast<uint64_t>(r) << 32) | l);
}

void Trace(const char* text) {
    // Calling an empty std::function would throw, hence the test.
    if (DesTrace) DesTrace(text);
}

}  // namespace

unsigned char* DesEncryptCBC(const unsigned char* key8, const unsigned char* data, int* length,
                             const unsigned char* iv8) {
    // The pointer test on length stands before the reads through it. The upper limit keeps in + 7
    // below from overflowing an int.
    if (!key8 || !data || !length || !iv8 || *length < 0 || *length > 0x7FFFFFF0) {
        Trace("Wrong values passed for encryption\n");
        return nullptr;
    }
    const int in = *length;
    // A length of 5 becomes 8, and 8 stays 8 with no extra block. The original length is not
    // stored in the output, so a caller that needs it must keep it.
    const int n = (in + 7) / 8 * 8;
    // The trailing parentheses clear the buffer, and the spare byte leaves a zero after the data.
    // It also makes the result for length 0 a real allocation, distinct from the null of a
    // failure.
    auto* out = new (std::nothrow) unsigned char[static_cast<size_t>(n) + 1]();
    if (!out) {
        Trace("Memory allocation failure\n");
        return nullptr;
    }
    const Tables& t = DesTables();
    const Subkeys ks = KeySchedule(key8, true);
    uint64_t chain = Load(iv8);
    for (int pos = 0; pos < n; pos += 8) {
        unsigned char block[8] = {};
        std::memcpy(block, data + pos, static_cast<size_t>(in - pos < 8 ? in - pos : 8));
        // Each block is mixed with the enciphered block before it, the first one with the vector,
        // so equal plaintext blocks normally give different output.
        chain = Crypt(t, ks, Load(block) ^ chain);
        Store(chain, out + pos);
    }
    *length = n;
    return out;
}

unsigned char* DesDecryptCBC(const unsigned char* key8, const unsigned char* data, int length,
                             const unsigned char* iv8) {
    // A length that is not a whole number of blocks is refused without a trace message.
    if (length < 0 || length % 8 != 0) return nullptr;
    if (!key8 || !data || !iv8) {
        Trace("Wrong values passed for encryption\n");
        return nullptr;
    }
    // The zero padding added by encryption stays in the result: a text of 5 bytes comes back as 8,
    // followed by the spare zero byte.
    auto* out = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1]();
    if (!out) {
        Trace("Memory allocation failure\n");
        return nullptr;
    }
    const Tables& t = DesTables();
    const Subkeys ks = KeySchedule(key8, false);
    uint64_t chain = Load(iv8);
    for (int pos = 0; pos < length; pos += 8) {
        const uint64_t block = Load(data + pos);
        Store(Crypt(t, ks, block) ^ chain, out + pos);
        // The chain takes the enciphered block as read, not the deciphered one, matching what
        // encryption mixed into the next block.
        chain = block;
    }
    return out;
}
