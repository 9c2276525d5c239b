// The WEP Key page of the Security page: the four keys of each radio with their sizes and entry
// modes, the 802.11g entry edits, the active key index and the WEP status.
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "SysUtils.h"
#include "WepKeyControls.h"
#include "WepKeyPage.h"
#include "WepKeyEntry.h"

using namespace pages;

namespace {

using Page = WepKeyPage<TConfig_VNX_7350>;

}  // namespace

void TConfig_VNX_7350::CBox11gWepKeyLenChange(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11g(WepKeyOfSelector(Sender));
    ChooseWepKeySize(*Constraints, row, Page::SelectorText(Sender, row.Size));
}

void TConfig_VNX_7350::CBox11aWepKeyLenChange(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11a(WepKeyOfSelector(Sender));
    ChooseWepKeySize(*Constraints, row, Page::SelectorText(Sender, row.Size));
}

void TConfig_VNX_7350::CBox11gWepKeyAH1Change(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11g(WepKeyOfSelector(Sender));
    ChooseWepKeyEntryMode(*Constraints, row, Page::SelectorText(Sender, row.Mode));
}

void TConfig_VNX_7350::CBox11aWepKeyAH1Change(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11a(WepKeyOfSelector(Sender));
    ChooseWepKeyEntryMode(*Constraints, row, Page::SelectorText(Sender, row.Mode));
}

void TConfig_VNX_7350::Ed11aWepKey1Exit(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    const int n = component ? static_cast<int>(component->Tag()) : 0;
    if (Page::IsKeyNumber(n)) LeaveAsciiWepKey(Page(*this).Row11a(n));
}

void TConfig_VNX_7350::Ed11gWepKey1Change(TObject*) {
    for (int n = 1; n <= 4; ++n) MirrorWepKeyEntry(Page(*this).Row11g(n));
}

void TConfig_VNX_7350::Ed11gWepKey1toUserKeyPress(TObject*, char& Key) {
    const int n = Page(*this).ActiveKey11g();
    if (n != 0) FilterWepKeyEntryKey(Page(*this).Row11g(n).Mode->Text(), Key);
}

void TConfig_VNX_7350::Ed11gWepKey1toUserExit(TObject*) { TakeActiveWepKeyEntry(); }

bool TConfig_VNX_7350::TakeActiveWepKeyEntry() { return Page(*this).TakeActiveEntry(); }

void TConfig_VNX_7350::CBox11gKeyIdxChange(TObject*) { Page(*this).KeyIndexChange(); }

void TConfig_VNX_7350::CBox11gWepStatusChange(TObject*) { Page(*this).WepStatusChange(); }
