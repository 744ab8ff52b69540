// How late a 1 ms timer ticks when, as in a run, each tick switches it off
// first and on again at its end: the time from switching on to the next
// tick, over many ticks. As the repaint of a step does, work posted by the
// tick runs after it, before the event loop waits; the argument is how long
// that work takes, in microseconds.
#include "bench/BenchMain.h"
#include "platform/Application.h"
#include "platform/Timer.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int Ticks = 1000;
// Only keeps a broken timer from hanging the benchmark.
constexpr int LimitMs = 60000;

double Micro(TClock::duration D) {
    return std::chrono::duration<double, std::micro>(D).count();
}

// The value below which the given share of the sorted values lies.
double Quantile(const std::vector<double>& Sorted, double Share) {
    return Sorted[static_cast<size_t>(Share * static_cast<double>(Sorted.size() - 1))];
}

void BM_OneMsTimerSwitchedOnAtTheEndOfATick(benchmark::State& state) {
    const auto work = std::chrono::microseconds(state.range(0));
    std::vector<double> delays;
    delays.reserve(Ticks);
    for (auto _ : state) {
        delays.clear();
        TTimer timer;
        timer.SetEnabled(false);
        timer.SetInterval(1);
        QEventLoop loop;
        TClock::time_point switchedOn;
        bool inTick = false; // the first switch-on happens outside any tick
        timer.OnTimer = [&](TObject*) {
            const TClock::time_point ticked = TClock::now();
            timer.SetEnabled(false);
            if (inTick)
                delays.push_back(Micro(ticked - switchedOn));
            inTick = true;
            if (delays.size() == Ticks) {
                loop.quit();
                return;
            }
            switchedOn = TClock::now();
            timer.SetEnabled(true);
            if (work.count() > 0)
                QMetaObject::invokeMethod(
                    &loop,
                    [work] {
                        const TClock::time_point start = TClock::now();
                        while (TClock::now() - start < work) {
                        }
                    },
                    Qt::QueuedConnection);
        };
        QTimer::singleShot(LimitMs, &loop, &QEventLoop::quit);
        switchedOn = TClock::now();
        timer.SetEnabled(true);
        loop.exec();
        if (delays.size() != Ticks) {
            state.SkipWithError("the timer did not tick often enough");
            break;
        }
        std::sort(delays.begin(), delays.end());
        const double median = Quantile(delays, 0.5);
        state.SetIterationTime(median / 1e6);
        state.counters["median_us"] = median;
        state.counters["p10_us"] = Quantile(delays, 0.1);
        state.counters["p90_us"] = Quantile(delays, 0.9);
    }
}
BENCHMARK(BM_OneMsTimerSwitchedOnAtTheEndOfATick)
    ->Arg(0)
    ->Arg(300)
    ->Arg(600)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each argument's median of the ticks' medians.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
    TMedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    std::map<int, double> Medians; // by the benchmark's argument

    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs) {
            const auto median = run.counters.find("median_us");
            if (median != run.counters.end() &&
                (run.aggregate_name == "median" ||
                 (run.run_type == Run::RT_Iteration && run.repetitions <= 1)))
                Medians[std::stoi(run.run_name.args)] = median->second.value;
        }
        ConsoleReporter::ReportRuns(Runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    TMedianReporter reporter;
    if (!RunBenchmarks(argc, argv, "--benchmark_repetitions=5", reporter))
        return 1;
    for (const auto& [work, median] : reporter.Medians)
        std::printf("Timer 1 ms, switched on at the end of a tick, %d us of work after it: "
                    "median %.2f ms to the next tick\n",
                    work, median / 1000.0);
    return 0;
}
