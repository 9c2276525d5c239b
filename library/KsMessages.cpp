/*
 * Turns numeric result codes into texts and throws them as library exceptions. The built-in arrays
 * are reached through exchangeable pointers, and each lookup maps its own code range to an index,
 * giving a generic text for a code outside it. A table read from a text file can take the place of
 * a built-in one; its strings and pointer array then stay in static storage, and for the common
 * table the entry count changes together with the pointer. The throw helpers look up the text and
 * pass it with the code to one function that throws.
 */
#include "KsMessages.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "SysUtils.h"

namespace {

// clang-format off
// The QUMP texts and, right behind them, the three log templates.
const char* const BuiltInQUMP[QUMPMessageCount + 3] = {
    "(KsQUMP) Ok!",
    "(KsQUMP) Fail to read QUMP variables from file([FILENAME])!",
    "(KsQUMP) Bad format at line([LINENO])in QUMP variables file([FILENAME])!",
    "(KsQUMP) Bad syntax at line([LINENO])in QUMP variables file([FILENAME])!",
    "(KsQUMP) Bad access type at line([LINENO])in QUMP variables file([FILENAME])!",
    "(KsQUMP) Bad variable ID!",
    "(KsQUMP) Bad command type!",
    "(KsQUMP) Bad value type!",
    "(KsQUMP) Socket not ready!Please check if the network is ready.",
    "(KsQUMP) Socket read/write error",
    "(KsQUMP) Bad MAC address!",
    "(KsQUMP) Password Error!",
    "(KsQUMP) Not Done!",
    "(KsQUMP) Bad packet!",
    "(KsQUMP) Timeout!",
    "(KsQUMP) Unknown error!",
    "(KsQUMP) Bad QUMP response variable index in the expression!",
    "(KsQUMP) Bad QUMP syntax in the expression!",
    "(KsQUMP) Bad value of QUMP variable's (partial) data!",
    "(KsQUMP) Out of range about the starting byte index of the QUMP variable's (partial) data related to a edit!",
    "(KsQUMP) No reference option list for ComboBox or RadioGroup control!",
    "(KsQUMP) Out of range about the bit index of the QUMP variable's (partial) data related to a edit!",
    "(KsQUMP) Bad syntax of the QUMP variable's (partial) data which is no reference option list and related a checkbox!",
    "(KsQUMP) Count of the edits is not enough to put the QUMP variable's partial value on them!",
    "(KsQUMP) Bad type of the VCL controls to be the edits related with a QUMP variable's (partial) data!",
    "(KsQUMP) The device is already running firmware rev 2.xx and cannot be downgraded to firmware rev 1.xx",
    "(KsQUMP) When AP Domain supported is enabled. the device cannot be downgraded firmware",
    "(KsQUMP) 11a/11g Radio has been turned off,the Rogue AP Detection will be invalid!",
    // log templates
    "Discover:[ERROR]Request:[VARLIST].Receive at [TIME].",
    "Get:[ERROR]Request:[VARLIST].Receive at [TIME].",
    "Set:[ERROR]Request:[VARLIST].Receive at [TIME].",
};

// The position of a text is its key: inserting or moving an entry shifts the codes of the entries
// behind it.
const char* const BuiltInTFTP[TFTPMessageCount] = {
    "(KsTFTP) Success to transfer file.",
    "(KsTFTP) File is transferring...",
    "(KsTFTP) A TFTP session is connected...",
    "(KsTFTP) A TFTP session is disconnected...",
    "(KsTFTP) Undefined error:",
    "(KsTFTP) File not found!",
    "(KsTFTP) Access violation!",
    "(KsTFTP) Disk full!",
    "(KsTFTP) Bad operation!",
    "(KsTFTP) Unknown port!",
    "(KsTFTP) File already exist!",
    "(KsTFTP) No such user!",
    "(KsTFTP) Fail to open socket!Please check if the network is ready.",
    "(KsTFTP) Fail to send or receive socket packet!",
    "(KsTFTP) Socket is not ready!",
    "(KsTFTP) Bad packet!",
    "(KsTFTP) Timeout!",
    "(KsTFTP) Transfer has been canceled.",
};

// Placeholders such as [MAXLEN] come out of the lookup unfilled; a caller that wants real numbers
// in the text replaces them first and then uses ThrowLibraryError.
const char* const BuiltInCommon[CommonMessageCount] = {
    "(KsCommon) Ok!",
    "(KsCommon) Bad logic operand!",
    "(KsCommon) Bad format specifier of edit's constraint!",
    "(KsCommon) Empty value is not allowed!",
    "(KsCommon) Please enter a string whose length is less than [MAXLEN]!",
    "(KsCommon) Please enter a string whose length is [LEN]!",
    "(KsCommon) Please enter a hex string whose length is less than [MAXLEN]!",
    "(KsCommon) Please enter a hex string whose length is [LEN]!",
    " Please enter a number between [MIN] and [MAX]!",
    "(KsCommon) Please enter a delimited number string with delimiter '[DELIMITER]'.\nHere,the count of the number is less than [MAXCOUNT]!",
    "(KsCommon) Please enter a delimited number string with delimiter '[DELIMITER]'.\nHere,the count of the number is equal to [COUNT]!",
    "(KsCommon) Please enter a delimited number string with delimiter '[DELIMITER]'.\nHere,each number is between [MIN] and [MAX]!",
    "(KsCommon) Out of range at index of array or list!",
    "(KsCommon) Destination buffer is undersize!",
    "(KsCommon) The source to dncrypt is not encrypted!",
    "(KsCommon) Fail to read data from file([FILENAME])!",
    "(KsCommon) Fail to write data to file([FILENAME])!",
    "(KsCommon) Fail to write value in ini file([FILENAME])!",
    "(KsCommon) Fail to read option data from file([FILENAME])!",
};
// clang-format on

// The number of entries of the common table in force (a replaced table may be shorter or longer).
int CommonCount = CommonMessageCount;

std::string Unknown(int code) { return "Unknown error code " + std::to_string(code); }

// Reads the file as the loader has always done: pieces of at most 1023 characters, each a line.
bool ReadPieces(const std::string& fileName, std::vector<std::string>& pieces) {
    // Binary mode and fgets leave the line ends in the pieces, so the caller has to strip them. A
    // line of 1500 characters plus a line feed gives one piece of 1023 without a line end and one
    // of 478 with it.
    FILE* f = std::fopen(fileName.c_str(), "rb");
    // Only a failed open gives false; an empty file gives true and no pieces.
    if (!f) return false;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, f)) pieces.emplace_back(buf);
    std::fclose(f);
    return true;
}

}  // namespace

const char* const* QUMPMessages = BuiltInQUMP;
// The templates begin at entry 28 of the same array, so they must stay directly behind exactly
// QUMPMessageCount texts.
const char* const* QUMPLogTemplates = BuiltInQUMP + QUMPMessageCount;
const char* const* TFTPMessages = BuiltInTFTP;
const char* const* CommonMessages = BuiltInCommon;

std::string GetQUMPMessage(int code) {
    if (code == 0) return QUMPMessages[0];
    // Code -1001 gives index 1 and -1027 gives 27. Code -1000 would give 0, but success is code 0
    // alone, so the check below starts at 1.
    const int index = -1000 - code;
    if (index < 1 || index >= QUMPMessageCount) return Unknown(code);
    return QUMPMessages[index];
}

std::string GetTFTPMessage(int code) {
    // Stays negative for a code in neither range, which selects the generic text.
    int index = -1;
    // Status codes run backwards, 3 to entry 0 and 0 to entry 3; the errors follow on, -1101 to
    // entry 4 and -1114 to entry 17.
    if (code >= 0 && code <= 3)
        index = 3 - code;
    else if (code <= -1101 && code >= -1114)
        index = -1097 - code;
    if (index < 0) return Unknown(code);
    return TFTPMessages[index];
}

std::string GetCommonMessage(int code) {
    const int index = -code;
    if (index < 0 || index >= CommonMessageCount) return Unknown(code);
    // With a replaced table of 5 entries, code -4 reads its last entry and code -5 falls back to
    // the built-in text. The range check above uses the built-in count, so entries of a longer
    // table beyond index 18 are not reached by code.
    if (CommonMessages == BuiltInCommon || index >= CommonCount) return BuiltInCommon[index];
    return CommonMessages[index];
}

// Collects the usable lines first and touches the table pointer only at the end, so an early
// return leaves the old table in force.
void LoadMessageTable(const char* const** table, const std::string& fileName) {
    std::vector<std::string> pieces;
    if (!table || !ReadPieces(fileName, pieces)) return;
    std::vector<std::string> texts;
    for (std::string& piece : pieces) {
        // Blank lines take up no entry. The texts behind them move up, and with them the codes
        // they answer to.
        if (Trim(piece).empty()) continue;
        // Remove one line end: a carriage return before the last character, else a final line feed.
        if (piece.size() >= 2 && piece[piece.size() - 2] == '\r' && piece.back() == '\n')
            piece.resize(piece.size() - 2);
        else if (!piece.empty() && piece.back() == '\n')
            piece.pop_back();
        texts.push_back(piece);
    }
    if (texts.empty()) return;
    // A replaced table lives until the program ends, as the built-in one does; every table ever
    // loaded stays reachable here.
    static std::deque<std::vector<std::string>> loadedTexts;
    static std::deque<std::vector<const char*>> loadedTables;
    // The texts move to their final place before their addresses are taken below. Adding to the
    // end of a deque leaves its existing elements where they are, so pointers from earlier loads
    // stay valid.
    loadedTexts.push_back(std::move(texts));
    std::vector<const char*>& entries = loadedTables.emplace_back();
    for (const std::string& t : loadedTexts.back()) entries.push_back(t.c_str());
    *table = entries.data();
    // GetCommonMessage relies on this count to stay inside the replaced table, so it must change
    // together with the pointer.
    if (table == &CommonMessages) CommonCount = static_cast<int>(entries.size());
}

// The one place that throws; the code travels as the second argument of the exception.
void ThrowLibraryError(int code, const std::string& message) { throw Exception(message, code); }

void ThrowQUMPError(int code) { ThrowLibraryError(code, GetQUMPMessage(code)); }

void ThrowCommonError(int code) { ThrowLibraryError(code, GetCommonMessage(code)); }
