// quintape-run's speed: steps a second without drawing, on a small program
// and on the longest one the machine takes, and a grading run of 200 files
// of 5 tapes each, reading, laying out, parsing, running and reporting.
#include "cli/Command.h"
#include "cli/Runs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t StepsPerRun = 1 << 20;

void RunSteps(benchmark::State& State, const std::vector<AnsiString>& Program,
              const AnsiString& Start, const std::vector<AnsiString>& Tape) {
    auto machine = std::make_unique<TMachine>();
    AnsiString message;
    if (!machine->ParseProgram(Program, message)) {
        State.SkipWithError(message.c_str());
        return;
    }
    std::int64_t steps = 0;
    for (auto _ : State) {
        machine->ResetTape(Start, Tape);
        // Loops are not looked for: these machines repeat, and the figure is
        // the steps a second of a run that goes the whole way.
        const TRunResult run = RunMachine(*machine, TRunLimits{StepsPerRun, false});
        if (run.End != TRunEnd::StepLimit) {
            State.SkipWithError("the program stopped");
            return;
        }
        steps += run.Steps;
    }
    State.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// A binary counter of 16 digits that wraps round and counts on for ever,
// going to the right end and carrying back to the left: 10 instructions.
void BM_SmallProgram(benchmark::State& State) {
    const std::vector<AnsiString> program{"r < < r R", "r 0 0 r R", "r 1 1 r R", "r > > c L",
                                          "c 1 0 c L", "c 0 1 b L", "c < < r R", "b 0 0 b L",
                                          "b 1 1 b L", "b < < r R"};
    std::vector<AnsiString> tape{"<"};
    tape.insert(tape.end(), 16, "0");
    tape.push_back(">");
    RunSteps(State, program, "r", tape);
}
BENCHMARK(BM_SmallProgram)->Unit(benchmark::kMillisecond);

// The most lines a program may have (599): 299 states of two instructions
// each that the head visits in turn, back and forth over two cells, so a
// search from the top reads half the table a step.
void BM_LongestProgram(benchmark::State& State) {
    constexpr int States = (TMachine::MaxCommands - 2) / 2;
    std::vector<AnsiString> program{"* 299 states in a ring"};
    for (int i = 0; i < States; ++i) {
        const std::string next = "q" + std::to_string((i + 1) % States);
        program.push_back("q" + std::to_string(i) + " 0 0 " + next + " R");
        program.push_back("q" + std::to_string(i) + " 1 1 " + next + " L");
    }
    RunSteps(State, program, "q0", {"0", "1"});
}
BENCHMARK(BM_LongestProgram)->Unit(benchmark::kMillisecond);

// 200 files of unary addition, 5 tapes each, checked as a folder with the
// text report; every line fits the program box.
void BM_Grading200Files5Tapes(benchmark::State& State) {
    QTemporaryDir folder;
    const char* const tapes[][2] = {{"1+1", "11"},
                                    {"11+1", "111"},
                                    {"1+111", "1111"},
                                    {"111+11", "11111"},
                                    {"1111+111", "1111111"}};
    for (int i = 0; i < 200; ++i) {
        std::string text = "* student " + std::to_string(i) + "\n*state:q0\n";
        for (const auto& tape : tapes)
            text += std::string("*tape:") + tape[0] + "\n*result:" + tape[1] + "\n";
        text += "q0 1 1 q0 R\nq0 + 1 q1 R\nq1 1 1 q1 R\nq1 B B q2 L\nq2 1 B h L\n";
        QFile file(
            folder.filePath(QStringLiteral("student%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) < 0) {
            State.SkipWithError("cannot write the files");
            return;
        }
    }
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    for (auto _ : State) {
        if (RunCommand({folder.path()}, nowhere, nowhere) != ExitPassed) {
            State.SkipWithError("a tape failed");
            break;
        }
    }
    std::fclose(nowhere);
    State.counters["files/s"] = benchmark::Counter(200.0 * static_cast<double>(State.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Grading200Files5Tapes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
