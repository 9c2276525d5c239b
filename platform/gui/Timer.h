// TTimer: fires OnTimer every Interval milliseconds while enabled, never before the interval. An interval of 0, or a
// disabled timer, never fires; setting Interval or Enabled restarts the count. Timers are served
// by every message pump, nested ones included.
#pragma once

#include <memory>

#include "Component.h"

class QTimer;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned milliseconds);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    void Restart();
    unsigned FInterval = 1000;
    bool FEnabled = true;
    std::unique_ptr<QTimer> FTimer;
};
