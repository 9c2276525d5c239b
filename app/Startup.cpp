/*
 * Runs the program from the single-instance check through form creation and the message loop to
 * the exit code. A second instance is recognised by the caption of CheckForm, a window the first
 * one creates at start-up.
 */
#include "Startup.h"

#include "Application.h"
#include "CheckFormUnit.h"
#include "Dialogs.h"
#include "EditorForms.h"
#include "Forms.h"
#include "Main.h"
#include "SetIP.h"

bool AnotherInstanceRunning() { return FindWindow(CheckFormCaption); }

void CreateStartupForms() {
    Application->Title = "Vantrel";
    TMainForm* main = nullptr;
    CreateForm(main);
    CreateForm(Config_VNX_7350);
    CreateForm(SetIPForm);
    CreateForm(WizardForm7350);
    CreateForm(CheckForm);
    CreateForm(VNX_7350V240);
}

void DestroyStartupForms() {
    Application->DestroyComponents();
    Application->SetMainForm(nullptr);
    Application->ResetTerminated();
}

int WinMain() {
    if (AnotherInstanceRunning()) {
        Application->MessageBox("Another Vantrel is running!", "Warning", MB_OK);
        return 0;
    }
    Application->Guard([] {
        CreateStartupForms();
        Application->Run();
    });
    // The main form can be null here, and the exit code is then 0.
    const TMainForm* main = TheMainForm();
    return main && main->StartFailed() ? StartFailureExitCode : 0;
}
