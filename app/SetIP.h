// The Set-IP dialog: an address and a netmask, each a four-field entry. With one device the
// address is the device's new one; with several it is the first of a run of consecutive ones.
#pragma once

#include <string>

#include "ExtCtrls.h"
#include "Forms.h"
#include "SetIP.form.h"
#include "StdCtrls.h"

class KsEditConstraintExt;

// The message the dialog posts to itself when shown: the address's first field takes the focus.
constexpr unsigned WM_FOCUS_FIRST_FIELD = WM_APP + 100;

class TSetIPForm : public TForm, public TSetIPFormComponents {
public:
    // The form with that owner, then its parent (none: a top-level window).
    explicit TSetIPForm(TComponent* AOwner, TWinControl* parentWindow = nullptr);
    ~TSetIPForm() override;

    void SetSingleMode();
    void SetMultipleMode();
    // The dotted text into the panel and its four fields.
    void SetIP(const std::string& address);
    void SetMask(const std::string& mask);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // OK closes the dialog only for a usable address and a mask of four numbers each.
    void BtnOKClick(TObject* Sender);
    void Dispatch(TMessage& message) override;
    void OnFocusFirstField();

private:
    KsEditConstraintExt* Constraints = nullptr;
};

// The dialog of the current Set IP (created at start-up, replaced by every Set IP).
extern TSetIPForm* SetIPForm;

// Four decimal numbers of 0 to 255 joined by ".".
bool IsDottedQuad(const std::string& text);
