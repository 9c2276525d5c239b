// The range check of the editors' numeric fields (beacon interval, DTIM, thresholds, RADIUS
// ports, key update intervals). A number here is what a person calls one: an optional sign and
// decimal digits within 32 bits. "$10", "0x10", " 10", "1e3" and "" are not numbers, whatever
// the library's own conversion (StrToInt) makes of them.
#pragma once

#include <string>

// The text as such a number; false when it is not one.
bool DecimalToInt(const std::string& text, int& value);

// True for a number from min to max (both included). Otherwise a message box with an OK button
// says why and the result is false: "'<text>' is not a valid integer value" with the caption
// "Error" for a text that is not a number, "Error: Available value is <min>~<max>" with the
// caption "Warning" for a number outside the bounds. Nothing else changes: the caller decides
// where the focus goes and what the field shows.
bool IntCheck(int min, int max, const std::string& text);
