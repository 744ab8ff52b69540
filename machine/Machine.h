#pragma once
// The simulated one-tape Turing machine: command table, tape, head and state.
#include "machine/AnsiString.h"

#include <cstdint>
#include <vector>

struct TCommand {
    AnsiString CurrentState, ReadColor, WriteColor, NewState, Direction;
};

// How the parser reads one program line (without its line break): a
// comment, or the five fields in order, as many as it finds. A line with
// fewer than five fields is faulty.
struct TLineReading {
    bool Comment = false;
    int Fields = 0;   // 0 to 5
    TCommand Command; // the fields found, the others empty
    AnsiString Rest;  // what follows the fifth field, which the parser ignores
};
TLineReading ReadProgramLine(const AnsiString& Line);

enum TStepOutcome { soHalt, soContinue, soOverflow };

struct TStepResult {
    TStepOutcome Outcome;
    bool MovedRight; // meaningless after soHalt
};

class TMachine {
public:
    static constexpr int MaxCommands = 600, MaxCells = 600;

    TMachine() { BuildIndex(); }

    // Replaces the command table with the program's lines. On failure the
    // previous table is kept whole and Message holds the text to show.
    bool ParseProgram(const std::vector<AnsiString>& Lines, AnsiString& Message);

    TStepResult Step();

    // Sets the state, puts the head on cell 0 and the lines into the cells.
    // Refuses (and changes nothing) when there are MaxCells lines or more.
    bool ResetTape(const AnsiString& NewState, const std::vector<AnsiString>& Lines);

    const AnsiString& Tape(int Cell) const { return FTape[Cell]; }
    int TapeLength() const { return FTapeLength; }
    int HeadPos() const { return FHeadPos; }
    const AnsiString& State() const { return FState; }
    int CommandCount() const { return FCommandCount; }
    const TCommand& Command(int Slot) const { return FCommands[Slot]; }

    // The slot of the instruction a step in State reading Read carries out:
    // the first of slots 0 to CommandCount - 1 with that state and symbol,
    // or -1 when none has them.
    int FindCommand(const AnsiString& State, const AnsiString& Read) const;

private:
    TCommand FCommands[MaxCommands];
    int FCommandCount = 0;
    // The first slot of each state and symbol of the table, so that a step
    // finds its instruction without reading the table from the top. Open
    // addressing; a free place holds -1.
    static constexpr int IndexSize = 2048; // a power of two, over three times MaxCommands
    std::int16_t FIndexSlot[IndexSize];
    std::uint32_t FIndexHash[IndexSize];
    void BuildIndex();
    AnsiString FTape[MaxCells];
    int FTapeLength = 0;
    int FHeadPos = 0;
    AnsiString FState;
};
