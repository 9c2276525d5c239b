#include "ORDEL.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "FileReplace.h"
#include "FileWalk.h"

namespace {

// The caller's buffers for the fields of a device.
constexpr size_t FieldBufferSize = 128;
// What a reading of a file that cannot be read or parsed returns.
constexpr int UnreadableFile = -1;

// The fields of a stored row, in the table's order.
enum Field { MacField, IPField, NetMaskField, ModeField, VersionField, NameField, FieldCount };
const char* const FieldNames[FieldCount] = {"MacAddress", "IPAddress", "NetMask",
                                            "ModeName",   "fwVersion", "DeviceName"};

struct DeviceRow {
    std::optional<std::string> Fields[FieldCount];
    void Clear() {
        for (auto& field : Fields) field.reset();
    }
};

// Rows 1..DeviceCount, as many as the file holds; row 0 is never filled.
std::vector<DeviceRow> DeviceEntryTable(1);
int DeviceCount = 0;

// The document being written, from BuildDocumentXML to XMLSave.
std::unique_ptr<pugi::xml_document> Document;
pugi::xml_node Root;

// Texts are single-byte (Latin-1) byte strings; the file holds UTF-8.
std::string ToUtf8(const char* text) {
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Characters beyond Latin-1 become "?"; bytes that are no valid UTF-8 are kept as they are.
std::string FromUtf8(const char* text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char c = *p;
        int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        unsigned code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (length == 1) {
            out += static_cast<char>(c);
        } else if (length == 0 || (length == 2 && code < 0x80)) {
            out += static_cast<char>(c);  // not UTF-8: the byte itself
            length = 1;
        } else {
            out += code <= 0xFF ? static_cast<char>(code) : '?';
        }
        p += length;
    }
    return out;
}

int FieldIndex(const char* name) {
    for (int i = 0; i < FieldCount; ++i) {
        if (std::strcmp(name, FieldNames[i]) == 0) return i;
    }
    return -1;
}

// Every node at depth 2 (below Root) opens the next row; the attributes of the nodes at depth 3
// fill the field of the row named like the node. Nodes below depth 3 mean nothing.
void CollectDeviceEntries(const pugi::xml_node& node, int depth, DeviceRow*& row) {
    if (depth == 2) {
        row = nullptr;
        if (DeviceCount < INT_MAX) {
            ++DeviceCount;
            if (DeviceEntryTable.size() <= static_cast<size_t>(DeviceCount))
                DeviceEntryTable.resize(static_cast<size_t>(DeviceCount) + 1);
            row = &DeviceEntryTable[static_cast<size_t>(DeviceCount)];
            row->Clear();
        }
    }
    if (depth == 3 && row) {
        const int field = FieldIndex(node.name());
        if (field >= 0) {
            for (const pugi::xml_attribute& attribute : node.attributes()) {
                row->Fields[field] = FromUtf8(attribute.value());
            }
        }
    }
    if (depth >= 3) return;
    for (const pugi::xml_node& child : node.children()) CollectDeviceEntries(child, depth + 1, row);
}

struct StringWriter : pugi::xml_writer {
    explicit StringWriter(std::string& out) : Out(out) {}
    void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), size); }
    std::string& Out;
};

// The bytes of the file at path: opened by the walk every file from outside takes (FileWalk.h:
// no link out of its folder, no second name, a regular file of at most MaxSavedListBytes); false
// otherwise, also for a file that grew while it was read.
bool ReadBounded(const char* path, std::string& bytes) {
    filewalk::WalkedFile file;
    const auto bound = static_cast<std::uintmax_t>(MaxSavedListBytes);
    if (filewalk::WalkToFile(path, bound, file) != filewalk::Walked::Opened) return false;
    const auto size = static_cast<size_t>(file.Status.st_size);
    bytes.assign(size + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(file.File, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return got <= size;
}

// The file's characters as the markup walk below reads them: a file in UTF-16 or UTF-32 (told
// apart by its first bytes, as the parser does) one byte per character, a character beyond ASCII
// as 'x'; any other file as it is.
std::string_view MarkupCharacters(const std::string& bytes, std::string& narrowed) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const auto starts = [&](std::initializer_list<unsigned char> head) {
        return n >= head.size() && std::equal(head.begin(), head.end(), b);
    };
    size_t width = 1;
    bool big = false;
    if (starts({0, 0, 0xFE, 0xFF}) || starts({0, 0, 0, '<'})) {
        width = 4, big = true;
    } else if (starts({0xFF, 0xFE, 0, 0}) || starts({'<', 0, 0, 0})) {
        width = 4;
    } else if (starts({0xFE, 0xFF}) || starts({0, '<'})) {
        width = 2, big = true;
    } else if (starts({0xFF, 0xFE}) || starts({'<', 0})) {
        width = 2;
    }
    if (width == 1) return bytes;
    narrowed.resize(n / width);
    for (size_t i = 0; i < narrowed.size(); ++i) {
        uint32_t unit = 0;
        for (size_t k = 0; k < width; ++k) {
            const uint32_t byte = b[i * width + (big ? k : width - 1 - k)];
            unit = (unit << 8) | byte;
        }
        narrowed[i] = unit < 0x80 ? static_cast<char>(unit) : 'x';
    }
    return narrowed;
}

// Walks the text once, as far as the parser reads it (up to a zero byte), without allocating:
// whether its nodes, attributes, rows (nodes at depth 2) and element depth stay within the bounds
// and every piece of markup and every element it opens is closed. The counts are never below the
// parser's own, so a text that passes costs the parser at most the bounds; one that does not is
// refused at the cost of this walk.
bool WithinParseBounds(std::string_view t) {
    t = t.substr(0, t.find('\0'));
    long long nodes = 0, attributes = 0, rows = 0;
    int depth = 0;  // elements open
    const auto node = [&] {
        ++nodes;
        if (depth == 1) ++rows;
        return nodes <= MaxSavedListNodes && rows <= MaxSavedDevices;
    };
    size_t at = 0;  // where the walk is
    // Skips past the end mark of a piece of markup; false when the text ends before it.
    const auto past = [&](std::string_view mark) {
        const size_t end = t.find(mark, at);
        if (end == std::string_view::npos) return false;
        at = end + mark.size();
        return true;
    };
    // Moves to the '>' that ends the markup begun before, passing over quoted text; every other
    // character goes to ends, true for that '>'. False when the text ends first.
    const auto toEnd = [&](const auto& ends) {
        char quote = 0;
        for (; at < t.size(); ++at) {
            const char c = t[at];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (ends(c)) {
                return true;
            }
        }
        return false;
    };
    while (at < t.size()) {
        if (t[at] != '<') {
            const size_t end = std::min(t.find('<', at), t.size());
            const bool blank = t.substr(at, end - at).find_first_not_of(" \t\r\n") == std::string_view::npos;
            if (!blank && !node()) return false;  // a text node (blank ones are dropped)
            at = end;
            continue;
        }
        const std::string_view rest = t.substr(at);
        if (rest.starts_with("<!--")) {
            at += 4;
            if (!node() || !past("-->")) return false;
        } else if (rest.starts_with("<![CDATA[")) {
            at += 9;
            if (!node() || !past("]]>")) return false;
        } else if (rest.starts_with("<?")) {
            at += 2;
            if (!node() || !past("?>")) return false;
        } else if (rest.starts_with("<!")) {
            // A document type: to its '>' outside brackets.
            int brackets = 0;
            ++at;
            if (!node() || !toEnd([&](char c) {
                    if (c == '[' || c == '<') {
                        ++brackets;
                    } else if ((c == ']' || c == '>') && brackets > 0) {
                        --brackets;
                    } else {
                        return c == '>';
                    }
                    return false;
                }))
                return false;
            ++at;
        } else if (rest.starts_with("</")) {
            if (depth == 0 || !past(">")) return false;
            --depth;
        } else {
            // A start tag: to its '>', an attribute at each '='.
            ++at;
            if (!node() || !toEnd([&](char c) {
                    if (c == '=') ++attributes;
                    return c == '>';
                }))
                return false;
            if (attributes > MaxSavedListAttributes) return false;
            const bool empty = t[at - 1] == '/';
            ++at;
            if (!empty && ++depth > MaxSavedListDepth) return false;
        }
    }
    return depth == 0;
}

// The nodes at depth 2, each a row of the table.
size_t RowCount(const pugi::xml_document& document) {
    size_t rows = 0;
    for (const pugi::xml_node& top : document.children()) {
        for (auto it = top.begin(); it != top.end(); ++it) ++rows;
    }
    return rows;
}

void CopyField(const std::optional<std::string>& field, char* buffer) {
    if (!field || !buffer) return;
    const size_t length = std::min(field->size(), FieldBufferSize - 1);
    std::memcpy(buffer, field->data(), length);
    buffer[length] = '\0';
}

}  // namespace

extern "C" {

int BuildDocumentXML(void) {
    try {
        Document = std::make_unique<pugi::xml_document>();
        Root = Document->append_child("Root");
        return Root ? 0 : -1;
    } catch (...) {
        Document.reset();
        Root = pugi::xml_node();
        return -1;
    }
}

int CreateNode(const DeviceInfoEntry* entry) {
    if (!Document || !Root || !entry) return -1;
    try {
        pugi::xml_node device = Root.append_child("device");
        if (!device) return 0;
        device.append_attribute("Value") = "";
        const char* const values[] = {entry->ModeName, entry->MacAddress, entry->IPAddress,
                                      entry->NetMask,  entry->fwVersion,  entry->DeviceName};
        const char* const names[] = {"ModeName", "MacAddress", "IPAddress", "NetMask", "fwVersion", "DeviceName"};
        for (int i = 0; i < FieldCount; ++i) {
            pugi::xml_node field = device.append_child(names[i]);
            if (!field) return 0;
            field.append_attribute("Value") = ToUtf8(values[i]).c_str();
        }
    } catch (...) {
    }
    return 0;
}

int XMLSave(void) {
    if (!Document) {
        errno = EINVAL;
        return -1;
    }
    int error = 0;
    try {
        std::string text;
        StringWriter writer(text);
        Document->save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
        error = filereplace::Replace(DeviceInfoFileName, text);
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    } catch (...) {
        error = EIO;
    }
    Document.reset();
    Root = pugi::xml_node();
    if (error == 0) return 0;
    errno = error;
    return -1;
}

int OpenXMLDocument(const char* path) {
    if (!path) return UnreadableFile;
    try {
        std::string bytes;
        if (!ReadBounded(path, bytes)) return UnreadableFile;
        std::string narrowed;
        if (!WithinParseBounds(MarkupCharacters(bytes, narrowed))) return UnreadableFile;
        pugi::xml_document document;
        const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
        if (!document.load_buffer_inplace(bytes.data(), bytes.size(), options)) return UnreadableFile;
        if (RowCount(document) > static_cast<size_t>(MaxSavedDevices)) return UnreadableFile;
        // Each reading fills the table from its first row.
        DeviceEntryTable.assign(1, DeviceRow{});
        DeviceCount = 0;
        DeviceRow* row = nullptr;
        CollectDeviceEntries(document, 0, row);
    } catch (...) {
        return UnreadableFile;
    }
    return DeviceCount;
}

int GetDeviceValue(int index, char* ModeName, char* MacAddress, char* IPAddress, char* NetMask, char* fwVersion,
                   char* DeviceName) {
    if (index < 1 || index > DeviceCount) return 0;
    const DeviceRow& row = DeviceEntryTable[static_cast<size_t>(index)];
    CopyField(row.Fields[ModeField], ModeName);
    CopyField(row.Fields[MacField], MacAddress);
    CopyField(row.Fields[IPField], IPAddress);
    CopyField(row.Fields[NetMaskField], NetMask);
    CopyField(row.Fields[VersionField], fwVersion);
    CopyField(row.Fields[NameField], DeviceName);
    return 0;
}

int XMLClose(void) {
    for (DeviceRow& row : DeviceEntryTable) row.Clear();
    return DeviceCount;
}

}  // extern "C"

CORDEL& CORDEL::operator=(const CORDEL&) = default;
