#include "WepKeyCheck.h"

#include <string>

#include "ConfigText.h"
#include "Dialogs.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

// Whether a mask character is a position to type into.
bool IsInputMaskChar(char c) { return std::string("LlAaCc09#").find(c) != std::string::npos; }

// For each position of the key's text: whether the mask makes it an input position. The mask's
// body before its first ";" maps one character to one position, except the case switches and "!"
// (no position) and "\" (the next character is a literal position).
std::string InputPositions(const std::string& mask) {
    std::string positions;
    for (size_t i = 0; i < mask.size() && mask[i] != ';'; ++i) {
        const char c = mask[i];
        if (c == '\\') {
            ++i;
            positions += '-';
        } else if (c == '>' || c == '<' || c == '!') {
            continue;
        } else {
            positions += IsInputMaskChar(c) ? 'i' : '-';
        }
    }
    return positions;
}

}  // namespace

int KeyCharactersTyped(const TMaskEdit* key) {
    const std::string text = key->Text();
    const std::string shown = key->EditText();
    const std::string positions = InputPositions(key->EditMask());
    // A text given in place of the mask (a converted key) reads the same both ways and may be
    // longer than the mask: its characters count, its blanks do not.
    if (!key->IsMasked() || text.size() > positions.size()) {
        int n = 0;
        for (char c : text) n += c != ' ';
        return n;
    }
    int n = 0;
    for (size_t i = 0; i < positions.size() && i < text.size(); ++i) {
        if (positions[i] != 'i') continue;
        // An unfilled position is a blank in the text and the mask's blank character on
        // screen; a typed blank is a blank in both.
        const bool unfilled = text[i] == ' ' && shown.size() > i && shown[i] != ' ';
        if (!unfilled) ++n;
    }
    return n;
}

bool CheckFirstWepKeyLength(TComboBox* keyType, TComboBox* keySize, TMaskEdit* key) {
    if (keyType->Text() != "ASCII") return true;
    int n = StrToIntDef(keySize->Text(), 0);
    if (n == 64) n = 5;
    else if (n == 128) n = 13;
    else if (n == 152) n = 16;
    if (KeyCharactersTyped(key) < n) {
        MessageBox(key, "At least need " + IntToStr(n) + " characters for 1st key ,Try again ", "Warning", MB_OK);
        key->SetFocus();
        return false;
    }
    key->SetEditText(AsciiKeyToHex(key->Text()));
    keyType->SetItemIndex(0);
    return true;
}
