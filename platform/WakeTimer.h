#pragma once
// The system timer under TTimer: wakes the event loop at a given time on the
// monotonic clock, and then every period, each wake-up a message like any
// other, also inside modal loops. Linux has a timerfd, which keeps the time
// to the microsecond; Windows a high-resolution waitable timer.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

// The monotonic clock the wake-ups are measured on, in nanoseconds.
std::int64_t MonotonicNs();

class TWakeTimer : public QObject {
public:
    // OnWake receives how many wake-ups came due since the last one it
    // received (more than one when the program was busy).
    explicit TWakeTimer(std::function<void(std::uint64_t Expiries)> OnWake);
    ~TWakeTimer() override;

    // Wakes at FirstNs (MonotonicNs) and every PeriodNs after it. Arming
    // again drops any wake-up not yet received.
    void Arm(std::int64_t FirstNs, std::int64_t PeriodNs);
    void Disarm();

private:
    struct TSystem;
    std::unique_ptr<TSystem> FSystem;
    std::function<void(std::uint64_t)> FOnWake;
};
