/*
 * Edits a list of MAC addresses directly in the list box, which is its only store, while the
 * address edit serves as both the input and the display of the selected row.
 */
#include "AclList.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "StdCtrls.h"

namespace {

constexpr int MaxAclMacs = 256;

}  // namespace

void AclAddMac(const AclListControls& g) {
    const std::string mac = g.Mac->Text();
    if (mac.empty() || mac == "00:00:00:00:00:00" || g.List->Items()->IndexOf(mac) >= 0) return;
    // Follows the duplicate test, so a repeated address in a full list is ignored without the
    // message.
    if (g.List->Items()->Count() >= MaxAclMacs) {
        ShowMessage("Only 256 Mac addresses is available!");
        return;
    }
    g.List->Items()->Add(mac);
    g.List->SetItemIndex(g.List->Items()->Count() - 1);
}

void AclDeleteMac(const AclListControls& g) {
    const int i = g.List->Items()->IndexOf(g.Mac->Text());
    if (i < 0) return;
    g.List->Items()->Delete(i);
    g.Mac->SetText("");
}

void AclShowSelectedMac(const AclListControls& g) {
    const int i = g.List->ItemIndex();
    if (i >= 0) g.Mac->SetText(g.List->Items()->Strings(i));
}

// IndexOf gives -1 for an address not in the list, which clears the selection.
void AclSelectTypedMac(const AclListControls& g) { g.List->SetItemIndex(g.List->Items()->IndexOf(g.Mac->Text())); }

void AclFollowMode(const AclListControls& g) {
    const std::string mode = g.Mode->Text();
    const bool listed = mode == g.Accept || mode == g.Reject;
    g.Panel->SetVisible(listed);
    g.List->SetEnabled(listed);
}
