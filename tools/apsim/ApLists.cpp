/*
 * Generates the text lists a simulated access point uploads and edits the entries of such lists.
 * Each generator seeds a Values object from the MAC address and draws from it field by field, so
 * the order of the draws is part of the result: adding or moving one changes everything after it.
 * The rows are joined by Line, with SSIDs in the survey and AP lists written as quoted character
 * codes. The editing functions rely on that: a line with a double quote is an entry, and headings,
 * which have none, are passed over.
 */
#include "ApLists.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace apsim {

namespace {

// A small generator that gives the same values for the same MAC address.
class Values {
public:
    // Mixes each character into the starting state, so another MAC or an added suffix starts
    // another sequence. Overflow of the unsigned state simply wraps.
    explicit Values(const std::string& mac) {
        for (char c : mac) FState = FState * 131 + static_cast<unsigned char>(c);
    }
    unsigned Next(unsigned below) {
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        // Takes the upper 31 bits, because the low bits of a generator of this kind repeat after
        // short periods. The result lies in 0 to below - 1, so below must not be 0.
        return static_cast<unsigned>(FState >> 33) % below;
    }

private:
    uint64_t FState = 88172645463325252ULL;
};

// Names heard on the air, the odd ones among them.
const char* const Names[] = {
    "Lobby",
    "Guest WiFi",
    "caf\xE9 corner",
    "",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
    "802.11 lab",
    "[printer]",
    "a \"quoted\" one",
    "Floor 3",
    "\xC4rzte-Netz",
    "x",
    "Warehouse  2",
    "-",
    "Meeting-Rm",
    "HOME_5F2A",
};

// The SSID as the device writes it: every byte as a signed decimal code ("%03d") and a blank.
std::string Codes(const std::string& text) {
    std::string codes;
    char group[8];
    for (char c : text) {
        // The cast to signed char makes bytes above 127 negative on every platform: "L" gives "076
        // ", while 0xE9 (233) gives "-23 ". A quote inside a name also turns into digits and
        // cannot end the quoted field.
        std::snprintf(group, sizeof group, "%03d ", static_cast<int>(static_cast<signed char>(c)));
        codes += group;
    }
    return codes;
}

std::string Bssid(const std::string& mac, int n) {
    char text[24];
    // The first three bytes come from the MAC's first six digits, the rest from n: for
    // "020000000001" and n = 1 this gives 02:00:00:25:0E:01. The last byte is n itself, so up to
    // 256 consecutive rows stay distinct.
    std::snprintf(text, sizeof text, "%s:%s:%s:%02X:%02X:%02X", mac.substr(0, 2).c_str(), mac.substr(2, 2).c_str(),
                  mac.substr(4, 2).c_str(), (n * 37) & 0xFF, (n * 11 + 3) & 0xFF, n & 0xFF);
    return text;
}

std::string Name(Values& v) { return Names[v.Next(sizeof Names / sizeof Names[0])]; }

// Security codes: the known ones and, now and then, one the PC shows as it is.
std::string Security(Values& v) { return v.Next(12) == 0 ? "9" : std::to_string(v.Next(8)); }

std::string Channel(Values& v) {
    static const int channels[] = {1, 6, 11, 3, 13, 14, 36, 149, 165};
    return std::to_string(channels[v.Next(9)]);
}

std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
    return line + "\r\n";
}

// The rogue-AP and AP list line: number, quoted SSID codes, BSSID, encryption, channel, BSS type,
// band, security.
std::string ApLine(const std::string& mac, Values& v, int n) {
    // A braced list evaluates its elements from left to right, so the draws happen in field order
    // with any compiler. As plain function arguments their order would be open.
    return Line({std::to_string(n), "\"" + Codes(Name(v)) + "\"", Bssid(mac, n + 100), Security(v), Channel(v),
                 std::to_string(1 + v.Next(2)), std::to_string(1 + v.Next(3)), Security(v)});
}

}  // namespace

std::string SiteSurveyList(const std::string& mac, int rows) {
    Values v(mac);
    std::string text = "Site survey: " + std::to_string(rows) + " networks\r\n";
    for (int n = 1; n <= rows; ++n) {
        text += Line({std::to_string(n), "\"" + Codes(Name(v)) + "\"", Bssid(mac, n), std::to_string(v.Next(101)),
                      Security(v), Channel(v), std::to_string(1 + v.Next(2))});
    }
    return text;
}

std::string ClientList(const std::string& mac, int rows) {
    Values v(mac);
    static const char* const ssids[] = {"Lab Net", "Lobby", "Guest WiFi", "x y", "CORP"};
    std::string text = "Associated stations (802.11)\r\n";
    for (int n = 1; n <= rows; ++n) {
        // Bands 0 to 2 and one the PC calls unknown; power modes 0, 1 and an unknown one.
        const std::string band = v.Next(10) == 0 ? "7" : std::to_string(v.Next(3));
        const std::string power = v.Next(10) == 0 ? "5" : std::to_string(v.Next(2));
        // The SSID is unquoted here and may hold a blank, so it stands last, where it cannot shift
        // the other fields.
        text += Line({Bssid("001122", n + 40), band, std::to_string(v.Next(9)), std::to_string(v.Next(101)), power,
                      ssids[v.Next(5)]});
    }
    return text;
}

std::string RogueApList(const std::string& mac, int rows) {
    // The suffix gives this list its own sequence; with the bare MAC it would start with the same
    // draws as the site survey.
    Values v(mac + "rogue");
    std::string text = "Rogue AP list\r\n";
    for (int n = 1; n <= rows; ++n) text += ApLine(mac, v, n);
    return text;
}

std::string AcceptedApList(const std::string& mac, int rows) {
    Values v(mac + "aplist");
    std::string text = "AP list\r\n";
    // Numbers start at 61, so with the default row counts the last BSSID bytes are 161 to 168 here
    // and 101 to 120 in the rogue list, and no address is in both.
    for (int n = 1; n <= rows; ++n) text += ApLine(mac, v, 60 + n);
    return text;
}

std::string SystemLogText(const std::string& mac, int rows) {
    Values v(mac + "log");
    static const char* const types[] = {"SYS", "WLAN", "NOTICE", "DHCP", "auth"};
    static const char* const messages[] = {
        " boot",
        " link up on eth0",
        "assoc 00:11:22:33:44:55",
        " deauth reason=3 ] late",
        " lease 10.0.0.9",
        " caf\xE9 opened",
        "",
        " [nested] text",
    };
    std::string text;
    for (int n = 0; n < rows; ++n) {
        char time[32];
        // One line per hour: n = 25 gives "Jan  2 01:55:25".
        std::snprintf(time, sizeof time, "Jan %2d %02d:%02d:%02d", 1 + n / 24, n % 24, (n * 7) % 60, (n * 13) % 60);
        // Two of the twelve kinds are lines without a complete "[type]" part, to exercise a
        // reader's handling of them.
        const unsigned kind = v.Next(12);
        if (kind == 0)
            text += std::string(time) + " no type in this line\r\n";
        else if (kind == 1)
            text += std::string(time) + " [open bracket only\r\n";
        else
            text += std::string(n % 5 == 0 ? "  " : "") + time + " [" + types[v.Next(5)] + "]" + messages[v.Next(8)] +
                    "\r\n";
    }
    return text;
}

void GiveLists(DeviceSettings& s) {
    // An empty text counts as not given. The MAC must be set before this call, since it seeds all
    // five lists.
    if (s.SiteSurvey.empty()) s.SiteSurvey = SiteSurveyList(s.Mac);
    if (s.ClientInfo.empty()) s.ClientInfo = ClientList(s.Mac);
    if (s.RogueList.empty()) s.RogueList = RogueApList(s.Mac);
    if (s.ApList.empty()) s.ApList = AcceptedApList(s.Mac);
    if (s.SystemLog.empty()) s.SystemLog = SystemLogText(s.Mac);
}

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text. Lines keep their
        // terminators, so joining them again gives the same text: "a\r\nb" splits into "a\r\n" and
        // "b".
        if (end == std::string::npos) end = text.size() - 1;
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

bool IsEntry(const std::string& line) { return line.find('"') != std::string::npos; }

}  // namespace

int ListEntryCount(const std::string& list) {
    int count = 0;
    for (const std::string& line : SplitLines(list)) count += IsEntry(line) ? 1 : 0;
    return count;
}

bool TakeListEntry(std::string& list, int entry, std::string& line) {
    std::vector<std::string> lines = SplitLines(list);
    int n = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The counter moves only on entries, as the || stops at a line that is none. For entry 1
        // of a generated list the heading is skipped and the second line taken; entry 0 or below
        // never matches and leaves list and line unchanged.
        if (!IsEntry(lines[i]) || ++n != entry) continue;
        line = lines[i];
        lines.erase(lines.begin() + static_cast<long>(i));
        list.clear();
        // The remaining lines go back as they were, so their printed numbers keep the gap.
        for (const std::string& l : lines) list += l;
        return true;
    }
    return false;
}

void AppendListEntry(std::string& list, const std::string& line) {
    // Closes an unterminated last line first, or the new entry would run on from it. The limit
    // MaxApListEntries is not checked here but left to the caller.
    if (!list.empty() && list.back() != '\n') list += "\r\n";
    list += line;
    if (list.back() != '\n') list += "\r\n";
}

}  // namespace apsim
