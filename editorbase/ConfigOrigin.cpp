#include "ConfigOrigin.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes.h"
#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "FactorySettings.h"
#include "SysUtils.h"

namespace {

bool UsesAsciiCodes(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (Trim(line) == "USEASCII") return true;
    }
    return false;
}

// A line that is one setting of its own: not a list's, a WEP key's, a static entry's, the
// device's address or name, nor the primary network's pass phrase or RADIUS secret (the form
// keeps those beside its controls, and a configuration without them writes none).
bool OneLineSetting(const std::string& name) {
    MacList list;
    if (name.empty() || MacListOfLine(name, list)) return false;
    const std::string upper = UpperCase(name);
    if (upper.find("KEY") != std::string::npos && upper.find("WEP") != std::string::npos) return false;
    for (const char* own :
         {"IP", "MASK", "GATEWAY", "DEVICE_NAME", "DHCPS_STATIC_ENTRY", "80211G_PASSPHRASE", "80211G_RADIUS_SECRET"}) {
        if (upper == own) return false;
    }
    return true;
}

}  // namespace

void config_origin::CompleteFromOrigin(TStringList& lines, const std::vector<std::string>& origin) {
    std::vector<std::string> own;
    std::set<std::string> held;
    for (int i = 0; i < lines.Count(); ++i) {
        own.push_back(lines.Strings(i));
        held.insert(UpperCase(SplitConfigLine(lines.Strings(i)).Name));
    }
    std::map<std::string, int> count;
    for (const std::string& line : origin) ++count[UpperCase(SplitConfigLine(line).Name)];
    const bool fromAscii = UsesAsciiCodes(origin);
    const bool toAscii = UsesAsciiCodes(own);
    for (const std::string& text : origin) {
        if (text.find('=') == std::string::npos) continue;  // the model line, "USEASCII"
        ConfigLine line = SplitConfigLine(text);
        const std::string upper = UpperCase(line.Name);
        if (!OneLineSetting(line.Name) || held.count(upper) || count[upper] != 1) continue;
        if (!RecodedDeviceValue(line.Name, line.Value, fromAscii, toAscii)) continue;
        lines.Add(line.Name + "=" + line.Value);
        held.insert(upper);
    }
}

std::vector<std::vector<std::string>> config_origin::OriginsOf(const TEditorFormBase& f, bool deviceFile, bool paste) {
    std::vector<std::vector<std::string>> origins;
    // A device's own read is that device's configuration: what it lacks, no other device gives.
    const bool ownRead = deviceFile && !paste;
    if (!ownRead && !f.MultipleDeviceMode && !f.State.DeviceLines.empty()) origins.push_back(f.State.DeviceLines);
    origins.push_back(FactorySettingLines(f.Generation.Newer));
    return origins;
}
