// The controls of one WEP key on a WEP Key page and what their handlers do to them: a size or an
// entry mode chosen (the key emptied and masked anew), an 802.11a key typed as characters turned
// into hex pairs when it is left, the 802.11g entry edits mirrored from the key edits and taken
// back into them. Shared by both editors' WEP Key pages, which differ only in their forms.
#pragma once

#include <string>

class KsEditConstraintExt;
class TComboBox;
class TEdit;
class TMaskEdit;
class TObject;

struct WepKeyRow {
    TComboBox* Size;  // "64", "128", "152" (and "NULL" on the 802.11a radio)
    TComboBox* Mode;  // "HEX", "ASCII"
    TMaskEdit* Key;   // the key edit bound to the key's configuration line
    TEdit* Entry;     // the 802.11g entry edit over it; none for the 802.11a radio
};

// The key number (1 to 4) a size or entry-mode selector carries in its Tag; any other Tag is a
// form wired wrongly: "Wrong mapping of CBox11gWepKeyLen!", before anything changes.
int WepKeyOfSelector(TObject* sender);

// A size chosen: the mode selector is enabled and the key emptied and masked for the size in the
// row's entry mode ("NULL": the word "empty", no input, the mode selector disabled); the entry
// edit takes as many characters as the size and mode need.
void ChooseWepKeySize(KsEditConstraintExt& constraints, const WepKeyRow& row, const std::string& size);
// An entry mode chosen: the key emptied and masked for its size in that mode. Without a size that
// is a number nothing changes.
void ChooseWepKeyEntryMode(KsEditConstraintExt& constraints, const WepKeyRow& row, const std::string& mode);

// An 802.11a key of entry mode "ASCII" left: too few characters typed give "Input char isn't
// enough,Try again" and the focus; a full key becomes its hex pairs, once, each followed by a
// blank (finalBlank) or with blanks between them only. Nothing typed is an empty key. True when
// the key was turned into hex.
bool LeaveAsciiWepKey(const WepKeyRow& row, bool finalBlank = true);

// The entry edit shows its key edit's text without the blanks.
void MirrorWepKeyEntry(const WepKeyRow& row);

// A key typed into an entry edit of entry mode "HEX" that is neither a hex digit nor a backspace
// is dropped (set to 0) with "Please input hexadecimal digitals."; in other modes every key passes.
void FilterWepKeyEntryKey(const std::string& mode, char& key);

// The entry edit's key goes into the key edit in pairs (HEX) or single characters (ASCII). A
// refused entry shows why ("No key value in <index>th Key.", "Please input <n> characters."),
// keeps the focus and the key, and gives false. An empty entry is an empty key.
bool TakeWepKeyEntry(const WepKeyRow& row, const std::string& keyIndexText);
