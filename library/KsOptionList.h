// KsOptionList: a two-way table between the values that travel on the wire (a number or a short
// text) and the texts the user sees. Values cross the interface as texts; a number is written in
// signed decimal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TComboBox;
class TRadioGroup;

// One pair of a static option array; an array ends with a pair whose Text is NULL.
// Value: the number for the numeric kind; for the string kinds a const char* to the value text
// (write it with OptionValue("text")).
struct _OptionItem {
    intptr_t Value;
    const char* Text;
};

inline intptr_t OptionValue(const char* text) { return reinterpret_cast<intptr_t>(text); }

// Number of pairs up to the first whose Text is NULL; 0 for a NULL array.
int CountOptions(const _OptionItem* pairs);

class KsOptionList {
public:
    enum : uint32_t { Numeric = 1, String = 2, PrefixString = 3 };

    // A pair held by the list, with its own copies of the texts.
    struct Pair {
        int Number = 0;         // numeric kind
        std::string ValueText;  // string kinds
        std::string Text;
    };

    KsOptionList(const _OptionItem* pairs, uint32_t kind, bool caseSensitive);
    ~KsOptionList() = default;
    KsOptionList(const KsOptionList&) = delete;
    KsOptionList& operator=(const KsOptionList&) = delete;

    uint32_t Kind;
    bool CaseSensitive;

    int GetCount() const { return static_cast<int>(FItems.size()); }
    // No range check: 0 <= index < GetCount() is the caller's duty.
    const Pair* Item(int index) const { return &FItems[static_cast<size_t>(index)]; }

    void Append(const _OptionItem* pairs);
    void Clear() { FItems.clear(); }

    int IndexOfText(const std::string& text) const;
    int IndexOfValue(const std::string& value) const;
    std::string ValueToText(const std::string& value) const;
    std::string TextToValue(const std::string& text) const;

    // The control's entries are the display texts in the list's order. Selects the entry whose
    // display text is s, else the one whose value is s (display texts win); none (-1) when
    // neither matches.
    void SelectInComboBox(TComboBox* comboBox, const std::string& s) const;
    void SelectInRadioGroup(TRadioGroup* radioGroup, const std::string& s) const;

private:
    bool SameWhole(const std::string& a, const std::string& b) const;
    bool StartsWith(const std::string& input, const std::string& prefix) const;
    std::vector<Pair> FItems;
};
