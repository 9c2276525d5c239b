/*
 * Keeps a list box of MAC addresses in step with one masked edit. The edit's raw text is the key
 * for adding, deleting and selecting, and a chosen row is copied back into the edit. The list box
 * is the only store used here, and only adding validates the text.
 */
#include "AclList.h"

#include <string>

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "StdCtrls.h"

namespace {

constexpr int MaxAclMacs = 256;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The edit's whole address: places not typed read "0", as the person sees them.
std::string TypedMac(const AclListControls& g) { return g.Mac->RawText(); }

}  // namespace

bool IsMacAddress(const std::string& text) {
    if (text.size() != 17) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Indexes 2, 5, 8, 11 and 14 must hold colons and the rest hex digits; the length is
        // already fixed at 17.
        if (i % 3 == 2 ? text[i] != ':' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

void AclAddMac(const AclListControls& g) {
    const std::string mac = TypedMac(g);
    if (!IsMacAddress(mac) || mac == "00:00:00:00:00:00" || g.List->Items()->IndexOf(mac) >= 0) return;
    // Tested after the duplicate check, so adding a listed address again to a full list ends
    // silently.
    if (g.List->Items()->Count() >= MaxAclMacs) {
        ShowMessage("Only 256 Mac addresses is available!");
        return;
    }
    g.List->Items()->Add(mac);
    g.List->SetItemIndex(g.List->Items()->Count() - 1);
}

void AclDeleteMac(const AclListControls& g) {
    const int i = g.List->Items()->IndexOf(TypedMac(g));
    if (i < 0) return;
    g.List->Items()->Delete(i);
    g.Mac->SetText("");
}

void AclShowSelectedMac(const AclListControls& g) {
    const int i = g.List->ItemIndex();
    if (i >= 0) g.Mac->SetText(g.List->Items()->Strings(i));
}

// IndexOf gives -1 for an unlisted address, which clears the selection.
void AclSelectTypedMac(const AclListControls& g) { g.List->SetItemIndex(g.List->Items()->IndexOf(TypedMac(g))); }

void AclFollowMode(const AclListControls& g) {
    const std::string mode = g.Mode->Text();
    const bool listed = mode == g.Accept || mode == g.Reject;
    g.Panel->SetVisible(listed);
    g.List->SetEnabled(listed);
}
