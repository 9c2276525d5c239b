// TApplication: the message loop (Qt's event loop underneath), the program's title and path,
// and the standard display of an exception that escaped an event handler.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "Component.h"

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    std::string Title;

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

    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // The standard exception display: a message box with the application title and the
    // exception's message. The program goes on.
    void ShowException(const std::exception& e);
    // Replaces what ShowException does (the dialog service installs itself here).
    std::function<void(const std::string& message)> OnShowException;

    // Runs an event handler; an exception that escapes it is shown and swallowed, so that no
    // exception ever crosses the event loop.
    void Guard(const std::function<void()>& handler);

private:
    bool FTerminated = false;
};

extern TApplication* Application;
