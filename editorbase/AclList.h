// An access-control list of station MAC addresses on a Filters page, as both editors keep it: a
// mode list, the panel with the address edit and its buttons, and the list box. A list holds at
// most 256 addresses, each once; it is written to the device only while its list box is enabled,
// which the mode decides.
#pragma once

#include <string>

class TComboBox;
class TListBox;
class TMaskEdit;
class TPanel;

struct AclListControls {
    TComboBox* Mode;
    TPanel* Panel;
    TListBox* List;
    TMaskEdit* Mac;
    const char* Accept;  // the mode items that use the list, in the case of this list's items
    const char* Reject;
};

// Six pairs of hex digits joined by ":", the only form an access list holds.
bool IsMacAddress(const std::string& text);

// The edit's address is always read whole, the places not typed as "0" ("00a0c5" typed reads
// 00:A0:C5:00:00:00), so a list holds only six pairs.
//
// Add: the edit's address is appended and selected; nothing typed, the zero address, an address
// already listed and anything but six hex pairs add nothing; a 257th address is refused with a
// message.
void AclAddMac(const AclListControls& acl);
// Del: the entry equal to the edit's address goes (whatever is selected), and the edit is emptied.
void AclDeleteMac(const AclListControls& acl);
// A click on the list: the selected address into the edit.
void AclShowSelectedMac(const AclListControls& acl);
// Typing: the row equal to the edit's address is selected, none when there is none.
void AclSelectTypedMac(const AclListControls& acl);
// The mode: accept or reject shows the panel and enables the list; any other hides and disables.
void AclFollowMode(const AclListControls& acl);
