/*
 * Converts and checks configuration text: character codes, tokens, decimal and hex numbers, dotted
 * addresses and masks. Two readers of dotted text stand behind the two checks. Netmasks go through
 * SplitDotted, which refuses whatever is not four groups of digits, while host addresses go
 * through LenientParts, which turns missing or odd parts into 0 and leaves the refusal to the
 * range tests. A scan with NextToken advances through the caller's position, so successive calls
 * must pass the same variable and text.
 */
#include "ConfigText.h"

#include <cstdint>
#include <initializer_list>

#include "SysUtils.h"

namespace {

// A decimal integer: an optional sign and digits, nothing else, within 32 bits.
bool TryDecimal(const std::string& text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Covers the empty text and a sign with no digit after it.
    if (i >= text.size()) return false;
    int64_t acc = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        acc = acc * 10 + (text[i] - '0');
        // Tested after each digit, so acc cannot overflow however long the text is. The limit is
        // one above the largest int because -2147483648 is valid; the same magnitude without a
        // minus is refused after the loop.
        if (acc > 2147483648LL) return false;
    }
    if (negative) acc = -acc;
    if (acc > 2147483647LL) return false;
    value = static_cast<int>(acc);
    return true;
}

int DecimalOrZero(const std::string& text) {
    int v = 0;
    return TryDecimal(text, v) ? v : 0;
}

}  // namespace

std::string EncodeCharCodes(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 4);
    // Going through signed char gives the same codes whether plain char is signed or not: byte 200
    // becomes -56 and is written as "-56 ".
    for (char c : text) out += Format("%03d ", static_cast<int>(static_cast<signed char>(c)));
    return out;
}

std::string DecodeCharCodes(const std::string& codes) {
    // The extra blank completes a last group that lost its own: "065 066" has 7 characters and
    // becomes two groups of four. With the blank already there, the ninth character is a rest that
    // the division drops.
    const std::string text = codes + " ";
    std::string out;
    const size_t groups = text.size() / 4;
    for (size_t g = 0; g < groups; ++g) {
        int value = 0;
        // The group still holds its separating blank, which TryDecimal would refuse, hence the
        // Trim.
        if (!TryDecimal(Trim(text.substr(g * 4, 4)), value) || value == -1) return "";
        // The mask turns negative codes back into bytes: -56 gives 200.
        out += static_cast<char>(value & 0xFF);
    }
    return out;
}

std::string NextToken(int& position, const std::string& text, char delimiter) {
    // A position equal to the length is let through, so that call returns "" and moves the
    // position one past the end; later calls then stop here.
    if (position < 0 || static_cast<size_t>(position) > text.size()) return "";
    auto i = static_cast<size_t>(position);
    // Reading past the end as a zero byte lets one test end the token both at a real zero byte and
    // at the end of the text.
    auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
    // With the quote as delimiter, two quotes in a row must give an empty token, so they are not
    // skipped as a run.
    if (delimiter != '"') {
        while (i < text.size() && at(i) != '\0' && at(i) == delimiter) ++i;
    }
    std::string token;
    while (at(i) != delimiter && at(i) != '\0') token += text[i++];
    // Steps over the delimiter. For "a  b" split at blanks from 0, the first call gives "a" and
    // position 2, the second skips the other blank, gives "b" and sets 5, one past the end.
    position = static_cast<int>(i + 1);
    return token;
}

int IPToNumber(const std::string& address) {
    uint32_t sum = 0;
    std::string part;
    for (char c : address) {
        if (c == '.') {
            // Each dot moves everything read so far up by one byte, so the number of dots decides
            // the weight of a part: "1.2" gives 1 * 256 + 2 = 258. The sum is unsigned so that
            // overflow wraps instead of being undefined.
            sum = (sum + static_cast<uint32_t>(DecimalOrZero(part))) << 8;
            part.clear();
        } else {
            part += c;
        }
    }
    sum += static_cast<uint32_t>(DecimalOrZero(part));
    return static_cast<int>(sum);
}

std::string IntToHexText(int value) { return Format("%X", static_cast<unsigned>(value)); }

std::string AsciiKeyToHex(const std::string& key) {
    std::string out;
    // An even length gives one group past the end: "ab" yields 2 groups and "61 0 ", and an empty
    // key yields "0 ".
    const size_t count = key.size() / 2 + 1;
    for (size_t n = 0; n < count; ++n) {
        const size_t i = n * 2;
        const unsigned char c = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
        out += IntToHexText(c) + " ";
    }
    return out;
}

bool IsAscii(const std::string& text) {
    for (char c : text) {
        // Where plain char is signed, bytes from 128 up are negative, and without the cast they
        // would pass.
        if (static_cast<unsigned char>(c) >= 128) return false;
    }
    return true;
}

namespace {

// Four decimal numbers separated by "."; nothing else.
bool SplitDotted(const std::string& text, int (&parts)[4]) {
    size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        const size_t end = k < 3 ? text.find('.', start) : text.size();
        // Nine digits at most keep v within an int. The parts are not limited to 255 here; the
        // caller compares them with its own lists.
        if (end == std::string::npos || end == start || end - start > 9) return false;
        int v = 0;
        for (size_t i = start; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            v = v * 10 + (text[i] - '0');
        }
        parts[k] = v;
        start = end + 1;
    }
    return true;
}

bool OneOf(int v, std::initializer_list<int> values) {
    for (int x : values) {
        if (v == x) return true;
    }
    return false;
}

}  // namespace

bool IsValidNetmask(const std::string& mask) {
    if (mask == "0.0.0.0") return false;
    int p[4];
    if (!SplitDotted(mask, p)) return false;
    const int a = p[0], b = p[1], c = p[2], d = p[3];
    // 128 is missing from this list, which is what excludes a mask of a single one-bit.
    if (OneOf(a, {192, 224, 240, 248, 252, 254})) return b == 0 && c == 0 && d == 0;
    if (a != 255) return false;
    if (b != 255) return OneOf(b, {0, 128, 192, 224, 240, 248, 252, 254}) && c == 0 && d == 0;
    if (c != 255) return OneOf(c, {0, 128, 192, 224, 240, 248, 252, 254}) && d == 0;
    return OneOf(d, {0, 128, 192, 224, 240, 248, 252, 254});
}

namespace {

// The four parts of a dotted address as the host rule reads them: each "." ends one part; a
// missing "." gives an empty part and leaves the rest for the parts after it; a part that is no
// decimal number reads as 0.
struct AddressParts {
    int A = 0, B = 0, C = 0, D = 0;
};

AddressParts LenientParts(const std::string& address) {
    std::string rest = address;
    int p[3] = {0, 0, 0};
    for (int& part : p) {
        const size_t dot = rest.find('.');
        // The part stays 0 and rest is kept for D, so "10.1" reads as 10.0.0.1.
        if (dot == std::string::npos) continue;
        part = DecimalOrZero(rest.substr(0, dot));
        rest.erase(0, dot + 1);
    }
    // Whatever follows the third dot goes to D as a whole: in "1.2.3.4.5" it is "4.5", which reads
    // as 0 and then fails the host range.
    return {p[0], p[1], p[2], DecimalOrZero(rest)};
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

// A unicast host's ranges: a first part below the multicast block, a last part other than 0.
bool InHostRanges(const AddressParts& p) {
    return Within(p.A, 1, 223) && Within(p.B, 0, 255) && Within(p.C, 0, 255) && Within(p.D, 1, 255);
}

// Loopback and the blocks 128.0 and 129.255.
bool Reserved(const AddressParts& p) { return p.A == 127 || (p.A == 128 && p.B == 0) || (p.A == 129 && p.B == 255); }

// The broadcast address of its network: class A from 64 on, class B, class C, and network 11's two.
bool Broadcast(const AddressParts& p) {
    const bool lastOnes = p.D == 255;
    const bool lastTwoOnes = p.C == 255 && lastOnes;
    if (Within(p.A, 64, 127)) return p.B == 255 && lastTwoOnes;
    if (Within(p.A, 128, 191)) return lastTwoOnes;
    if (Within(p.A, 192, 223)) return lastOnes;
    return p.A == 11 && lastTwoOnes && (p.B == 127 || p.B == 255);
}

}  // namespace

bool IsValidIPAddress(const std::string& address) {
    if (address == "0.0.0.0" || address == "255.255.255.255") return false;
    const AddressParts parts = LenientParts(address);
    return InHostRanges(parts) && !Reserved(parts) && !Broadcast(parts);
}

bool DecimalToInt(const std::string& text, int& value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    if (i == text.size()) return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // The extra one admits the magnitude of the smallest int; the check on result below
        // refuses it when there is no minus.
        if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX) return false;
    // Written only after the last check, which keeps the caller's value intact on failure.
    value = static_cast<int>(result);
    return true;
}
