// The progress window of the running operation: a child window inside the window that started
// the operation, with a prompt and a bar that grows one step a second and starts again.
#pragma once

#include <string>

#include "ComCtrls.h"
#include "Forms.h"
#include "Progress.form.h"
#include "StdCtrls.h"
#include "Timer.h"

class TProgressForm : public TForm, public TProgressFormComponents {
public:
    // The form, then its parent := parentWindow (a child window inside it).
    TProgressForm(TComponent* AOwner, TWinControl* parentWindow);
    ~TProgressForm() override;

    void FormCreate(TObject* Sender);
    void ProgressTimerTimer(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

protected:
    // Escape is the window's close request (it has no border icons and no button).
    void KeyDown(uint16_t& key, TShiftState shift) override;
};

// The progress window of the running operation, or nullptr.
extern TProgressForm* ProgressForm;

// Deletes ProgressForm (without its close handler) and clears it.
void FreeProgressForm();
// Replaces ProgressForm by a new window owned by the application inside parentWindow, with the
// operation's title and prompt (not shown yet).
TProgressForm* CreateProgressForm(TWinControl* parentWindow, const std::string& title, const std::string& prompt);
// Replaces ProgressForm by a new window for the command queue and shows it: a close request of
// the window asks whether to abort the queue. The caller runs the queue and frees the window.
TProgressForm* ShowQueueProgress(TWinControl* parentWindow, const std::string& title, const std::string& prompt);
// Runs the command queue with a progress window: a close request of the window asks whether to
// abort; the window goes when the queue is empty or aborted.
void RunQueueWithProgress(TWinControl* parentWindow, const std::string& title, const std::string& prompt);
// Asks the progress window of a running queue to close, as Escape does: whether to abort the
// operation. True when the program may close: no queue runs, or the user aborted it.
bool CloseRunningOperation();
