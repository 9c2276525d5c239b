#include "About.h"

#include "Main.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("AboutForm");
    SetCaption("About");
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    SetClientWidth(349);
    SetClientHeight(76);

    DeviceImage = new TImage(this);
    DeviceImage->SetName("DeviceImage");
    DeviceImage->SetParent(this);
    DeviceImage->SetBounds(12, 12, 32, 32);
    DeviceImage->SetAutoSize(true);
    const std::string picture = ProgramPictureFolder() + "Device.bmp";
    if (FileExists(picture)) {
        try {
            DeviceImage->Picture()->LoadFromFile(picture);
        } catch (const Exception&) {
            // The box goes without its picture.
        }
    }

    const auto label = [this](const char* name, int top) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetLeft(60);
        l->SetTop(top);
        return l;
    };
    LB_ProgramName = label("LB_ProgramName", 8);
    LB_ProgramName->Font()->SetStyle(fsBold);
    LB_ProgramName->SetCaption("Kestrune Skyrail Vantrel");
    LB_Version = label("LB_Version", 26);
    LB_Version->SetCaption(ProgramVersion);
    LB_SVersion = label("LB_SVersion", 26);
    LB_SVersion->SetLeft(150);
    LB_SVersion->Font()->SetColor(clRed);
    LB_SVersion->SetCaption(ProgramSubVersion);
    LB_SVersion->SetVisible(false);
    LB_Copyright = label("LB_Copyright", 44);
    LB_Copyright->SetCaption("Copyright (C) 2008 Kestrune");

    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetBounds(266, 44, 75, 25);
    Button1->SetCaption("OK");
    Button1->SetDefault(true);
    Button1->SetCancel(true);  // Escape closes the box too
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button1->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
        Button1KeyDown(sender, key, shift);
    };
    SetActiveControl(Button1);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::FormCreate(TObject*) { LB_SVersion->SetVisible(false); }

void TAboutForm::FormClose(TObject*, TCloseAction&) { LB_SVersion->SetVisible(false); }

void TAboutForm::Button1Click(TObject*) { Close(); }

void TAboutForm::Button1KeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    if (Key == VK_F3 && Shift.Contains(ssShift) && Shift.Contains(ssAlt)) LB_SVersion->SetVisible(true);
}
