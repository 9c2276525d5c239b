#include "WepKeyControls.h"

#include "Classes.h"
#include "ConfigText.h"
#include "Dialogs.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

namespace {

// What an 802.11a key of size "NULL" shows and holds.
constexpr const char* NullKeyMask = "empty";

void LimitEntry(const WepKeyRow& row, const std::string& mode, const std::string& size) {
    if (!row.Entry) return;
    if (const int length = WepKeyEntryLength(mode, size)) row.Entry->SetMaxLength(length);
}

}  // namespace

int WepKeyOfSelector(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    const long tag = component ? component->Tag() : 0;
    if (tag < 1 || tag > 4) throw Exception("Wrong mapping of CBox11gWepKeyLen!");
    return static_cast<int>(tag);
}

void ChooseWepKeySize(KsEditConstraintExt& constraints, const WepKeyRow& row, const std::string& size) {
    constraints.SetHexMode(row.Mode->Text() == "HEX");
    row.Mode->SetEnabled(true);
    // The word "empty" is all literals: no emptying removes it, so it goes with its mask.
    if (row.Key->EditMask() == NullKeyMask) row.Key->SetEditMask("");
    if (size == "NULL") {
        // An 802.11a key without a value: the edit reads "empty" and takes no input.
        row.Key->SetText("");
        row.Key->SetEditMask(NullKeyMask);
        row.Mode->SetEnabled(false);
    } else {
        constraints.SetKeyMask(row.Key, ' ', WepKeyGroupsOfSize(size));
    }
    LimitEntry(row, row.Mode->Text(), size);
}

void ChooseWepKeyEntryMode(KsEditConstraintExt& constraints, const WepKeyRow& row, const std::string& mode) {
    // A key without a size (a file's "empty" key on a list without "NULL") has no mask to change.
    int bits = 0;
    if (!TryStrToInt(row.Size->Text(), bits)) return;
    const int groups = WepKeyGroupsOfBits(bits);
    if (mode == "ASCII" || mode == "HEX") {
        constraints.SetHexMode(mode == "HEX");
        constraints.SetKeyMask(row.Key, ' ', groups);
    }
    LimitEntry(row, mode, row.Size->Text());
}

bool LeaveAsciiWepKey(const WepKeyRow& row, bool finalBlank) {
    if (row.Mode->Text() != "ASCII") return false;
    int bits = 0;
    if (!TryStrToInt(row.Size->Text(), bits)) return false;  // a "NULL" key holds nothing to convert
    const size_t needed = static_cast<size_t>(WepKeyGroupsOfBits(bits));
    const std::string key = row.Key->Text();
    const size_t entered = WepKeyCharsEntered(key);
    // Nothing typed: the key stays empty. More than the mask takes: converted already.
    if (entered == 0 || entered > needed) return false;
    if (entered < needed) {
        ShowMessage("Input char isn't enough,Try again");
        row.Key->SetFocus();
        return false;
    }
    std::string hex = AsciiKeyToHex(key);
    if (!finalBlank && !hex.empty() && hex.back() == ' ') hex.pop_back();
    row.Key->SetEditText(hex);
    return true;
}

void MirrorWepKeyEntry(const WepKeyRow& row) {
    std::string typed;
    for (char c : row.Key->Text()) {
        if (c != ' ') typed += c;
    }
    row.Entry->SetText(typed);
}

void FilterWepKeyEntryKey(const std::string& mode, char& key) {
    if (mode != "HEX" || key == '\b' || IsHexDigit(key)) return;
    key = 0;
    ShowMessage("Please input hexadecimal digitals.");
}

bool TakeWepKeyEntry(const WepKeyRow& row, const std::string& keyIndexText) {
    const std::string mode = row.Mode->Text();
    LimitEntry(row, mode, row.Size->Text());
    const std::string entry = row.Entry->Text();
    const std::string problem = WepKeyEntryProblem(entry, row.Entry->MaxLength(), keyIndexText);
    if (!problem.empty()) {
        ShowMessage(problem);
        row.Entry->SetFocus();
        return false;
    }
    if (entry.empty()) {
        row.Key->SetText("");
    } else if (mode == "HEX") {
        // Hex digits as the key edit's own mask shows them: upper case.
        row.Key->SetEditText(WepKeyEntryToKeyText(UpperCase(entry), true));
    } else if (mode == "ASCII") {
        row.Key->SetEditText(WepKeyEntryToKeyText(entry, false));
    } else {
        row.Key->SetEditText("");
    }
    return true;
}
