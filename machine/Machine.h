#pragma once
// The simulated one-tape Turing machine: command table, tape, head and state.
#include "machine/AnsiString.h"

#include <cstdint>
#include <string>
#include <unordered_map>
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
    // The most cells a tape may be set with (ResetTape refuses MaxCells).
    static constexpr int MaxTapeCells = MaxCells - 1;

    TMachine();

    // Replaces the command table with the program's lines. On failure the
    // previous table is kept whole and Message holds the text to show.
    bool ParseProgram(const std::vector<AnsiString>& Lines, AnsiString& Message);

    TStepResult Step();

    // Sets the state, puts the head on cell 0 and the lines into the cells.
    // Refuses (and changes nothing) when there are MaxCells lines or more.
    bool ResetTape(const AnsiString& NewState, const std::vector<AnsiString>& Lines);

    const AnsiString& Tape(int Cell) const { return FSymbols[FCells[Cell]]; }
    int TapeLength() const { return FTapeLength; }
    int HeadPos() const { return FHeadPos; }
    const AnsiString& State() const { return FStateNames[FState]; }
    int CommandCount() const { return FCommandCount; }
    const TCommand& Command(int Slot) const { return FCommands[Slot]; }

    // The slot of the instruction a step in State reading Read carries out:
    // the first of slots 0 to CommandCount - 1 with that state and symbol,
    // or -1 when none has them.
    int FindCommand(const AnsiString& State, const AnsiString& Read) const;

    // The state and the cells as numbers, for comparing whole configurations
    // cheaply: two cells hold the same text exactly when their codes are
    // equal, and so do two states. The codes keep their meaning until the
    // next ParseProgram or ResetTape.
    int StateCode() const { return FState; }
    const std::uint16_t* CellCodes() const { return FCells; }

    // A configuration to come back to: state, head, tape length and cells.
    struct TSnapshot {
        int State = 0, Head = 0, Length = 0;
        std::uint16_t Cells[MaxCells] = {};
    };
    void Save(TSnapshot& Snapshot) const;
    void Restore(const TSnapshot& Snapshot);

private:
    TCommand FCommands[MaxCommands];
    int FCommandCount = 0;

    // The table compiled for the step: states and symbols become numbers, and
    // the instruction for a state and a symbol read sits at
    // FActions[state * FColumns + symbol]. Symbol 0 is the empty cell; the
    // symbols the table reads come first, so that every other one (written
    // only, or set on the tape only) lies beyond FColumns and halts; likewise
    // the states with instructions come first, FRows of them.
    struct TAction {
        std::int16_t Slot = -1; // -1: no instruction, the machine halts
        std::uint16_t Write = 0;
        std::uint16_t NewState = 0;
        bool Right = false;
    };
    std::vector<TAction> FActions;
    unsigned FRows = 0, FColumns = 1;
    std::vector<AnsiString> FSymbols{AnsiString()};
    std::vector<AnsiString> FStateNames{AnsiString()};
    std::unordered_map<AnsiString, std::uint16_t> FSymbolCodes, FStateCodes;
    // How many symbols and states the table itself names; the tape and the
    // state set by ResetTape add theirs after these.
    std::size_t FTableSymbols = 1, FTableStates = 0;
    void Compile();
    std::uint16_t SymbolCode(const AnsiString& Symbol);
    std::uint16_t StateCodeOf(const AnsiString& State);

    std::uint16_t FCells[MaxCells] = {};
    int FTapeLength = 0;
    int FHeadPos = 0;
    std::uint16_t FState = 0;
};
