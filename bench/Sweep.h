#pragma once
// The program the run benchmarks animate: from the "<" at the left end it
// walks right to the first blank flipping every cell, walks back to the "<"
// and starts again, for ever. Every step changes a cell, the head marker and
// the state text, and the view follows the head down forty rows and back up.
#include "machine/AnsiString.h"

#include <vector>

inline const std::vector<AnsiString>& SweepProgram() {
    static const std::vector<AnsiString> lines{
        "0 0 1 0 R", "0 1 0 0 R", "0 B B 1 L", "1 0 0 1 L", "1 1 1 1 L", "1 < < 0 R",
    };
    return lines;
}

inline const AnsiString SweepStartState = "1";
constexpr int SweepCells = 500;
// One lap: the step off the "<", 500 cells, the blank, 500 cells back.
constexpr int SweepLapSteps = 1 + SweepCells + 1 + SweepCells;

// "<" followed by 500 cells "0", one cell a line as the tape box takes it.
inline std::vector<AnsiString> SweepTape() {
    std::vector<AnsiString> cells{"<"};
    cells.resize(1 + SweepCells, "0");
    return cells;
}
