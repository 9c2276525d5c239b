// Input constraints on the edits of one form: each constrained edit has a format such as
// "%i{n1x10}" (a whole number from 1 to 10). Every change of the edit's text is filtered (a
// character that the kind does not allow goes again, with a beep) and leaving the edit validates
// the whole value (a message box names the rule, the last valid value comes back and the edit
// keeps the focus). A format of several fields builds a row of edits inside a panel.
//
// A field's format: "%", a type letter, for 'n' the delimiter, then optionally options between
// braces. Kinds: 'i' signed and 'u' unsigned whole numbers, 'f' decimal numbers, 'h' hex text,
// 's' free text, 'n' a list of unsigned numbers separated by the delimiter. Options: n<min>,
// x<max>, w<width in pixels>, l<length> followed by up to three flags a (move on when full),
// f (exact length or count), n (not empty), and e<character> (typing it moves on to the next
// control). A bad format throws the common error -2.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"

class TEdit;
class TList;
class TPanel;
class TWinControl;

// The rule of one constrained edit.
struct _EditConstraint_s {
    TEdit* Edit = nullptr;
    char Kind = 0;       // 'f', 'h', 'i', 'n', 's' or 'u'
    char Delimiter = 0;  // kind 'n' only
    double Min = 0;
    double Max = 0;
    int32_t MaxLength = 0;  // 0: none
    uint16_t Flags = 0;     // a = 1, f = 2, n = 4
    char ExitChar = 0;      // 0: none
    std::string LastValue;
    TNotifyEvent SavedOnChange;  // the edit's handlers before Add
    TNotifyEvent SavedOnExit;
};

// Flags of _EditConstraint_s.
constexpr uint16_t ecAutoNext = 1;
constexpr uint16_t ecFixedLength = 2;
constexpr uint16_t ecNotEmpty = 4;

class KsEditConstraint {
public:
    // owner: the form that holds the edits; it receives the focus moves and owns the message
    // boxes. keepLastValid: a value that passes validation becomes the edit's last valid value.
    KsEditConstraint(TWinControl* owner, bool keepLastValid);
    // Frees the records, not the edits. The edits keep the handlers installed here; once the set
    // is gone those handlers do nothing.
    ~KsEditConstraint();
    KsEditConstraint(const KsEditConstraint&) = delete;
    KsEditConstraint& operator=(const KsEditConstraint&) = delete;

    // Puts the edit under the format: width (w option, when above 0) and character limit
    // (MaxLength, 0 = none), then the change filter and the exit validation, which call the
    // edit's previous handlers. A bad format throws the common error -2 before anything changes.
    void Add(const std::string& format, TEdit* edit);
    // One edit per field of a multi-field format, side by side in the panel (owned by the
    // panel's owner, one pixel apart, tab orders from 0), each under its field's rule and
    // appended to edits (may be nullptr); literal text between fields becomes labels ("%%" is a
    // literal "%"). The panel loses its caption and bevels.
    void CreateEdits(TPanel* panel, const std::string& format, TList* edits);

    // The handlers that Add installs.
    void EditChange(TObject* sender);
    void EditExit(TObject* sender);
    // The edit's text becomes its last valid value; nothing for an edit without a rule.
    void SaveValue(TEdit* edit);

    TWinControl* Owner;
    bool KeepLastValid;
    TList* Items;  // of _EditConstraint_s*, in the order of Add

private:
    // The focus moves on only from the field a person types in: a text set in code (a form that
    // loads its values) moves nothing.
    void PostNextControl(TEdit* edit);
    void Refuse(_EditConstraint_s* record, const std::string& message);
    std::shared_ptr<KsEditConstraint*> FAlive;
};

// The first record of items for the edit, or nullptr (also for a missing list).
_EditConstraint_s* FindEditConstraint(TList* items, TEdit* edit);

// base to the power exponent, wrapping modulo 2^32; 1 for exponent 0.
uint32_t IntPow(uint32_t base, uint32_t exponent);

// The numbers of a delimited text such as "10.20.30". A "." that is not the delimiter starts a
// fraction, which is dropped. A number too large for T sets Overflow (and reads as T's largest
// value), which AllInRange refuses.
template <class T>
class KsNumList {
public:
    int Count = 0;
    std::vector<T> Items;
    char Delimiter = '.';
    bool Overflow = false;

    // 0 for an empty text, else 1 + the number of delimiters.
    int GetCount(const std::string& text) const {
        if (text.empty()) return 0;
        int n = 1;
        for (char c : text) n += c == Delimiter ? 1 : 0;
        return n;
    }

    void Parse(const std::string& text) {
        Items.clear();
        Overflow = false;
        Count = GetCount(text);
        if (Count == 0) return;
        Items.assign(static_cast<size_t>(Count), T(0));
        constexpr T largest = std::numeric_limits<T>::max();
        size_t k = 0;
        bool fraction = false;
        for (char c : text) {
            if (c == Delimiter) {
                ++k;
                fraction = false;
            } else if (c == '.') {
                fraction = true;
            } else if (!fraction) {
                // Characters other than digits add their distance from "0" as the digit loop
                // always has; the filter of the edits lets only digits through.
                const T digit = static_cast<T>(static_cast<unsigned char>(c) - static_cast<unsigned char>('0'));
                T& n = Items[k];
                if (n > (largest - digit) / 10) {
                    n = largest;
                    Overflow = true;
                } else {
                    n = static_cast<T>(n * 10 + digit);
                }
            }
        }
    }

    // Every number within min..max (true for an empty list); false after an overflow.
    bool AllInRange(T min, T max) const {
        if (Overflow) return false;
        for (int i = 0; i < Count; ++i) {
            if (Items[static_cast<size_t>(i)] < min || Items[static_cast<size_t>(i)] > max) return false;
        }
        return true;
    }
};
