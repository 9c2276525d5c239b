/*
 * Converts byte strings, object identifiers and tick counts to and from text. Malformed input is
 * not reported by an exception: hex and tick reading count what they cannot read as 0, while an
 * identifier is taken whole or left empty. The two local helpers do the digit work for the hex and
 * tick readers, and the writers produce text that the matching readers accept.
 */
#include "SnmpValues.h"

#include <cstdio>

namespace {

// The 0 for a character that is no hex digit looks the same as a real "0", so a caller that must
// reject bad text has to check it beforehand.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// The decimal number at the start of the text (leading blanks skipped); 0 when there is none.
// Wraps like the unsigned arithmetic of the wire value.
uint64_t LeadingNumber(const std::string& text, size_t from, size_t to) {
    size_t i = from;
    while (i < to && text[i] == ' ') ++i;
    uint64_t value = 0;
    // Stops at the first character that is no digit, so "12x" gives 12. to must not exceed the
    // text's size.
    for (; i < to && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    return value;
}

}  // namespace

OctetStr OctetStr::FromHexText(const std::string& text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != ' ') digits += c;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve((digits.size() + 1) / 2);
    size_t i = 0;
    // Taking one digit here leaves an even count, which keeps digits[i + 1] below in range. "ABC"
    // becomes the bytes 0A and BC.
    if (digits.size() % 2 != 0) bytes.push_back(static_cast<uint8_t>(HexValue(digits[i++])));
    for (; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(HexValue(digits[i]) << 4 | HexValue(digits[i + 1])));
    }
    return OctetStr(std::move(bytes));
}

std::string OctetStr::ToHexText(const uint8_t* data, size_t length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(length * 2, '0');
    for (size_t i = 0; i < length; ++i) {
        text[2 * i] = digits[data[i] >> 4];
        text[2 * i + 1] = digits[data[i] & 0x0F];
    }
    return text;
}

std::string OctetStr::ToHexText() const { return ToHexText(FBytes.data(), FBytes.size()); }

// Numbers gather in a local list that is moved into FParts only after the whole text has passed.
// Every early return therefore leaves the identifier empty, and Valid() is false.
Oid::Oid(const std::string& dotted) {
    std::vector<uint32_t> parts;
    uint64_t value = 0;
    bool digit = false;
    for (size_t i = 0; i <= dotted.size(); ++i) {
        // One extra round past the end sees a made-up dot, so the last number is stored by the
        // same branch as the others.
        const char c = i < dotted.size() ? dotted[i] : '.';
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<uint64_t>(c - '0');
            // Checked after each digit, so value stays far below the 64-bit limit and cannot wrap
            // back into range.
            if (value > 0xFFFFFFFFull) return;
            digit = true;
        } else if (c == '.' && digit) {
            parts.push_back(static_cast<uint32_t>(value));
            value = 0;
            digit = false;
        } else {
            // Also reached by a dot with no number before it, which rejects "", ".1", "1..3" and
            // "1.".
            return;
        }
    }
    FParts = std::move(parts);
}

std::string Oid::ToText() const {
    std::string text;
    for (size_t i = 0; i < FParts.size(); ++i) {
        if (i) text += '.';
        text += std::to_string(FParts[i]);
    }
    return text;
}

// Works from left to right, with rest marking where the unread text begins. "2 days, 3:04:05.06"
// gives 17280000 + 1080000 + 24000 + 500 + 6 = 18384506.
TimeTicks TimeTicks::FromText(const std::string& text) {
    uint64_t days = 0;
    size_t rest = 0;
    // "days" is tried first because "day" is found inside it too; the leftover "s" would then make
    // the hours of "2 days 3:04:05.06" read as 0.
    size_t word = text.find("days");
    size_t wordLength = 4;
    if (word == std::string::npos) {
        word = text.find("day");
        wordLength = 3;
    }
    if (word != std::string::npos) {
        days = LeadingNumber(text, 0, word);
        rest = word + wordLength;
    }
    // Without a comma, as in "1 day 3:04:05.06", rest stays just after the word and LeadingNumber
    // skips the blank.
    const size_t comma = text.find(',', rest);
    if (comma != std::string::npos) rest = comma + 1;

    // Each part runs up to its separator; a missing separator makes that part (and the text it
    // would have ended) count 0, and the reading goes on from where it was.
    uint64_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    size_t colon = text.find(':', rest);
    if (colon != std::string::npos) {
        hours = LeadingNumber(text, rest, colon);
        rest = colon + 1;
        colon = text.find(':', rest);
        if (colon != std::string::npos) {
            minutes = LeadingNumber(text, rest, colon);
            rest = colon + 1;
        }
    }
    const size_t dot = text.find('.', rest);
    if (dot != std::string::npos) {
        seconds = LeadingNumber(text, rest, dot);
        hundredths = LeadingNumber(text, dot + 1, text.size());
    }
    const uint64_t t = days * 8640000 + hours * 360000 + minutes * 6000 + seconds * 100 + hundredths;
    // Keeps the low 32 bits, so a larger total wraps around.
    return TimeTicks(static_cast<uint32_t>(t));
}

std::string TimeTicks::ToText() const {
    // Each remainder is passed on to the next smaller unit. The largest value, 4294967295, gives
    // "497 days, 2:27:52.95", which fits easily in the buffer.
    const unsigned long days = FValue / 8640000;
    unsigned long rest = FValue % 8640000;
    const unsigned long hours = rest / 360000;
    rest %= 360000;
    const unsigned long minutes = rest / 6000;
    rest %= 6000;
    const unsigned long seconds = rest / 100;
    const unsigned long hundredths = rest % 100;
    char buf[64];
    // Hours are not padded, while the smaller units have two digits. Only the plural form has a
    // comma, and FromText reads all three.
    if (days == 0) {
        std::snprintf(buf, sizeof buf, "%lu:%02lu:%02lu.%02lu", hours, minutes, seconds, hundredths);
    } else if (days == 1) {
        std::snprintf(buf, sizeof buf, "1 day %lu:%02lu:%02lu.%02lu", hours, minutes, seconds, hundredths);
    } else {
        std::snprintf(buf, sizeof buf, "%lu days, %lu:%02lu:%02lu.%02lu", days, hours, minutes, seconds, hundredths);
    }
    return buf;
}
