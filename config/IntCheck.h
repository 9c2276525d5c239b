// The range check of the editors' numeric fields (beacon interval, DTIM, thresholds, RADIUS
// ports, key update intervals). A number is what DecimalToInt (ConfigText.h) takes for one.
#pragma once

#include <string>

// True for a number from min to max (both included). Otherwise a message box with an OK button
// says why and the result is false: "'<text>' is not a valid integer value" with the caption
// "Error" for a text that is not a number, "Error: Available value is <min>~<max>" with the
// caption "Warning" for a number outside the bounds. Nothing else changes: the caller decides
// where the focus goes and what the field shows.
bool IntCheck(int min, int max, const std::string& text);
