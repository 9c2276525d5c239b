#include "KsInterfaceText.h"

#include <cstdint>
#include <unordered_map>

#include "Application.h"
#include "ClassRegistry.h"
#include "Classes.h"
#include "KsText.h"
#include "Profile.h"
#include "SysUtils.h"

namespace {

// The key suffixes, in the order they are read and applied.
enum Property {
    pLeft,
    pTop,
    pWidth,
    pHeight,
    pColor,
    pFontCharset,
    pFontColor,
    pVisible,
    pTabVisible,
    pEnabled,
    pChecked,
    pTitle,
    pCaption,
    pCaptions,
    pItemIndex,
    pHint,
    pText,
    pIcon,
    pPicture,
    pPictures,
    PropertyCount
};

const char* const Suffixes[PropertyCount] = {
    ".Left",      ".Top",        ".Width",   ".Height",  ".Color",   ".FontCharset", ".FontColor",
    ".Visible",   ".TabVisible", ".Enabled", ".Checked", ".Title",   ".Caption",     ".Captions",
    ".ItemIndex", ".Hint",       ".Text",    ".Icon",    ".Picture", ".Pictures",
};

// The property of the class table that each key sets.
const char* const TableNames[PropertyCount] = {
    "Left",      "Top",        "Width",   "Height",  "Color",   "Font.Charset", "Font.Color",
    "Visible",   "TabVisible", "Enabled", "Checked", "Title",   "Caption",      "Captions",
    "ItemIndex", "Hint",       "Text",    "Icon",    "Picture", "Pictures",
};

const char* const CharsetNames[] = {"ANSI",   "DEFAULT", "SYMBOL", "MAC",        "SHIFTJIS",   "HANGEUL", "JOHAB",
                                    "GB2312", "BIG5",    "GREEK",  "TURKISH",    "VIETNAMESE", "HEBREW",  "ARABIC",
                                    "BALTIC", "RUSSIAN", "THAI",   "EASTEUROPE", "OEM",        nullptr};
const uint8_t CharsetCodes[] = {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255};

// A decimal number with an optional sign after leading blanks, up to the first character that
// is not a digit; 0 without digits. Digits beyond 32 bits wrap, so a colour written as an
// unsigned number reads as the same colour.
int32_t ReadNumber(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    uint32_t n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = n * 10u + static_cast<uint32_t>(s[i] - '0');
    if (negative) n = 0u - n;
    return static_cast<int32_t>(n);
}

bool ReadBoolean(const std::string& s) { return SameText(s, "true"); }

uint8_t ReadCharset(const std::string& s) {
    const int i = IndexOfString(CharsetNames, s, false);
    if (i >= 0) return CharsetCodes[i];
    return static_cast<uint8_t>(static_cast<uint32_t>(ReadNumber(s)) & 0xFFu);
}

TStringList ReadList(const std::string& s) {
    TStringList list;
    SplitToStrings(s, list, ',');
    return list;
}

// Applies one value through the component layer's class table: the property of that name on the
// component's class (or its nearest ancestor) that the interface texts may set. A component of a
// class without it is left alone.
class NoBindings final : public TPropContext {
public:
    const std::any* Handler(const std::string&) override { return nullptr; }
    bool BindsEvents() const override { return false; }
    TComponent* Component(const std::string&) override { return nullptr; }
    void ApplyItem(TObject*, const TClassInfo&, const TResItem&) override {}
};

void Apply(TComponent* c, Property p, const std::string& v, const std::string& folder) {
    const TClassInfo* cls = ClassOf(c);
    const TPropInfo* info = cls ? cls->FindProperty(TableNames[p], puInterfaceText) : nullptr;
    if (!info) return;
    const bool file = p == pIcon || p == pPicture || p == pPictures;
    TResValue value;
    switch (info->Kind) {
        case TPropKind::Int:
        case TPropKind::Color:
            value.Kind = TResValue::vInt;
            value.Int = ReadNumber(v);
            break;
        case TPropKind::Charset:
            value.Kind = TResValue::vInt;
            value.Int = ReadCharset(v);
            break;
        case TPropKind::Bool:
            value.Kind = TResValue::vIdent;
            value.Text = ReadBoolean(v) ? "True" : "False";
            break;
        case TPropKind::Strings: {
            value.Kind = TResValue::vList;
            const TStringList names = ReadList(v);
            for (int i = 0; i < names.Count(); ++i) value.Items.push_back((file ? folder : "") + names.Strings(i));
            break;
        }
        default:
            value.Kind = TResValue::vString;
            value.Text = (file ? folder : "") + v;
            break;
    }
    // A picture, icon or list entry that cannot be had leaves that property as it was.
    NoBindings context;
    try {
        info->Apply(c, value, context);
    } catch (const Exception&) {
    }
}

// The section's keys (upper case) and values, read once for the whole tree; as with a single
// key read, the first line of a key wins and a value is cut to 4095 characters.
using SectionValues = std::unordered_map<std::string, std::string>;

SectionValues ReadSection(const std::string& iniFileName, const std::string& section) {
    SectionValues values;
    for (auto& [key, value] : GetPrivateProfileSection(section, iniFileName)) {
        if (value.size() > 4095) value.resize(4095);
        values.emplace(UpperCase(key), Trim(value));
    }
    return values;
}

void LoadOne(TComponent* c, const SectionValues& section, const std::string& folder) {
    std::string values[PropertyCount];
    for (int p = 0; p < PropertyCount; ++p) {
        const auto it = section.find(UpperCase(c->Name() + Suffixes[p]));
        if (it != section.end()) values[p] = it->second;
    }
    for (int p = 0; p < PropertyCount; ++p) {
        if (!values[p].empty()) Apply(c, static_cast<Property>(p), values[p], folder);
    }
    for (int i = 0; i < c->ComponentCount(); ++i) LoadOne(c->Components(i), section, folder);
}

}  // namespace

void LoadComponentProperties(TComponent* root, const std::string& iniFileName, const std::string& section,
                             const std::string& pictureFolder) {
    if (Application) Application->SetName("Application");
    std::string folder = pictureFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    if (root) LoadOne(root, ReadSection(iniFileName, section), folder);
}
