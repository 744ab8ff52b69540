#pragma once
// The slips a program's text may hide although it parses (or that explain
// why it does not): unusual characters in a field, a direction other than
// R or L, words after the direction, two instructions for one state and
// symbol, two *state: lines, a written symbol longer than a cell of a tape
// written a character a cell. Warnings never change what the parser
// accepts or what a step does; they only say what it will do.
#include "machine/AnsiString.h"

#include <functional>
#include <vector>

enum class TWarningKind {
    UnusualCharacter,     // in a field other than the direction
    Direction,            // neither R nor L
    ExtraFields,          // words after the direction
    DuplicateInstruction, // a second instruction for the same state and symbol
    SecondState,          // another *state: line with another state
    LongWrittenSymbol,    // more than one character into a one-character cell
};

struct TProgramWarning {
    TWarningKind Kind;
    int Line = 0;       // the line it is about, numbered as the caller asked
    int OtherLine = 0;  // the earlier line a duplicate or a second *state: line repeats; else 0
    AnsiString Detail;  // the warning without its line, e.g. "the direction is r, not R
                        // or L; it moves left"
    AnsiString Text;    // "line 3: " followed by Detail, for a status bar or a report
};

struct TWarningOptions {
    // The tapes the program runs on hold one character a cell (a *tape:
    // line, or Set > Table's lines of one character each): then a written
    // symbol of more characters is a slip.
    bool OneCharacterCells = false;
    // The number a message gives the line of Lines[Index]; Index + 1 (the
    // parser's own numbering) when unset.
    std::function<int(int Index)> LineNumber;
};

// The warnings of a program's lines (as the parser is given them), in the
// order of their lines.
std::vector<TProgramWarning> ProgramWarnings(const std::vector<AnsiString>& Lines,
                                             const TWarningOptions& Options = {});

// The warning that explains best why the parser refuses the line numbered
// Line (a tab or another unusual character where a space should separate
// fields), or nullptr.
const TProgramWarning* WarningForLine(const std::vector<TProgramWarning>& Warnings, int Line);
