/*
 * Every call loads the whole file again into a TStringList, so nothing is cached and edits made by
 * other programs are seen at the next call. Parse classifies a single line, and both readers walk
 * the lines with a flag that says whether the header last met is the wanted one. The writer walks
 * the same way, but changes one raw line of the list and then saves it beside the file and renames
 * it into place.
 */
#include "Profile.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "Classes.h"
#include "SysUtils.h"

namespace {

// Other covers blank lines, comments and malformed lines alike, so callers pass over them without
// naming them.
struct ParsedLine {
    enum Kind { Other, Section, Pair } kind = Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // value, trimmed
};

ParsedLine Parse(const std::string& raw) {
    ParsedLine p;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') return p;
    if (line[0] == '[') {
        // The first "]" closes the header and what follows it is ignored. A "[" line without one
        // stays Other, so it does not end the section in force.
        const size_t close = line.find(']');
        if (close != std::string::npos) {
            p.kind = ParsedLine::Section;
            p.name = Trim(line.substr(1, close - 1));
        }
        return p;
    }
    // The first "=" splits the line: "a=b=c" gives the name "a" and the value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return p;
    p.kind = ParsedLine::Pair;
    p.name = Trim(line.substr(0, eq));
    p.value = Trim(line.substr(eq + 1));
    // The size test keeps a value that is one lone quote as it is. Blanks inside the quotes
    // survive, since trimming is already done.
    if (p.value.size() >= 2 && (p.value.front() == '"' || p.value.front() == '\'') &&
        p.value.back() == p.value.front()) {
        p.value = p.value.substr(1, p.value.size() - 2);
    }
    return p;
}

bool LoadLines(const std::string& fileName, TStringList& lines) {
    if (!FileExists(fileName)) return false;
    try {
        lines.LoadFromFile(fileName);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& fileName, size_t maxLength) {
    TStringList lines;
    if (!LoadLines(fileName, lines)) return def;
    bool inSection = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const ParsedLine p = Parse(lines[i]);
        if (p.kind == ParsedLine::Section) {
            inSection = SameText(p.name, Trim(section));
        } else if (inSection && p.kind == ParsedLine::Pair && SameText(p.name, Trim(key))) {
            std::string v = p.value;
            // A maxLength of 0 means no cut; 5 cuts "abcdef" to "abcd".
            if (maxLength > 0 && v.size() > maxLength - 1) v.resize(maxLength - 1);
            return v;
        }
    }
    return def;
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const std::string& section,
                                                                          const std::string& fileName) {
    // Sections of the same name are merged and repeated keys all kept, whereas
    // GetPrivateProfileString stops at the first match.
    std::vector<std::pair<std::string, std::string>> out;
    TStringList lines;
    if (!LoadLines(fileName, lines)) return out;
    bool inSection = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const ParsedLine p = Parse(lines[i]);
        if (p.kind == ParsedLine::Section)
            inSection = SameText(p.name, Trim(section));
        else if (inSection && p.kind == ParsedLine::Pair)
            out.emplace_back(p.name, p.value);
    }
    return out;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName) {
    TStringList lines;
    // A file that is there but cannot be read ends the call; going on with an empty list would
    // replace its contents by the single new entry.
    if (FileExists(fileName) && !LoadLines(fileName, lines)) return false;
    const std::string entry = Trim(key) + "=" + value;
    // Despite its name, lastPairOfSection is the last line of the section that is not blank,
    // comments included. With the header at 0, a pair at 1 and a blank at 2, a new entry goes in
    // at 2, ahead of the blank.
    int sectionLine = -1, lastPairOfSection = -1;
    bool inSection = false, done = false;
    for (int i = 0; i < lines.Count() && !done; ++i) {
        const ParsedLine p = Parse(lines[i]);
        if (p.kind == ParsedLine::Section) {
            if (inSection) break;  // the section ended without the key
            inSection = SameText(p.name, Trim(section));
            if (inSection) {
                sectionLine = i;
                lastPairOfSection = i;
            }
        } else if (inSection) {
            if (p.kind == ParsedLine::Pair && SameText(p.name, Trim(key))) {
                lines.SetString(i, entry);
                done = true;
            } else if (!Trim(lines[i]).empty()) {
                lastPairOfSection = i;
            }
        }
    }
    if (!done) {
        if (sectionLine < 0) {
            lines.Add("[" + section + "]");
            lines.Add(entry);
        } else {
            lines.Insert(lastPairOfSection + 1, entry);
        }
    }
    // The name lies in the same folder because a rename cannot cross file systems, and the process
    // number keeps two programs from sharing it.
    const std::string temp = fileName + ".tmp" + std::to_string(::getpid());
    try {
        lines.SaveToFile(temp);
    } catch (const Exception&) {
        DeleteFile(temp);
        return false;
    }
    if (!RenameFile(temp, fileName)) {
        DeleteFile(temp);
        return false;
    }
    return true;
}
