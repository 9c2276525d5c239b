// The DHCP Server page's handlers, written once on the editors' base form: the static pool's
// Add, Edit and Del, the dynamic pool's line and its checks on exit, the entry defaults of its
// size and lease time, the server switch, and Apply's checks of the page. What differs between
// the firmware generations is a parameter of the handler it touches; the base form's handlers
// call these. The pool rule is DhcpPool's, the controls' helpers DhcpControls'.
#pragma once

#include <string>

#include "ComCtrls.h"
#include "DhcpControls.h"

class TEditorFormBase;

class DhcpPage {
public:
    // asciiCodes: the editor's character-code flag, for the domain names of the dialog and the
    // dynamic pool's line.
    DhcpPage(TEditorFormBase& form, bool asciiCodes) : f(form), ascii(asciiCodes) {}

    // Add: a new assignment, or the one of its MAC address replaced. gatewayRequired: the newer
    // firmware's entries refuse an empty or zero gateway (the older's take it).
    void StaticPoolAdd(bool gatewayRequired);

    // Edit: the selected assignment replaced. pingChangedAddress: the older firmware's editor
    // refuses a changed address that answers an echo (the newer's asks nothing); an address kept
    // as it was is not asked about.
    void StaticPoolEdit(bool pingChangedAddress);

    void StaticPoolDelete();

    void RebuildDynamicPoolLine();

    // A pool field left (the sender): the line is rebuilt, the field checked, and a new start or
    // size compared with the device and the static entries; only a line that passes reaches the
    // key map.
    void DynamicPoolExit(TObject* sender);

    // Entering the size or the lease time: no number (or 0) becomes the default.
    void RangeEnter();
    void LeaseTimeEnter();

    // The server off shuts both pools; on opens them.
    void ServerControlChange();

    // Apply's checks of the page: every static entry the writer sends travels whole (one that
    // cannot is named and its row selected); with the server on, the dynamic pool's first address
    // and mask; while the pool is on, its gateway and lease (a refused lease is reset to 60), and that it
    // leaves out the device's own address (when a device row is selected) and every static entry.
    // False when one refuses: its message shown, with the page and the field at fault where the
    // check names them.
    bool ApplyChecks();

private:
    static constexpr int MinRange = 1;
    static constexpr int MaxRange = 255;

    static bool MaskAccepted(const TStaticPoolForm& dialog);
    static bool DomainAccepted(const TStaticPoolForm& dialog);
    bool TakeEntry(const TStaticPoolForm& dialog, std::string& entry) const;

    TEditorFormBase& f;
    bool ascii;
};
