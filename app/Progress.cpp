#include "Progress.h"

#include <algorithm>

#include "CmdQueue.h"
#include "ScopeExit.h"

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(TComponent* AOwner, TWinControl* parentWindow) : TForm(AOwner) {
    SetName("ProgressForm");
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    SetClientWidth(358);
    SetClientHeight(66);
    SetCaption("Progress");

    LB_Prompt = new TLabel(this);
    LB_Prompt->SetName("LB_Prompt");
    LB_Prompt->SetParent(this);
    LB_Prompt->SetBounds(16, 10, 326, 13);
    LB_Prompt->Font()->SetStyle(fsBold);

    ProgressBar = new TProgressBar(this);
    ProgressBar->SetName("ProgressBar");
    ProgressBar->SetParent(this);
    ProgressBar->SetBounds(16, 34, 326, 18);
    ProgressBar->SetMin(0);
    ProgressBar->SetMax(76);

    ProgressTimer = new TTimer(this);
    ProgressTimer->SetName("ProgressTimer");
    ProgressTimer->SetEnabled(false);
    ProgressTimer->SetInterval(1000);
    ProgressTimer->OnTimer = [this](TObject* sender) { ProgressTimerTimer(sender); };

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

    SetParent(parentWindow);
    // Centred on the window it sits in.
    if (parentWindow) {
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
    CommandQueue1->SavedProgressClose = form->OnClose;
    form->OnClose = [](TObject* sender, TCloseAction& action) { CommandQueue1->ProgressFormClose(sender, action); };
    form->Show();
    return form;
}

void RunQueueWithProgress(TWinControl* parentWindow, const std::string& title, const std::string& prompt) {
    ShowQueueProgress(parentWindow, title, prompt);
    const ScopeExit cleanup(FreeProgressForm);
    CommandQueue1->Run();
}
