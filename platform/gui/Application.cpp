#include "Application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <clocale>
#include <deque>

#include "Dialogs.h"
#include "Forms.h"
#include "Graphics.h"
#include "SysUtils.h"

TApplication* Application = nullptr;

namespace {
// Calls posted to the message loop; each Post also queues a Qt call that drains the list, so the
// calls run in order inside whichever pump processes events next.
std::deque<std::function<void()>>& Posted() {
    static std::deque<std::function<void()>> calls;
    return calls;
}

void DrainPosted() {
    auto& calls = Posted();
    if (calls.empty()) return;
    std::function<void()> call = std::move(calls.front());
    calls.pop_front();
    if (Application)
        Application->Guard(call);
    else
        call();
}
}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {
    // Qt takes the C library's locale from the environment; numbers on the wire, in files and in
    // texts use "." whatever the user's locale, so the numeric part stays the plain one.
    std::setlocale(LC_NUMERIC, "C");
    SetName("Application");
    if (!Application) Application = this;
}

TApplication::~TApplication() {
    FDestroying = true;
    DestroyComponents();
    if (Application == this) Application = nullptr;
}

std::string TApplication::ExeName() const { return ParamStr0(); }

void TApplication::SetExeName(const std::string& path) { ::SetExeName(path); }

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    else
        while (!Posted().empty()) DrainPosted();
}

void TApplication::WaitMessage(unsigned maxMilliseconds) {
    if (!QCoreApplication::instance()) {
        if (!Posted().empty()) {
            ProcessMessages();
            return;
        }
        ::Sleep(maxMilliseconds);
        return;
    }
    // A single-shot timer bounds the wait: processEvents with WaitForMoreEvents returns once
    // something (the timer at the latest) was processed. The timer is kept and restarted only when
    // it would fire later than this wait's bound, so a busy loop pays nothing for it (an earlier
    // bound left from a previous wait only ends this wait early).
    static QPointer<QTimer> bound;
    if (!bound) {
        bound = new QTimer(QCoreApplication::instance());
        bound->setSingleShot(true);
    }
    const int limit = static_cast<int>(std::min<unsigned>(maxMilliseconds, INT_MAX));
    const int remaining = bound->remainingTime();
    if (remaining < 0 || remaining > limit) bound->start(limit);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void TApplication::PumpFor(unsigned milliseconds) {
    const uint64_t deadline = GetTickCount64() + milliseconds;
    for (uint64_t now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        WaitMessage(static_cast<unsigned>(deadline - now));
    }
    ProcessMessages();
}

void TApplication::Post(std::function<void()> call) {
    Posted().push_back(std::move(call));
    if (QCoreApplication* qt = QCoreApplication::instance())
        QMetaObject::invokeMethod(qt, &DrainPosted, Qt::QueuedConnection);
}

void TApplication::FormCreated(TForm* form) {
    if (!FMainForm) FMainForm = form;
}

void TApplication::Run() {
    if (FMainForm && !FTerminated) FMainForm->Show();
    while (!FTerminated) WaitMessage(1000);
}

void TApplication::SetActiveForm(TForm* form) {
    if (FActiveForm == form) return;
    TForm* old = FActiveForm;
    FActiveForm = form;
    if (old && old->OnDeactivate) Guard([old] { old->OnDeactivate(old); });
    if (form && form->OnActivate) Guard([form] { form->OnActivate(form); });
}

void TApplication::Notification(TComponent* component, bool inserted) {
    if (inserted) return;
    if (component == FMainForm) FMainForm = nullptr;
    if (component == FActiveForm) FActiveForm = nullptr;
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return ::MessageBox(nullptr, text, caption, flags);
}

void TApplication::ShowException(const std::exception& e) {
    std::string message = e.what();
    if (OnShowException) {
        OnShowException(message);
        return;
    }
    ::MessageBox(nullptr, message, Title, MB_OK | MB_ICONERROR);
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::Beep(unsigned frequency, unsigned milliseconds) {
    ++FBeepCount;
    if (OnBeep) OnBeep(frequency, milliseconds);
}

void Beep(unsigned frequency, unsigned milliseconds) {
    if (Application) Application->Beep(frequency, milliseconds);
}
