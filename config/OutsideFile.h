// Files whose bytes come from outside the program (a configuration a device uploaded, a .dcf file
// the user opens, the list files a device uploads) are read within bounds: a regular file only,
// at most MaxListFileBytes, reached through a symbolic link only when the link's target lies in
// the link's own folder or below it. Nothing else is opened for reading, waited for or read.
#pragma once

#include <cstddef>
#include <string>

#include "SysUtils.h"

// A file from outside that is not read, or not taken: the message names the file and the reason.
class EFileRefused : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// The longest line a configuration text may hold; a device's lines are some dozen characters.
constexpr size_t MaxConfigLineBytes = 64u << 10;
// The most lines a configuration text may hold; a device's whole configuration, its lists full,
// stays far below (some hundred lines), and the readers take this many in a fraction of a second.
constexpr size_t MaxConfigLines = 4096;

// The bytes of a file from outside. A FIFO, a device, a folder, a file larger than
// MaxListFileBytes or a link that leads out of its folder throws EFileRefused before anything is
// read; a missing or unreadable file throws EInOutError. realName, when given, receives the path
// of the file read (the link's target for a link).
std::string ReadOutsideFile(const std::string& fileName, std::string* realName = nullptr);

// The checks of ReadOutsideFile without the read: EFileRefused or EInOutError as it would throw.
void CheckOutsideFile(const std::string& fileName);

// A configuration text that holds a zero byte, a line longer than MaxConfigLineBytes or more than
// MaxConfigLines lines is damaged: EFileRefused naming the file. Nothing of such a text is taken,
// not even its lines before.
void CheckConfigText(const std::string& text, const std::string& fileName);
