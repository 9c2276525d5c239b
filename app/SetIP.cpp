/*
 * The dialog edits an address and a mask in two panels, whose fields are built and governed by one
 * constraint set made in FormCreate. OK reads the panels' captions back as dotted text and refuses
 * to close on unusable input. Showing the form posts a message to itself, and Dispatch turns that
 * into the focus change.
 */
#include "SetIP.h"

#include <typeinfo>

#include "Dialogs.h"
#include "KsEditConstraintExt.h"

TSetIPForm* SetIPForm = nullptr;

bool IsDottedQuad(const std::string& text) {
    int parts = 0;
    size_t at = 0;
    for (;;) {
        const size_t dot = text.find('.', at);
        const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        // Empty parts reject "1..2.3" and a trailing dot. At most three digits keep value at 999
        // or below, so it cannot overflow.
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return false;
            // Builds the number digit by digit: "192" gives 1, 19, 192.
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return parts == 4;
}

TSetIPForm::TSetIPForm(TComponent* AOwner, TWinControl* parentWindow) : TForm(AOwner) {
    LoadResource(this);
    SetParent(parentWindow);
}

TSetIPForm::~TSetIPForm() {
    // The global may already point to a newer dialog, which must stay registered when an older one
    // is destroyed.
    if (SetIPForm == this) SetIPForm = nullptr;
    // The fields go first: their handlers refer to the constraint set.
    DestroyComponents();
    delete Constraints;
}

void TSetIPForm::FormCreate(TObject*) {
    Constraints = new KsEditConstraintExt(this, true);
    Constraints->MakeIPPanel(PanelIPBegin, nullptr, true);
    Constraints->MakeMaskPanel(PanelMask, nullptr);
}

void TSetIPForm::SetSingleMode() {
    SetCaption("IP Setting");
    LabelIPAddress->SetCaption("IP Address");
}

void TSetIPForm::SetMultipleMode() {
    SetCaption("Multiple IP Setting");
    LabelIPAddress->SetCaption("First IP");
}

void TSetIPForm::SetIP(const std::string& address) { KsEditConstraintExt::SetPanelText(PanelIPBegin, address); }

void TSetIPForm::SetMask(const std::string& mask) { KsEditConstraintExt::SetPanelText(PanelMask, mask); }

void TSetIPForm::BtnOKClick(TObject*) {
    const std::string address = PanelIPBegin->Caption();
    const std::string mask = PanelMask->Caption();
    // Beyond the empty and the all-zero or all-one address, both must be four numbers: the
    // workflow takes the address apart at its last dot.
    const bool usable = !address.empty() && address != "0.0.0.0" && address != "255.255.255.255" && !mask.empty() &&
                        IsDottedQuad(address) && IsDottedQuad(mask);
    if (usable) return;
    MessageBox(this, "Wrong IP address, or Net Mask!", "Error", MB_OK);
    // Clearing the modal result keeps the dialog open, so the user can correct the entry.
    SetModalResult(mrNone);
}

// Posted rather than called, so the focus moves only after the current show handling has returned
// to the message loop.
void TSetIPForm::FormShow(TObject*) { PostMessage(WM_FOCUS_FIRST_FIELD); }

void TSetIPForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_FOCUS_FIRST_FIELD) {
        OnFocusFirstField();
        return;
    }
    TForm::Dispatch(message);
}

void TSetIPForm::OnFocusFirstField() {
    for (int i = 0; i < PanelIPBegin->ControlCount(); ++i) {
        TControl* child = PanelIPBegin->Controls(i);
        // typeid matches TEdit itself and no class derived from it, which makes the cast below
        // valid. Tag 0 marks the field to focus.
        if (typeid(*child) == typeid(TEdit) && child->Tag() == 0) {
            static_cast<TEdit*>(child)->SetFocus();
            return;
        }
    }
}
