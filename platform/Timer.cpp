#include "platform/Timer.h"

#include "platform/Application.h"

#include <limits>

namespace {

constexpr std::int64_t NsPerMs = 1000000;

std::int64_t Now() {
    return MonotonicNs();
}

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

TTimer::TTimer(QObject* Owner) : QObject(Owner) {
    FWake = std::make_unique<TWakeTimer>([this](std::uint64_t Expiries) { Tick(Expiries); });
    Restart();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    if (Value)
        Restart();
    else
        FArmed = false;
}

void TTimer::SetInterval(uint32_t Value) {
    if (Value == FInterval)
        return;
    FInterval = Value;
    Restart();
    if (!FArmed && FSystemArmed)
        Disarm(); // an interval that never ticks
}

int TTimer::RemainingMs() const {
    if (!FArmed)
        return -1;
    return static_cast<int>(std::max<std::int64_t>(FDue - Now(), 0) / NsPerMs);
}

// The system's timer is set to wake the program a little before each tick
// is due (the lead), and the tick waits out the rest itself, so that it
// comes on time and never early. Setting the system's timer also drops any
// expiry not yet received, so a tick that was due before the timer was
// switched on again never arrives. Switching off only marks the timer: a
// tick does that first and switches on again at its end, and one call to the
// system per tick is enough. An expiry that comes while the timer is off disarms it then.
void TTimer::Restart() {
    // Intervals beyond the int range never tick: RemainingMs could not
    // report them, and at 24 days and more nobody waits for one anyway.
    FArmed = FEnabled && FInterval != 0 &&
             FInterval <= static_cast<uint32_t>(std::numeric_limits<int>::max());
    if (FArmed) {
        const std::int64_t interval = FInterval * NsPerMs;
        FDue = Now() + interval;
        FLeadArmed = FLead.For(interval);
        FWake->Arm(FDue - FLeadArmed, interval);
        FSystemArmed = true;
    }
}

void TTimer::Disarm() {
    FWake->Disarm();
    FSystemArmed = false;
}

void TTimer::Tick(std::uint64_t Expiries) {
    if (!FArmed) {
        Disarm();
        return;
    }
    // Ticks missed while the program was busy come as one, due at the
    // latest of them; the system's timer goes on with the one after.
    const std::int64_t interval = FInterval * NsPerMs;
    const std::int64_t due = FDue + static_cast<std::int64_t>(Expiries - 1) * interval;
    FDue = due + interval;
    std::int64_t now = Now();
    FLead.Woke(now - (due - FLeadArmed));
    while (now < due) {
        Pause();
        now = Now();
    }
    if (OnTimer)
        Dispatch([this] { OnTimer(this); });
}
