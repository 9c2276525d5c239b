// The Filters page: the access-control MAC lists of both radios. A list holds at most 256
// addresses, each once; it is written to the device only while its list box is enabled, which the
// access-control mode decides.
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "MainFormBase.h"
#include "PageControls.h"
#include "SysUtils.h"

using namespace pages;

namespace {

constexpr int MaxAclMacs = 256;

struct AclGroup {
    TComboBox* Mode;
    TPanel* Panel;
    TListBox* List;
    TMaskEdit* Mac;
    const char* Accept;  // the mode items that use the list, in the case of this radio's list
    const char* Reject;
};

AclGroup Acl11a(TConfig_VNX_7350& f) {
    return {f.CBox11aAclMode, f.Panel11aAclMac, f.LB11aAclMac, f.Ed11aAclMac, "accept", "reject"};
}
AclGroup Acl11g(TConfig_VNX_7350& f) {
    return {f.CBox11bAclMode, f.Panel11gAclMac, f.LB11bAclMac, f.Ed11bAclMac, "Accept", "Reject"};
}

void AddMac(const AclGroup& g) {
    const std::string mac = g.Mac->Text();
    // Nothing typed, the zero address and an address already listed add nothing.
    if (mac.empty() || mac == "00:00:00:00:00:00" || g.List->Items()->IndexOf(mac) >= 0) return;
    if (g.List->Items()->Count() >= MaxAclMacs) {
        ShowMessage("Only 256 Mac addresses is available!");
        return;
    }
    g.List->Items()->Add(mac);
    g.List->SetItemIndex(g.List->Items()->Count() - 1);
}

// The entry equal to the edit's text goes, whatever is selected.
void DeleteMac(const AclGroup& g) {
    const int i = g.List->Items()->IndexOf(g.Mac->Text());
    if (i < 0) return;
    g.List->Items()->Delete(i);
    g.Mac->SetText("");
}

void ShowSelectedMac(const AclGroup& g) {
    const int i = g.List->ItemIndex();
    if (i >= 0) g.Mac->SetText(g.List->Items()->Strings(i));
}

void SelectTypedMac(const AclGroup& g) { g.List->SetItemIndex(g.List->Items()->IndexOf(g.Mac->Text())); }

void FollowMode(const AclGroup& g) {
    const std::string mode = g.Mode->Text();
    const bool listed = mode == g.Accept || mode == g.Reject;
    g.Panel->SetVisible(listed);
    g.List->SetEnabled(listed);
}

}  // namespace

void TConfig_VNX_7350::Btn11aAclMacAddClick(TObject*) {
    DebugTrace("Btn11aAclMacAddClick\n");
    AddMac(Acl11a(*this));
}
void TConfig_VNX_7350::Btn11bAclMacAddClick(TObject*) { AddMac(Acl11g(*this)); }
void TConfig_VNX_7350::Btn11aAclMacDelClick(TObject*) { DeleteMac(Acl11a(*this)); }
void TConfig_VNX_7350::Btn11bAclMacDelClick(TObject*) { DeleteMac(Acl11g(*this)); }
void TConfig_VNX_7350::LB11aAclMacClick(TObject*) { ShowSelectedMac(Acl11a(*this)); }
void TConfig_VNX_7350::LB11bAclMacClick(TObject*) { ShowSelectedMac(Acl11g(*this)); }
void TConfig_VNX_7350::Ed11aAclMacChange(TObject*) { SelectTypedMac(Acl11a(*this)); }
void TConfig_VNX_7350::Ed11bAclMacChange(TObject*) { SelectTypedMac(Acl11g(*this)); }
void TConfig_VNX_7350::CBox11aAclModeChange(TObject*) { FollowMode(Acl11a(*this)); }
void TConfig_VNX_7350::CBox11bAclModeChange(TObject*) { FollowMode(Acl11g(*this)); }
