// One whole step display (compose, draw on a 389 x 3000 surface, copy to the
// visible one) for a full tape, and a run's typical step, each against a
// plain copy of one such surface.
#include "bench/BenchMain.h"
#include "bench/Sweep.h"
#include "tests/support/PlainPainter.h" // the canvas, and the plain painter beside it
#include "view/TapePicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SurfaceWidth = 389, SurfaceHeight = 3000;

// 599 cells of one- or two-character symbols, the head in the middle row.
const TMachine& FullTape() {
    static const TMachine machine = [] {
        std::vector<AnsiString> cells;
        for (int i = 0; i < TMachine::MaxCells - 1; ++i)
            cells.push_back(i % 3 == 0 ? std::to_string(i % 10) : std::to_string(i % 89 + 10));
        TMachine m;
        m.ResetTape("q1", cells);
        return m;
    }();
    return machine;
}

void BM_StepDisplay(benchmark::State& state) {
    const TMachine& machine = FullTape();
    TCanvas hidden(SurfaceWidth, SurfaceHeight), visible(SurfaceWidth, SurfaceHeight);
    TCanvasOps ops;
    for (auto _ : state) {
        ComposeStepDisplay(machine, SurfaceWidth, SurfaceHeight, ops);
        hidden.Draw(ops);
        const TRect all = visible.ClipRect();
        visible.CopyRect(all, hidden, all);
        benchmark::DoNotOptimize(visible.Surface().constBits());
    }
}
BENCHMARK(BM_StepDisplay)->Unit(benchmark::kMicrosecond)->Repetitions(15);

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A run's typical step: a machine stepped through the sweep, its step picture
// drawn on the hidden surface and the whole surface copied onto the visible
// one, so that consecutive pictures differ as they do in a run. Only the
// drawing and the copy are timed, in real time and, as cpu_us, in CPU time. Two laps bring the tape back to where it
// started, so every repetition measures the same steps.
void BM_SweepStep(benchmark::State& state) {
    TMachine machine;
    AnsiString message;
    if (!machine.ParseProgram(SweepProgram(), message) ||
        !machine.ResetTape(SweepStartState, SweepTape())) {
        state.SkipWithError("the sweep does not load");
        return;
    }
    TCanvas hidden(SurfaceWidth, SurfaceHeight), visible(SurfaceWidth, SurfaceHeight);
    const TRect all = visible.ClipRect();
    TCanvasOps ops;
    ComposeStepDisplay(machine, SurfaceWidth, SurfaceHeight, ops);
    hidden.Draw(ops);
    visible.CopyRect(all, hidden, all);
    double cpuSeconds = 0;
    for (auto _ : state) {
        machine.Step();
        ComposeStepDisplay(machine, SurfaceWidth, SurfaceHeight, ops);
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        hidden.Draw(ops);
        visible.CopyRect(all, hidden, all);
        benchmark::DoNotOptimize(visible.Surface().constBits());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
    }
    state.counters["cpu_us"] =
        benchmark::Counter(cpuSeconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SweepStep)
    ->Iterations(2 * SweepLapSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15);

void BM_CopySurface(benchmark::State& state) {
    const size_t bytes = size_t(SurfaceWidth) * SurfaceHeight * 4;
    std::vector<char> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopySurface)->Unit(benchmark::kMicrosecond)->Repetitions(15);

// The same picture drawn the obvious way with a QPainter, for comparison.
void BM_StepDisplayPlainPainter(benchmark::State& state) {
    const TMachine& machine = FullTape();
    QImage hidden(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    QImage visible(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    TCanvasOps ops;
    for (auto _ : state) {
        ComposeStepDisplay(machine, SurfaceWidth, SurfaceHeight, ops);
        PaintWithQPainter(ops, hidden);
        QPainter copy(&visible);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, hidden);
        copy.end();
        benchmark::DoNotOptimize(visible.constBits());
    }
}
BENCHMARK(BM_StepDisplayPlainPainter)->Unit(benchmark::kMicrosecond)->Repetitions(15);

// Prints as usual and keeps each benchmark's median.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
    TMedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    std::map<std::string, double> Medians, CpuMedians;

    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs) {
            if (run.aggregate_name == "median") {
                Medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                CpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
                // A benchmark that times only part of its loop keeps that
                // part's CPU time as a counter.
                const auto cpu = run.counters.find("cpu_us");
                if (cpu != run.counters.end())
                    CpuMedians[run.run_name.function_name] = cpu->second.value;
            }
        }
        ConsoleReporter::ReportRuns(Runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Repetitions of the two benchmarks take turns, so that a busy machine
    // slows both alike; a flag given on the command line still wins.
    TMedianReporter reporter;
    if (!RunBenchmarks(argc, argv, "--benchmark_enable_random_interleaving=true", reporter))
        return 1;
    const auto step = reporter.Medians.find("BM_StepDisplay");
    const auto copy = reporter.Medians.find("BM_CopySurface");
    if (step != reporter.Medians.end() && copy != reporter.Medians.end() && copy->second > 0) {
        std::printf("step display / copy ratio in CPU time: %.2f\n",
                    reporter.CpuMedians[step->first] / reporter.CpuMedians[copy->first]);
        std::printf("step display / copy ratio: %.2f\n", step->second / copy->second);
    } else
        std::printf("step display / copy ratio: not measured\n");
    const auto sweep = reporter.Medians.find("BM_SweepStep");
    if (sweep != reporter.Medians.end() && copy != reporter.Medians.end() && copy->second > 0) {
        std::printf("typical sweep step (draw and copy) / copy ratio in CPU time: %.3f\n",
                    reporter.CpuMedians[sweep->first] / reporter.CpuMedians[copy->first]);
        std::printf("typical sweep step (draw and copy) / copy ratio: %.3f\n",
                    sweep->second / copy->second);
    } else
        std::printf("typical sweep step (draw and copy) / copy ratio: not measured\n");
    return 0;
}
