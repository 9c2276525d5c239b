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
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return false;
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
    SetName("SetIPForm");
    SetCaption("Set IP");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    SetPosition(poMainFormCenter);
    SetClientWidth(250);
    SetClientHeight(120);

    const auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetLeft(16);
        l->SetTop(top);
        l->SetCaption(caption);
        return l;
    };
    const auto panel = [this](const char* name, int top) {
        auto* p = new TPanel(this);
        p->SetName(name);
        p->SetParent(this);
        p->SetBounds(100, top, 130, 22);
        return p;
    };
    LabelIPAddress = label("LabelIPAddress", "IP Address", 20);
    PanelIPBegin = panel("PanelIPBegin", 16);
    LabelMask = label("LabelMask", "IP Netmask", 52);
    PanelMask = panel("PanelMask", 48);

    const auto button = [this](const char* name, const char* caption, int left, TModalResult result) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetBounds(left, 84, 75, 25);
        b->SetCaption(caption);
        b->SetModalResult(result);
        return b;
    };
    BtnOK = button("BtnOK", "OK", 40, mrOk);
    BtnOK->SetDefault(true);
    BtnOK->OnClick = [this](TObject* sender) { BtnOKClick(sender); };
    BtnCancel = button("BtnCancel", "Cancel", 136, mrCancel);
    BtnCancel->SetCancel(true);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };

    SetParent(parentWindow);
}

TSetIPForm::~TSetIPForm() {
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
    // Enter clicks OK without leaving the field being typed in: take the fields as they stand.
    KsEditConstraintExt::UpdatePanelText(PanelIPBegin);
    KsEditConstraintExt::UpdatePanelText(PanelMask);
    const std::string address = PanelIPBegin->Caption();
    const std::string mask = PanelMask->Caption();
    // Beyond the empty and the all-zero or all-one address, both must be four numbers: the
    // workflow takes the address apart at its last dot.
    const bool usable = !address.empty() && address != "0.0.0.0" && address != "255.255.255.255" && !mask.empty() &&
                        IsDottedQuad(address) && IsDottedQuad(mask);
    if (usable) return;
    MessageBox(this, "Wrong IP address, or Net Mask!", "Error", MB_OK);
    SetModalResult(mrNone);
}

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
        if (typeid(*child) == typeid(TEdit) && child->Tag() == 0) {
            static_cast<TEdit*>(child)->SetFocus();
            return;
        }
    }
}
