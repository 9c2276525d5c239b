#include "ApStore.h"

#include <algorithm>
#include <map>

#include "ConfigEnvelope.h"
#include "DeviceConfigText.h"
#include "SysUtils.h"

namespace apsim {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool IsUseAsciiLine(const std::string& line) { return Trim(line) == "USEASCII"; }

// What a line is to the store.
struct Slot {
    enum Kind { Other, Key, ListAdd, ListClear } What = Other;
    std::string Group;  // the key (lower case), a radio's WEP keys, or the list
};

// The lists and the names of their clearing lines (lower case); the static pool is cleared by
// an entry whose value begins with "clear".
const std::pair<const char*, const char*> ListClearNames[] = {
    {"80211a_acl_mac_add", "80211a_acl_clr"},
    {"80211g_acl_mac_add", "80211g_acl_clr"},
    {"80211a_remote_mac_add", "80211a_remote_mac_clr"},
    {"80211g_remote_mac_add", "80211g_remote_mac_clr"},
};
const char* const StaticPoolName = "dhcps_static_entry";

Slot SlotOf(const std::string& line) {
    const ConfigLine split = SplitConfigLine(line);
    if (split.Name.empty()) return {};
    const std::string name = LowerCase(split.Name);
    for (const auto& [list, clear] : ListClearNames) {
        if (name == list) return {Slot::ListAdd, list};
        if (name == clear) return {Slot::ListClear, list};
    }
    if (name == StaticPoolName) {
        return {split.Value.rfind("clear", 0) == 0 ? Slot::ListClear : Slot::ListAdd, StaticPoolName};
    }
    switch (WepKeyKindOf(name)) {
        case WepKeyKind::Primary:
            return {Slot::Key, name.substr(0, name.find('_')) + ":wep"};
        case WepKeyKind::Secondary:
            return {Slot::Key, name.substr(0, name.find('_')) + ":secondary" +
                                   std::to_string(SecondaryNumber(UpperCase(name), 9)) + ":wep"};
        case WepKeyKind::None:
            break;
    }
    return {Slot::Key, name};
}

bool IsWholeQuotedText(const std::string& value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"' && value.find('"', 1) == value.size() - 1;
}

// A kept line whose value is one quoted text, coded as the write codes its texts.
std::string Recoded(const std::string& line, bool fromAscii, bool toAscii) {
    const size_t eq = line.find('=');
    if (fromAscii == toAscii || eq == std::string::npos) return line;
    const std::string value = Trim(line.substr(eq + 1));
    if (!IsWholeQuotedText(value)) return line;
    return line.substr(0, eq + 1) + QuotedDeviceText(UnquotedDeviceText(value, fromAscii), toAscii);
}

// A text's lines after its model line with what each is to the store; the WEP key lines of one
// radio (or one secondary SSID) are numbered in the text's order: the N-th is key N.
struct Entry {
    std::string Line;
    Slot What;
};
std::vector<Entry> Entries(const std::vector<std::string>& lines) {
    std::vector<Entry> entries;
    std::map<std::string, int> keysSeen;
    for (size_t i = 1; i < lines.size(); ++i) {
        Slot slot = SlotOf(lines[i]);
        if (slot.What == Slot::Key && slot.Group.find(":wep") != std::string::npos) {
            slot.Group += "#" + std::to_string(++keysSeen[slot.Group]);
        }
        entries.push_back({lines[i], slot});
    }
    return entries;
}

std::string MergedText(const std::string& stored, const std::string& written) {
    const std::vector<std::string> storedLines = SplitLines(stored);
    const std::vector<std::string> writtenLines = SplitLines(written);
    const bool storedAscii = std::any_of(storedLines.begin(), storedLines.end(), IsUseAsciiLine);
    const bool writtenAscii = std::any_of(writtenLines.begin(), writtenLines.end(), IsUseAsciiLine);

    // The store's body after its model line, without its "USEASCII" line.
    std::vector<Entry> body;
    for (Entry& entry : Entries(storedLines)) {
        if (IsUseAsciiLine(entry.Line)) continue;
        entry.Line = Recoded(entry.Line, storedAscii, writtenAscii);
        body.push_back(std::move(entry));
    }
    const auto firstOf = [&body](const std::string& group) {
        return static_cast<size_t>(
            std::find_if(body.begin(), body.end(), [&group](const Entry& e) { return e.What.Group == group; }) -
            body.begin());
    };
    const auto removeAll = [&body](const std::string& group) {
        body.erase(std::remove_if(body.begin(), body.end(), [&group](const Entry& e) { return e.What.Group == group; }),
                   body.end());
    };
    // A cleared list leaves a mark where it stood, so that its new entries take its place.
    const auto markOf = [&body](const std::string& group) {
        return std::find_if(body.begin(), body.end(), [&group](const Entry& e) {
            return e.What.What == Slot::ListClear && e.What.Group == group;
        });
    };

    // The written keys, each with all its lines, in the order of their first line.
    std::vector<std::string> keyOrder;
    std::map<std::string, std::vector<std::string>> keyLines;
    for (const Entry& entry : Entries(writtenLines)) {
        const Slot& slot = entry.What;
        switch (slot.What) {
            case Slot::Other:
                break;
            case Slot::Key:
                if (keyLines.find(slot.Group) == keyLines.end()) keyOrder.push_back(slot.Group);
                keyLines[slot.Group].push_back(entry.Line);
                break;
            case Slot::ListClear: {
                const size_t at = firstOf(slot.Group);
                removeAll(slot.Group);
                if (markOf(slot.Group) == body.end())
                    body.insert(body.begin() + static_cast<std::ptrdiff_t>(at), entry);
                break;
            }
            case Slot::ListAdd: {
                const std::string value = SplitConfigLine(entry.Line).Value;
                auto after = markOf(slot.Group);
                bool held = false;
                for (auto it = body.begin(); it != body.end(); ++it) {
                    if (it->What.What != Slot::ListAdd || it->What.Group != slot.Group) continue;
                    after = it + 1;
                    held = held || SplitConfigLine(it->Line).Value == value;
                }
                if (!held) body.insert(after, entry);
                break;
            }
        }
    }
    // The clearing lines are what a device does, not what it keeps.
    body.erase(std::remove_if(body.begin(), body.end(), [](const Entry& e) { return e.What.What == Slot::ListClear; }),
               body.end());
    for (const std::string& group : keyOrder) {
        // A WEP key written as "keep" leaves the key the device holds (or none, when it holds none).
        const std::vector<std::string>& written = keyLines[group];
        if (group.find(":wep") != std::string::npos && written.size() == 1 &&
            UpperCase(SplitConfigLine(written.front()).Value).find("KEEP") != std::string::npos) {
            continue;
        }
        const size_t at = firstOf(group);
        removeAll(group);
        std::vector<Entry> lines;
        for (const std::string& line : keyLines[group]) lines.push_back({line, {Slot::Key, group}});
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(std::min(at, body.size())), lines.begin(), lines.end());
    }

    std::string text = storedLines.front() + "\r\n";
    if (writtenAscii) text += "USEASCII\r\n";
    for (const Entry& entry : body) text += entry.Line + "\r\n";
    return text;
}

}  // namespace

bool ConfigurationText(const std::string& config, std::string& text) {
    if (IsPlainConfigHead(config.substr(0, config.find_first_of("\r\n")))) {
        text = config;
        return true;
    }
    bool digestMatches = false;
    return DecipherConfigText(config, text, digestMatches) &&
           IsPlainConfigHead(text.substr(0, text.find_first_of("\r\n")));
}

std::string MergedConfiguration(const std::string& stored, const std::string& written) {
    std::string storedText, writtenText;
    if (!ConfigurationText(stored, storedText) || !ConfigurationText(written, writtenText)) return written;
    const std::string merged = MergedText(storedText, writtenText);
    return storedText == stored ? merged : EncipherConfigText(merged);
}

std::string WithKeyValues(const std::string& stored, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text;
    if (!ConfigurationText(stored, text)) return stored;
    const std::vector<std::string> lines = SplitLines(text);
    std::string written = lines.front() + "\r\n";
    if (std::any_of(lines.begin(), lines.end(), IsUseAsciiLine)) written += "USEASCII\r\n";
    for (const auto& [name, value] : values) written += name + "=" + value + "\r\n";
    return MergedConfiguration(stored, written);
}

bool ConfigurationDeviceName(const std::string& config, std::string& name) {
    std::string text;
    if (!ConfigurationText(config, text)) return false;
    bool ascii = false;
    for (const std::string& line : SplitLines(text)) {
        if (IsUseAsciiLine(line)) ascii = true;
        const ConfigLine split = SplitConfigLine(line);
        if (split.Name != "device_name") continue;
        name = UnquotedDeviceText(split.Value, ascii);
        return true;
    }
    return false;
}

}  // namespace apsim
