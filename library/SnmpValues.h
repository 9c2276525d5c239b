// Three small value classes of the management protocols: a byte string with its hex-text forms,
// a dotted-decimal object identifier and a count of time ticks (hundredths of a second) with its
// text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OctetStr {
public:
    OctetStr() = default;
    OctetStr(const uint8_t* data, size_t length) : FBytes(data, data + length) {}
    explicit OctetStr(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}

    // Hex text to bytes: every blank (the space character only) is removed; when the count of
    // what remains is odd, the first character alone makes the first byte; the rest is read in
    // pairs, high digit first. A character that is no hex digit counts as 0.
    static OctetStr FromHexText(const std::string& text);
    // Two upper-case hex digits per byte, no separators.
    std::string ToHexText() const;
    static std::string ToHexText(const uint8_t* data, size_t length);

    size_t Length() const { return FBytes.size(); }
    const uint8_t* Data() const { return FBytes.data(); }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }
    uint8_t operator[](size_t index) const { return FBytes[index]; }
    bool operator==(const OctetStr&) const = default;

private:
    std::vector<uint8_t> FBytes;
};

class Oid {
public:
    Oid() = default;
    // Dotted decimal ("1.3.6.1"): at least one number, each of 32 bits, separated by single
    // dots. Any other text gives an invalid, empty identifier.
    explicit Oid(const std::string& dotted);

    bool Valid() const { return !FParts.empty(); }
    size_t Length() const { return FParts.size(); }
    uint32_t operator[](size_t index) const { return FParts[index]; }
    std::string ToText() const;
    bool operator==(const Oid&) const = default;

private:
    std::vector<uint32_t> FParts;
};

class TimeTicks {
public:
    explicit TimeTicks(uint32_t hundredths = 0) : FValue(hundredths) {}

    // Reads a time-ticks text: the number before "days" (or "day") is the days; the rest (after
    // a comma when there is one) is hours up to the first ":", minutes up to the next ":",
    // seconds up to "." and hundredths after it. A part whose separator is missing counts 0.
    static TimeTicks FromText(const std::string& text);
    // "h:mm:ss.hh", "1 day h:mm:ss.hh" or "N days, h:mm:ss.hh".
    std::string ToText() const;

    uint32_t Value() const { return FValue; }

private:
    uint32_t FValue;
};
