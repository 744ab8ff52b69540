/*
 * Wakes the event loop through a timerfd watched by a socket notifier. Arm and Disarm only set the
 * descriptor; once it expires it turns readable, and the notifier's handler reads the count of
 * expiries, which resets it, and hands it to FOnWake. MonotonicNs reads the clock the descriptor
 * runs on, so its values can be used for Arm.
 */
#include "platform/WakeTimer.h"

#include "files/Exception.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// The nanosecond part must stay below a second: 1500000000 becomes 1 s and 500000000 ns.
timespec AsTimespec(std::int64_t Ns) {
    return {static_cast<time_t>(Ns / 1000000000LL), static_cast<long>(Ns % 1000000000LL)};
}

} // namespace

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct TWakeTimer::TSystem {
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
};

TWakeTimer::TWakeTimer(std::function<void(std::uint64_t)> OnWake)
    : FSystem(std::make_unique<TSystem>()), FOnWake(std::move(OnWake)) {
    // Non-blocking, so that a read with no expiry waiting fails at once instead of stalling the
    // event loop.
    FSystem->Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (FSystem->Fd < 0)
        throw Exception(QStringLiteral("Cannot create a timer. %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    FSystem->Notifier = std::make_unique<QSocketNotifier>(FSystem->Fd, QSocketNotifier::Read);
    connect(FSystem->Notifier.get(), &QSocketNotifier::activated, this, [this] {
        std::uint64_t expiries = 0;
        // Nothing to read: the timer was set again after it became readable.
        if (read(FSystem->Fd, &expiries, sizeof expiries) != sizeof expiries || expiries == 0)
            return;
        FOnWake(expiries);
    });
}

TWakeTimer::~TWakeTimer() {
    // The notifier goes before the descriptor it watches is closed.
    FSystem->Notifier.reset();
    close(FSystem->Fd);
}

// Setting the timerfd also drops any expiry not yet read.
void TWakeTimer::Arm(std::int64_t FirstNs, std::int64_t PeriodNs) {
    itimerspec spec{};
    spec.it_value = AsTimespec(FirstNs);
    spec.it_interval = AsTimespec(PeriodNs);
    // The first time is absolute, so one already past expires at once. A first time of exactly 0
    // would disarm the timer instead.
    timerfd_settime(FSystem->Fd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void TWakeTimer::Disarm() {
    const itimerspec off{};
    timerfd_settime(FSystem->Fd, 0, &off, nullptr);
}
