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

void KsIni::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    if (!WritePrivateProfileString(section, key, value, FileName)) {
        ThrowLibraryError(-17, ReplaceAll(GetCommonMessage(-17), "[FILENAME]", FileName));
    }
}
