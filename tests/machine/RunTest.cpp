// A run to its end: halt, overflow, step limit, or a configuration that comes
// back. Where a loop is reported, it is checked against a run that keeps
// every configuration it passes.
#include "machine/Run.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<AnsiString>;

std::unique_ptr<TMachine> Make(const Lines& Program, const AnsiString& State, const Lines& Tape) {
    auto machine = std::make_unique<TMachine>();
    AnsiString message;
    EXPECT_TRUE(machine->ParseProgram(Program, message)) << message;
    EXPECT_TRUE(machine->ResetTape(State, Tape));
    return machine;
}

// State, head and every cell's text, blanks read as B.
std::string Configuration(const TMachine& Machine) {
    std::string key = Machine.State() + '\n' + std::to_string(Machine.HeadPos()) + '\n';
    for (int i = 0; i < TMachine::MaxCells; ++i)
        key += ReadSymbol(Machine.Tape(i)) + '\x1f';
    return key;
}

struct TFirstRepeat {
    std::int64_t Start = -1, Length = 0;
};

// The first step whose configuration has been seen before, by keeping them all.
TFirstRepeat FirstRepeat(TMachine& Machine, std::int64_t Limit) {
    std::map<std::string, std::int64_t> seen;
    for (std::int64_t step = 0; step <= Limit; ++step) {
        const auto [place, added] = seen.emplace(Configuration(Machine), step);
        if (!added)
            return {place->second, step - place->second};
        if (Machine.Step().Outcome != soContinue)
            return {};
    }
    return {};
}

struct TLoopCase {
    const char* Name;
    Lines Program;
    AnsiString State;
    Lines Tape;
};

void PrintTo(const TLoopCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LoopTest : public testing::TestWithParam<TLoopCase> {};

TEST_P(LoopTest, FindsTheFirstConfigurationThatComesBack) {
    const TLoopCase& c = GetParam();
    auto machine = Make(c.Program, c.State, c.Tape);
    auto copy = std::make_unique<TMachine>(*machine);
    const TFirstRepeat expected = FirstRepeat(*copy, 200000);
    ASSERT_GE(expected.Start, 0) << "the case does not loop";

    int observed = 0;
    const TRunResult run = RunMachine(*machine, TRunLimits{10'000'000, true},
                                      [&](const TMachine&, const TStepTrace&) { ++observed; });
    EXPECT_EQ(run.End, TRunEnd::Loops);
    EXPECT_EQ(run.CycleStart, expected.Start);
    EXPECT_EQ(run.CycleLength, expected.Length);
    // Found within a few lengths of the loop's end, not at the step limit.
    EXPECT_GE(run.Steps, run.CycleStart + run.CycleLength);
    EXPECT_LE(run.Steps, 3 * (run.CycleStart + run.CycleLength) + 2);
    EXPECT_EQ(observed, run.Steps);
}

Lines CountingTape(int Digits) {
    Lines tape{"<"};
    tape.insert(tape.end(), static_cast<std::size_t>(Digits), "0");
    tape.push_back(">");
    return tape;
}

// A counter of fixed width that wraps round to all zeros and counts on.
const Lines WrappingCounter{"r < < r R", "r 0 0 r R", "r 1 1 r R", "r > > c L", "c 1 0 c L",
                            "c 0 1 b L", "c < < r R", "b 0 0 b L", "b 1 1 b L", "b < < r R"};

INSTANTIATE_TEST_SUITE_P(
    Machines, LoopTest,
    testing::Values(
        TLoopCase{"BackAndForthAtOnce", {"a 1 1 b R", "b 1 1 a L"}, "a", {"1", "1"}},
        TLoopCase{"StandsStillInAState", {"a 1 1 b R", "b B B a L"}, "a", {"1"}},
        // Walks right over 40 cells, marking them, then bounces between the
        // last two: the loop starts late.
        TLoopCase{"WalksThenBounces",
                  {"w 1 X w R", "w B B p L", "p X Y q R", "q B B p L", "p Y X q R"},
                  "w",
                  Lines(40, "1")},
        // Rewrites cells on the way, so that only the whole tape tells the
        // configurations apart: a cycle of 4 cells flipping between two
        // symbols, period 2 passes.
        TLoopCase{"FlipsAHalfTape",
                  {"r 0 1 r R", "r 1 0 r R", "r E E l L", "l 0 0 l L", "l 1 1 l L", "l S S r R"},
                  "l",
                  {"S", "0", "1", "0", "0", "E"}},
        TLoopCase{"CounterOf6DigitsWrapsRound", WrappingCounter, "r", CountingTape(6)}),
    [](const testing::TestParamInfo<TLoopCase>& Info) { return Info.param.Name; });

// No false loop: machines that never come back either halt (however long
// they take), overflow, or reach the step limit.
struct TNoLoopCase {
    const char* Name;
    Lines Program;
    AnsiString State;
    Lines Tape;
    std::int64_t MaxSteps;
    TRunEnd End;
};

void PrintTo(const TNoLoopCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class NoLoopTest : public testing::TestWithParam<TNoLoopCase> {};

TEST_P(NoLoopTest, EndsAsTheMachineDoes) {
    const TNoLoopCase& c = GetParam();
    auto machine = Make(c.Program, c.State, c.Tape);
    auto plain = std::make_unique<TMachine>(*machine);
    const TRunResult run = RunMachine(*machine, TRunLimits{c.MaxSteps, true});
    const TRunResult without = RunMachine(*plain, TRunLimits{c.MaxSteps, false});
    EXPECT_EQ(run.End, c.End);
    EXPECT_EQ(run.Steps, without.Steps);
    EXPECT_EQ(without.End, c.End);
    EXPECT_EQ(Configuration(*machine), Configuration(*plain));
}

// A counter that counts up for ever, lowest digit first, its tape growing.
const Lines EndlessCounter{"inc 1 0 inc R",   "inc 0 1 back L",  "inc B 1 back L",
                           "back 0 0 back L", "back 1 1 back L", "back S S inc R"};
// The same counter that halts when the carry reaches the end mark E.
const Lines CounterToTheEnd{"inc 1 0 inc R",   "inc 0 1 back L",  "back 0 0 back L",
                            "back 1 1 back L", "back S S inc R"};

Lines ZerosBetweenMarks(int Digits) {
    Lines tape{"S"};
    tape.insert(tape.end(), static_cast<std::size_t>(Digits), "0");
    tape.push_back("E");
    return tape;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, NoLoopTest,
    testing::Values(
        TNoLoopCase{"CountsForEver", EndlessCounter, "back", {"S"}, 300000, TRunEnd::StepLimit},
        // 2^12 increments: tens of thousands of steps through configurations
        // that differ in one far cell only.
        TNoLoopCase{"CountsTo4096AndHalts", CounterToTheEnd, "back", ZerosBetweenMarks(12),
                    10'000'000, TRunEnd::Halt},
        TNoLoopCase{"GrowsTheTapeToOverflow", {"a B 1 a R"}, "a", {}, 10'000'000,
                    TRunEnd::Overflow},
        // Writes the same symbol back and forth while one cell further on
        // keeps changing: close to a loop, never one.
        TNoLoopCase{"AlmostBounces", {"a 1 1 b R", "b B 1 a L", "b 1 1 c R", "c B 1 a L"},
                    "a",
                    {"1"},
                    10'000'000,
                    TRunEnd::Overflow}),
    [](const testing::TestParamInfo<TNoLoopCase>& Info) { return Info.param.Name; });

TEST(Run, StepLimitBeforeTheLoopIsFoundIsTheStepLimit) {
    auto machine = Make({"w 1 X w R", "w B B p L", "p X Y q R", "q B B p L", "p Y X q R"}, "w",
                        Lines(40, "1"));
    const TRunResult run = RunMachine(*machine, TRunLimits{30, true});
    EXPECT_EQ(run.End, TRunEnd::StepLimit);
    EXPECT_EQ(run.Steps, 30);
}

// The step's numbers for states and symbols are laid out afresh by each
// parse and reset; the texts on the tape must survive that.
TEST(Run, TapeKeepsItsTextsThroughANewProgram) {
    auto machine = Make({"q 1 2 q R"}, "start", {"x", "B", "", "1"});
    AnsiString message;
    ASSERT_TRUE(machine->ParseProgram({"start x y s R", "s B z s R", "s 1 w t L"}, message));
    EXPECT_EQ(machine->Tape(0), "x");
    EXPECT_EQ(machine->Tape(1), "B"); // the text B, not an empty cell
    EXPECT_EQ(machine->State(), "start");
    const TRunResult run = RunMachine(*machine, TRunLimits{100, true});
    EXPECT_EQ(run.End, TRunEnd::Halt);
    EXPECT_EQ(run.Steps, 4);
    const Lines expected{"y", "z", "z", "w"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(machine->Tape(i), expected[static_cast<std::size_t>(i)]) << "cell " << i;
    EXPECT_EQ(machine->State(), "t");
}

} // namespace
