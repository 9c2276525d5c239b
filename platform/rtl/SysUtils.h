// Run-time helpers: exceptions, byte-string text functions, number and date conversions,
// files and paths, and the millisecond tick count. Texts are byte strings in a single-byte
// code page; positions count from 1 and 0 means "not found".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The standard exception class of the run-time layer: a message and a help context, which the
// library uses to carry its result code.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, int helpContext = 0)
        : Message(std::move(message)), HelpContext(helpContext) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
    int HelpContext;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// ---- Text ----
int Pos(const std::string& sub, const std::string& s);                // 1-based, 0 = not found
int PosEx(const std::string& sub, const std::string& s, int offset);  // search from offset (1-based)
std::string Copy(const std::string& s, int index, int count);         // tolerant of positions past the end
void Delete(std::string& s, int index, int count);
void Insert(const std::string& sub, std::string& s, int index);
std::string Trim(const std::string& s);  // removes characters of code 32 and below at both ends
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string UpperCase(const std::string& s);  // ASCII letters only
std::string LowerCase(const std::string& s);
int CompareText(const std::string& a, const std::string& b);  // ASCII case-insensitive, <0, 0, >0
bool SameText(const std::string& a, const std::string& b);
int CompareStr(const std::string& a, const std::string& b);  // byte by byte, unsigned
std::string StringOfChar(char c, int count);
// printf-style formatting into a byte string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- Numbers ----
int StrToInt(const std::string& s);  // decimal or $hex/0x hex, optional sign, 32-bit; throws EConvertError
int StrToIntDef(const std::string& s, int def);
bool TryStrToInt(const std::string& s, int& value);
int64_t StrToInt64(const std::string& s);
std::string IntToStr(int64_t value);
std::string IntToHex(uint64_t value, int digits);
double StrToFloat(const std::string& s);  // throws EConvertError
bool TryStrToFloat(const std::string& s, double& value);
std::string FloatToStr(double value);  // general form, up to 15 significant digits

// ---- Format settings ----
struct TFormatSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortDateFormat = "yyyy/mm/dd";
    std::string LongTimeFormat = "hh:nn:ss";
};
extern TFormatSettings FormatSettings;

// ---- Dates: days since 30 December 1899, time of day as the fraction ----
using TDateTime = double;
TDateTime Now();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
std::string FormatDateTime(const std::string& format, TDateTime dt);
TDateTime StrToDateTime(const std::string& s);  // "yyyy/mm/dd[ hh:nn[:ss][ am/pm]]" in the settings' separators

// ---- Files and paths ("/" separated) ----
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
bool CreateDir(const std::string& path);
bool ForceDirectories(const std::string& path);
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& path);
std::string ExtractFilePath(const std::string& path);  // up to and including the last "/"
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);  // with the dot; "" when none
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExpandFileName(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing
// The running program's full path (or the one set for tests) and its folder ending in "/".
std::string ParamStr0();
void SetExeName(const std::string& path);  // replaces it (tests run the program from another folder)

// ---- Time ----
uint64_t GetTickCount64();  // monotonic milliseconds
void Sleep(unsigned milliseconds);
