// Step on a full table whose matching instruction is the last one, and the
// parse of the longest program the machine takes.
#include "machine/Machine.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int LongestProgram = TMachine::MaxCommands - 1;

std::vector<AnsiString> ProgramWithLastMatch() {
    std::vector<AnsiString> lines;
    for (int i = 0; i < LongestProgram - 2; ++i)
        lines.push_back(AnsiString("q").append(std::to_string(i)).append(" 1 X q0 R"));
    // Only the last two lines ever match, and they walk the head back and
    // forth over two cells forever, so every step searches the whole table.
    lines.push_back("a 1 1 b R");
    lines.push_back("b 1 1 a L");
    return lines;
}

void BM_StepLastInstruction(benchmark::State& state) {
    const auto lines = ProgramWithLastMatch();
    TMachine machine;
    AnsiString message;
    if (!machine.ParseProgram(lines, message))
        state.SkipWithError(message.c_str());
    machine.ResetTape("a", {"1", "1"});
    for (auto _ : state) {
        TStepResult result = machine.Step();
        benchmark::DoNotOptimize(result);
    }
    if (machine.Step().Outcome != soContinue)
        state.SkipWithError("the ping-pong program stopped");
}
BENCHMARK(BM_StepLastInstruction);

void BM_ParseLongestProgram(benchmark::State& state) {
    const auto lines = ProgramWithLastMatch();
    TMachine machine;
    AnsiString message;
    for (auto _ : state) {
        bool ok = machine.ParseProgram(lines, message);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ParseLongestProgram);

} // namespace

BENCHMARK_MAIN();
