// Text and IPv4 helpers of the configuration text, shared by the configuration rules, the forms,
// the static-pool dialog, the list-file parsers, the main window, the command engine and the
// simulated access points. Texts are byte strings; nothing keeps state.
#pragma once

#include <string>

// Every byte, taken as a signed 8-bit number, written with "%03d" and one blank: "AB" gives
// "065 066 ", the byte 255 gives "-01 ".
std::string EncodeCharCodes(const std::string& text);

// The reverse: the text (with one blank appended) is read in groups of four characters, each a
// decimal code; a rest shorter than four is ignored. A group that is not a number, or whose
// value is -1, makes the whole result empty. Each other group gives the character of its low
// eight bits.
std::string DecodeCharCodes(const std::string& codes);

// The next token of text from position (0-based), which moves on past the character where the
// token stopped. Runs of the delimiter before the token are skipped, except when the delimiter
// is the double quote. A token ends at the delimiter, at a zero byte or at the end of the text.
// At the end of the text the token is "" (the position moves one past the end); a position past
// the end gives "" and stays where it is.
std::string NextToken(int& position, const std::string& text, char delimiter);

// A dotted address as a 32-bit number (192.168.0.1 gives 0xC0A80001); a part that is not a
// number counts as 0; the arithmetic wraps.
int IPToNumber(const std::string& address);

// Upper-case hex digits without leading zeros ("0" for 0).
std::string IntToHexText(int value);

// A key typed one character per group with single blanks between ("a b c"): the characters at
// positions 1, 3, 5, ... (length / 2 + 1 of them, a position past the end counting as code 0),
// each written by IntToHexText and followed by a blank ("61 62 63 ").
std::string AsciiKeyToHex(const std::string& key);

// No byte is 128 or more.
bool IsAscii(const std::string& text);

// A contiguous mask of 2 to 31 one-bits written as four decimal numbers; any other text,
// including one that is not four numbers, is not valid.
bool IsValidNetmask(const std::string& mask);

// A usable host address: first octet 1-223 but not 127, last 1-255, and none of the network
// and broadcast forms of the address classes.
bool IsValidIPAddress(const std::string& address);

// A number as a person writes one: an optional sign and decimal digits within 32 bits, into
// value. "$10", "0x10", " 10", "1e3" and "" are not numbers, whatever the library's own
// conversion (StrToInt) makes of them: false, and value unchanged.
bool DecimalToInt(const std::string& text, int& value);
