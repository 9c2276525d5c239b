/*
 * Gives the command engine its main window services: the program-wide instance, a time-stamped
 * log, a wait that keeps messages flowing, and a plain run of the queue.
 */
#include "MainFormBase.h"

#include "Application.h"
#include "CmdQueue.h"
#include "ConfigEnvelope.h"
#include "StdCtrls.h"
#include "SysUtils.h"

TMainFormBase* MainForm = nullptr;

TMainFormBase::TMainFormBase(TComponent* AOwner) : TForm(AOwner) {
    // The first form stays MainForm; later ones leave it and the log hook alone.
    if (MainForm) return;
    MainForm = this;
    // The notes of the configuration file functions (an uploaded file whose digest does not
    // match) go to the log of the main window.
    ConfigFileLog = [](const std::string& text) {
        if (MainForm) MainForm->AddActionMessage(text);
    };
}

TMainFormBase::~TMainFormBase() {
    // Destroying a later form must not clear the pointer to the first.
    if (MainForm == this) MainForm = nullptr;
}

std::string TMainFormBase::LogPrefix(int hour, int minute, int second, int millisecond, bool engineering) {
    if (engineering) return Format("%02d:%02d %02d'%03d ", hour, minute, second, millisecond);
    // Hundredths by integer division: 9:05:07.128 gives "09:05 07'12 ", in the engineering view
    // "09:05 07'128 ".
    return Format("%02d:%02d %02d'%02d ", hour, minute, second, millisecond / 10);
}

void TMainFormBase::AddActionMessage(const std::string& line) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(Now(), hour, minute, second, millisecond);
    const std::string text = LogPrefix(hour, minute, second, millisecond, EngineeringView) + line;
    if (!MO_ActionMessage) return;
    MO_ActionMessage->Items()->Add(text);
    MO_ActionMessage->SetItemIndex(MO_ActionMessage->Items()->Count() - 1);
}

void Delay(int n) {
    if (n <= 0) return;
    const uint64_t deadline = GetTickCount64() + static_cast<uint64_t>(n) * 10;
    // WaitMessage may return early, so the remaining time is recomputed until the deadline.
    for (uint64_t now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        Application->WaitMessage(static_cast<unsigned>(deadline - now));
    }
}

void DebugTrace(const char* format, ...) { (void)format; }

void TMainFormBase::RunQueueInProgressWindow(TWinControl*, const std::string&, const std::string&) {
    if (CommandQueue1) CommandQueue1->Run();
}
