#pragma once
// One run of the machine, shared by the window's timer and the command: what
// a step's outcome means for the run, and when a run ends. The command's run
// also proves loops: a configuration (state, head, cells) that comes back
// comes back for ever, since the step depends on nothing else.
#include "machine/Machine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The message of a step that overflows the tape: the program's own words
// since its first version ("table" is its name for the tape), kept as they are.
inline constexpr const char* TableOverflowText = "Table Overflow!!";

enum class TRunEnd {
    Halt,      // no instruction for the state and the symbol under the head
    Overflow,  // "Table Overflow!!"
    StepLimit, // still going after the most steps allowed
    Loops,     // a whole configuration came back
};

// How the run ends after a step with this outcome; nothing while it goes on.
inline std::optional<TRunEnd> RunEndAfter(TStepOutcome Outcome) {
    switch (Outcome) {
    case soHalt:
        return TRunEnd::Halt;
    case soOverflow:
        return TRunEnd::Overflow;
    case soContinue:
        break;
    }
    return std::nullopt;
}

struct TRunResult {
    TRunEnd End = TRunEnd::Halt;
    std::int64_t Steps = 0; // instructions carried out, the overflowing one included
    bool LastMovedRight = false; // the last step's move, which tells the edge of an overflow
    // For Loops: the configuration after CycleStart steps is the one after
    // CycleStart + CycleLength steps (the first such pair).
    std::int64_t CycleStart = 0, CycleLength = 0;
};

// What one step did, for a trace.
struct TStepTrace {
    std::int64_t Number = 0; // from 1
    AnsiString State, Read, Written, NewState;
    int Cell = 0; // under the head before the step
    bool MovedRight = false;
    TStepOutcome Outcome = soContinue;
};

// Called after every step carried out (not after the halting search).
using TStepObserver = std::function<void(const TMachine&, const TStepTrace&)>;

struct TRunLimits {
    explicit TRunLimits(std::int64_t Steps = 10'000'000, bool Loops = true,
                        std::function<void()> Poller = {})
        : MaxSteps(Steps), DetectLoops(Loops), Poll(std::move(Poller)) {}
    std::int64_t MaxSteps;
    bool DetectLoops;
    // Called every 65,536 steps, often enough to stop a long run within a
    // moment (by throwing), seldom enough to cost nothing.
    std::function<void()> Poll;
};

// Runs the machine as it stands until it halts, overflows, comes back to a
// configuration it had (with DetectLoops), or has carried out MaxSteps steps
// without halting (a machine that would halt at its next step has halted).
TRunResult RunMachine(TMachine& Machine, const TRunLimits& Limits,
                      const TStepObserver& Observer = {});

// The symbol a step reads in a cell: an empty cell reads as B.
inline const AnsiString& ReadSymbol(const AnsiString& Cell) {
    static const AnsiString blank = "B";
    return Cell.empty() ? blank : Cell;
}
