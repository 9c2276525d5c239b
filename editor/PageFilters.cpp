// The Filters page: the access-control MAC lists of both radios (the rules: AclList).
#include "AclList.h"
#include "Config_VNX_7350.h"
#include "MainFormBase.h"

namespace {

// The values are positional: mode box, panel, list, address edit, then the two mode words, so
// swapping two of the same type would still compile.
AclListControls Acl11a(TConfig_VNX_7350& f) {
    return {f.CBox11aAclMode, f.Panel11aAclMac, f.LB11aAclMac, f.Ed11aAclMac, "accept", "reject"};
}
// The mode words are capitalised here but lower-case for 802.11a, so neither set can simply be
// copied to the other radio.
AclListControls Acl11g(TConfig_VNX_7350& f) {
    return {f.CBox11bAclMode, f.Panel11gAclMac, f.LB11bAclMac, f.Ed11bAclMac, "Accept", "Reject"};
}

}  // namespace

// The control set is built anew on each event, so nothing is kept between clicks.
void TConfig_VNX_7350::Btn11aAclMacAddClick(TObject*) {
    DebugTrace("Btn11aAclMacAddClick\n");
    AclAddMac(Acl11a(*this));
}
void TConfig_VNX_7350::Btn11bAclMacAddClick(TObject*) { AclAddMac(Acl11g(*this)); }
void TConfig_VNX_7350::Btn11aAclMacDelClick(TObject*) { AclDeleteMac(Acl11a(*this)); }
void TConfig_VNX_7350::Btn11bAclMacDelClick(TObject*) { AclDeleteMac(Acl11g(*this)); }
void TConfig_VNX_7350::LB11aAclMacClick(TObject*) { AclShowSelectedMac(Acl11a(*this)); }
void TConfig_VNX_7350::LB11bAclMacClick(TObject*) { AclShowSelectedMac(Acl11g(*this)); }
// Runs on each change of the edit's text, so the address may still be incomplete.
void TConfig_VNX_7350::Ed11aAclMacChange(TObject*) { AclSelectTypedMac(Acl11a(*this)); }
void TConfig_VNX_7350::Ed11bAclMacChange(TObject*) { AclSelectTypedMac(Acl11g(*this)); }
void TConfig_VNX_7350::CBox11aAclModeChange(TObject*) { AclFollowMode(Acl11a(*this)); }
void TConfig_VNX_7350::CBox11bAclModeChange(TObject*) { AclFollowMode(Acl11g(*this)); }
