// The key table both editors bind when their form is created: one line per configuration key, in
// the order of the table's lines (which the writer follows), each with its control and the binder
// of the control's kind. The keys both firmware generations have are written once here; what a
// generation names or sizes differently among them is a KeyGeneration, and the newer editor
// appends the keys only it has.
#pragma once

#include <vector>

#include "Mask.h"

class TEditorFormBase;

class TConfig_Form;

// The binders of the key table, one per kind of bound control.
enum class KeyBinder { Combo, Edit, KeyEdit, IP, UncheckedIP, Mask };

struct KeyBinding {
    const char* Key;  // with its "="
    TControl* Control;
    KeyBinder Binder;
    int MaxLength;  // an edit's; 0: no limit
};

// What differs between the firmware generations among the keys both have.
struct KeyGeneration {
    const char* GOnlyKey;  // the key of the 802.11g-only switch
    TComboBox* Rate11g;    // the list of the 802.11g rate
    int CommunityLength;   // the SNMP communities' longest text
};

// Every binding in turn, through the form's binder of its kind.
void BindKeys(TConfig_Form& form, const std::vector<KeyBinding>& keys);

// The keys both generations have, in their order.
std::vector<KeyBinding> CommonKeys(TEditorFormBase& f, const KeyGeneration& generation);

// The constraints, address panels and check-box groups both generations have, from the first
// group to the 802.11g authentication's. Each panel is built before the group that governs it, so
// its fields belong to that group.
void AddCommonGroups(TEditorFormBase& f);

// The groups both generations have after the 802.11g WPA group (which each editor adds itself):
// the VLAN ids, the log server, the administrators' addresses and the notification address, whose
// panel is built after its group (the box governs the panel, not its fields).
void AddCommonLanGroups(TEditorFormBase& f);
