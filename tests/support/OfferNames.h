// The names under which the program's TFTP server offers files: what a test expects of the name a
// device was told.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace vantrel::test {

// Whether sent is a name under which the program's TFTP server offers the file fileName: letters
// and digits only, at most 40 characters, a random tag (at least 11 characters: 64 bits) before
// the letters and digits of the end of the file's own name.
inline bool OfferedUnder(const std::string& sent, const std::string& fileName) {
    std::string plain;
    for (char c : fileName.substr(fileName.rfind('/') + 1)) {
        if (std::isalnum(static_cast<unsigned char>(c))) plain += c;
    }
    const std::string end = plain.substr(plain.size() - std::min<size_t>(plain.size(), 8));
    if (sent.size() > 40 || sent.size() < end.size() + 11 || !sent.ends_with(end)) return false;
    return std::all_of(sent.begin(), sent.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace vantrel::test
