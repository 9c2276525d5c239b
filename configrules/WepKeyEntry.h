// How WEP keys are entered: the three key sizes with their key-edit groups and entry lengths,
// the checks of a key typed without separators and its conversion into key-edit form. Plain
// functions, shared by the editors; they keep no state.
//
// A key edit shows a key as groups separated by one blank: two hex digits per group in HEX
// entry, one character per group in ASCII entry. The entry form is the same without blanks.
#pragma once

#include <string>

// The key-edit groups (key bytes) of a key size in bits: 64 gives 5, 128 gives 13, 152 gives 16;
// any other number is taken as the group count itself.
int WepKeyGroupsOfBits(int bits);
// The same for a size text; 0 for a text that is no size ("NULL", "").
int WepKeyGroupsOfSize(const std::string& sizeText);
// The length of a key typed without separators: "HEX" gives 10, 26, 32 and "ASCII" 5, 13, 16 for
// the sizes "64", "128", "152"; 0 for any other combination.
int WepKeyEntryLength(const std::string& entryMode, const std::string& sizeText);

bool IsHexDigit(char c);

// A typed key in key-edit form: cut from the left into groups of two characters (hex) or one
// (ASCII), joined with single blanks.
std::string WepKeyEntryToKeyText(const std::string& entry, bool hex);

// The characters entered in a key edit of one-character groups ("a b c" holds three): the
// separators that the mask inserts are not counted.
size_t WepKeyCharsEntered(const std::string& keyText);

// What is wrong with a typed key, or "" when it is acceptable: exactly one blank gives
// "No key value in <index>th Key.", any other length than `length` "Please input <length>
// characters.". An empty entry is an empty key (the key is left out of a write), not a short one.
std::string WepKeyEntryProblem(const std::string& entry, int length, const std::string& keyIndexText);
