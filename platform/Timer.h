#pragma once
// A timer that calls OnTimer every Interval milliseconds while Enabled.
// Interval 0 never ticks. Setting a property to the value it already has
// changes nothing; a new value restarts the countdown. Ticks arrive as
// messages, also inside modal loops, and ticks missed while the program was
// busy come as one.
//
// The countdown is the system's timer watched by the event loop (TWakeTimer),
// which keeps the interval to the microsecond; Qt's own timers round a precise timer's wait
// up to a whole millisecond, which at an interval of 1 more than halves the
// rate. It wakes the program a little before a tick is due, by about as
// much as waking up has lately been late, and waits out the rest, so that
// ticks come on time and never early.
#include "platform/Events.h"
#include "platform/WakeLead.h"
#include "platform/WakeTimer.h"

#include <QObject>
#include <cstdint>
#include <memory>

class TTimer : public QObject {
public:
    explicit TTimer(QObject* Owner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value);

    // Whether a tick is on its way (enabled, with an interval that ticks),
    // and in how many milliseconds (-1 when none is).
    bool Ticking() const { return FArmed; }
    int RemainingMs() const;

    TNotifyEvent OnTimer;

private:
    void Restart();
    void Disarm();
    void Tick(std::uint64_t Expiries);

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    bool FArmed = false;       // a tick is on its way
    bool FSystemArmed = false; // the system's timer may still expire
    std::int64_t FDue = 0;        // when the next tick is due, MonotonicNs
    std::int64_t FLeadArmed = 0;  // how long before FDue the system's timer expires
    TWakeLead FLead;
    std::unique_ptr<TWakeTimer> FWake;
};
