#pragma once
// How long before a tick is due the timer asks the system to wake the
// program. Waking takes time of its own (tens of microseconds, more on a
// virtual machine whose processor has gone idle), and at an interval of a
// millisecond that lateness is a tenth of the pace. The lead follows the
// wake-ups measured: it moves towards the lateness that nine wake-ups in ten
// stay within, a step at a time, so one slow wake-up moves it little.
#include <algorithm>
#include <cstdint>

class TWakeLead {
public:
    static constexpr std::int64_t StepNs = 2000;
    static constexpr std::int64_t MaxNs = 300000;

    // The lead for an interval: never more than a quarter of it, so a long
    // lead cannot turn the wait into a busy one.
    std::int64_t For(std::int64_t IntervalNs) const {
        return std::min(FLeadNs, IntervalNs / 4);
    }

    // A wake-up that came LatenessNs after the time asked for.
    void Woke(std::int64_t LatenessNs) {
        // Up by nine steps when later than the lead, down by one when
        // earlier: it settles where nine in ten wake-ups are within it.
        FLeadNs += LatenessNs > FLeadNs ? 9 * StepNs : -StepNs;
        FLeadNs = std::clamp<std::int64_t>(FLeadNs, 0, MaxNs);
    }

    std::int64_t Ns() const { return FLeadNs; }

private:
    std::int64_t FLeadNs = 50000;
};
