#pragma once
// Checking a program file against the *tape: and *result: lines of its
// comments: one verdict a tape, or one for the file when it has no tapes to
// run, and the warnings of its program.
#include "cli/ProgramReading.h"
#include "cli/Runs.h"
#include "cli/TestsFile.h"
#include "machine/ProgramWarnings.h"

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
    Unreadable,  // Load refuses the file, or the system cannot read the path
    Missing,     // no file or folder of that name
    NoPrograms,  // a folder without .txt files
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
// Whether the program was run and gave a wrong end (a failure), rather than
// could not be run at all (an error).
bool RanAndFailed(TVerdict Verdict);

struct TTapeReport {
    QString File;
    int Line = 0;     // the line the verdict is about: the faulty line of a program that
                      // does not parse, else the *tape: line; 0 for none
    int TapeLine = 0; // the *tape: line; 0 for a report on the whole file
    QString Tape;     // as written; empty for a file-wide report
    bool HasTape = false;
    TVerdict Verdict = TVerdict::Pass;
    std::int64_t Steps = -1; // -1 when there was no run
    // The tape it ended with, from cell 0 to the last that is not blank, a
    // blank as B: one entry a cell. Empty without a run.
    std::vector<QString> Final;
    // The *result: line's cells, a character each, without blanks at its end.
    bool HasExpected = false;
    std::vector<QString> Expected;
    QString Message; // why it failed, or what a run ended with; empty for a pass or a halt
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
    double Seconds = 0; // how long the run took
};

inline double Score(const TTapeReport& Report) {
    return Passed(Report.Verdict) ? Report.Points : 0;
}

// "loops forever: the configuration of step N comes back at step M".
QString LoopText(std::int64_t CycleStart, std::int64_t CycleLength);

struct TFileReport {
    QString File;
    std::vector<TTapeReport> Tapes; // at least one
    std::vector<TProgramWarning> Warnings;
};

// A report on a path that is no program to run: missing, unreadable, a
// folder without programs.
TFileReport PathReport(const QString& Path, TVerdict Verdict, const QString& Message);

// Fills Report with what Run left in Machine (steps, tape, state, head) and
// with the verdict of an overflow or of the step limit; a halt gets Halted,
// for the caller to judge further.
void DescribeRun(TTapeReport& Report, const TMachine& Machine, const TRunResult& Run,
                 std::int64_t MaxSteps);

// The warnings of File's program, numbered by the file's lines.
std::vector<TProgramWarning> FileWarnings(const TProgramFile& File);

// Parses File's rows into Machine; on failure Message is the parser's with
// what explains it (an unusual character, an empty line, a wrapped line, the
// length limit), and Line the file's line of the faulty row (0 for a
// refused length).
bool ParseFile(const TProgramFile& File, TMachine& Machine, QString& Message, int& Line,
               const std::vector<TProgramWarning>& Warnings = {});

// One report per *tape: line of a readable file, or one for the whole file.
TFileReport CheckFile(const TProgramFile& File, std::int64_t MaxSteps);
