// The WEP Key page of the Security page: the four keys of each radio with their sizes and entry
// modes, the 802.11g entry edits, the active key index and the WEP status. The page's rules are
// both editors' (WepKeyPage.h), and so are its handlers (TEditorFormBase) but this one.
#include "Config_VNX_7350.h"
#include "WepKeyControls.h"
#include "WepKeyPage.h"

// An 802.11a key typed as characters is turned into hex.
void TConfig_VNX_7350::Ed11aWepKey1Exit(TObject* Sender) {
    if (const int n = WepKeyPage::KeyOfEdit(Sender)) LeaveAsciiWepKey(WepKeyPage(*this).Row11a(n));
}
