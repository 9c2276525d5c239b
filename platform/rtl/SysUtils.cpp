/*
 * Text, number, date and file helpers on top of the C library and the system calls. Text positions
 * count from 1, with 0 for "not found". Dates are doubles counting days from 1899-12-30, built by
 * EncodeDate and EncodeTime and taken apart through SplitDateTime, which both decoders and
 * FormatDateTime rest on. The conversions of floating point numbers and dates share the global
 * FormatSettings, while the C number functions they use run under a temporary "C" locale.
 */
#include "SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <locale.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

// Looked up again at each conversion, so a change acts on parsing and formatting alike from the
// next call. No lock guards it.
TFormatSettings FormatSettings;

namespace {

// Number texts follow FormatSettings, never the C library's locale, which the GUI toolkit sets
// from the user's environment (a comma locale would turn 2.5 into "2,5" and refuse "2.5").
class ClassicNumbers {
public:
    // uselocale changes the calling thread only and returns the locale to put back. If the "C"
    // locale could not be made, FOld stays null and neither end of the scope changes anything.
    ClassicNumbers() : FOld(Classic() ? ::uselocale(Classic()) : nullptr) {}
    ~ClassicNumbers() {
        if (FOld) ::uselocale(FOld);
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    static locale_t Classic() {
        // Made once on first use and kept until the program ends, as a thread may have it in use
        // at any time.
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t FOld;
};

}  // namespace

// ---- Text ----

int Pos(const std::string& sub, const std::string& s) { return PosEx(sub, s, 1); }

// An empty sub gives 0, though std::string::find would match it at once. PosEx("b", "abcb", 3)
// searches from the zero-based position 2, finds 3 and returns 4.
int PosEx(const std::string& sub, const std::string& s, int offset) {
    if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
    const size_t at = s.find(sub, static_cast<size_t>(offset - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// An index below 1 is moved to 1 without shortening count, so Copy("abc", 0, 2) gives "ab". A
// count beyond the end is cut by substr.
std::string Copy(const std::string& s, int index, int count) {
    if (index < 1) index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// Unlike Copy, an index below 1 leaves the text untouched instead of being moved to 1.
void Delete(std::string& s, int index, int count) {
    if (index < 1 || count <= 0 || static_cast<size_t>(index) > s.size()) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// An index past the end appends.
void Insert(const std::string& sub, std::string& s, int index) {
    if (index < 1) index = 1;
    const size_t at = std::min(static_cast<size_t>(index - 1), s.size());
    s.insert(at, sub);
}

// The cast matters where char is signed: bytes from 128 up would be negative, pass the test, and
// UTF-8 letters at either end of a text would be cut off.
static bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trim(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1])) --n;
    // Stopping at n rather than at the size lets an all-blank text, for which n is already 0, come
    // out empty.
    size_t i = 0;
    while (i < n && IsTrimmed(s[i])) ++i;
    return s.substr(i, n - i);
}

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsTrimmed(s[i])) ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1])) --n;
    return s.substr(0, n);
}

// Only the ASCII letters change; bytes of UTF-8 sequences pass through whatever the locale, and
// the length stays the same.
static char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
static char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string UpperCase(const std::string& s) {
    std::string r(s);
    for (char& c : r) c = AsciiUpper(c);
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r(s);
    for (char& c : r) c = AsciiLower(c);
    return r;
}

// Folding to upper case fixes the order of the characters between the two letter ranges: "_" (95)
// sorts after every letter. When one text begins the other, the shorter comes first.
int CompareText(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(const std::string& a, const std::string& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

int CompareStr(const std::string& a, const std::string& b) {
    const int r = a.compare(b);  // std::string compares chars as unsigned through char_traits
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string StringOfChar(char c, int count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

// Runs vsnprintf twice, first to measure and then to write. Arguments must be plain C values
// matching the pattern, so a std::string has to be passed as its c_str(). A failed conversion
// gives an empty text.
std::string Format(const char* fmt, ...) {
    const ClassicNumbers classic;
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring call uses up ap, so the writing call needs a copy of its own.
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        // One byte more than the text, for the zero vsnprintf appends; it is cut off again
        // afterwards.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap2);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    return out;
}

// ---- Numbers ----

static std::string InvalidInteger(const std::string& s) { return "'" + s + "' is not a valid integer value"; }

// Takes an optional sign, then decimal digits, or hex digits after "$" or "0x". value is written
// only on success.
bool TryStrToInt(const std::string& s, int& value) {
    size_t i = 0;
    // Leading blanks are tolerated as the classic conversion does; trailing ones are not.
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or a hex prefix with no digit after it is refused.
    if (i >= s.size()) return false;
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checked after each digit, so acc is below 2^32 before the next multiplication and cannot
        // overflow its 64 bits.
        if (acc > 0xFFFFFFFFull) return false;
    }
    if (base == 10) {
        // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
        // The negation is done in 64 bits because that magnitude does not fit an int.
        if (negative ? acc > 2147483648ull : acc > 2147483647ull) return false;
        value = negative ? static_cast<int>(-static_cast<int64_t>(acc)) : static_cast<int>(acc);
    } else {
        // Hex texts may give the full 32 bits, as the classic conversion allows.
        const auto bits = static_cast<uint32_t>(acc);
        // "$FFFFFFFF" gives -1. Negating in unsigned arithmetic wraps, where a signed negation
        // could overflow.
        value = static_cast<int>(negative ? static_cast<uint32_t>(0u - bits) : bits);
    }
    return true;
}

int StrToInt(const std::string& s) {
    int v = 0;
    if (!TryStrToInt(s, v)) throw EConvertError(InvalidInteger(s));
    return v;
}

int StrToIntDef(const std::string& s, int def) {
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

// Decimal only and stricter than TryStrToInt about blanks: strtoll would skip leading ones, so the
// first character is tested separately.
int64_t StrToInt64(const std::string& s) {
    if (s.empty()) throw EConvertError(InvalidInteger(s));
    // strtoll sets errno when the number is out of range but never clears it, so an older error
    // would otherwise count as a failure here.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end != '\0' || std::isspace(static_cast<unsigned char>(s[0]))) {
        throw EConvertError(InvalidInteger(s));
    }
    return v;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

// digits is a minimum width filled with zeros: IntToHex(255, 4) gives "00FF", and a longer number
// is not cut.
std::string IntToHex(uint64_t value, int digits) {
    return Format("%0*llX", digits, static_cast<unsigned long long>(value));
}

bool TryStrToFloat(const std::string& s, double& value) {
    const std::string t = Trim(s);
    if (t.empty()) return false;
    std::string c(t);
    // The text is brought to the "." strtod expects. When the separator is a comma, "2,5" becomes
    // "2.5", while a "." in the input is refused instead of being read as a decimal point.
    for (char& ch : c) {
        if (ch == FormatSettings.DecimalSeparator)
            ch = '.';
        else if (ch == '.' && FormatSettings.DecimalSeparator != '.')
            return false;
    }
    // Keeps out what strtod would accept besides plain decimals, such as "inf", "nan" and hex
    // numbers.
    for (char ch : c) {
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '+' || ch == 'e' ||
              ch == 'E'))
            return false;
    }
    char* end = nullptr;
    const ClassicNumbers classic;
    const double v = std::strtod(c.c_str(), &end);
    // Text left over, as in "1-2", and numbers too large for a double, such as "1e999", are both
    // refused.
    if (end == c.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const std::string& s) {
    double v = 0;
    if (!TryStrToFloat(s, v)) throw EConvertError("'" + s + "' is not a valid floating point value");
    return v;
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // General form: up to 15 significant digits, fixed notation unless the exponent is
    // out of the range the general form keeps (then d.dddE+xx).
    const ClassicNumbers classic;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string r(buf);
    const size_t e = r.find('E');
    if (e != std::string::npos) {
        // "%G" drops trailing zeros of the mantissa already; rewrite the exponent as E+x / E-x.
        std::string mant = r.substr(0, e);
        int exp = std::atoi(r.c_str() + e + 1);
        // "%G" already writes exponents from -4 to 14 without an E, so in practice this branch
        // serves -5: 0.000012 arrives as "1.2E-05" and leaves as "0.000012". 14 - exp gives 19
        // decimals there, which is again 15 significant digits.
        if (exp >= -5 && exp < 15) {
            std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exp), value);
            r = buf;
            if (r.find('.') != std::string::npos) {
                while (!r.empty() && r.back() == '0') r.pop_back();
                if (!r.empty() && r.back() == '.') r.pop_back();
            }
        } else {
            // Writes the exponent without padding: "1E-07" becomes "1E-7".
            r = mant + (exp < 0 ? "E-" : "E+") + std::to_string(std::abs(exp));
        }
    }
    // Done last, because the steps above look for "." in the text.
    if (FormatSettings.DecimalSeparator != '.') std::replace(r.begin(), r.end(), '.', FormatSettings.DecimalSeparator);
    return r;
}

// ---- Dates ----

static int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day at its end; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The shift by 399
    // makes the division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * month + 2) / 5 gives the days before a month counted from March as 0: April is 1 and
    // gives 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01, so the result counts from the
    // latter.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

static void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    // The reverse of DaysFromCivil: back to a count from 0000-03-01, then era, year of the era,
    // day of the year and month.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days passed so far leaves years of 365 days each, so the plain division
    // finds the year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // 0 is March; 10 and 11 are January and February, which is why the year goes up by one for
    // them below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Comes to -25569. Subtracting it turns a count from 1970 into one from day 0, so 1970-01-01 is
// encoded as 25569.
static const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);  // day 0 of TDateTime

// The parts are not checked here; a caller with outside input has to check them first, as
// StrToDateTime does.
TDateTime EncodeDate(int year, int month, int day) {
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               kEpochOffset);
}

// The result is a fraction of a day: 6:00 gives 0.25.
TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    return (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / 86400000.0;
}

// Splits a date-time into whole days and milliseconds of the day, rounding to the millisecond.
static void SplitDateTime(TDateTime dt, int64_t& days, int64_t& ms) {
    // Rounding the whole value before splitting lets a time just short of midnight carry into the
    // next day instead of giving 1000 milliseconds.
    const double total = std::round(dt * 86400000.0);
    const auto t = static_cast<int64_t>(total);
    // Division truncates towards zero: -1.25 gives day -1 and 6 hours, that is 1899-12-29 06:00.
    days = t / 86400000;
    ms = t % 86400000;
    if (ms < 0) {
        // Negative date-times count their time of day away from day 0, as the classic type does.
        ms = -ms;
    }
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    int64_t days, ms;
    SplitDateTime(dt, days, ms);
    CivilFromDays(days + kEpochOffset, year, month, day);
}

// Splits with the same rounding as DecodeDate, so the two agree on the day when a time rounds up
// to midnight.
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    int64_t days, ms;
    SplitDateTime(dt, days, ms);
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
    const auto now = std::chrono::system_clock::now();
    // Seconds and milliseconds come from one clock reading; two readings could straddle a second
    // and disagree.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms % 1000));
}

// Walks the pattern from left to right, taking the first token that fits at each position. Longer
// tokens are tested before their own beginnings ("yyyy" before "yy", "mm" before "m"). Matching
// uses a lower-case copy, whose positions line up with format because folding keeps the length.
std::string FormatDateTime(const std::string& format, TDateTime dt) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(dt, y, mo, d);
    DecodeTime(dt, h, mi, s, ms);
    // An am/pm marker anywhere in the pattern switches the hours to the 12-hour clock.
    const std::string lower = LowerCase(format);
    const bool twelve = lower.find("am/pm") != std::string::npos || lower.find("ampm") != std::string::npos ||
                        lower.find("a/p") != std::string::npos;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    std::string out;
    // Decides what "m" means: minutes after an hour token, the month otherwise. In "yyyy-mm-dd
    // hh:mm" the first "mm" is the month and the second the minutes. Separators and quoted text
    // leave the flag alone, so the ":" between does not break the link.
    bool lastWasHour = false;
    for (size_t i = 0; i < format.size();) {
        const std::string rest = lower.substr(i);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        auto take = [&](const char* token) { return rest.rfind(token, 0) == 0; };
        // Quoted text is copied without its quotes and not searched for tokens; a quote that is
        // never closed runs to the end of the pattern.
        if (format[i] == '"' || format[i] == '\'') {
            const char q = format[i];
            const size_t end = format.find(q, i + 1);
            out += format.substr(i + 1, (end == std::string::npos ? format.size() : end) - i - 1);
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        if (take("yyyy")) {
            out += Format("%04d", y);
            i += 4;
            lastWasHour = false;
            continue;
        }
        if (take("yy")) {
            out += Format("%02d", y % 100);
            i += 2;
            lastWasHour = false;
            continue;
        }
        if (take("am/pm")) {
            // The case of the pattern's first letter sets the case of the whole marker.
            const bool upper = format[i] == 'A';
            out += h < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (take("a/p")) {
            out += h < 12 ? "a" : "p";
            i += 3;
            continue;
        }
        if (take("ampm")) {
            out += h < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
            i += 4;
            continue;
        }
        // The flag is cleared after use, so a second "mm" following the same hour is the month
        // again.
        if (take("mm") || take("m")) {
            const bool two = take("mm");
            const int v = lastWasHour ? mi : mo;
            out += two ? Format("%02d", v) : std::to_string(v);
            i += two ? 2 : 1;
            lastWasHour = false;
            continue;
        }
        if (take("dd")) {
            out += Format("%02d", d);
            i += 2;
            lastWasHour = false;
            continue;
        }
        if (take("d")) {
            out += std::to_string(d);
            i += 1;
            lastWasHour = false;
            continue;
        }
        if (take("hh")) {
            out += Format("%02d", twelve ? h12 : h);
            i += 2;
            lastWasHour = true;
            continue;
        }
        if (take("h")) {
            out += std::to_string(twelve ? h12 : h);
            i += 1;
            lastWasHour = true;
            continue;
        }
        // "n" means minutes wherever it stands, which suits patterns without an hour before them,
        // such as "nn:ss".
        if (take("nn")) {
            out += Format("%02d", mi);
            i += 2;
            lastWasHour = false;
            continue;
        }
        if (take("n")) {
            out += std::to_string(mi);
            i += 1;
            lastWasHour = false;
            continue;
        }
        if (take("ss")) {
            out += Format("%02d", s);
            i += 2;
            lastWasHour = false;
            continue;
        }
        if (take("s")) {
            out += std::to_string(s);
            i += 1;
            lastWasHour = false;
            continue;
        }
        if (take("zzz")) {
            out += Format("%03d", ms);
            i += 3;
            continue;
        }
        // "/" and ":" stand for the separators of FormatSettings; a pattern that needs the literal
        // characters has to quote them.
        if (format[i] == '/') {
            out += FormatSettings.DateSeparator;
            ++i;
            continue;
        }
        if (format[i] == ':') {
            out += FormatSettings.TimeSeparator;
            ++i;
            continue;
        }
        out += format[i];
        ++i;
    }
    return out;
}

// Reads an unsigned decimal number at t[i], advancing i; false when there is no digit.
static bool ReadDateNumber(const std::string& t, size_t& i, int& value) {
    // At most nine digits are read, so value cannot overflow an int; a tenth makes the result
    // false.
    const size_t start = i;
    value = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 9) value = value * 10 + (t[i++] - '0');
    return i > start && (i >= t.size() || t[i] < '0' || t[i] > '9');
}

// Expects year, month and day in that order, then optionally hours and minutes, seconds and a
// 12-hour marker. A date alone means midnight. Ranges are checked at the end, once the marker has
// been applied to the hour.
TDateTime StrToDateTime(const std::string& s) {
    const std::string t = Trim(s);
    const auto fail = [&]() { return EConvertError("'" + s + "' is not a valid date and time"); };
    const char ds = FormatSettings.DateSeparator, ts = FormatSettings.TimeSeparator;
    size_t i = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // The order of the tests counts: each number must be read and the end ruled out before t[i++]
    // looks at the separator and steps over it.
    if (!ReadDateNumber(t, i, y) || i >= t.size() || t[i++] != ds || !ReadDateNumber(t, i, mo) || i >= t.size() ||
        t[i++] != ds || !ReadDateNumber(t, i, d)) {
        throw fail();
    }
    auto skipBlanks = [&]() {
        while (i < t.size() && t[i] == ' ') ++i;
    };
    skipBlanks();
    if (i < t.size()) {
        if (!ReadDateNumber(t, i, h) || i >= t.size() || t[i++] != ts || !ReadDateNumber(t, i, mi)) throw fail();
        if (i < t.size() && t[i] == ts) {
            ++i;
            if (!ReadDateNumber(t, i, sec)) throw fail();
        }
        skipBlanks();
        if (i < t.size()) {
            // A 12-hour clock marker: "am"/"pm", "a"/"p" or the settings' own strings.
            const std::string marker = t.substr(i);
            const bool am =
                SameText(marker, "am") || SameText(marker, "a") || SameText(marker, FormatSettings.TimeAMString);
            const bool pm =
                SameText(marker, "pm") || SameText(marker, "p") || SameText(marker, FormatSettings.TimePMString);
            if ((!am && !pm) || h < 1 || h > 12) throw fail();
            // 12 am becomes 0, 12 pm stays 12 and 3 pm becomes 15.
            h = h % 12 + (pm ? 12 : 0);
        }
    }
    // February has 29 here; the leap year test below takes the day away in other years.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month's range is tested before kDays is indexed with it.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 ||
        mi > 59 || sec > 59) {
        throw fail();
    }
    const TDateTime date = EncodeDate(y, mo, d);
    // Before day 0 the time is subtracted, matching SplitDateTime: 1899-12-29 06:00 is stored as
    // -1.25.
    return date >= 0 ? date + EncodeTime(h, mi, sec, 0) : date - EncodeTime(h, mi, sec, 0);
}

// ---- Files and paths ----

bool FileExists(const std::string& path) {
    // stat follows links, so a link to a regular file counts, while a dangling link, a folder or a
    // device does not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes a link itself, not the file it points to.
bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// An existing file at the target is replaced in one step, which WritePrivateProfileString relies
// on. Both paths must be on the same file system.
bool RenameFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool CreateDir(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

// Works from the deepest existing folder down by calling itself for the parent first: with only
// "/a" present, "/a/b/c" makes "/a/b" and then "c".
bool ForceDirectories(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // An empty path is refused, and a folder already there counts as success.
    if (p.empty() || DirectoryExists(p)) return !p.empty();
    const size_t slash = p.rfind('/');
    // A slash at position 0 is the root, which ends the recursion.
    if (slash != std::string::npos && slash > 0 && !ForceDirectories(p.substr(0, slash))) return false;
    // The second test accepts a folder that another process made in the meantime.
    return CreateDir(p) || DirectoryExists(p);
}

std::string GetCurrentDir() {
    std::vector<char> buf(4096);
    // A path that does not fit the buffer gives an empty text, as other failures do.
    if (::getcwd(buf.data(), buf.size()) == nullptr) return {};
    return buf.data();
}

// Acts on the whole process, so relative paths in every thread, and ExpandFileName, follow it.
bool SetCurrentDir(const std::string& path) { return ::chdir(path.c_str()) == 0; }

// The slash stays with the folder, so this and ExtractFileName put together give the path back.
std::string ExtractFilePath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Looks in the file name only, so a dot in a folder's name does not count. The dot is part of the
// result: "a.tar.gz" gives ".gz".
std::string ExtractFileExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// ext has to bring its own dot; "/a.b/c" with ".txt" gives "/a.b/c.txt".
std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const std::string name = ExtractFileName(path);
    const size_t dot = name.rfind('.');
    const std::string folder = ExtractFilePath(path);
    return folder + (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    return (!path.empty() && path.back() == '/') ? path : path + "/";
}

// Only puts the current folder in front: "." and ".." parts and links stay as they are, and the
// file need not exist.
std::string ExpandFileName(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
}

// -1 marks a failure, which keeps it apart from an empty file's 0.
int64_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

static std::string& ExeNameOverride() {
    // Built on first use, so SetExeName also works while other global objects are still being set
    // up.
    static std::string name;
    return name;
}

void SetExeName(const std::string& path) { ExeNameOverride() = path; }

std::string ParamStr0() {
    if (!ExeNameOverride().empty()) return ExeNameOverride();
    std::vector<char> buf(4096);
    // readlink writes no ending zero, so the text is built from the returned length. A failure
    // gives an empty text.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

// ---- Time ----

uint64_t GetTickCount64() {
    // The steady clock does not jump when the system time is set. Its start is arbitrary, so only
    // differences between two calls mean anything.
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void Sleep(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
