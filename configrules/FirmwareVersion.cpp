#include "FirmwareVersion.h"

#include <optional>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct VersionNumber {
    std::string Whole;     // without leading zeros
    std::string Fraction;  // without trailing zeros
};

// Where the version's digits start: after the letters and blanks that lead it; npos when no digit
// stands there (so "Updated:u2", a row after an upgrade, holds none).
size_t VersionStart(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (IsLetter(text[i]) || text[i] == ' ')) ++i;
    return i < text.size() && IsDigit(text[i]) ? i : std::string::npos;
}

std::optional<VersionNumber> VersionNumberOf(const std::string& text) {
    const size_t wholeStart = VersionStart(text);
    if (wholeStart == std::string::npos) return std::nullopt;
    size_t i = wholeStart;
    while (i < text.size() && IsDigit(text[i])) ++i;
    VersionNumber number;
    number.Whole = text.substr(wholeStart, i - wholeStart);
    number.Whole.erase(0, number.Whole.find_first_not_of('0'));
    if (i < text.size() && text[i] == '.') {
        const size_t fractionStart = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        number.Fraction = text.substr(fractionStart, i - fractionStart);
        const size_t last = number.Fraction.find_last_not_of('0');
        number.Fraction.erase(last == std::string::npos ? 0 : last + 1);
    }
    return number;
}

// Negative, zero or positive as a is below, equal to or above b.
int Compare(const VersionNumber& a, const VersionNumber& b) {
    if (a.Whole.size() != b.Whole.size()) return a.Whole.size() < b.Whole.size() ? -1 : 1;
    if (const int whole = a.Whole.compare(b.Whole); whole != 0) return whole;
    // Fractions without trailing zeros compare digit by digit, the shorter one padded with zeros.
    return a.Fraction.compare(b.Fraction);
}

}  // namespace

bool FirmwareAtLeast(const std::string& version, const std::string& least) {
    const std::optional<VersionNumber> a = VersionNumberOf(version);
    const std::optional<VersionNumber> b = VersionNumberOf(least);
    return a && b && Compare(*a, *b) >= 0;
}

bool IsFirmwareVersion(const std::string& text) { return VersionNumberOf(text).has_value(); }

std::string FirmwareVersionFrom(const std::string& text) {
    const size_t start = VersionStart(text);
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string FirmwareCountryFrom(const std::string& text) {
    size_t i = VersionStart(text);
    if (i == std::string::npos) return std::string();
    // The number's digits and points, a further part ("2.40.1") too, belong to the version.
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.')) ++i;
    const size_t start = i;
    while (i < text.size() && i - start < 2 && IsLetter(text[i])) ++i;
    return text.substr(start, i - start);
}
