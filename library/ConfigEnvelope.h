// The enciphered form of a configuration file: the 16-byte MD5 digest of the configuration text
// followed by the DES-CBC cipher text of that text, zero-padded to a multiple of 8 bytes. The
// text is the file's lines, each followed by CR LF. One key and one initialisation vector serve
// every configuration file, written by either editor or uploaded by a device.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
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

// A configuration a device uploaded, before it gets a name on disk: an envelope (as the readers
// tell it: a matching digest, or a first line without the model name) stays as it came; a plain
// text becomes its envelope, byte for byte, and is noted as having come plain, so that the
// reader treats it as the plain text the device sent (CameEnciphered). Safe on any thread.
bool LandDeviceConfig(std::string& bytes);
// Whether the envelope (its first 16 bytes: the digest) is as the device sent it, and not one
// LandDeviceConfig made of a plain upload. The last landing of a text decides.
bool CameEnciphered(const std::string& envelope);

// Whole-file helpers; both throw EInOutError when the file cannot be read or written.
std::string ReadFileBytes(const std::string& fileName);
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
// A file's content replaced (FileReplace.h). The bytes are written whole into an unnamed file of
// its folder, synced, given a name drawn afresh beside the file ("<name>.new-" and eight hex
// digits, so nothing that stands in the folder is in its way) and renamed over the file; where
// the file system has no unnamed files, the file of that name is written instead. A kill at any
// moment leaves the old file or the new one, and at most such a name beside it (the new bytes,
// whole with an unnamed file), which the next replacement of that file removes, as does
// RemoveReplacementLeftover. The new file takes the rights of the one it replaces (for a new file,
// those the process gives). EInOutError when any step fails; the file then holds what it held and
// nothing is left beside it.
void ReplaceFileBytes(const std::string& fileName, const std::string& bytes);
// The same for the file name in the folder of the descriptor, with the rights given (without,
// those the process gives a new file); shownName names the file in messages.
void ReplaceFileBytesAt(int folder, const std::string& name, const std::string& bytes, const std::string& shownName,
                        std::optional<mode_t> mode);
// What replacements of the file name that were stopped (the program killed) left in the folder of
// the descriptor is removed (also the "<name>.new" of replacements before names were drawn).
void RemoveReplacementLeftover(int folder, const std::string& name);

// A configuration written for a device (or saved): on disk only its envelope, written whole over
// the file (ReplaceFileBytes); what the device is to fetch (the envelope when `enciphered`, else
// the text) is kept in memory for ServedDeviceConfig. EInOutError as ReplaceFileBytes.
void WriteDeviceConfig(const std::string& fileName, const std::string& text, bool enciphered);
// What the device is to fetch of the file WriteDeviceConfig wrote last under that name, while the
// file still holds what it wrote; none for any other file (it is served as it is).
std::optional<std::string> ServedDeviceConfig(const std::string& fileName);
// The same in an unnamed file in memory, read from its start: a descriptor the caller owns, or -1
// when there is nothing to serve for the file (or no such file can be made).
int ServedDeviceConfigDescriptor(const std::string& fileName);
// A configuration file's text, read through its envelope: an envelope whose digest matches its
// text gives that text, anything else its bytes as they are. EInOutError when it cannot be read.
std::string ConfigFileText(const std::string& bytes);
std::string ReadConfigFileText(const std::string& fileName);

// Told each step of a replacement: "created" (the new file open), "written" (its bytes on disk),
// "named" (it has the replacement name), "replaced" (it has the file's name). Empty by default;
// tests stop the program there.
extern std::function<void(const char* step)> ReplaceFileStep;
