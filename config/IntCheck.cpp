#include "IntCheck.h"

#include <cstdint>

#include "Dialogs.h"
#include "SysUtils.h"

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
        if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX) return false;
    value = static_cast<int>(result);
    return true;
}

bool IntCheck(int min, int max, const std::string& text) {
    int value = 0;
    if (!DecimalToInt(text, value)) {
        MessageBox(nullptr, "'" + text + "' is not a valid integer value", "Error", MB_OK);
        return false;
    }
    if (value >= min && value <= max) return true;
    MessageBox(nullptr, "Error: Available value is " + IntToStr(min) + "~" + IntToStr(max), "Warning", MB_OK);
    return false;
}
