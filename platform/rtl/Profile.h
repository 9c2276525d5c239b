// Private-profile (ini) file functions: sections in square brackets holding key=value lines.
// Section and key names match without regard to case and surrounding blanks.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The value of key in section, trimmed of blanks and control characters (one pair of enclosing
// quotes removed), cut to maxLength-1 characters; def when the file, section or key is missing.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& fileName, size_t maxLength = 4096);

// The key=value pairs of a section, in file order (names and values trimmed); empty when missing.
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const std::string& section,
                                                                          const std::string& fileName);

// Sets key in section to value, creating the file or the section as needed and replacing an
// existing key's line in place; every other line is kept. The new content is written to a
// temporary file that replaces the old one, so a failed write never leaves half a file.
// Returns false when the file could not be written.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName);
