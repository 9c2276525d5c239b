#include "KsEditConstraint.h"

#include <cfloat>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KsMessages.h"
#include "KsText.h"
#include "Lists.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

bool IsMarker(const std::string& text) { return text == "(NOTDONE)" || text == "(NULL)"; }

[[noreturn]] void BadFormat() { ThrowCommonError(-2); }

// The longest run of characters of set that begins at pos (0-based) of text.
std::string Run(const std::string& text, size_t pos, const char* set) {
    const int last = ScanCharSet(text, static_cast<int>(pos) + 1, set);
    if (last == 0) BadFormat();
    return text.substr(pos, static_cast<size_t>(last) - pos);
}

// Reads one field's format into record; width receives the w option (0 when none).
void ParseFormat(const std::string& format, _EditConstraint_s& record, int& width) {
    width = 0;
    if (format.size() < 2 || format[0] != '%') BadFormat();
    size_t start = 2;
    switch (format[1]) {
        case 'i':
            record.Min = -2147483648.0;
            record.Max = 2147483647.0;
            break;
        case 'u':
            record.Min = 0;
            record.Max = 4294967295.0;
            break;
        case 'f':
            record.Min = -DBL_MAX;
            record.Max = DBL_MAX;
            break;
        case 'h':
        case 's':
            break;
        case 'n':
            if (format.size() < 3) BadFormat();
            record.Delimiter = format[2];
            record.Min = 0;
            record.Max = 4294967295.0;
            start = 3;
            break;
        default:
            BadFormat();
    }
    record.Kind = format[1];
    if (start == format.size()) return;
    if (format[start] != '{' || format.back() != '}' || format.size() < start + 2) BadFormat();
    const std::string options = format.substr(start + 1, format.size() - start - 2);
    size_t i = 0;
    while (i < options.size()) {
        const char letter = options[i++];
        switch (letter) {
            case 'n':
            case 'x': {
                const std::string number = Run(options, i, "0123456789-.");
                (letter == 'n' ? record.Min : record.Max) = StrToFloat(number);
                i += number.size();
                break;
            }
            case 'w': {
                const std::string digits = Run(options, i, "0123456789");
                width = StrToInt(digits);
                i += digits.size();
                break;
            }
            case 'l': {
                const std::string digits = Run(options, i, "0123456789");
                record.MaxLength = StrToInt(digits);
                i += digits.size();
                record.Flags = 0;
                for (int k = 0; k < 3 && i < options.size(); ++k, ++i) {
                    const char flag = options[i];
                    if (flag == 'a')
                        record.Flags += 1;
                    else if (flag == 'f')
                        record.Flags += 2;
                    else if (flag == 'n')
                        record.Flags += 4;
                    else
                        break;
                }
                break;
            }
            case 'e':
                if (i >= options.size()) BadFormat();
                record.ExitChar = options[i++];
                break;
            default:
                BadFormat();
        }
    }
}

// The position (0-based) of the first character that the kind does not allow, or npos.
size_t FirstRefused(const _EditConstraint_s& r, const std::string& text) {
    bool dotSeen = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        bool ok = false;
        switch (r.Kind) {
            case 'u':
                ok = digit;
                break;
            case 'i':
                ok = digit || (c == '-' && i == 0);
                break;
            case 'f':
                ok = digit || (c == '-' && i == 0) || (c == '.' && !dotSeen);
                if (c == '.') dotSeen = true;
                break;
            case 'h':
                ok = digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
                break;
            case 'n':
                ok = digit || (c == r.Delimiter && i > 0 && text[i - 1] != r.Delimiter);
                break;
            default:
                ok = true;
        }
        if (!ok) return i;
    }
    return std::string::npos;
}

// The longest leading decimal number of the text; 0 when there is none.
double LeadingNumber(const std::string& text) {
    size_t end = 0;
    if (end < text.size() && text[end] == '-') ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + end, value);
    return result.ec == std::errc() ? value : 0;
}

// The numbers of a delimited list: each delimiter starts the next number; a "." that is not the
// delimiter starts a fraction, which is dropped.
std::vector<uint32_t> ParseNumbers(const std::string& text, char delimiter) {
    std::vector<uint32_t> numbers;
    if (text.empty()) return numbers;
    numbers.push_back(0);
    bool fraction = false;
    for (char c : text) {
        if (c == delimiter) {
            numbers.push_back(0);
            fraction = false;
        } else if (c == '.') {
            fraction = true;
        } else if (!fraction) {
            numbers.back() = numbers.back() * 10u + static_cast<uint32_t>(c - '0');
        }
    }
    return numbers;
}

}  // namespace

KsEditConstraint::KsEditConstraint(TWinControl* owner, bool keepLastValid)
    : Owner(owner), KeepLastValid(keepLastValid), Items(new TList) {}

KsEditConstraint::~KsEditConstraint() {
    for (int i = 0; i < Items->Count(); ++i) delete static_cast<_EditConstraint_s*>(Items->Items(i));
    delete Items;
}

_EditConstraint_s* FindEditConstraint(TList* items, TEdit* edit) {
    if (!items || !edit) return nullptr;
    for (int i = 0; i < items->Count(); ++i) {
        auto* record = static_cast<_EditConstraint_s*>(items->Items(i));
        if (record->Edit == edit) return record;
    }
    return nullptr;
}

void KsEditConstraint::Add(const std::string& format, TEdit* edit) {
    auto record = std::make_unique<_EditConstraint_s>();
    int width = 0;
    ParseFormat(format, *record, width);
    record->Edit = edit;
    if (width > 0) edit->SetWidth(width);
    edit->SetMaxLength(record->MaxLength);
    record->SavedOnChange = edit->OnChange;
    record->SavedOnExit = edit->OnExit;
    edit->OnChange = [this](TObject* sender) { EditChange(sender); };
    edit->OnExit = [this](TObject* sender) { EditExit(sender); };
    Items->Add(record.release());
}

void KsEditConstraint::MoveToNextControl() {
    auto* form = dynamic_cast<TForm*>(Owner);
    if (!form && Owner) form = GetParentForm(Owner);
    if (form) form->PostMessage(WM_NEXTDLGCTL, 0, 0);
}

void KsEditConstraint::EditChange(TObject* sender) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit) return;
    const std::string text = edit->Text();
    if (IsMarker(text)) return;
    _EditConstraint_s* r = FindEditConstraint(Items, edit);
    if (!r || text.empty()) return;
    if (r->ExitChar != 0) {
        const size_t at = text.find(r->ExitChar);
        if (at != std::string::npos) {
            edit->SetText(text.substr(0, at) + text.substr(at + 1));
            MoveToNextControl();
            return;
        }
    }
    const size_t refused = FirstRefused(*r, text);
    if (refused != std::string::npos) {
        edit->SetText(text.substr(0, refused) + text.substr(refused + 1));
        Beep(1000, 200);
        return;
    }
    if (r->SavedOnChange) {
        r->SavedOnChange(edit);
        if (edit->Tag() == -1) return;
    }
    if ((r->Flags & 1) && r->MaxLength > 0 && static_cast<int>(text.size()) == r->MaxLength) MoveToNextControl();
}

void KsEditConstraint::Refuse(_EditConstraint_s* record, const std::string& message) {
    MessageBox(Owner, message, "warning", MB_OK);
    record->Edit->SetText(record->LastValue);
    record->Edit->SetFocus();
}

void KsEditConstraint::EditExit(TObject* sender) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || !edit->Visible()) return;
    const std::string text = edit->Text();
    if (IsMarker(text)) return;
    _EditConstraint_s* r = FindEditConstraint(Items, edit);
    if (!r) return;
    if (text.empty()) {
        if (r->Flags & 4) Refuse(r, GetCommonMessage(-3));
        return;
    }
    const int length = static_cast<int>(text.size());
    switch (r->Kind) {
        case 'f':
        case 'i':
        case 'u': {
            const double value = LeadingNumber(text);
            if (value < r->Min || value > r->Max) {
                std::string m = ReplaceAll(GetCommonMessage(-8), "[MIN]", FloatToStr(r->Min));
                Refuse(r, ReplaceAll(m, "[MAX]", FloatToStr(r->Max)));
                return;
            }
            break;
        }
        case 's':
        case 'h':
            if (r->MaxLength > 0) {
                const bool hex = r->Kind == 'h';
                if (r->Flags & 2) {
                    if (length != r->MaxLength) {
                        const int code = hex ? -7 : -5;
                        Refuse(r, ReplaceAll(GetCommonMessage(code), "[LEN]", IntToStr(r->MaxLength)));
                        return;
                    }
                } else if (length > r->MaxLength) {
                    const int code = hex ? -6 : -4;
                    Refuse(r, ReplaceAll(GetCommonMessage(code), "[MAXLEN]", IntToStr(r->MaxLength)));
                    return;
                }
            }
            break;
        case 'n': {
            const std::vector<uint32_t> numbers = ParseNumbers(text, r->Delimiter);
            const std::string delimiter(1, r->Delimiter);
            const int count = static_cast<int>(numbers.size());
            if (r->MaxLength > 0) {
                if ((r->Flags & 2) && count != r->MaxLength) {
                    std::string m = ReplaceAll(GetCommonMessage(-10), "[DELIMITER]", delimiter);
                    Refuse(r, ReplaceAll(m, "[COUNT]", IntToStr(r->MaxLength)));
                    return;
                }
                if (!(r->Flags & 2) && count > r->MaxLength) {
                    std::string m = ReplaceAll(GetCommonMessage(-9), "[DELIMITER]", delimiter);
                    Refuse(r, ReplaceAll(m, "[MAXCOUNT]", IntToStr(r->MaxLength)));
                    return;
                }
            }
            const auto lo = static_cast<uint32_t>(r->Min);
            const auto hi = static_cast<uint32_t>(r->Max);
            for (uint32_t n : numbers) {
                if (n < lo || n > hi) {
                    std::string m = ReplaceAll(GetCommonMessage(-11), "[DELIMITER]", delimiter);
                    m = ReplaceAll(m, "[MIN]", IntToStr(lo));
                    Refuse(r, ReplaceAll(m, "[MAX]", IntToStr(hi)));
                    return;
                }
            }
            break;
        }
        default:
            break;
    }
    if (r->SavedOnExit) {
        r->SavedOnExit(edit);
        if (edit->Tag() == -1) {
            edit->SetText(r->LastValue);
            return;
        }
    } else if (KeepLastValid) {
        SaveValue(edit);
    }
}

void KsEditConstraint::SaveValue(TEdit* edit) {
    if (_EditConstraint_s* r = FindEditConstraint(Items, edit)) r->LastValue = edit->Text();
}

void KsEditConstraint::CreateEdits(TPanel* panel, const std::string& format, TList* edits) {
    int x = 0;
    int tabOrder = 0;
    std::string literal;
    auto flushLabel = [&] {
        if (literal.empty()) return;
        auto* label = new TLabel(panel->Owner());
        label->SetParent(panel);
        label->SetCaption(literal);
        label->SetLeft(x);
        label->SetTop(0);
        label->SetVisible(true);
        x += label->Width() + 1;
        literal.clear();
    };
    const size_t n = format.size();
    size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c == '%' && i + 1 < n && format[i + 1] == '%') {
            literal += '%';
            i += 2;
            continue;
        }
        if (c != '%') {
            literal += c;
            ++i;
            continue;
        }
        flushLabel();
        std::string field = "%";
        ++i;
        int depth = 0;
        bool typed = false;
        while (i < n && format[i] != '%') {
            const char d = format[i++];
            field += d;
            if (!typed && depth == 0) {
                typed = true;
                if (d == 'n' && i < n) field += format[i++];
                if (d != 0 && std::strchr("fhisun", d) && (i >= n || format[i] != '{')) break;
                continue;
            }
            if (d == '{') {
                ++depth;
            } else if (d == '}' && depth > 0 && --depth == 0) {
                break;
            }
        }
        literal.clear();
        auto* edit = new TEdit(panel->Owner());
        edit->SetParent(panel);
        edit->SetTabOrder(tabOrder++);
        edit->SetLeft(x);
        edit->SetTop(0);
        edit->SetVisible(true);
        Add(field, edit);
        x += edit->Width() + 1;
        if (edits) edits->Add(edit);
    }
    flushLabel();
    panel->SetCaption("");
    panel->SetBevelInner(bvNone);
    panel->SetBevelOuter(bvNone);
}
