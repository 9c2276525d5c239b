#include "ConfigContent.h"

#include <string>

#include "Classes.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "DeviceConfigText.h"
#include "SysUtils.h"

namespace {

bool HasControlCharacter(const std::string& line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
    }
    return false;
}

bool IsKeyName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

}  // namespace

bool IsEditorConfiguration(const TStringList& lines, const TConfig_Form& form) {
    bool knownKey = false;
    WepKeyCounters counters;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Strings(i);
        if (HasControlCharacter(line)) return false;
        const std::string text = Trim(line);
        if (text.empty() || text == "USEASCII" || (i == 0 && IsPlainConfigHead(text))) continue;
        const size_t eq = text.find('=');
        if (eq == std::string::npos) return false;
        const std::string name = Trim(text.substr(0, eq));
        if (!IsKeyName(name)) return false;
        // A WEP key line is named by its key's size; the reader takes it as the radio's next key.
        const std::string key = WepKeyOfLine(name, counters);
        knownKey = knownKey || form.IndexOfKey(key.empty() ? name : key) >= 0;
    }
    return knownKey;
}
