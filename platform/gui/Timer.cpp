#include "Timer.h"

#include <QTimer>

#include "Application.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>()) {
    // A coarse timer may fire up to a twentieth of its interval early; a time-out counted by one
    // (a step's longest wait for its device) must never end before its time.
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
        if (!OnTimer) return;
        if (Application)
            Application->Guard([this] { OnTimer(this); });
        else
            OnTimer(this);
    });
    Restart();
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(unsigned milliseconds) {
    FInterval = milliseconds;
    Restart();
}

void TTimer::SetEnabled(bool enabled) {
    FEnabled = enabled;
    Restart();
}

void TTimer::Restart() {
    FTimer->stop();
    if (FEnabled && FInterval > 0) FTimer->start(static_cast<int>(FInterval));
}
