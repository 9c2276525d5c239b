/*
 * Cuts a log line at its first "[" and the next "]" into time, type and message; only the time is
 * trimmed.
 */
#include "SystemLog.h"

namespace {

// Without the cast, bytes of 128 and more would count as blanks where char is signed.
bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && Blank(text[begin])) ++begin;
    while (end > begin && Blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

SystemLogEntry SplitLogLine(const std::string& line) {
    SystemLogEntry entry;
    const size_t open = line.find('[');
    size_t typeStart = 0;
    if (open != std::string::npos) {
        entry.Time = Trimmed(line.substr(0, open));
        typeStart = open + 1;
    }
    // Searching from typeStart passes over a "]" in the time: "a] [x] m" gives type "x".
    const size_t close = line.find(']', typeStart);
    if (close == std::string::npos) {
        entry.Message = line.substr(typeStart);
        return entry;
    }
    entry.Type = line.substr(typeStart, close - typeStart);
    entry.Message = line.substr(close + 1);
    return entry;
}
