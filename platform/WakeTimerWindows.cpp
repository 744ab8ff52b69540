#include "platform/WakeTimer.h"

#include "files/Exception.h"

#include <QWinEventNotifier>
#include <algorithm>
#include <limits>
#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

std::int64_t MonotonicNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const std::int64_t ticks = now.QuadPart;
    return ticks / frequency * 1000000000LL + ticks % frequency * 1000000000LL / frequency;
}

// A waitable timer keeps no count of its expiries, and a wake-up already on
// its way to the event loop when the timer is set again still arrives; both
// are worked out from the time a wake-up comes, measured against the time
// the timer was set for.
struct TWakeTimer::TSystem {
    HANDLE Timer = nullptr;
    std::unique_ptr<QWinEventNotifier> Notifier;
    bool Armed = false;
    std::int64_t NextNs = 0;
    std::int64_t PeriodNs = 0;
};

TWakeTimer::TWakeTimer(std::function<void(std::uint64_t)> OnWake)
    : FSystem(std::make_unique<TSystem>()), FOnWake(std::move(OnWake)) {
    // Without the high-resolution flag (Windows before 10 version 1803) the
    // timer keeps to the system's tick of about 15 ms.
    FSystem->Timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                            TIMER_ALL_ACCESS);
    if (FSystem->Timer == nullptr)
        FSystem->Timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    if (FSystem->Timer == nullptr)
        throw Exception(
            QStringLiteral("Cannot create a timer. Windows error %1").arg(GetLastError()));
    FSystem->Notifier = std::make_unique<QWinEventNotifier>(FSystem->Timer);
    connect(FSystem->Notifier.get(), &QWinEventNotifier::activated, this, [this] {
        TSystem& s = *FSystem;
        if (!s.Armed)
            return;
        const std::int64_t now = MonotonicNs();
        // Set again after this wake-up was signalled: the new one is still
        // to come.
        if (now + s.PeriodNs / 2 < s.NextNs)
            return;
        const std::uint64_t expiries =
            1 + static_cast<std::uint64_t>(std::max<std::int64_t>(now - s.NextNs, 0) / s.PeriodNs);
        s.NextNs += static_cast<std::int64_t>(expiries) * s.PeriodNs;
        FOnWake(expiries);
    });
}

TWakeTimer::~TWakeTimer() {
    FSystem->Notifier.reset();
    CancelWaitableTimer(FSystem->Timer);
    CloseHandle(FSystem->Timer);
}

void TWakeTimer::Arm(std::int64_t FirstNs, std::int64_t PeriodNs) {
    TSystem& s = *FSystem;
    s.Armed = true;
    s.NextNs = FirstNs;
    s.PeriodNs = std::max<std::int64_t>(PeriodNs, 1);
    // A relative due time (negative, in 100 ns): the absolute ones are on
    // the wall clock, which may be set meanwhile. The period is whole
    // milliseconds, as the intervals are.
    LARGE_INTEGER due;
    due.QuadPart = -std::max<std::int64_t>((FirstNs - MonotonicNs()) / 100, 1);
    const LONG periodMs = static_cast<LONG>(
        std::clamp<std::int64_t>(PeriodNs / 1000000, 1, std::numeric_limits<LONG>::max()));
    SetWaitableTimer(s.Timer, &due, periodMs, nullptr, nullptr, FALSE);
}

void TWakeTimer::Disarm() {
    FSystem->Armed = false;
    CancelWaitableTimer(FSystem->Timer);
}
