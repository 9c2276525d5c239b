// The WEP Key page of the Security page: the four keys of each radio with their sizes and entry
// modes, the 802.11g entry edits, the active key index and the WEP status.
#include "Dialogs.h"
#include "PageControls.h"
#include "SysUtils.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WepKeyControls.h"
#include "WepKeyPage.h"

using namespace pages;

namespace {

using Page = WepKeyPage<TVNX_7350V240>;

}  // namespace

void TVNX_7350V240::CBox11aWepKeyLenChange(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11a(WepKeyOfSelector(Sender));
    ChooseWepKeySize(*Constraints, row, Page::SelectorText(Sender, row.Size));
}

void TVNX_7350V240::CBox11gWepKeyLenChange(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11g(WepKeyOfSelector(Sender));
    ChooseWepKeySize(*Constraints, row, Page::SelectorText(Sender, row.Size));
}

void TVNX_7350V240::CBox11aWepKeyAH1Change(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11a(WepKeyOfSelector(Sender));
    ChooseWepKeyEntryMode(*Constraints, row, Page::SelectorText(Sender, row.Mode));
}

void TVNX_7350V240::CBox11gWepKeyAH1Change(TObject* Sender) {
    const WepKeyRow row = Page(*this).Row11g(WepKeyOfSelector(Sender));
    ChooseWepKeyEntryMode(*Constraints, row, Page::SelectorText(Sender, row.Mode));
}

void TVNX_7350V240::Ed11aWepKey1Exit(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    const int n = component ? static_cast<int>(component->Tag()) : 0;
    if (!Page::IsKeyNumber(n)) return;
    // The key is hex now: its entry mode says so (no handler runs, so the mask stays).
    const WepKeyRow row = Page(*this).Row11a(n);
    if (LeaveAsciiWepKey(row, false)) row.Mode->SetItemIndex(row.Mode->Items()->IndexOf("HEX"));
}

void TVNX_7350V240::Ed11gWepKey1Change(TObject*) {
    for (int n = 1; n <= 4; ++n) MirrorWepKeyEntry(Page(*this).Row11g(n));
}

void TVNX_7350V240::Ed11gWepKey1toUserKeyPress(TObject*, char& Key) {
    const int n = Page(*this).ActiveKey11g();
    if (n != 0) FilterWepKeyEntryKey(Page(*this).Row11g(n).Mode->Text(), Key);
}

void TVNX_7350V240::Ed11gWepKey1toUserExit(TObject*) { TakeActiveWepKeyEntry(); }

bool TVNX_7350V240::TakeActiveWepKeyEntry() { return Page(*this).TakeActiveEntry(); }

void TVNX_7350V240::CBox11gKeyIdxChange(TObject*) { Page(*this).KeyIndexChange(); }

void TVNX_7350V240::CBox11gWepStatusChange(TObject*) { Page(*this).WepStatusChange(); }
