#pragma once
// One run of the machine from a reset to its halt, its overflow or the step
// limit, step by step as the window's timer runs it but without the waits.
#include "machine/Machine.h"

#include <QString>
#include <cstdint>
#include <functional>

enum class TRunEnd { Halt, Overflow, StepLimit };

struct TRunResult {
    TRunEnd End = TRunEnd::Halt;
    std::int64_t Steps = 0; // instructions carried out, the overflowing one included
    bool LastMovedRight = false; // the last step's move, which tells the edge of an overflow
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

// Runs the machine as it stands until it halts, overflows, or has carried
// out MaxSteps steps without halting (a machine that would halt at its next
// step has halted). Throws TInterrupted when Ctrl+C asks the command to stop.
TRunResult RunMachine(TMachine& Machine, std::int64_t MaxSteps, const TStepObserver& Observer = {});

// The symbol a step reads in a cell: an empty cell reads as B.
inline const AnsiString& ReadSymbol(const AnsiString& Cell) {
    static const AnsiString blank = "B";
    return Cell.empty() ? blank : Cell;
}

// The tape as *result: lines give it: from cell 0 to the last cell that is
// not blank, a blank cell as B; the symbols run together when each is one
// character, else they are separated by commas, as --cells takes them.
QString TapeText(const TMachine& Machine);
// The same, always run together, as a *result: line is compared.
QString ResultText(const TMachine& Machine);
// The counted cells within Radius of the head, separated by spaces, the
// head's in brackets, a blank as B.
QString TapeAround(const TMachine& Machine, int Radius);
