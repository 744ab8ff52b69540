// A run without drawing against the same machine written in plain C (states
// and symbols small numbers, a flat table, the tape an array of bytes), on a
// binary counter that counts up for ever: it never comes back to a
// configuration, so loop detection costs its full price and never cuts the
// run short. Both machines run in the same iteration; the counter "ratio" is
// the plain C machine's processor time over Quintape's (1 would be as fast).
#include "machine/Run.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#ifndef _WIN32
#include <time.h>
#endif
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t StepsPerRun = 1 << 20;

// The counter, lowest digit first from cell 1; cell 0 holds the mark S that
// turns the carry back. inc: a 1 becomes 0 and the carry moves right, a 0 or
// a blank becomes 1; back: walk left to the mark, where the run starts.
const std::vector<AnsiString> CounterProgram{
    "inc 1 0 inc R", "inc 0 1 back L", "inc B 1 back L",
    "back 0 0 back L", "back 1 1 back L", "back S S inc R",
};

// The thread's own processor time where the system keeps it, so that other
// programs on a busy machine do not tilt the ratio; else the wall clock.
double Seconds() {
#ifndef _WIN32
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#else
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

namespace plain {

enum { Blank, Zero, One, Mark, Symbols };
enum { Inc, Back, States };

struct Action {
    unsigned char defined, write, right, next;
};

struct Machine {
    Action table[States][Symbols];
    unsigned char tape[600];
    int head, length, state;
};

void Reset(struct Machine* m) {
    static const Action none = {0, 0, 0, 0};
    for (int s = 0; s < States; ++s)
        for (int c = 0; c < Symbols; ++c)
            m->table[s][c] = none;
    m->table[Inc][One] = Action{1, Zero, 1, Inc};
    m->table[Inc][Zero] = Action{1, One, 0, Back};
    m->table[Inc][Blank] = Action{1, One, 0, Back};
    m->table[Back][Zero] = Action{1, Zero, 0, Back};
    m->table[Back][One] = Action{1, One, 0, Back};
    m->table[Back][Mark] = Action{1, Mark, 1, Inc};
    for (int i = 0; i < 600; ++i)
        m->tape[i] = Blank;
    m->tape[0] = Mark;
    m->head = 0;
    m->length = 1;
    m->state = Back;
}

// 0 halt, 1 goes on, 2 overflow: the same step as Quintape's.
int Step(struct Machine* m) {
    const Action* a = &m->table[m->state][m->tape[m->head]];
    if (!a->defined)
        return 0;
    m->tape[m->head] = a->write;
    if (m->head >= m->length)
        m->length = m->head + 1;
    m->state = a->next;
    if (a->right ? m->head == 599 : m->head == 0)
        return 2;
    m->head += a->right ? 1 : -1;
    if (m->head >= m->length)
        ++m->length;
    return m->length >= 600 ? 2 : 1;
}

std::int64_t Run(struct Machine* m, std::int64_t most) {
    std::int64_t steps = 0;
    while (steps < most) {
        const int outcome = Step(m);
        if (outcome == 0)
            break;
        ++steps;
        if (outcome == 2)
            break;
    }
    return steps;
}

} // namespace plain

std::unique_ptr<TMachine> Counter(benchmark::State& State) {
    auto machine = std::make_unique<TMachine>();
    AnsiString message;
    if (!machine->ParseProgram(CounterProgram, message))
        State.SkipWithError(message.c_str());
    return machine;
}

void CompareWithPlainC(benchmark::State& State, bool DetectLoops) {
    const auto machine = Counter(State);
    auto c = std::make_unique<plain::Machine>();
    double plainTime = 0, quintapeTime = 0;
    for (auto _ : State) {
        const double t0 = Seconds();
        plain::Reset(c.get());
        const std::int64_t plainSteps = plain::Run(c.get(), StepsPerRun);
        const double t1 = Seconds();
        machine->ResetTape("back", {"S"});
        const TRunResult run = RunMachine(*machine, TRunLimits{StepsPerRun, DetectLoops});
        const double t2 = Seconds();
        benchmark::DoNotOptimize(c->tape);
        if (run.End != TRunEnd::StepLimit || run.Steps != plainSteps) {
            State.SkipWithError("the two machines ran differently");
            return;
        }
        plainTime += t1 - t0;
        quintapeTime += t2 - t1;
    }
    State.counters["ratio"] = plainTime / quintapeTime;
    // Quintape's steps a second, its own time only.
    State.counters["steps/s"] = static_cast<double>(StepsPerRun) *
                                static_cast<double>(State.iterations()) / quintapeTime;
}

void BM_CounterWithLoopDetection(benchmark::State& State) {
    CompareWithPlainC(State, true);
}
BENCHMARK(BM_CounterWithLoopDetection)->Unit(benchmark::kMillisecond);

void BM_CounterWithoutLoopDetection(benchmark::State& State) {
    CompareWithPlainC(State, false);
}
BENCHMARK(BM_CounterWithoutLoopDetection)->Unit(benchmark::kMillisecond);

// Quintape's own step as the window's tick calls it, with nothing around it.
void BM_CounterSteps(benchmark::State& State) {
    const auto machine = Counter(State);
    for (auto _ : State) {
        machine->ResetTape("back", {"S"});
        for (std::int64_t i = 0; i < StepsPerRun; ++i)
            benchmark::DoNotOptimize(machine->Step());
    }
    State.counters["steps/s"] = benchmark::Counter(
        static_cast<double>(StepsPerRun) * static_cast<double>(State.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CounterSteps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
