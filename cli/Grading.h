#pragma once
// Grading student files by a teacher's tests: the tests file's tapes and
// results, or the results of the teacher's own machine (the reference), and
// random tapes on which the student's machine must do what the reference
// does. One report a test, in the tests file's order, the random tapes last.
#include "cli/Check.h"
#include "cli/TestsFile.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// How a machine ended on a tape: what a student's run is compared with.
struct TRunOutcome {
    TRunEnd End = TRunEnd::Halt;
    std::int64_t Steps = 0;
    std::vector<AnsiString> Cells; // counted cells, a blank as an empty cell
    QString State;
    int Head = 0;
    std::int64_t CycleStart = 0, CycleLength = 0;
};

struct TGradingPlan {
    std::vector<TTestCase> Tests;
    std::int64_t MaxSteps = 10'000'000; // where a test gives none
    // The reference's outcome on each test, when a reference is given.
    std::vector<TRunOutcome> Reference;
    // Random tapes, run from RandomState, with the reference's outcomes.
    std::vector<std::vector<AnsiString>> RandomTapes;
    std::vector<TRunOutcome> RandomReference;
    QString RandomState;
    TCompare RandomCompare = TCompare::Exact;
    QString RandomName; // the name of the test they make together
    double RandomPoints = 1;
};

// What the command line asks of a grading.
struct TPlanOptions {
    QString TestsPath;     // empty: no tests file
    QString ReferencePath; // empty: no reference
    int Random = 0;        // random tapes (with a reference)
    std::uint64_t Seed = 1;
    QString Alphabet; // empty: the tests file's
    int RandomLength = 20;
    std::int64_t MaxSteps = 10'000'000;
};

// Reads the tests file, runs the reference and makes the random tapes.
// False, with Error for a usage error ("hw3.tests:4: ..."), when one of
// them fails.
bool MakePlan(const TPlanOptions& Options, const TProgramReader& Reader, TGradingPlan& Plan,
              QString& Error);

// Runs a parsed machine from State on Cells.
TRunOutcome RunOn(TMachine& Machine, const QString& State, const std::vector<AnsiString>& Cells,
                  std::int64_t MaxSteps);

// Runs the reference program on the plan's tests and random tapes. False,
// with Error, when it cannot be read or parsed, or does not halt on a test.
bool RunReference(const TProgramFile& Reference, TGradingPlan& Plan, QString& Error);

// "halted after 12 steps with 0111", "loops forever: ...", ...
QString OutcomeText(const TRunOutcome& Outcome);

// One report a test of the plan (and one for the random tapes, if any),
// with the warnings of the file's program.
TFileReport GradeFile(const TProgramFile& File, const TGradingPlan& Plan);
