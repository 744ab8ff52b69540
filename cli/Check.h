#pragma once
// Checking a program file against the *tape: and *result: lines of its
// comments: one verdict a tape, or one for the file when it has no tapes to
// run.
#include "cli/ProgramReading.h"
#include "cli/Runs.h"
#include "cli/TestsFile.h"

#include <QString>
#include <cstdint>
#include <vector>

enum class TVerdict {
    Pass,
    Wrong,       // halted with another tape
    Overflow,    // "Table Overflow!!"
    Loops,       // came back to a configuration it had: runs for ever
    StepLimit,   // did not halt within the step limit
    ParseError,  // the program does not parse
    Unreadable,  // Load refuses the file
    NoTapes,     // no *tape: line
    NoResult,    // a *tape: line without its *result:
    NoState,     // no *state: line
    TapeTooLong, // more cells than Set > Table takes
    Halted,      // a run with no result to compare with (run mode)
};

// The verdict's name in JSON and JUnit ("pass", "wrong", ...).
const char* VerdictKey(TVerdict Verdict);
// As the text report says it ("pass", "wrong result", ...).
const char* VerdictText(TVerdict Verdict);
inline bool Passed(TVerdict Verdict) {
    return Verdict == TVerdict::Pass || Verdict == TVerdict::Halted;
}

struct TTapeReport {
    QString File;
    int Line = 0; // the *tape: line's, or the faulty line's; 0 for none
    QString Tape; // as written; empty for a file-wide report
    bool HasTape = false;
    TVerdict Verdict = TVerdict::Pass;
    std::int64_t Steps = -1; // -1 when there was no run
    QString Final;           // the tape it halted with (TapeText); empty without a run
    QString Message;         // why it failed, or what a run ended with
    // A run's end, for the run report.
    QString State;
    int Head = 0;
    // For Loops: the configuration after CycleStart steps comes back after
    // CycleStart + CycleLength steps.
    std::int64_t CycleStart = 0, CycleLength = 0;
    // The test's name and worth, for the grading formats: a *tape: line is
    // "tape TEXT", worth one point.
    QString Name;
    bool FromTestsFile = false; // Name is then the teacher's, and Line 0
    double Points = 1;
    THidden Hidden = THidden::No;
};

inline double Score(const TTapeReport& Report) {
    return Passed(Report.Verdict) ? Report.Points : 0;
}

// "loops forever: the configuration of step N comes back at step M".
QString LoopText(std::int64_t CycleStart, std::int64_t CycleLength);

// Fills Report with what Run left in Machine (steps, tape, state, head) and
// with the verdict of an overflow or of the step limit; a halt gets Halted,
// for the caller to judge further.
void DescribeRun(TTapeReport& Report, const TMachine& Machine, const TRunResult& Run,
                 std::int64_t MaxSteps);

// Parses File's rows into Machine; on failure Message is the parser's,
// with the wrap note where a line wraps, and Line the file's line of the
// faulty row (0 for a refused length).
bool ParseFile(const TProgramFile& File, TMachine& Machine, QString& Message, int& Line);

// One report per *tape: line of a readable file, or one for the whole file.
std::vector<TTapeReport> CheckFile(const TProgramFile& File, std::int64_t MaxSteps);
