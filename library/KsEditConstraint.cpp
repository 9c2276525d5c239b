#include "KsEditConstraint.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "Application.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KsMessages.h"
#include "KsText.h"
#include "Lists.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

// Texts that stand for "no value yet" and pass unfiltered and unvalidated.
bool IsMarker(const std::string& text) { return text == "(NOTDONE)" || text == "(NULL)"; }

[[noreturn]] void BadFormat() { ThrowCommonError(-2); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of characters of set that begins at pos (0-based) of text; an empty run is a bad format.
std::string Run(const std::string& text, size_t pos, const char* set) {
    const int last = ScanCharSet(text, static_cast<int>(pos) + 1, set);
    if (last == 0) BadFormat();
    return text.substr(pos, static_cast<size_t>(last) - pos);
}

// Reads one field's format into record; width receives the w option (0 when there is none).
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
    if (format[start] != '{' || format.size() < start + 2 || format.back() != '}') BadFormat();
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
                        record.Flags += ecAutoNext;
                    else if (flag == 'f')
                        record.Flags += ecFixedLength;
                    else if (flag == 'n')
                        record.Flags += ecNotEmpty;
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

// The text without the characters that the kind does not allow. Each character is judged as it
// would be once the refused ones before it have gone (a "-" is allowed where it becomes the first
// character, a delimiter after the last kept one), so the result is that of removing the first
// refused character again and again. refused receives the number of characters removed.
std::string AllowedText(const _EditConstraint_s& r, const std::string& text, size_t& refused) {
    std::string kept;
    kept.reserve(text.size());
    refused = 0;
    bool pointSeen = false;
    for (const char c : text) {
        bool allowed = true;
        switch (r.Kind) {
            case 'u':
                allowed = IsDigit(c);
                break;
            case 'i':
                allowed = IsDigit(c) || (c == '-' && kept.empty());
                break;
            case 'f':
                allowed = IsDigit(c) || (c == '-' && kept.empty()) || (c == '.' && !pointSeen);
                if (c == '.') pointSeen = true;
                break;
            case 'h':
                allowed = IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
                break;
            case 'n':
                allowed = IsDigit(c) || (c == r.Delimiter && !kept.empty() && kept.back() != r.Delimiter);
                break;
            default:
                break;
        }
        if (allowed)
            kept += c;
        else
            ++refused;
    }
    return kept;
}

// The longest leading decimal number of the text (sign, digits, a point and digits); 0 when
// nothing is readable.
double LeadingNumber(const std::string& text) {
    size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    const size_t digits = end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    bool any = end > digits;
    if (end < text.size() && text[end] == '.') {
        size_t after = end + 1;
        while (after < text.size() && IsDigit(text[after])) ++after;
        if (after > end + 1 || any) {
            any = any || after > end + 1;
            end = after;
        }
    }
    if (!any) return 0;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto result = std::from_chars(first, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: a whole part other than 0 is too large (the largest value of its sign),
        // otherwise the number is too small and reads as 0.
        const size_t whole = text.find_first_not_of("+-0");
        const bool large = whole < end && IsDigit(text[whole]);
        return large ? (text[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0;
    }
    return result.ec == std::errc() ? value : 0;
}

// A bound of a number list as a whole unsigned 32-bit number (the fraction dropped, the value
// kept inside 0 .. 4294967295).
uint32_t WholeBound(double bound) {
    if (!(bound > 0)) return 0;
    if (bound >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(bound);
}

}  // namespace

KsEditConstraint::KsEditConstraint(TWinControl* owner, bool keepLastValid)
    : Owner(owner), KeepLastValid(keepLastValid), Items(new TList), FAlive(std::make_shared<KsEditConstraint*>(this)) {}

KsEditConstraint::~KsEditConstraint() {
    *FAlive = nullptr;
    for (int i = 0; i < Items->Count(); ++i) delete static_cast<_EditConstraint_s*>(Items->Items(i));
    delete Items;
}

_EditConstraint_s* FindEditConstraint(TList* items, TEdit* edit) {
    if (!items) return nullptr;
    for (int i = 0; i < items->Count(); ++i) {
        auto* record = static_cast<_EditConstraint_s*>(items->Items(i));
        if (record->Edit == edit) return record;
    }
    return nullptr;
}

uint32_t IntPow(uint32_t base, uint32_t exponent) {
    uint32_t result = 1;
    for (uint32_t i = 0; i < exponent; ++i) result *= base;
    return result;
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
    std::weak_ptr<KsEditConstraint*> alive = FAlive;
    edit->OnChange = [alive](TObject* sender) {
        if (auto set = alive.lock(); set && *set) (*set)->EditChange(sender);
    };
    edit->OnExit = [alive](TObject* sender) {
        if (auto set = alive.lock(); set && *set) (*set)->EditExit(sender);
    };
    Items->Add(record.release());
}

// The next-dialog-control message, posted to the owner's form: it moves the focus on once the
// current handler has returned.
void KsEditConstraint::PostNextControl(TEdit* edit) {
    if (!edit->Focused()) return;
    TForm* form = dynamic_cast<TForm*>(Owner);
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
            PostNextControl(edit);
            return;
        }
    }
    size_t refused = 0;
    const std::string allowed = AllowedText(*r, text, refused);
    if (refused > 0) {
        // All refused characters go in one change, one beep each: removing them one change at a
        // time would nest a handler call per character, which a long paste overflows. Setting the
        // allowed text runs this filter again, on a text it lets pass.
        edit->SetText(allowed);
        for (size_t i = 0; i < refused; ++i) Beep(1000, 200);
        return;
    }
    if (r->SavedOnChange) {
        r->SavedOnChange(edit);
        if (edit->Tag() == -1) return;
    }
    if ((r->Flags & ecAutoNext) && r->MaxLength > 0 && static_cast<int>(text.size()) == r->MaxLength)
        PostNextControl(edit);
}

void KsEditConstraint::Refuse(_EditConstraint_s* record, const std::string& message) {
    MessageBox(Owner, message, "warning", MB_OK);
    record->Edit->SetText(record->LastValue);
    record->Edit->SetFocus();
}

namespace {

// The refusals of a whole value, by kind: the message, or nothing when the value passes.
using Refusal = std::optional<std::string>;

// A number of kind 'f', 'i' or 'u' outside the range.
Refusal NumberRefusal(const _EditConstraint_s& r, const std::string& text) {
    const double value = LeadingNumber(text);
    if (!(value < r.Min || value > r.Max)) return std::nullopt;
    const std::string m = ReplaceAll(GetCommonMessage(-8), "[MIN]", FloatToStr(r.Min));
    return ReplaceAll(m, "[MAX]", FloatToStr(r.Max));
}

// A text ('s') or hex text ('h') of another length than its option allows.
Refusal LengthRefusal(const _EditConstraint_s& r, const std::string& text) {
    if (r.MaxLength <= 0) return std::nullopt;
    const int length = static_cast<int>(text.size());
    const bool hex = r.Kind == 'h';
    if (r.Flags & ecFixedLength) {
        if (length == r.MaxLength) return std::nullopt;
        return ReplaceAll(GetCommonMessage(hex ? -7 : -5), "[LEN]", IntToStr(r.MaxLength));
    }
    if (length <= r.MaxLength) return std::nullopt;
    return ReplaceAll(GetCommonMessage(hex ? -6 : -4), "[MAXLEN]", IntToStr(r.MaxLength));
}

// A number list ('n') of another count than its option allows, or with a number out of range.
Refusal ListRefusal(const _EditConstraint_s& r, const std::string& text) {
    KsNumList<unsigned int> numbers;
    numbers.Delimiter = r.Delimiter;
    numbers.Parse(text);
    const std::string delimiter(1, r.Delimiter);
    if (r.MaxLength > 0) {
        const bool fixed = (r.Flags & ecFixedLength) != 0;
        if (fixed && numbers.Count != r.MaxLength) {
            const std::string m = ReplaceAll(GetCommonMessage(-10), "[DELIMITER]", delimiter);
            return ReplaceAll(m, "[COUNT]", IntToStr(r.MaxLength));
        }
        if (!fixed && numbers.Count > r.MaxLength) {
            const std::string m = ReplaceAll(GetCommonMessage(-9), "[DELIMITER]", delimiter);
            return ReplaceAll(m, "[MAXCOUNT]", IntToStr(r.MaxLength));
        }
    }
    const uint32_t lo = WholeBound(r.Min);
    const uint32_t hi = WholeBound(r.Max);
    if (numbers.AllInRange(lo, hi)) return std::nullopt;
    std::string m = ReplaceAll(GetCommonMessage(-11), "[DELIMITER]", delimiter);
    m = ReplaceAll(m, "[MIN]", IntToStr(lo));
    return ReplaceAll(m, "[MAX]", IntToStr(hi));
}

// The refusal of a value that is not empty.
Refusal ValueRefusal(const _EditConstraint_s& r, const std::string& text) {
    switch (r.Kind) {
        case 'f':
        case 'i':
        case 'u':
            return NumberRefusal(r, text);
        case 's':
        case 'h':
            return LengthRefusal(r, text);
        case 'n':
            return ListRefusal(r, text);
        default:
            return std::nullopt;
    }
}

}  // namespace

void KsEditConstraint::EditExit(TObject* sender) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || !edit->Visible()) return;
    const std::string text = edit->Text();
    if (IsMarker(text)) return;
    _EditConstraint_s* r = FindEditConstraint(Items, edit);
    if (!r) return;
    if (text.empty()) {
        if (r->Flags & ecNotEmpty) Refuse(r, GetCommonMessage(-3));
        return;
    }
    if (const Refusal refusal = ValueRefusal(*r, text)) {
        Refuse(r, *refusal);
        return;
    }
    if (r->SavedOnExit) {
        r->SavedOnExit(edit);
        if (edit->Tag() == -1) {
            edit->SetText(r->LastValue);
            return;
        }
    }
    if (KeepLastValid) SaveValue(edit);
}

void KsEditConstraint::SaveValue(TEdit* edit) {
    if (_EditConstraint_s* r = FindEditConstraint(Items, edit)) r->LastValue = edit->Text();
}

namespace {

// One field of a multi-field format from its "%" on (at i), which moves past it: an option block
// ends the field, and so does a type letter (after a number list's delimiter) that none follows.
std::string NextField(const std::string& format, size_t& i) {
    static const char* const typeLetters = "fhisu";
    const size_t n = format.size();
    const auto blockFollows = [&] { return i < n && format[i] == '{'; };
    std::string field(1, '%');
    ++i;
    int depth = 0;
    while (i < n && format[i] != '%') {
        const char c = format[i++];
        field += c;
        if (c == '{') {
            ++depth;
        } else if (c == '}' && depth > 0) {
            if (--depth == 0) break;
        } else if (depth == 0 && c == 'n') {
            if (i < n) field += format[i++];  // the delimiter
            if (!blockFollows()) break;
        } else if (depth == 0 && std::strchr(typeLetters, c) != nullptr) {
            if (!blockFollows()) break;
        }
    }
    return field;
}

// Places the labels and edits of a row side by side in a panel, one pixel apart, owned by the
// panel's owner.
class RowPlacer {
public:
    explicit RowPlacer(TPanel* panel) : FPanel(panel) {}

    void Label(const std::string& caption) {
        auto* label = new TLabel(FPanel->Owner());
        label->SetParent(FPanel);
        label->SetCaption(caption);
        label->SetLeft(FX);
        label->SetTop(0);
        label->SetVisible(true);
        Next(label);
    }
    // An edit at the next place, in the next tab order; Next(edit) once its width is set.
    TEdit* Edit() {
        auto* edit = new TEdit(FPanel->Owner());
        edit->SetParent(FPanel);
        edit->SetTabOrder(FTabOrder++);
        edit->SetLeft(FX);
        edit->SetTop(0);
        edit->SetVisible(true);
        return edit;
    }
    void Next(const TControl* placed) { FX += placed->Width() + 1; }

private:
    TPanel* FPanel;
    int FX = 0;
    int FTabOrder = 0;
};

}  // namespace

void KsEditConstraint::CreateEdits(TPanel* panel, const std::string& format, TList* edits) {
    RowPlacer row(panel);
    std::string literal;
    const auto flushLabel = [&] {
        if (!literal.empty()) row.Label(literal);
        literal.clear();
    };
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            literal += format[i++];
        } else if (i + 1 < format.size() && format[i + 1] == '%') {
            literal += '%';
            i += 2;
        } else {
            flushLabel();
            TEdit* edit = row.Edit();
            Add(NextField(format, i), edit);
            row.Next(edit);
            if (edits) edits->Add(edit);
        }
    }
    flushLabel();
    panel->SetCaption("");
    panel->SetBevelInner(bvNone);
    panel->SetBevelOuter(bvNone);
}
