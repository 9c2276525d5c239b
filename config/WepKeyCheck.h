// The first WEP key's check before a configuration is written (the wizard's Finish and the
// editors' Apply): a key typed as characters must be as long as its key size asks, and is then
// turned into the hex pairs that the configuration writers send.
#pragma once

class TComboBox;
class TMaskEdit;

// keyType offers "HEX" first and "ASCII"; keySize holds "64", "128" or "152" (5, 13 or 16 key
// characters; another number counts as itself); key is a key edit whose groups are one blank
// apart. Unless keyType shows "ASCII" the result is true at once. A key with fewer characters
// typed than the size needs shows "At least need <n> characters for 1st key ,Try again " in a
// "Warning" box, gives the key the focus and returns false. Otherwise the key becomes its hex
// pairs ("61 62 63 64 65 "), keyType shows "HEX" (no change handler runs) and the result is true.
bool CheckFirstWepKeyLength(TComboBox* keyType, TComboBox* keySize, TMaskEdit* key);

// Apply's check of the primary SSID's key 1 to 4 (keyNumber), the same rule with the key's own
// message (" characters for 1st key ,Try again ", " characters for 2nd key,Try again ",
// " characters for 3rd key,Try again ", " characters 4th key,Try again "); a key with nothing typed
// is an empty key, left out of the write, and passes unchanged.
bool CheckWepKeyLength(int keyNumber, TComboBox* keyType, TComboBox* keySize, TMaskEdit* key);

// The characters typed into a key edit's input positions; separators and unfilled positions do
// not count. A key edit that holds a text given in place of its mask counts that text.
int KeyCharactersTyped(const TMaskEdit* key);
