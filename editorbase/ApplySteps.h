// The Apply steps both editors take, in the same words, on the editors' base form. Each editor's
// Apply (derived from ApplyStepsBase) runs its steps in its own order and keeps the steps in which
// the firmware generations differ.
//
// A step that refuses shows its message, makes its page and focus changes and throws Stop, which
// ends Apply.
#pragma once

#include <initializer_list>
#include <string>

#include "EditorFormBase.h"

namespace config_apply {

// The primary network's WPA settings as their controls show them become the remembered ones of
// the shared state, which the writer and the multi-SSID pages read.
void ShareWpaValues(TEditorFormBase& f);

// Ends Apply: the message has been shown, and the page and focus changes of the step made.
struct Stop {};

class ApplyStepsBase {
public:
    explicit ApplyStepsBase(TEditorFormBase& form) : F(form) {}

protected:
    // Shows the plain message box and stops.
    [[noreturn]] static void Refuse(const std::string& message);
    // The control's key line from its current value.
    void Commit(TObject* control) const;
    // The line of that key (when the key map holds one) from the combo's text.
    void Rewrite(const std::string& key, const TComboBox* combo) const;
    void Rewrite(const std::string& key, const std::string& value) const;

    // A device that takes its address from a DHCP server gets none from the form.
    void DhcpClientAddresses();

    void AsciiTexts();

    // A pass phrase of 8 to 63 characters for the PSK types; the EAP types keep none in the shared
    // state, and their RADIUS secret is the one typed.
    void PassPhrase();

    // A user limit its check refused, left in its field, is refused again on the General page.
    void UserLimit();

    void TrapServer();

    // The servers Apply writes from address panels (the log server, the trap servers, and the
    // editor's own `more`), while their fields are in use: each as its panel would take it when
    // its octets are left. A first octet 0 or an address partly entered that a field let go of
    // is refused with the panel's message, its page in front and its octet focused.
    void ServerAddresses(std::initializer_list<TPanel*> more = {});

    void ActiveWepKey();

    // The guest SSIDs' keys, whether or not their page is shown.
    void GuestKeys();

    void Commits();

    // Keys typed as characters go to the devices as hex pairs.
    void AsciiWepKeys();

    // The writer reads the key map: the key edits' lines, and the lines that carry shown texts
    // which the writer turns into device tokens.
    void KeyLines();

    // The WEP keys checked and brought into the form the writer sends, with the key lines.
    void KeySteps();

    void DhcpServer();

    void GuestSsids();

    void RogueSecurity();

    // The primary's WPA settings become the remembered ones of the shared state, which the writer
    // and the multi-SSID pages read.
    void SharedValues();

    TEditorFormBase& F;
};

}  // namespace config_apply
