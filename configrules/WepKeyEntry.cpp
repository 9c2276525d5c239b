/*
 * Works out how long a typed WEP key must be from its size and entry mode, checks an entry against
 * such a length and cuts it into blank-separated groups.
 */
#include "WepKeyEntry.h"

#include "SysUtils.h"

int WepKeyGroupsOfBits(int bits) {
    switch (bits) {
        case 64:
            return 5;
        case 128:
            return 13;
        case 152:
            return 16;
        default:
            return bits;
    }
}

int WepKeyGroupsOfSize(const std::string& sizeText) {
    // Comparing the text first keeps std::stoi from throwing on text such as "NULL".
    if (sizeText == "64" || sizeText == "128" || sizeText == "152") return WepKeyGroupsOfBits(std::stoi(sizeText));
    return 0;
}

int WepKeyEntryLength(const std::string& entryMode, const std::string& sizeText) {
    const int groups = WepKeyGroupsOfSize(sizeText);
    if (groups == 0) return 0;
    if (entryMode == "HEX") return 2 * groups;
    if (entryMode == "ASCII") return groups;
    return 0;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::string WepKeyEntryToKeyText(const std::string& entry, bool hex) {
    const size_t width = hex ? 2 : 1;
    std::string out;
    for (size_t i = 0; i < entry.size(); i += width) {
        if (!out.empty()) out += ' ';
        // At the end substr returns what is left, so an odd hex entry ends in a short group: "ABC"
        // becomes "AB C".
        out += entry.substr(i, width);
    }
    return out;
}

// n characters carry n - 1 separators: "a b c" has size 5 and gives 3, an empty text gives 0.
size_t WepKeyCharsEntered(const std::string& keyText) { return (keyText.size() + 1) / 2; }

std::string WepKeyEntryProblem(const std::string& entry, int length, const std::string& keyIndexText) {
    if (entry == " ") return "No key value in " + keyIndexText + "th Key.";
    if (entry.empty()) return "";
    if (static_cast<int>(entry.size()) != length) return "Please input " + IntToStr(length) + " characters.";
    return "";
}
