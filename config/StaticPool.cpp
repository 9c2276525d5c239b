#include "StaticPool.h"

#include "ConfigText.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "StdCtrls.h"

TStaticPoolForm* StaticPoolForm = nullptr;
KsEditConstraintExt* StaticPoolConstraints = nullptr;

const char* const TStaticPoolForm::DefaultEntry =
    "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 \"\" 00:00:00:00:00:00 disable";

namespace {

constexpr int RowHeight = 30;
constexpr int FieldLeft = 150;

void AddLabel(TForm* form, const std::string& caption, int row) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(caption);
    label->SetLeft(16);
    label->SetTop(16 + row * RowHeight + 4);
}

template <class T>
T* AddControl(TForm* form, const std::string& name, int row) {
    auto* control = new T(form);
    control->SetName(name);
    control->SetParent(form);
    control->SetLeft(FieldLeft);
    control->SetTop(16 + row * RowHeight);
    return control;
}

}  // namespace

TStaticPoolForm::TStaticPoolForm(TComponent* AOwner, const std::string& Entry) : TForm(AOwner) {
    SetName("StaticPoolForm");
    SetCaption("Static Pool Setting");
    SetPosition(poMainFormCenter);
    SetBorderStyle(bsDialog);
    SetClientWidth(300);
    SetClientHeight(16 + 8 * RowHeight + 50);

    static const char* const labels[] = {"Assigned IP",          "SubMask", "Gateway", "DNS", "Wins", "Domain Name",
                                         "Assigned MAC Address", "Status"};
    for (int row = 0; row < 8; ++row) AddLabel(this, labels[row], row);
    IP = AddControl<TPanel>(this, "IP", 0);
    SubMask = AddControl<TPanel>(this, "SubMask", 1);
    Gateway = AddControl<TPanel>(this, "Gateway", 2);
    DNS = AddControl<TPanel>(this, "DNS", 3);
    Wins = AddControl<TPanel>(this, "Wins", 4);
    DomainName = AddControl<TEdit>(this, "DomainName", 5);
    DomainName->SetMaxLength(63);
    DomainName->SetWidth(130);
    EdMac = AddControl<TMaskEdit>(this, "EdMac", 6);
    EdMac->SetWidth(130);
    CBoxStatus = AddControl<TComboBox>(this, "CBoxStatus", 7);
    CBoxStatus->SetStyle(csDropDownList);
    CBoxStatus->Items()->Add("ON");
    CBoxStatus->Items()->Add("OFF");
    CBoxStatus->SetWidth(130);

    BtnOK = AddControl<TButton>(this, "BtnOK", 8);
    BtnOK->SetCaption("OK");
    BtnOK->SetModalResult(mrOk);
    BtnOK->SetDefault(true);
    // Enter clicks OK without leaving the field being typed in: the panels take their fields.
    BtnOK->OnClick = [this](TObject*) {
        for (TPanel* panel : {IP, SubMask, Gateway, DNS, Wins}) KsEditConstraintExt::UpdatePanelText(panel);
    };
    BtnOK->SetBounds(60, 16 + 8 * RowHeight + 10, 75, 25);
    BtnCancel = AddControl<TButton>(this, "BtnCancel", 8);
    BtnCancel->SetCaption("Cancel");
    BtnCancel->SetModalResult(mrCancel);
    BtnCancel->SetCancel(true);
    BtnCancel->SetBounds(165, 16 + 8 * RowHeight + 10, 75, 25);

    FConstraints = new KsEditConstraintExt(this, true);
    StaticPoolConstraints = FConstraints;
    FConstraints->SetKeyMask(EdMac, ':', 6);
    // The address panels are built once; SetEntry only fills them.
    FConstraints->MakeIPPanel(IP, nullptr, true);
    FConstraints->MakeMaskPanel(SubMask, nullptr);
    FConstraints->MakeMaskPanel(Gateway, nullptr);
    FConstraints->MakeMaskPanel(DNS, nullptr);
    FConstraints->MakeMaskPanel(Wins, nullptr);

    SetEntry(Entry.empty() ? DefaultEntry : Entry);
}

TStaticPoolForm::~TStaticPoolForm() {
    if (StaticPoolForm == this) StaticPoolForm = nullptr;
    if (StaticPoolConstraints == FConstraints) StaticPoolConstraints = nullptr;
    // The controls go before the constraint set that their handlers use.
    DestroyComponents();
    delete FConstraints;
}

void TStaticPoolForm::SetEntry(const std::string& Entry) {
    int pos = 0;
    const std::string ip = NextToken(pos, Entry, ' ');
    const std::string mask = NextToken(pos, Entry, ' ');
    const std::string gateway = NextToken(pos, Entry, ' ');
    const std::string dns = NextToken(pos, Entry, ' ');
    const std::string wins = NextToken(pos, Entry, ' ');
    ++pos;  // the opening quote
    const std::string domain = NextToken(pos, Entry, '"');
    ++pos;  // the blank after the closing quote
    const std::string mac = NextToken(pos, Entry, ' ');
    const std::string state = NextToken(pos, Entry, '\0');

    KsEditConstraintExt::SetPanelText(IP, ip);
    KsEditConstraintExt::SetPanelText(SubMask, mask);
    KsEditConstraintExt::SetPanelText(Gateway, gateway);
    KsEditConstraintExt::SetPanelText(DNS, dns);
    KsEditConstraintExt::SetPanelText(Wins, wins);
    DomainName->SetText(UseAsciiCodes ? DecodeCharCodes(domain) : domain);
    EdMac->SetText(mac);
    if (state == "disable")
        CBoxStatus->SetItemIndex(CBoxStatus->Items()->IndexOf("OFF"));
    else if (state == "enable")
        CBoxStatus->SetItemIndex(CBoxStatus->Items()->IndexOf("ON"));
}

std::string TStaticPoolForm::GetEntry() const {
    const std::string mac = EdMac->RawText();
    if (mac == "00:00:00:00:00:00") return "";
    std::string entry;
    for (const TPanel* panel : {IP, SubMask, Gateway, DNS, Wins}) entry += panel->Caption() + " ";
    entry += "\"" + (UseAsciiCodes ? EncodeCharCodes(DomainName->Text()) : DomainName->Text()) + "\" ";
    entry += mac;
    entry += CBoxStatus->Text() == "ON" ? " enable" : " disable";
    return entry;
}
