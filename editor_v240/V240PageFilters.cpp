// The Filters page: the access-control MAC lists of both radios (the rules: AclList). The 802.11a
// mode list holds lower-case items, the 802.11g one capitalised items; each handler compares with
// its own list's texts. The WLAN partition switches are plain key bindings.
#include "AclList.h"
#include "VNX_7350V240.h"

namespace {

AclListControls Acl11a(TVNX_7350V240& f) {
    return {f.CBox11aAclMode, f.Panel11aAclMac, f.LB11aAclMac, f.Ed11aAclMac, "accept", "reject"};
}
AclListControls Acl11g(TVNX_7350V240& f) {
    return {f.CBox11bAclMode, f.Panel11gAclMac, f.LB11bAclMac, f.Ed11bAclMac, "Accept", "Reject"};
}

}  // namespace

void TVNX_7350V240::Btn11aAclMacAddClick(TObject*) { AclAddMac(Acl11a(*this)); }
void TVNX_7350V240::Btn11bAclMacAddClick(TObject*) { AclAddMac(Acl11g(*this)); }
void TVNX_7350V240::Btn11aAclMacDelClick(TObject*) { AclDeleteMac(Acl11a(*this)); }
void TVNX_7350V240::Btn11bAclMacDelClick(TObject*) { AclDeleteMac(Acl11g(*this)); }
void TVNX_7350V240::LB11aAclMacClick(TObject*) { AclShowSelectedMac(Acl11a(*this)); }
void TVNX_7350V240::LB11bAclMacClick(TObject*) { AclShowSelectedMac(Acl11g(*this)); }
void TVNX_7350V240::Ed11aAclMacChange(TObject*) { AclSelectTypedMac(Acl11a(*this)); }
void TVNX_7350V240::Ed11bAclMacChange(TObject*) { AclSelectTypedMac(Acl11g(*this)); }
void TVNX_7350V240::CBox11aAclModeChange(TObject*) { AclFollowMode(Acl11a(*this)); }
void TVNX_7350V240::CBox11bAclModeChange(TObject*) { AclFollowMode(Acl11g(*this)); }
