// The WEP Key page of the Security page: the four keys of each radio with their sizes and entry
// modes, the 802.11g entry edits, the active key index and the WEP status.
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

using namespace pages;

namespace {

struct KeyRow {
    TComboBox* Size;
    TComboBox* Mode;
    TMaskEdit* Key;
    TEdit* Entry;  // the 802.11g entry edit; none for the 802.11a radio
};

KeyRow Row11a(TConfig_VNX_7350& f, int n) {
    const KeyRow rows[] = {{f.CBox11aWepKeyLen1, f.CBox11aWepKeyAH1, f.Ed11aWepKey1, nullptr},
                           {f.CBox11aWepKeyLen2, f.CBox11aWepKeyAH2, f.Ed11aWepKey2, nullptr},
                           {f.CBox11aWepKeyLen3, f.CBox11aWepKeyAH3, f.Ed11aWepKey3, nullptr},
                           {f.CBox11aWepKeyLen4, f.CBox11aWepKeyAH4, f.Ed11aWepKey4, nullptr}};
    return rows[n - 1];
}

KeyRow Row11g(TConfig_VNX_7350& f, int n) {
    const KeyRow rows[] = {{f.CBox11gWepKeyLen1, f.CBox11gWepKeyAH1, f.Ed11gWepKey1, f.Ed11gWepKey1toUser},
                           {f.CBox11gWepKeyLen2, f.CBox11gWepKeyAH2, f.Ed11gWepKey2, f.Ed11gWepKey2toUser},
                           {f.CBox11gWepKeyLen3, f.CBox11gWepKeyAH3, f.Ed11gWepKey3, f.Ed11gWepKey3toUser},
                           {f.CBox11gWepKeyLen4, f.CBox11gWepKeyAH4, f.Ed11gWepKey4, f.Ed11gWepKey4toUser}};
    return rows[n - 1];
}

// What an 802.11a key of size "NULL" shows and holds.
constexpr const char* NullKeyMask = "empty";

bool IsKeyNumber(int n) { return n >= 1 && n <= 4; }

// The key row of a sender (its Tag); a form whose rows are tagged otherwise is broken.
int RowOfSender(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    const long tag = component ? component->Tag() : 0;
    if (tag < 1 || tag > 4) throw Exception("Wrong mapping of CBox11gWepKeyLen!");
    return static_cast<int>(tag);
}

std::string TextOf(TObject* sender, TComboBox* fallback) {
    auto* combo = dynamic_cast<TComboBox*>(sender);
    return (combo ? combo : fallback)->Text();
}

// The 802.11g key the entry edits work on: the active key, 0 when the index names none.
int ActiveKey11g(const TConfig_VNX_7350& f) {
    int n = 0;
    if (!TryStrToInt(f.CBox11gKeyIdx->Text(), n) || !IsKeyNumber(n)) return 0;
    return n;
}

// A size chosen for a key: the key is emptied and masked for the size in the row's entry mode.
void ChangeKeySize(TConfig_VNX_7350& f, const KeyRow& row, const std::string& size) {
    f.Constraints->SetHexMode(false);
    if (row.Mode->Text() == "HEX") f.Constraints->SetHexMode(true);
    row.Mode->SetEnabled(true);
    // The word "empty" is all literals: no emptying removes it, so it goes with its mask.
    if (row.Key->EditMask() == NullKeyMask) row.Key->SetEditMask("");
    if (size == "NULL") {
        // An 802.11a key without a value: the edit reads "empty" and takes no input.
        row.Key->SetText("");
        row.Key->SetEditMask(NullKeyMask);
        row.Mode->SetEnabled(false);
    } else {
        f.Constraints->SetKeyMask(row.Key, ' ', WepKeyGroupsOfSize(size));
    }
    if (row.Entry) {
        if (const int length = WepKeyEntryLength(row.Mode->Text(), size)) row.Entry->SetMaxLength(length);
    }
}

// An entry mode chosen for a key: the key is emptied and masked for its size in that mode.
void ChangeEntryMode(TConfig_VNX_7350& f, const KeyRow& row, const std::string& mode) {
    const int groups = WepKeyGroupsOfBits(StrToInt(row.Size->Text()));
    if (mode == "ASCII" || mode == "HEX") {
        f.Constraints->SetHexMode(mode == "HEX");
        f.Constraints->SetKeyMask(row.Key, ' ', groups);
    }
    if (row.Entry) {
        if (const int length = WepKeyEntryLength(mode, row.Size->Text())) row.Entry->SetMaxLength(length);
    }
}

void EnableKeyRow(const KeyRow& row, bool enabled, bool withEntry) {
    EnableControls({row.Size, row.Mode, row.Key}, enabled);
    if (withEntry && row.Entry) row.Entry->SetEnabled(enabled);
}

}  // namespace

void TConfig_VNX_7350::CBox11gWepKeyLenChange(TObject* Sender) {
    const KeyRow row = Row11g(*this, RowOfSender(Sender));
    ChangeKeySize(*this, row, TextOf(Sender, row.Size));
}

void TConfig_VNX_7350::CBox11aWepKeyLenChange(TObject* Sender) {
    const KeyRow row = Row11a(*this, RowOfSender(Sender));
    ChangeKeySize(*this, row, TextOf(Sender, row.Size));
}

void TConfig_VNX_7350::CBox11gWepKeyAH1Change(TObject* Sender) {
    const KeyRow row = Row11g(*this, RowOfSender(Sender));
    ChangeEntryMode(*this, row, TextOf(Sender, row.Mode));
}

void TConfig_VNX_7350::CBox11aWepKeyAH1Change(TObject* Sender) {
    const KeyRow row = Row11a(*this, RowOfSender(Sender));
    ChangeEntryMode(*this, row, TextOf(Sender, row.Mode));
}

void TConfig_VNX_7350::Ed11aWepKey1Exit(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    const int n = component ? static_cast<int>(component->Tag()) : 0;
    if (!IsKeyNumber(n)) return;
    const KeyRow row = Row11a(*this, n);
    if (row.Mode->Text() != "ASCII") return;
    int bits = 0;
    if (!TryStrToInt(row.Size->Text(), bits)) return;  // a "NULL" key holds nothing to convert
    const size_t needed = static_cast<size_t>(WepKeyGroupsOfBits(bits));
    const std::string key = row.Key->Text();
    const size_t entered = WepKeyCharsEntered(key);
    // Nothing typed: the key stays empty. More than the mask takes: converted already.
    if (entered == 0 || entered > needed) return;
    if (entered < needed) {
        ShowMessage("Input char isn't enough,Try again");
        row.Key->SetFocus();
        return;
    }
    row.Key->SetEditText(AsciiKeyToHex(key));
}

void TConfig_VNX_7350::Ed11gWepKey1Change(TObject*) {
    for (int n = 1; n <= 4; ++n) {
        const KeyRow row = Row11g(*this, n);
        std::string typed;
        for (char c : row.Key->Text()) {
            if (c != ' ') typed += c;
        }
        row.Entry->SetText(typed);
    }
}

void TConfig_VNX_7350::Ed11gWepKey1toUserKeyPress(TObject*, char& Key) {
    const int n = ActiveKey11g(*this);
    if (n == 0) return;
    if (Row11g(*this, n).Mode->Text() != "HEX") return;
    if (Key == '\b' || IsHexDigit(Key)) return;
    Key = 0;
    ShowMessage("Please input hexadecimal digitals.");
}

void TConfig_VNX_7350::Ed11gWepKey1toUserExit(TObject*) { TakeActiveWepKeyEntry(); }

bool TConfig_VNX_7350::TakeActiveWepKeyEntry() {
    const int n = ActiveKey11g(*this);
    if (n == 0) return true;
    const KeyRow row = Row11g(*this, n);
    const std::string mode = row.Mode->Text();
    if (const int length = WepKeyEntryLength(mode, row.Size->Text())) row.Entry->SetMaxLength(length);
    const std::string entry = row.Entry->Text();
    const std::string problem = WepKeyEntryProblem(entry, row.Entry->MaxLength(), CBox11gKeyIdx->Text());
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

void TConfig_VNX_7350::CBox11gKeyIdxChange(TObject*) {
    for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(*this, n), false, true);
    if (!CBox11gKeyIdx->Enabled()) return;
    if (const int n = ActiveKey11g(*this)) EnableKeyRow(Row11g(*this, n), true, true);
}

void TConfig_VNX_7350::CBox11gWepStatusChange(TObject*) {
    if (!CBox11gWepStatus->Enabled()) return;
    TCheckBox* guests[] = {Chk11gSSIDStatus1, Chk11gSSIDStatus2, Chk11gSSIDStatus3};
    TComboBox* security[] = {CBox11gSecurity1, CBox11gSecurity2, CBox11gSecurity3};
    if (CBox11gWepStatus->Text() == "Disable") {
        CBox11gKeyIdx->SetEnabled(false);
        for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(*this, n), false, true);
        for (size_t k = 0; k < 3; ++k) {
            if (guests[k]->Checked()) security[k]->SetEnabled(true);
        }
        return;
    }
    for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(*this, n), true, false);
    CBox11gKeyIdx->SetEnabled(true);
    CBox11gKeyIdxChange(CBox11gKeyIdx);
    const bool wpa = OneOf(CBox11gAuthType->Text(), {"Both", "WPA-EAP", "WPA-PSK"});
    TComboBox* keyIndex[] = {CBox11gKeyIndex1, CBox11gKeyIndex2, CBox11gKeyIndex3};
    TComboBox* keySize[] = {CBox11gKeySize1, CBox11gKeySize2, CBox11gKeySize3};
    TComboBox* keyType[] = {CBox11gKeyType1, CBox11gKeyType2, CBox11gKeyType3};
    TMaskEdit* keyValue[] = {MEd11gKeyValue1, MEd11gKeyValue2, MEd11gKeyValue3};
    for (size_t k = 0; k < 3; ++k) {
        if (!guests[k]->Checked()) continue;
        if (wpa) {
            SelectText(security[k], "None");
            EnableControls({security[k], keyIndex[k], keySize[k], keyType[k], keyValue[k]}, false);
        } else {
            security[k]->SetEnabled(true);
        }
    }
}
