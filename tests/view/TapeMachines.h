#pragma once
// Machines with a given tape and head position, for drawing tests.
#include "machine/Machine.h"

#include <string>
#include <vector>

// A tape of Cells cells (cell i holds the text of i) in state "q", the head
// moved right to Head by a program that rewrites what it reads.
inline TMachine MachineWithHeadAt(int Cells, int Head, const AnsiString& State = "q") {
    TMachine machine;
    std::vector<AnsiString> lines;
    for (int i = 0; i < Cells; ++i)
        lines.push_back(std::to_string(i));
    std::vector<AnsiString> program;
    for (int i = 0; i < Cells; ++i)
        program.push_back(State + " " + std::to_string(i) + " " + std::to_string(i) + " " + State +
                          " R");
    AnsiString message;
    machine.ParseProgram(program, message);
    machine.ResetTape(State, lines);
    for (int i = 0; i < Head; ++i)
        machine.Step();
    return machine;
}
