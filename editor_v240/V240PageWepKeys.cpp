// The WEP Key page of the Security page: the four keys of each radio with their sizes and entry
// modes, the 802.11g entry edits, the active key index and the WEP status.
#include "Dialogs.h"
#include "PageControls.h"
#include "SysUtils.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WepKeyControls.h"

using namespace pages;

namespace {

WepKeyRow Row11a(TVNX_7350V240& f, int n) {
    const WepKeyRow rows[] = {{f.CBox11aWepKeyLen1, f.CBox11aWepKeyAH1, f.Ed11aWepKey1, nullptr},
                              {f.CBox11aWepKeyLen2, f.CBox11aWepKeyAH2, f.Ed11aWepKey2, nullptr},
                              {f.CBox11aWepKeyLen3, f.CBox11aWepKeyAH3, f.Ed11aWepKey3, nullptr},
                              {f.CBox11aWepKeyLen4, f.CBox11aWepKeyAH4, f.Ed11aWepKey4, nullptr}};
    return rows[n - 1];
}

WepKeyRow Row11g(TVNX_7350V240& f, int n) {
    const WepKeyRow rows[] = {{f.CBox11gWepKeyLen1, f.CBox11gWepKeyAH1, f.Ed11gWepKey1, f.Ed11gWepKey1toUser},
                              {f.CBox11gWepKeyLen2, f.CBox11gWepKeyAH2, f.Ed11gWepKey2, f.Ed11gWepKey2toUser},
                              {f.CBox11gWepKeyLen3, f.CBox11gWepKeyAH3, f.Ed11gWepKey3, f.Ed11gWepKey3toUser},
                              {f.CBox11gWepKeyLen4, f.CBox11gWepKeyAH4, f.Ed11gWepKey4, f.Ed11gWepKey4toUser}};
    return rows[n - 1];
}

bool IsKeyNumber(int n) { return n >= 1 && n <= 4; }

std::string TextOf(TObject* sender, TComboBox* fallback) {
    auto* combo = dynamic_cast<TComboBox*>(sender);
    return (combo ? combo : fallback)->Text();
}

// The 802.11g key the entry edits work on: the active key, 0 when the index names none.
int ActiveKey11g(const TVNX_7350V240& f) {
    int n = 0;
    if (!TryStrToInt(f.CBox11gKeyIdx->Text(), n) || !IsKeyNumber(n)) return 0;
    return n;
}

void EnableKeyRow(const WepKeyRow& row, bool enabled, bool withEntry) {
    EnableControls({row.Size, row.Mode, row.Key}, enabled);
    if (withEntry) row.Entry->SetEnabled(enabled);
}

}  // namespace

void TVNX_7350V240::CBox11aWepKeyLenChange(TObject* Sender) {
    const WepKeyRow row = Row11a(*this, WepKeyOfSelector(Sender));
    ChooseWepKeySize(*Constraints, row, TextOf(Sender, row.Size));
}

void TVNX_7350V240::CBox11gWepKeyLenChange(TObject* Sender) {
    const WepKeyRow row = Row11g(*this, WepKeyOfSelector(Sender));
    ChooseWepKeySize(*Constraints, row, TextOf(Sender, row.Size));
}

void TVNX_7350V240::CBox11aWepKeyAH1Change(TObject* Sender) {
    const WepKeyRow row = Row11a(*this, WepKeyOfSelector(Sender));
    ChooseWepKeyEntryMode(*Constraints, row, TextOf(Sender, row.Mode));
}

void TVNX_7350V240::CBox11gWepKeyAH1Change(TObject* Sender) {
    const WepKeyRow row = Row11g(*this, WepKeyOfSelector(Sender));
    ChooseWepKeyEntryMode(*Constraints, row, TextOf(Sender, row.Mode));
}

void TVNX_7350V240::Ed11aWepKey1Exit(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    const int n = component ? static_cast<int>(component->Tag()) : 0;
    if (!IsKeyNumber(n)) return;
    // The key is hex now: its entry mode says so (no handler runs, so the mask stays).
    const WepKeyRow row = Row11a(*this, n);
    if (LeaveAsciiWepKey(row, false)) row.Mode->SetItemIndex(row.Mode->Items()->IndexOf("HEX"));
}

void TVNX_7350V240::Ed11gWepKey1Change(TObject*) {
    for (int n = 1; n <= 4; ++n) MirrorWepKeyEntry(Row11g(*this, n));
}

void TVNX_7350V240::Ed11gWepKey1toUserKeyPress(TObject*, char& Key) {
    const int n = ActiveKey11g(*this);
    if (n != 0) FilterWepKeyEntryKey(Row11g(*this, n).Mode->Text(), Key);
}

void TVNX_7350V240::Ed11gWepKey1toUserExit(TObject*) { TakeActiveWepKeyEntry(); }

bool TVNX_7350V240::TakeActiveWepKeyEntry() {
    const int n = ActiveKey11g(*this);
    if (n == 0) return true;
    return TakeWepKeyEntry(Row11g(*this, n), CBox11gKeyIdx->Text());
}

void TVNX_7350V240::CBox11gKeyIdxChange(TObject*) {
    for (int n = 1; n <= 4; ++n) EnableKeyRow(Row11g(*this, n), false, true);
    if (!CBox11gKeyIdx->Enabled()) return;
    if (const int n = ActiveKey11g(*this)) EnableKeyRow(Row11g(*this, n), true, true);
}

void TVNX_7350V240::CBox11gWepStatusChange(TObject*) {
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
    // Under these types the guest SSIDs go without security.
    const bool guestsPlain = OneOf(CBox11gAuthType->Text(), {"Both", "WPA-EAP", "WPA-PSK"});
    TComboBox* keyIndex[] = {CBox11gKeyIndex1, CBox11gKeyIndex2, CBox11gKeyIndex3};
    TComboBox* keySize[] = {CBox11gKeySize1, CBox11gKeySize2, CBox11gKeySize3};
    TComboBox* keyType[] = {CBox11gKeyType1, CBox11gKeyType2, CBox11gKeyType3};
    TMaskEdit* keyValue[] = {MEd11gKeyValue1, MEd11gKeyValue2, MEd11gKeyValue3};
    for (size_t k = 0; k < 3; ++k) {
        if (!guests[k]->Checked()) continue;
        if (guestsPlain) {
            SelectText(security[k], "None");
            EnableControls({security[k], keyIndex[k], keySize[k], keyType[k], keyValue[k]}, false);
        } else {
            security[k]->SetEnabled(true);
        }
    }
}
