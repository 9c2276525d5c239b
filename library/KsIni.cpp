/*
 * Reads and writes ini values through the profile calls: KsIni goes to the file on each call,
 * while KsIniSection answers from pairs loaded once at construction, so later writes do not show
 * in it.
 */
#include "KsIni.h"

#include "KsMessages.h"
#include "KsText.h"
#include "Profile.h"
#include "SysUtils.h"

namespace {
constexpr size_t ValueBufferSize = 4096;
}

std::string KsIni::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    const std::string value = GetPrivateProfileString(section, key, def, FileName, ValueBufferSize);
    return value.empty() ? def : Trim(value);
}

KsIniSection::KsIniSection(const std::string& fileName, const std::string& section)
    : FValues(GetPrivateProfileSection(section, fileName)) {}

std::string KsIniSection::ReadString(const std::string& key, const std::string& def) const {
    const std::string name = Trim(key);
    for (const auto& [k, v] : FValues) {
        if (!SameText(k, name)) continue;
        // The first line of a key decides: when it is empty, a later duplicate is not looked at.
        if (v.empty()) return def;
        // The cut precedes the trim, so leading blanks count: 5 blanks and 4095 letters leave 4090
        // letters.
        return Trim(v.size() > ValueBufferSize - 1 ? v.substr(0, ValueBufferSize - 1) : v);
    }
    return def;
}

void KsIni::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    if (!WritePrivateProfileString(section, key, value, FileName)) {
        ThrowLibraryError(-17, ReplaceAll(GetCommonMessage(-17), "[FILENAME]", FileName));
    }
}
