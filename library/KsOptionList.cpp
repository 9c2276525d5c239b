/*
 * Translates between the texts a user sees and the values behind them, using a list of pairs whose
 * kind decides how values are stored and compared. Both lookups return the first matching index or
 * -1; the translations are built on them and hand unmatched input back unchanged, and the
 * selectors use them to set a control's item.
 */
#include "KsOptionList.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "SysUtils.h"

// The array ends at the first entry with a null Text; a null array counts as empty.
int CountOptions(const _OptionItem* pairs) {
    int n = 0;
    if (pairs) {
        while (pairs[n].Text) ++n;
    }
    return n;
}

KsOptionList::KsOptionList(const _OptionItem* pairs, uint32_t kind, bool caseSensitive)
    : Kind(kind), CaseSensitive(caseSensitive) {
    Append(pairs);
}

void KsOptionList::Append(const _OptionItem* pairs) {
    const int n = CountOptions(pairs);
    FItems.reserve(FItems.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Pair pair;
        pair.Text = pairs[i].Text;
        // The same Value field holds a number or the address of a string, so Kind must be set
        // before pairs are appended.
        if (Kind == Numeric) {
            pair.Number = static_cast<int>(pairs[i].Value);
        } else if (Kind == String || Kind == PrefixString) {
            const auto* text = reinterpret_cast<const char*>(pairs[i].Value);
            pair.ValueText = text ? text : "";
        }
        FItems.push_back(std::move(pair));
    }
}

bool KsOptionList::SameWhole(const std::string& a, const std::string& b) const {
    return CaseSensitive ? a == b : SameText(a, b);
}

bool KsOptionList::StartsWith(const std::string& input, const std::string& prefix) const {
    if (prefix.size() > input.size()) return false;
    const std::string head = input.substr(0, prefix.size());
    return CaseSensitive ? head == prefix : SameText(head, prefix);
}

// For the prefix kind the order matters: a short prefix listed earlier hides a longer one that
// begins with it.
int KsOptionList::IndexOfText(const std::string& text) const {
    for (size_t i = 0; i < FItems.size(); ++i) {
        const bool match = Kind == PrefixString
                               ? StartsWith(text, FItems[i].Text)
                               : (Kind == Numeric || Kind == String) && SameWhole(text, FItems[i].Text);
        if (match) return static_cast<int>(i);
    }
    return -1;
}

int KsOptionList::IndexOfValue(const std::string& value) const {
    if (Kind == Numeric) {
        // The marker "(NULL)" and input that is not a number match no entry.
        if (value == "(NULL)") return -1;
        int number = 0;
        if (!TryStrToInt(value, number)) return -1;
        for (size_t i = 0; i < FItems.size(); ++i) {
            if (FItems[i].Number == number) return static_cast<int>(i);
        }
        return -1;
    }
    for (size_t i = 0; i < FItems.size(); ++i) {
        const bool match = Kind == String         ? SameWhole(value, FItems[i].ValueText)
                           : Kind == PrefixString ? StartsWith(value, FItems[i].ValueText)
                                                  : false;
        if (match) return static_cast<int>(i);
    }
    return -1;
}

std::string KsOptionList::ValueToText(const std::string& value) const {
    const int i = IndexOfValue(value);
    if (i < 0) return value;
    const Pair& pair = FItems[static_cast<size_t>(i)];
    // The rest behind the prefix is carried over: with the pair "Port " and "p", the value "p12"
    // becomes "Port 12".
    if (Kind == PrefixString) return pair.Text + value.substr(pair.ValueText.size());
    return pair.Text;
}

std::string KsOptionList::TextToValue(const std::string& text) const {
    const int i = IndexOfText(text);
    if (i < 0) return text;
    const Pair& pair = FItems[static_cast<size_t>(i)];
    if (Kind == Numeric) return IntToStr(pair.Number);
    if (Kind == String) return pair.ValueText;
    // Only the prefix kind gets here, as IndexOfText finds nothing for an unknown kind.
    return pair.ValueText + text.substr(pair.Text.size());
}

// The index is read back from the control, so an index the control refuses counts as no match.
void KsOptionList::SelectInComboBox(TComboBox* comboBox, const std::string& s) const {
    comboBox->SetItemIndex(IndexOfText(s));
    if (comboBox->ItemIndex() < 0) comboBox->SetItemIndex(IndexOfValue(s));
}

// Text takes precedence over value when the string could be either.
void KsOptionList::SelectInRadioGroup(TRadioGroup* radioGroup, const std::string& s) const {
    radioGroup->SetItemIndex(IndexOfText(s));
    if (radioGroup->ItemIndex() < 0) radioGroup->SetItemIndex(IndexOfValue(s));
}
