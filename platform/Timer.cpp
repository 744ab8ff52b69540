#include "platform/Timer.h"

#include "platform/Application.h"
#include "files/Exception.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

constexpr std::int64_t NsPerMs = 1000000;

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

timespec AsTimespec(std::int64_t Ns) {
    return {static_cast<time_t>(Ns / 1000000000LL), static_cast<long>(Ns % 1000000000LL)};
}

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

TTimer::TTimer(QObject* Owner) : QObject(Owner) {
    FFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (FFd < 0)
        throw Exception(QStringLiteral("Cannot create a timer. %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    FNotifier = std::make_unique<QSocketNotifier>(FFd, QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, &TTimer::Tick);
    Restart();
}

TTimer::~TTimer() {
    FNotifier.reset();
    close(FFd);
}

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

// The timerfd is set to wake the program a little before each tick is due
// (the lead), and the tick waits out the rest itself, so that it comes on
// time and never early. Setting the timerfd also drops any expiry not yet
// read, so a tick that was due before the timer was switched on again never
// arrives. Switching off only marks the timer: a tick does that first and
// switches on again at its end, and one call to the system per tick is
// enough. An expiry that comes while the timer is off disarms it then.
void TTimer::Restart() {
    // Intervals beyond the int range never tick: RemainingMs could not
    // report them, and at 24 days and more nobody waits for one anyway.
    FArmed = FEnabled && FInterval != 0 &&
             FInterval <= static_cast<uint32_t>(std::numeric_limits<int>::max());
    if (FArmed) {
        const std::int64_t interval = FInterval * NsPerMs;
        FDue = Now() + interval;
        FLeadArmed = FLead.For(interval);
        itimerspec spec{};
        spec.it_value = AsTimespec(FDue - FLeadArmed);
        spec.it_interval = AsTimespec(interval);
        timerfd_settime(FFd, TFD_TIMER_ABSTIME, &spec, nullptr);
        FSystemArmed = true;
    }
}

void TTimer::Disarm() {
    const itimerspec off{};
    timerfd_settime(FFd, 0, &off, nullptr);
    FSystemArmed = false;
}

void TTimer::Tick() {
    std::uint64_t expiries = 0;
    // Nothing to read: the timer was set again after it became readable.
    if (read(FFd, &expiries, sizeof expiries) != sizeof expiries || expiries == 0)
        return;
    if (!FArmed) {
        Disarm();
        return;
    }
    // Ticks missed while the program was busy come as one, due at the
    // latest of them; the timerfd goes on with the one after.
    const std::int64_t interval = FInterval * NsPerMs;
    const std::int64_t due = FDue + static_cast<std::int64_t>(expiries - 1) * interval;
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
