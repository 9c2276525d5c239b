// Input constraints on the edits of one form: each constrained edit has a format such as
// "%i{n1x10}" (a whole number from 1 to 10). Every change of the edit's text is filtered (a
// character that the kind does not allow goes again, with a beep) and leaving the edit validates
// the whole value (a message box names the rule, the last valid value comes back and the edit
// keeps the focus). A format of several fields builds a row of edits inside a panel.
//
// Kinds: 'i' signed and 'u' unsigned whole numbers, 'f' decimal numbers, 'h' hex text, 's' free
// text, 'n' followed by a delimiter: a list of unsigned numbers. Options between braces: n<min>,
// x<max>, w<width>, l<length> with the flags a (move on when full), f (exact length), n (not
// empty), and e<character> (the character that moves on to the next control).
#pragma once

#include <cstdint>
#include <string>

#include "Component.h"

class TEdit;
class TList;
class TPanel;
class TWinControl;

struct _EditConstraint_s {  // NOLINT(bugprone-reserved-identifier): the record's established name
    TEdit* Edit = nullptr;
    char Kind = 0;
    char Delimiter = 0;
    double Min = 0;
    double Max = 0;
    int32_t MaxLength = 0;
    uint16_t Flags = 0;  // a = 1, f = 2, n = 4
    char ExitChar = 0;
    std::string LastValue;
    TNotifyEvent SavedOnChange;
    TNotifyEvent SavedOnExit;
};

class KsEditConstraint {
public:
    // owner: the form that holds the edits; it receives the focus moves and owns the message
    // boxes. keepLastValid: a value that passes validation becomes the edit's last valid value.
    KsEditConstraint(TWinControl* owner, bool keepLastValid);
    // Frees the records, not the edits (which keep the handlers installed here).
    ~KsEditConstraint();
    KsEditConstraint(const KsEditConstraint&) = delete;
    KsEditConstraint& operator=(const KsEditConstraint&) = delete;

    // Puts the edit under the format: width (w option) and character limit (l option, 0 = none),
    // then the change filter and the exit validation, which call the edit's previous handlers.
    // A bad format throws the common error -2 before anything is changed.
    void Add(const std::string& format, TEdit* edit);
    // One edit per field of a multi-field format, as children of the panel (owned by the panel's
    // owner), each under its field's constraint and appended to edits (may be nullptr); literal
    // text between fields becomes labels. The caller lays the edits out.
    void CreateEdits(TPanel* panel, const std::string& format, TList* edits);

    void EditChange(TObject* sender);
    void EditExit(TObject* sender);
    // The edit's text becomes its last valid value.
    void SaveValue(TEdit* edit);

    TWinControl* Owner;
    bool KeepLastValid;
    TList* Items;  // of _EditConstraint_s*, in the order of Add

private:
    void MoveToNextControl();
    void Refuse(_EditConstraint_s* record, const std::string& message);
};

// The first record of items for the edit, or nullptr.
_EditConstraint_s* FindEditConstraint(TList* items, TEdit* edit);
