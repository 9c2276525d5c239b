#include "KsInterfaceText.h"

#include <cstdint>
#include <unordered_map>

#include "Application.h"
#include "Classes.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "KsText.h"
#include "Menus.h"
#include "Profile.h"
#include "Mask.h"
#include "StdCtrls.h"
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

// The classes that take a colour and a font.
bool TakesColour(TComponent* c) {
    return dynamic_cast<TForm*>(c) || dynamic_cast<TLabel*>(c) || dynamic_cast<TEdit*>(c) || dynamic_cast<TMemo*>(c) ||
           dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c) || dynamic_cast<TListBox*>(c) ||
           dynamic_cast<TComboBox*>(c) || dynamic_cast<TGroupBox*>(c) || dynamic_cast<TRadioGroup*>(c) ||
           dynamic_cast<TPanel*>(c) || dynamic_cast<TMaskEdit*>(c) || dynamic_cast<TDrawGrid*>(c) ||
           dynamic_cast<TScrollBox*>(c) || dynamic_cast<TCheckListBox*>(c) || dynamic_cast<TStaticText*>(c) ||
           dynamic_cast<TRichEdit*>(c) || dynamic_cast<TDateTimePicker*>(c) || dynamic_cast<TTreeView*>(c) ||
           dynamic_cast<TListView*>(c) || dynamic_cast<TStatusBar*>(c) || dynamic_cast<TToolBar*>(c) ||
           dynamic_cast<TCoolBar*>(c) || dynamic_cast<TPageScroller*>(c);
}

// Runs one change that may fail for want of a file or an index; a failure leaves that property.
template <class F>
void Tolerant(F&& change) {
    try {
        change();
    } catch (const Exception&) {
    }
}

void SetCaption(TComponent* c, const std::string& v) {
    if (auto* x = dynamic_cast<TMenuItem*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TForm*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TLabel*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TStaticText*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TButton*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TRadioButton*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TCheckBox*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TGroupBox*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TRadioGroup*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TPanel*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TSpeedButton*>(c))
        x->SetCaption(v);
    else if (auto* x = dynamic_cast<TTabSheet*>(c))
        x->SetCaption(v);
}

// Name i replaces item i, or is appended; items beyond the last name stay.
void SetItems(TStrings* items, const TStringList& names) {
    for (int i = 0; i < names.Count(); ++i) {
        if (i < items->Count())
            items->SetString(i, names.Strings(i));
        else
            items->Add(names.Strings(i));
    }
}

void SetCaptions(TComponent* c, const std::string& v) {
    const TStringList names = ReadList(v);
    if (auto* x = dynamic_cast<TListBox*>(c)) {
        SetItems(x->Items(), names);
    } else if (auto* x = dynamic_cast<TComboBox*>(c)) {
        SetItems(x->Items(), names);
    } else if (auto* x = dynamic_cast<TRadioGroup*>(c)) {
        SetItems(x->Items(), names);
    } else if (auto* x = dynamic_cast<TListView*>(c)) {
        TListColumns* columns = x->Columns();
        for (int i = 0; i < names.Count(); ++i) {
            TListColumn* column = i < columns->Count() ? columns->Items(i) : columns->Add();
            column->SetCaption(names.Strings(i));
        }
    } else if (auto* x = dynamic_cast<TStatusBar*>(c); x && !x->SimplePanel()) {
        for (int i = 0; i < names.Count(); ++i) Tolerant([&] { x->Panels()->Items(i)->SetText(names.Strings(i)); });
    }
}

void SetPictures(TImageList* list, const std::string& folder, const std::string& v) {
    const TStringList names = ReadList(v);
    TBitmap bitmap;
    for (int i = 0; i < names.Count(); ++i) {
        Tolerant([&] {
            bitmap.LoadFromFile(folder + names.Strings(i));
            list->Replace(i, &bitmap, nullptr);
        });
    }
}

void Apply(TComponent* c, Property p, const std::string& v, const std::string& folder) {
    auto* control = dynamic_cast<TControl*>(c);
    auto* menuItem = dynamic_cast<TMenuItem*>(c);
    switch (p) {
        case pLeft:
            if (control) control->SetLeft(ReadNumber(v));
            break;
        case pTop:
            if (control) control->SetTop(ReadNumber(v));
            break;
        case pWidth:
            if (control) control->SetWidth(ReadNumber(v));
            break;
        case pHeight:
            if (control) control->SetHeight(ReadNumber(v));
            break;
        case pColor:
            if (control && TakesColour(c)) control->SetColor(ReadNumber(v));
            break;
        case pFontCharset:
            if (control && TakesColour(c)) control->Font()->SetCharset(ReadCharset(v));
            break;
        case pFontColor:
            if (control && TakesColour(c)) control->Font()->SetColor(ReadNumber(v));
            break;
        case pVisible:
            if (menuItem)
                menuItem->SetVisible(ReadBoolean(v));
            else if (control)
                control->SetVisible(ReadBoolean(v));
            break;
        case pTabVisible:
            if (auto* sheet = dynamic_cast<TTabSheet*>(c)) sheet->SetTabVisible(ReadBoolean(v));
            break;
        case pEnabled:
            if (menuItem)
                menuItem->SetEnabled(ReadBoolean(v));
            else if (control)
                control->SetEnabled(ReadBoolean(v));
            break;
        case pChecked:
            if (menuItem)
                menuItem->SetChecked(ReadBoolean(v));
            else if (auto* box = dynamic_cast<TCheckBox*>(c))
                box->SetChecked(ReadBoolean(v));
            else if (auto* radio = dynamic_cast<TRadioButton*>(c))
                radio->SetChecked(ReadBoolean(v));
            break;
        case pTitle:
            if (auto* app = dynamic_cast<TApplication*>(c)) app->Title = v;
            break;
        case pCaption:
            SetCaption(c, v);
            break;
        case pCaptions:
            SetCaptions(c, v);
            break;
        case pItemIndex:
            if (auto* x = dynamic_cast<TListBox*>(c))
                x->SetItemIndex(ReadNumber(v));
            else if (auto* x = dynamic_cast<TComboBox*>(c))
                x->SetItemIndex(ReadNumber(v));
            else if (auto* x = dynamic_cast<TRadioGroup*>(c))
                x->SetItemIndex(ReadNumber(v));
            break;
        case pHint:
            if (menuItem)
                menuItem->SetHint(v);
            else if (control)
                control->SetHint(v);
            break;
        case pText:
            if (auto* x = dynamic_cast<TEdit*>(c))
                x->SetText(v);
            else if (auto* x = dynamic_cast<TMaskEdit*>(c))
                x->SetText(v);
            else if (auto* x = dynamic_cast<TStatusBar*>(c); x && x->SimplePanel())
                x->SetSimpleText(v);
            break;
        case pIcon:
            if (auto* app = dynamic_cast<TApplication*>(c))
                Tolerant([&] { app->Icon()->LoadFromFile(folder + v); });
            else if (auto* form = dynamic_cast<TForm*>(c))
                Tolerant([&] { form->Icon()->LoadFromFile(folder + v); });
            break;
        case pPicture:
            if (auto* image = dynamic_cast<TImage*>(c)) Tolerant([&] { image->Picture()->LoadFromFile(folder + v); });
            break;
        case pPictures:
            if (auto* list = dynamic_cast<TImageList*>(c)) SetPictures(list, folder, v);
            break;
        case PropertyCount:
            break;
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
