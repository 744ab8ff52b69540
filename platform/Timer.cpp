#include "platform/Timer.h"

#include "platform/Application.h"
#include "platform/Exception.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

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
    itimerspec now{};
    timerfd_gettime(FFd, &now);
    return static_cast<int>(now.it_value.tv_sec * 1000 + now.it_value.tv_nsec / 1000000);
}

// Setting the timerfd also drops any expiry not yet read, so a tick that
// was due before the timer was switched on again never arrives. Switching
// off only marks the timer: a tick does that first and switches on again at
// its end, and one call to the system per tick is enough. An expiry that
// comes while the timer is off disarms it then.
void TTimer::Restart() {
    // Intervals beyond the int range never tick: RemainingMs could not
    // report them, and at 24 days and more nobody waits for one anyway.
    FArmed = FEnabled && FInterval != 0 &&
             FInterval <= static_cast<uint32_t>(std::numeric_limits<int>::max());
    if (FArmed) {
        itimerspec spec{};
        spec.it_value.tv_sec = FInterval / 1000;
        spec.it_value.tv_nsec = static_cast<long>(FInterval % 1000) * 1000000;
        spec.it_interval = spec.it_value;
        timerfd_settime(FFd, 0, &spec, nullptr);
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
    if (read(FFd, &expiries, sizeof expiries) != sizeof expiries)
        return;
    if (!FArmed) {
        Disarm();
        return;
    }
    if (OnTimer)
        Dispatch([this] { OnTimer(this); });
}
