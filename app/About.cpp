/*
 * Fills the About box once, while the form is built, and keeps its sub-version label hidden until
 * a key chord reveals it.
 */
#include "About.h"

#include "Main.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(TComponent* AOwner) : TForm(AOwner) {
    LoadResource(this);
    LB_Version->SetCaption(ProgramVersion);
    LB_SVersion->SetCaption(ProgramSubVersion);
    const std::string picture = ProgramPictureFolder() + "Device.bmp";
    if (FileExists(picture)) {
        try {
            DeviceImage->Picture()->LoadFromFile(picture);
        } catch (const Exception&) {
            // The box goes without its picture.
        }
    }
}

TAboutForm::~TAboutForm() {
    // Once the global is null, the next About click builds a new form instead of using a dead
    // pointer.
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::FormCreate(TObject*) { LB_SVersion->SetVisible(false); }

// Closing keeps the form for the next opening, which would otherwise still show the label.
void TAboutForm::FormClose(TObject*, TCloseAction&) { LB_SVersion->SetVisible(false); }

void TAboutForm::Button1Click(TObject*) { Close(); }

void TAboutForm::Button1KeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    if (Key == VK_F3 && Shift.Contains(ssShift) && Shift.Contains(ssAlt)) LB_SVersion->SetVisible(true);
}
