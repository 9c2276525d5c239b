// Firmware versions as the devices report them: letters, the version number and a region
// ("V2.05us", "V2.50", "2.10"). Versions compare by their number, never as text: as text
// "V2.05us" would come after "2.10".
#pragma once

#include <string>

// Whether the version number of `version` is at least that of `least`. The number starts where
// its digits start, after the letters or blanks that may lead it (none in "2.60"): digits, then optionally
// "." and the digits of its fraction, read as a decimal number ("V2.05us" is 2.05, "2.60" is 2.60,
// "v2.9" is 2.9, after 2.10; "V10.1" is 10.1). A text without digits there has no version and is
// at least nothing.
bool FirmwareAtLeast(const std::string& version, const std::string& least);

// The text from where its version number starts ("V2.05us" gives "2.05us", "2.60" gives "2.60",
// " 2.05us" gives "2.05us"); "" for a text that holds no version.
std::string FirmwareVersionFrom(const std::string& text);

// The region the text tells after its version number ("us" of "V2.05us", "eu" of "2.60eu", "fr"
// of "V2.40.1fr"): the letters that follow the number's digits, at most two of them; "" for a text
// that holds no version or tells no region ("2.60").
std::string FirmwareCountryFrom(const std::string& text);

// Whether the text holds a version number FirmwareAtLeast can judge: a row's firmware after an
// upgrade ("Updated:us", "Unknown") holds none, and no rule may be judged from it.
bool IsFirmwareVersion(const std::string& text);
