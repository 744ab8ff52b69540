#pragma once
// The command's side of a run: the tape as its reports write it.
#include "cli/Interrupt.h"
#include "machine/Run.h"

#include <QString>
#include <cstdint>

// The command's runs prove loops, and stop within a moment of Ctrl+C.
inline TRunResult RunMachine(TMachine& Machine, std::int64_t MaxSteps,
                             const TStepObserver& Observer = {}) {
    return RunMachine(Machine, TRunLimits(MaxSteps, true, StopIfInterrupted), Observer);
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
