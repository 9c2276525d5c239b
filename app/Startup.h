// The program's run: the single-instance check, the six forms of the start-up in their order,
// the message loop, and the forms' end.
#pragma once

// The exit code of a run whose TFTP server could not start.
inline constexpr int StartFailureExitCode = 2;

// The whole run: its exit code is 0, or StartFailureExitCode when the TFTP server could not start.
int WinMain();

// Whether another instance of the program runs (its marker window exists).
bool AnotherInstanceRunning();
// Sets the application's title and creates the six forms, each owned by the application: the
// main window (whose start-up runs inside its creation), the configuration editor, the Set-IP
// dialog, the setup wizard, the marker form and the editor for older firmware.
void CreateStartupForms();
// Frees the application's forms, the last created first (so the main window goes last), and
// clears the application's terminated state.
void DestroyStartupForms();
