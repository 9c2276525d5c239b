// Key edits and address panels on top of the edit constraints.
//
// Key edits are mask edits that take a key as a number of groups, either pairs of hex digits or
// single characters, with a separator between the groups (WEP keys, MAC addresses). Address
// panels are panels turned into four octet edits with "." labels between them; the panel's
// caption always holds the dotted value, so a panel is read and written like any other control.
#pragma once

#include <string>
#include <vector>

#include "KsEditConstraint.h"

class TMaskEdit;
class TPanel;

class KsEditConstraintExt : public KsEditConstraint {
public:
    // Hex mode and panel validation are on after construction.
    KsEditConstraintExt(TWinControl* owner, bool keepLastValid);

    // True: key edits take hex digit pairs; false: single characters of any kind. The flag
    // belongs to the set: every key edit of the set filters by the mode set last.
    bool HexMode() const { return FHexMode; }
    void SetHexMode(bool on) { FHexMode = on; }
    // Set by every MakeIPPanel call: whether the octets of the set's panels are range-checked
    // when they are left.
    bool ValidatePanels() const { return FValidatePanels; }

    // Empties the edit and gives it the mask of a key of the given number of groups (hex mode:
    // ">aa<sep>aa...;1;0", else "c<sep>c...;1;0"; no groups: a mask without input positions)
    // and the key filter of this set.
    void SetKeyMask(TMaskEdit* edit, char separator, int groups);
    // The key filter: in hex mode every character but 0-9, A-F, a-f is dropped.
    void EditHexKeyPress(TObject* sender, char& key);

    // The four-field address entry (first octet 1-223, last 1-255) and the netmask entry (0-255
    // each). The octet edits (tags 0 to 3) are appended to edits when it is given.
    void MakeIPPanel(TPanel* panel, TList* edits, bool validate);
    void MakeMaskPanel(TPanel* panel, TList* edits);
    // The caption := text, and the octet edits the parts of the text: each "." ends a part, the
    // first three go to octets 0, 1 and 2 and the text after the last "." to octet 3; parts the
    // text does not supply are empty (a text of more than four parts loses those between).
    static void SetPanelText(TPanel* panel, const std::string& text);
    // The caption from the octet edits as they stand, empty octets becoming "0" (what leaving
    // an octet does; OK buttons call it, since Enter clicks them without leaving the field).
    static void UpdatePanelText(TPanel* panel);
    // The panel (an address panel of this set) may read 0.0.0.0 as a whole: no address, as a
    // device shows a server or a range left unset. Only the whole: an address partly entered
    // is checked octet by octet like any other.
    void AllowNoAddress(TPanel* panel);
    bool AllowsNoAddress(const TPanel* panel) const;
    // The first of the octets 0 to last that the panel's rule refuses as they stand (an empty
    // octet counts as 0), or nullptr; nullptr for a panel that allows no address and reads
    // 0.0.0.0. Nothing is shown or changed.
    TEdit* RefusedOctet(TPanel* panel, int last) const;
    // The whole panel checked as leaving its octets checks them: the first refused octet is
    // reported (its message, its last valid value back, the focus). True when none is refused.
    bool CheckPanel(TPanel* panel);
    // The exit handler of the octet edits: UpdatePanelText, then, when ValidatePanels is on, the
    // octet is range-checked, an empty one as the "0" it now shows, after the octets before it
    // (the first refused one is reported), unless the panel allows no address and reads
    // 0.0.0.0; a refused octet's panel text is built again from the octets.
    void PanelFieldExit(TObject* sender);
    // The enter handler of the octet edits: an octet that fits its range becomes the value a
    // refusal gives back.
    void PanelFieldEnter(TObject* sender);

    static const char* const IPPanelFormat;
    static const char* const MaskPanelFormat;

private:
    void BuildPanel(TPanel* panel, TList* edits, const char* format);
    bool OctetFits(TEdit* octet) const;
    void CheckOctet(TEdit* octet);
    bool FHexMode = true;
    bool FValidatePanels = true;
    std::vector<const TPanel*> FNoAddressPanels;
};
