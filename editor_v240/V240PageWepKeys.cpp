// The WEP Key page of the Security page: the four keys of each radio with their sizes and entry
// modes, the 802.11g entry edits, the active key index and the WEP status. The page's rules are
// both editors' (WepKeyPage.h), and so are its handlers (TEditorFormBase) but this one.
#include "VNX_7350V240.h"
#include "WepKeyControls.h"
#include "WepKeyPage.h"

// An 802.11a key typed as characters is turned into hex, and in this editor its entry mode says so
// (no handler runs, so the mask stays).
void TVNX_7350V240::Ed11aWepKey1Exit(TObject* Sender) {
    const int n = WepKeyPage::KeyOfEdit(Sender);
    if (n == 0) return;
    const WepKeyRow row = WepKeyPage(*this).Row11a(n);
    if (LeaveAsciiWepKey(row, false)) row.Mode->SetItemIndex(row.Mode->Items()->IndexOf("HEX"));
}
