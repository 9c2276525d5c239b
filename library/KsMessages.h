// The library's message tables: every failure is a negative result code with a fixed text.
//   QUMP:   0 and -1001..-1027, tag "(KsQUMP) ", followed by the three request log templates;
//   TFTP:   status codes 3..0 and errors -1101..-1114, tag "(KsTFTP) ";
//   common: 0..-18, tag "(KsCommon) "; replaceable as a whole from errMSg/common.err.
#pragma once

#include <string>

// Each table is reached through one pointer so that it can be exchanged as a whole.
extern const char* const* QUMPMessages;      // 28 texts: entry 0 is code 0, entry k is code -1000-k
extern const char* const* QUMPLogTemplates;  // 3 templates: discover, get, set
extern const char* const* TFTPMessages;      // 18 texts: status 3..0, then -1101..-1114
extern const char* const* CommonMessages;    // 19 texts: entry k is code -k (or a replaced table)

constexpr int QUMPMessageCount = 28;
constexpr int TFTPMessageCount = 18;
constexpr int CommonMessageCount = 19;

// Texts by code. A code outside its table gives "Unknown error code <code>"; a common code beyond
// a replaced table that is shorter than the built-in one gives the built-in text.
std::string GetQUMPMessage(int code);
std::string GetTFTPMessage(int code);
std::string GetCommonMessage(int code);

// Replaces *table (the system passes &CommonMessages) by the non-empty lines of the text file;
// leaves it unchanged when the file is missing, unreadable or has no non-empty line.
void LoadMessageTable(const char* const** table, const std::string& fileName);

// Throws the library exception: the table text of the code as message, the code as help context.
[[noreturn]] void ThrowQUMPError(int code);
[[noreturn]] void ThrowCommonError(int code);
// The same with a message the caller has already filled in (placeholders replaced).
[[noreturn]] void ThrowLibraryError(int code, const std::string& message);
