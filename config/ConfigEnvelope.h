// The enciphered form of a configuration file: the 16-byte MD5 digest of the configuration text
// followed by the DES-CBC cipher text of that text, zero-padded to a multiple of 8 bytes. The
// text is the file's lines, each followed by CR LF. One key and one initialisation vector serve
// every configuration file, written by either editor or uploaded by a device.
#pragma once

#include <functional>
#include <string>

class TStringList;

extern const unsigned char ConfigFileKey[8];
extern const unsigned char ConfigFileIV[8];

// Receives the notes of the configuration file functions (an uploaded file whose digest does not
// match its text); empty by default.
extern std::function<void(const std::string& text)> ConfigFileLog;

// The configuration text of lines: each line followed by CR LF.
std::string ConfigText(const TStringList& lines);

// The envelope of a configuration text.
std::string EncipherConfigText(const std::string& text);

// Deciphers an envelope. False when it is shorter than its digest or its body is not a multiple
// of 8 bytes. On true, text is the deciphered body without the zero bytes that pad its end (a zero
// byte inside the text stays: the readers refuse such a text) and digestMatches tells whether the
// header is the digest of that text.
bool DecipherConfigText(const std::string& envelope, std::string& text, bool& digestMatches);

// The first line of a plain configuration file holds the model name.
bool IsPlainConfigHead(const std::string& firstLine);

// Whole-file helpers; both throw EInOutError when the file cannot be read or written.
std::string ReadFileBytes(const std::string& fileName);
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
// A file's content replaced: the bytes are written whole into a new file beside it (its mode
// taken over), synced, and renamed over it. EInOutError when any step fails; the file then holds
// what it held and nothing is left beside it.
void ReplaceFileBytes(const std::string& fileName, const std::string& bytes);
