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

namespace {

// The key characters a size needs: 5, 13 or 16 for 64, 128 or 152 bits; another number counts as
// itself.
int CharactersOfSize(const TComboBox* keySize) {
    const int n = StrToIntDef(keySize->Text(), 0);
    if (n == 64) return 5;
    if (n == 128) return 13;
    if (n == 152) return 16;
    return n;
}

// An ASCII key long enough becomes its hex pairs and its type "HEX"; a short one is refused with
// the message's tail.
bool TakeAsciiKey(TComboBox* keyType, TComboBox* keySize, TMaskEdit* key, const char* tail) {
    const int n = CharactersOfSize(keySize);
    if (KeyCharactersTyped(key) < n) {
        MessageBox(key, "At least need " + IntToStr(n) + tail, "Warning", MB_OK);
        key->SetFocus();
        return false;
    }
    key->SetEditText(AsciiKeyToHex(key->Text()));
    keyType->SetItemIndex(0);
    return true;
}

}  // namespace

bool CheckFirstWepKeyLength(TComboBox* keyType, TComboBox* keySize, TMaskEdit* key) {
    if (keyType->Text() != "ASCII") return true;
    return TakeAsciiKey(keyType, keySize, key, " characters for 1st key ,Try again ");
}

bool CheckWepKeyLength(int keyNumber, TComboBox* keyType, TComboBox* keySize, TMaskEdit* key) {
    static const char* const tails[] = {" characters for 1st key ,Try again ", " characters for 2nd key,Try again ",
                                        " characters for 3rd key,Try again ", " characters 4th key,Try again "};
    if (keyNumber < 1 || keyNumber > 4 || keyType->Text() != "ASCII" || KeyCharactersTyped(key) == 0) return true;
    return TakeAsciiKey(keyType, keySize, key, tails[keyNumber - 1]);
}
