// Text values of one ini file (sections in square brackets holding key=value lines).
#pragma once

#include <string>
#include <utility>
#include <vector>

class KsIni {
public:
    explicit KsIni(std::string fileName) : FileName(std::move(fileName)) {}

    // The value of key in section without leading and trailing blanks and control characters,
    // cut to 4095 characters; def when the file, section or key is missing or the value is empty.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;

    // Sets key in section, creating the file or section as needed. Throws the library exception
    // of code -17 with the file name in its text when the file cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value) const;

    std::string FileName;
};

// The values of one section, read from the file once: ReadString answers as KsIni::ReadString
// does for that section, without going back to the file.
class KsIniSection {
public:
    KsIniSection(const std::string& fileName, const std::string& section);
    std::string ReadString(const std::string& key, const std::string& def) const;

private:
    std::vector<std::pair<std::string, std::string>> FValues;  // in file order
};
