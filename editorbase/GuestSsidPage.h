// The guest SSIDs of the first multi-SSID generation: three secondary SSIDs of the 802.11g radio
// beside the master SSID, each with its name, security, WEP key and key slot and VLAN group id.
// Both editors have this page with the same controls and rules, so its handlers are written once
// here on their base form, whose handlers call them (Apply's
// checks of the page: GuestSsidRules.h). The rows share their handlers; each control carries its
// row number (1 to 3) in its Tag.
#pragma once

#include "Mask.h"

class TEditorFormBase;

class GuestSsidPage {
public:
    explicit GuestSsidPage(TEditorFormBase& form) : f(form) {}

    void MultiSsidClick();

    // The page after a read of a device that has it: every guest and the VLAN switch on and
    // usable, then off where the device's state of it reads "disable"; a device whose multi-SSID
    // state reads "Disable" gets the page's switch off and the guests and the VLAN switch unusable.
    void ShowReadStates();

    void StatusClick(TObject* sender);

    void SecurityChange(TObject* sender);

    // A new key type or size masks the row's key afresh (emptied); no size, no input.
    void KeyTypeChange(TObject* sender);

    void KeySizeChange(TObject* sender);

    // A key slot the master or another enabled guest uses is reported, and kept: Apply refuses it.
    void KeyIndexChange(TObject* sender);

    void SsidExit(TObject* sender);

    // The guest SSIDs that are on go without security (WPA on the master SSID).
    void DropGuestSecurity();

private:
    struct Row {
        TCheckBox* Status;
        TEdit* Ssid;
        TComboBox* Security;
        TComboBox* KeyType;
        TComboBox* KeySize;
        TMaskEdit* Key;
        TComboBox* KeyIndex;
    };

    Row RowOf(int n) const;

    // The row of a sender (its Tag); a form whose rows are tagged otherwise is broken.
    static int RowOfSender(TObject* sender);

    void MaskKey(const Row& row);

    TEditorFormBase& f;
};
