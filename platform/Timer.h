#pragma once
// A timer that calls OnTimer every Interval milliseconds while Enabled.
// Interval 0 never ticks. Setting a property to the value it already has
// changes nothing; a new value restarts the countdown. Ticks arrive as
// messages, also inside modal loops.
#include "platform/Events.h"

#include <QObject>
#include <QTimer>
#include <cstdint>

class TTimer : public QObject {
public:
    explicit TTimer(QObject* Owner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value);

    // Whether a tick is on its way (enabled, with an interval that ticks),
    // and in how many milliseconds (-1 when none is).
    bool Ticking() const { return FTimer.isActive(); }
    int RemainingMs() const { return FTimer.remainingTime(); }

    TNotifyEvent OnTimer;

private:
    void Restart();
    void Tick();

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    QTimer FTimer;
};
