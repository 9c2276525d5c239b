// TApplication: the message loop (Qt's event loop underneath), the program's title, icon and
// path, its forms (created through CreateForm, freed in the reverse order of their creation), the
// standard display of an exception that escaped an event handler, and the beep.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "Component.h"

class TForm;
class TIcon;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    std::string Title;
    TIcon* Icon() const { return FIcon.get(); }

    // The program's full path; tests set another one so that the program folder is a temporary one.
    std::string ExeName() const;
    void SetExeName(const std::string& path);

    // Processes every pending event (timers, sockets, input) and returns.
    void ProcessMessages();
    // Waits up to maxMilliseconds for events to arrive, processes them and returns; a pumped wait
    // loops on it instead of spinning.
    void WaitMessage(unsigned maxMilliseconds);
    // Pumps the message loop for the given time.
    void PumpFor(unsigned milliseconds);
    // Queues a call for the message loop: it runs (through Guard) when the loop next processes
    // events, never inside Post itself.
    void Post(std::function<void()> call);

    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Clears the terminated state (tests that run the loop more than once).
    void ResetTerminated() { FTerminated = false; }

    // The first form created through CreateForm; closing it ends Run.
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* form) { FMainForm = form; }
    // Called by CreateForm for each new form.
    void FormCreated(TForm* form);
    // Shows the main form and runs the message loop until Terminate (closing the main form
    // terminates). A Terminate made before Run ends the loop at its first turn.
    void Run();
    // The form that has the input focus among the shown forms (the last shown or activated).
    TForm* ActiveForm() const { return FActiveForm; }
    void SetActiveForm(TForm* form);

    // A message box with the given caption (the application's own: no owner window); returns
    // the reply. Goes through the dialog service (Dialogs.h).
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

    // The standard exception display: a message box with the application title and the
    // exception's message (an error icon, OK). The program goes on.
    void ShowException(const std::exception& e);
    // Replaces what ShowException does.
    std::function<void(const std::string& message)> OnShowException;

    // The platform beep: counted, then passed to OnBeep (a renderer sounds it; tests count it).
    void Beep(unsigned frequency, unsigned milliseconds);
    std::function<void(unsigned frequency, unsigned milliseconds)> OnBeep;
    int BeepCount() const { return FBeepCount; }

    // Runs an event handler; an exception that escapes it is shown and swallowed, so that no
    // exception ever crosses the event loop.
    void Guard(const std::function<void()>& handler);

protected:
    void Notification(TComponent* component, bool inserted) override;

private:
    bool FTerminated = false;
    TForm* FMainForm = nullptr;
    TForm* FActiveForm = nullptr;
    std::unique_ptr<TIcon> FIcon;
    int FBeepCount = 0;
};

// The platform beep (frequency in Hz, duration in ms) through Application->Beep.
void Beep(unsigned frequency, unsigned milliseconds);

extern TApplication* Application;
