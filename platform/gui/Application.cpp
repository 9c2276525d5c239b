#include "Application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "SysUtils.h"

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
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
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::WaitMessage(unsigned maxMilliseconds) {
    if (!QCoreApplication::instance()) {
        ::Sleep(maxMilliseconds);
        return;
    }
    // A single-shot timer bounds the wait: processEvents with WaitForMoreEvents returns once
    // something (our timer at the latest) was processed.
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(static_cast<int>(maxMilliseconds));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void TApplication::PumpFor(unsigned milliseconds) {
    const uint64_t deadline = GetTickCount64() + milliseconds;
    for (uint64_t now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        WaitMessage(static_cast<unsigned>(deadline - now));
    }
    ProcessMessages();
}

void TApplication::ShowException(const std::exception& e) {
    std::string message = e.what();
    if (OnShowException) {
        OnShowException(message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), message.c_str());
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
