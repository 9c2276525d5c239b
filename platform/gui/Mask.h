// TMaskEdit: an edit whose text follows an edit mask (keys, MAC addresses). Like the classic
// component library it is a TCustomEdit but not a TEdit.
#pragma once

#include <string>
#include <vector>

#include "StdCtrls.h"

// An edit with an edit mask. The mask has up to three fields separated by ";": the body, "1"
// (keep the literals in Text, the default) or "0", and the character that shows an unfilled
// position (default "_"). In the body ">" turns the following letters to upper case, "<" to
// lower case, "<>" ends that; "L"/"l" is a letter, "A"/"a" a letter or digit, "C"/"c" any
// character, "0"/"9"/"#" a digit; "\" makes the next character literal; anything else is a
// literal. An empty mask makes a plain edit; a mask without input positions shows its literals
// and takes no input.
//
// Text is what the edit holds: the filled positions with the kept literals, up to the last filled
// position (so a half-filled key is shorter than a full one); for a mask without input positions
// it is the literals without trailing blanks. EditText is what the person sees (unfilled
// positions as the blank character). RawText is the text with its separators as a key is read:
// EditText, or Text for a mask without input positions. SetEditText replaces the displayed text
// bypassing the mask, however long: Text, EditText and RawText then read it unchanged until the
// next SetText, SetEditMask or typing.
//
// OnChange fires whenever the displayed text (or Text) changes: by typing, by SetText, by
// SetEditText, and when a new mask shows another template.
class TMaskEdit : public TCustomEdit {
public:
    explicit TMaskEdit(TComponent* AOwner);

    const std::string& EditMask() const { return FMask; }
    void SetEditMask(const std::string& mask);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    std::string EditText() const;
    void SetEditText(const std::string& text);
    std::string RawText() const;
    bool IsMasked() const { return !FMask.empty(); }
    // Whether the mask has positions to type into.
    bool HasInput() const;

    void UserPaste(const std::string& text) override;

protected:
    bool InsertTyped(char key) override;

private:
    struct Slot {
        bool Input = false;
        char Kind = 0;   // input: the mask character; literal: the character
        int Case = 0;    // 1 upper, -1 lower
        char Value = 0;  // input: the character or 0 when unfilled
    };
    void Parse();
    void Fill(const std::string& text);
    std::string Compose() const;  // Text from the slots
    std::string Display() const;  // EditText from the slots
    bool Accepts(const Slot& slot, char& c) const;
    // Shows the slots (or the bypassing text) with the caret there; OnChange when the display or
    // Text differs from before.
    void Commit(const std::string& oldDisplay, const std::string& oldText, int caret);
    std::string FMask;
    std::vector<Slot> FSlots;
    bool FSaveLiterals = true;
    char FBlank = '_';
    bool FBypassed = false;
};
