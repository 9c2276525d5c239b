/*
 * At most one progress window stands for the running operation, and the global ProgressForm holds
 * it. Creating a window first deletes the earlier one, and the destructor clears the global if it
 * still points to the dying form. For the command queue, the form's close handler is swapped for
 * one that hands the request to CommandQueue1.
 */
#include "Progress.h"

#include <algorithm>

#include "CmdQueue.h"
#include "ScopeExit.h"

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(TComponent* AOwner, TWinControl* parentWindow) : TForm(AOwner) {
    LoadResource(this);
    SetParent(parentWindow);
    // Centred on the window it sits in.
    if (parentWindow) {
        // A window wider than its parent would start at a negative offset: 200 against 300 gives
        // -50, which becomes 0.
        SetLeft(std::max(0, (parentWindow->ClientWidth() - Width()) / 2));
        SetTop(std::max(0, (parentWindow->ClientHeight() - Height()) / 2));
    }
}

TProgressForm::~TProgressForm() {
    if (ProgressForm == this) ProgressForm = nullptr;
}

void TProgressForm::FormCreate(TObject*) { ProgressTimer->SetEnabled(true); }

void TProgressForm::ProgressTimerTimer(TObject*) {
    ProgressBar->SetPosition(ProgressBar->Position() + 1);
    // Max is never left standing: with Min 0 and Max 10, the step from 9 to 10 ends at 0.
    if (ProgressBar->Position() == ProgressBar->Max()) ProgressBar->SetPosition(ProgressBar->Min());
}

void TProgressForm::FormClose(TObject*, TCloseAction&) {
    ProgressTimer->SetEnabled(false);
    SetParent(nullptr);
}

void TProgressForm::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_ESCAPE) {
        key = 0;
        Close();
        return;
    }
    TForm::KeyDown(key, shift);
}

void FreeProgressForm() {
    // The global is cleared before the delete, so nothing that runs during the destruction finds
    // the dying window through it.
    TProgressForm* form = ProgressForm;
    ProgressForm = nullptr;
    delete form;
}

TProgressForm* CreateProgressForm(TWinControl* parentWindow, const std::string& title, const std::string& prompt) {
    FreeProgressForm();
    ProgressForm = MakeForm<TProgressForm>(Application, parentWindow);
    ProgressForm->SetCaption(title);
    ProgressForm->LB_Prompt->SetCaption(prompt);
    return ProgressForm;
}

TProgressForm* ShowQueueProgress(TWinControl* parentWindow, const std::string& title, const std::string& prompt) {
    TProgressForm* form = CreateProgressForm(parentWindow, title, prompt);
    // The form's own handler must be stored before the next line overwrites it.
    CommandQueue1->SavedProgressClose = form->OnClose;
    form->OnClose = [](TObject* sender, TCloseAction& action) { CommandQueue1->ProgressFormClose(sender, action); };
    form->Show();
    return form;
}

void RunQueueWithProgress(TWinControl* parentWindow, const std::string& title, const std::string& prompt) {
    ShowQueueProgress(parentWindow, title, prompt);
    // The guard also frees the window when Run leaves by an exception.
    const ScopeExit cleanup(FreeProgressForm);
    CommandQueue1->Run();
}

bool CloseRunningOperation() {
    if (!CommandQueue1 || !CommandQueue1->IsRunning() || !ProgressForm) return true;
    // The answer is read from the abort counter: 2 before Close and 3 after it means the user
    // aborted.
    const uint64_t aborts = CommandQueue1->Aborts();
    ProgressForm->Close();
    return CommandQueue1->Aborts() != aborts;
}
