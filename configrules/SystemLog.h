// The device's system log file: one entry a line, a time, then "[", a type, "]" and the message.
#pragma once

#include <string>

struct SystemLogEntry {
    std::string Time;     // before the first "[", without leading and trailing blanks and controls
    std::string Type;     // between that "[" and the next "]"
    std::string Message;  // the rest after that "]", as written
};

// A line that lacks a "[" has no time and is read for its "]" from the start; a "[" without a
// "]" after it gives no type and the rest as the message; a line with neither is all message.
SystemLogEntry SplitLogLine(const std::string& line);
