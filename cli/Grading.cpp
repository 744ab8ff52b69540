/*
 * Grades program files against a plan of tests. MakePlan comes first: it reads the tests file,
 * makes the random tapes and, when a reference program is given, has RunReference store that
 * program's outcomes in the plan. GradeFile then takes the plan unchanged for a student file, runs
 * its machine on the same tapes and compares. Outcomes are matched to tests and random tapes by
 * index, so those lists must keep their order and length once the reference has run.
 */
#include "cli/Grading.h"

#include "cli/RandomTapes.h"
#include "cli/Reports.h"
#include "platform/AnsiText.h"

#include <QStringList>
#include <memory>

namespace {

// Blanks become empty strings here, the form in which tapes are compared and stored in a
// TRunOutcome.
std::vector<AnsiString> CountedCells(const TMachine& Machine) {
    std::vector<AnsiString> cells;
    for (int i = 0; i < Machine.TapeLength(); ++i)
        cells.push_back(Machine.Tape(i) == "B" ? AnsiString() : Machine.Tape(i));
    return cells;
}

// Cells as the reports show them: a blank as B, none after the last symbol.
std::vector<QString> ShownCells(std::vector<AnsiString> Cells) {
    // Accepts both forms of a blank, empty and B. Blanks before the last symbol stay: "", 1, "" is
    // shown as B, 1.
    while (!Cells.empty() && (Cells.back().empty() || Cells.back() == "B"))
        Cells.pop_back();
    std::vector<QString> shown;
    for (const AnsiString& cell : Cells)
        shown.push_back(cell.empty() ? QStringLiteral("B") : FromAnsi(cell));
    return shown;
}

// A test's own limit wins over the plan's. The reference and the student's machine both get their
// limit here, so they run under the same one.
std::int64_t StepsFor(const TTestCase& Test, const TGradingPlan& Plan) {
    return Test.MaxSteps.value_or(Plan.MaxSteps);
}

// Sets what is known before a run. The verdict is still the default Pass, so GradeFile must
// overwrite it before it keeps the report.
TTapeReport ReportFor(const TProgramFile& File, const TTestCase& Test) {
    TTapeReport report;
    report.File = File.Path;
    report.Tape = Test.Tape;
    report.HasTape = true;
    report.Name = Test.Name;
    report.FromTestsFile = true;
    report.Points = Test.Points;
    report.Hidden = Test.Hidden;
    return report;
}

// Why a halted run fails its test, or nothing when it passes.
QString Mismatch(const TMachine& Machine, const TTestCase& Test,
                 const std::vector<AnsiString>& Expected) {
    // The checks do not stop at the first fault, so one message can name a wrong tape, state and
    // head together. State and head count only when the test asks for them.
    QStringList faults;
    if (!TapesMatch(CountedCells(Machine), Expected, Test.Compare))
        faults << QStringLiteral("expected %1").arg(TapeForReport(Expected));
    if (Test.HaltState && FromAnsi(Machine.State()) != *Test.HaltState)
        faults << QStringLiteral("expected the halt in state %1, not %2")
                      .arg(*Test.HaltState, FromAnsi(Machine.State()));
    if (Test.Head && Machine.HeadPos() != *Test.Head)
        faults << QStringLiteral("expected the head on cell %1, not %2")
                      .arg(*Test.Head)
                      .arg(Machine.HeadPos());
    return faults.join(QStringLiteral("; "));
}

// Two runs agree when they end the same way and, for a halt, leave matching tapes. Steps, states
// and the place of a cycle do not count: two machines that loop agree even if their cycles differ,
// but a loop and a reached step limit do not.
bool SameOutcome(const TRunOutcome& Got, const TRunOutcome& Expected, TCompare Compare) {
    if (Got.End != Expected.End)
        return false;
    return Got.End != TRunEnd::Halt || TapesMatch(Got.Cells, Expected.Cells, Compare);
}

// One report for all the random tapes together: a single difference costs all its points. Machine
// must already hold the parsed program unless Failed is given, in which case it is not touched.
TTapeReport RandomReport(const TProgramFile& File, const TGradingPlan& Plan, TMachine* Machine,
                         const TTapeReport* Failed) {
    TTapeReport report;
    report.File = File.Path;
    report.Name = Plan.RandomName;
    report.FromTestsFile = true;
    report.Points = Plan.RandomPoints;
    if (Failed) {
        report.Verdict = Failed->Verdict;
        report.Message = Failed->Message;
        report.Line = Failed->Line;
        return report;
    }
    constexpr int Shown = 3;
    int differ = 0;
    QStringList shown;
    for (std::size_t i = 0; i < Plan.RandomTapes.size(); ++i) {
        // The limit must be the one RunReference used for these tapes, or a slow machine could end
        // differently from an equally slow reference.
        const TRunOutcome got = RunOn(*Machine, Plan.RandomState, Plan.RandomTapes[i], Plan.MaxSteps);
        const TRunOutcome& expected = Plan.RandomReference[i];
        if (SameOutcome(got, expected, Plan.RandomCompare))
            continue;
        // Counts every difference but describes the first three: with 5 of 20 tapes wrong, the
        // message says 5 of 20 and lists three.
        if (++differ <= Shown) {
            const QString tape = TapeForReport(Plan.RandomTapes[i]);
            shown << QStringLiteral("tape %1: the reference %2, this machine %3")
                         .arg(tape.isEmpty() ? QStringLiteral("(empty)") : tape,
                              OutcomeText(expected), OutcomeText(got));
        }
    }
    if (differ == 0) {
        report.Verdict = TVerdict::Pass;
        return report;
    }
    report.Verdict = TVerdict::Wrong;
    report.Message = QStringLiteral("differs from the reference on %1 of %2 tapes, the shortest "
                                    "first: %3")
                         .arg(differ)
                         .arg(Plan.RandomTapes.size())
                         .arg(shown.join(QStringLiteral("; ")));
    return report;
}

} // namespace

// Puts the machine on the given state and tape before it runs, so one parsed machine serves many
// tapes in turn. The outcome holds copies, as the next run changes the machine.
TRunOutcome RunOn(TMachine& Machine, const QString& State, const std::vector<AnsiString>& Cells,
                  std::int64_t MaxSteps) {
    Machine.ResetTape(ToAnsi(State), Cells);
    const TRunResult run = RunMachine(Machine, MaxSteps);
    TRunOutcome outcome;
    outcome.End = run.End;
    outcome.Steps = run.Steps;
    outcome.Cells = CountedCells(Machine);
    outcome.State = FromAnsi(Machine.State());
    outcome.Head = Machine.HeadPos();
    outcome.CycleStart = run.CycleStart;
    outcome.CycleLength = run.CycleLength;
    return outcome;
}

QString OutcomeText(const TRunOutcome& Outcome) {
    const QString tape = TapeForReport(Outcome.Cells);
    switch (Outcome.End) {
    case TRunEnd::Halt:
        return QStringLiteral("halts after %1 with %2")
            .arg(Counted(Outcome.Steps, "step", "steps"),
                 tape.isEmpty() ? QStringLiteral("an empty tape") : tape);
    case TRunEnd::Overflow:
        return QStringLiteral("overflows the tape (%1) after %2")
            .arg(QString::fromLatin1(TableOverflowText), Counted(Outcome.Steps, "step", "steps"));
    case TRunEnd::Loops:
        // A loop is told by its cycle and not by the steps run, which say only when it was
        // noticed.
        return LoopText(Outcome.CycleStart, Outcome.CycleLength);
    case TRunEnd::StepLimit:
        return QStringLiteral("does not halt within %1").arg(Counted(Outcome.Steps, "step", "steps"));
    }
    return {};
}

// Needs the plan's tests, random tapes and step limits in place. On failure Error names the
// program, and the plan may hold some of the outcomes, so it should not be used.
bool RunReference(const TProgramFile& Reference, TGradingPlan& Plan, QString& Error) {
    if (!Reference.Readable) {
        Error = QStringLiteral("%1: %2").arg(Reference.Path, Reference.Refusal);
        return false;
    }
    auto machine = std::make_unique<TMachine>();
    QString message;
    int line = 0;
    if (!ParseFile(Reference, *machine, message, line)) {
        Error = line > 0 ? QStringLiteral("%1:%2: %3").arg(Reference.Path).arg(line).arg(message)
                         : QStringLiteral("%1: %2").arg(Reference.Path, message);
        return false;
    }
    Plan.Reference.clear();
    for (const TTestCase& test : Plan.Tests) {
        Plan.Reference.push_back(RunOn(*machine, test.State, test.Cells, StepsFor(test, Plan)));
        // A test needs a final tape to compare with, so a reference that does not halt on it stops
        // the whole plan.
        if (Plan.Reference.back().End != TRunEnd::Halt) {
            Error = QStringLiteral("%1: the reference on test '%2' (line %3) %4")
                        .arg(Reference.Path, test.Name)
                        .arg(test.Line)
                        .arg(OutcomeText(Plan.Reference.back()));
            return false;
        }
    }
    Plan.RandomReference.clear();
    // Here any end is accepted: a loop or an overflow of the reference is itself the outcome that
    // the student's machine has to show.
    for (const std::vector<AnsiString>& tape : Plan.RandomTapes)
        Plan.RandomReference.push_back(RunOn(*machine, Plan.RandomState, tape, Plan.MaxSteps));
    return true;
}

TFileReport GradeFile(const TProgramFile& File, const TGradingPlan& Plan) {
    TFileReport file{File.Path, {}, {}};
    std::vector<TTapeReport>& reports = file.Tapes;
    auto machine = std::make_unique<TMachine>();
    // When set, no test is run, yet each still gets its report, so the maximum points and the
    // columns of a gradebook are the same as for a file that parses.
    std::optional<TTapeReport> failed; // the whole file's fault, for every test
    if (!File.Readable) {
        failed.emplace();
        failed->Verdict = TVerdict::Unreadable;
        failed->Message = File.Refusal;
    } else {
        file.Warnings = FileWarnings(File);
        QString message;
        int line = 0;
        if (!ParseFile(File, *machine, message, line, file.Warnings)) {
            failed.emplace();
            failed->Verdict = TVerdict::ParseError;
            failed->Message = message;
            failed->Line = line;
        }
    }
    for (std::size_t i = 0; i < Plan.Tests.size(); ++i) {
        const TTestCase& test = Plan.Tests[i];
        TTapeReport report = ReportFor(File, test);
        if (failed) {
            report.Verdict = failed->Verdict;
            report.Message = failed->Message;
            if (failed->Line > 0)
                report.Line = failed->Line;
            reports.push_back(std::move(report));
            continue;
        }
        const std::int64_t maxSteps = StepsFor(test, Plan);
        // Asked before each test, so that an interrupt need not wait for the rest of the file.
        StopIfInterrupted();
        machine->ResetTape(ToAnsi(test.State), test.Cells);
        const TRunResult run = RunMachine(*machine, maxSteps);
        DescribeRun(report, *machine, run, maxSteps);
        // An empty Reference means that none was given, and MakePlan has then made sure that the
        // test has a result. With a reference, its tape is used even where the test has a result
        // of its own.
        const std::vector<AnsiString>& expected =
            Plan.Reference.empty() ? test.Result : Plan.Reference[i].Cells;
        report.HasExpected = true;
        report.Expected = ShownCells(expected);
        // Only a halt is judged against the test; for other ends the report stays as DescribeRun
        // left it, with the expected tape added.
        if (run.End == TRunEnd::Halt) {
            const QString mismatch = Mismatch(*machine, test, expected);
            report.Verdict = mismatch.isEmpty() ? TVerdict::Pass : TVerdict::Wrong;
            report.Message = mismatch;
        }
        reports.push_back(std::move(report));
    }
    // Comes last, after the tests of the file. The null pointer tells RandomReport that the
    // machine is ready to run.
    if (!Plan.RandomTapes.empty())
        reports.push_back(RandomReport(File, Plan, machine.get(), failed ? &*failed : nullptr));
    return file;
}

bool MakePlan(const TPlanOptions& Options, const TProgramReader& Reader, TGradingPlan& Plan,
              QString& Error) {
    // Starts from an empty plan, so nothing from an earlier call is left in it.
    Plan = TGradingPlan{};
    Plan.MaxSteps = Options.MaxSteps;
    TTestsFile tests;
    if (!Options.TestsPath.isEmpty()) {
        if (!ReadTestsFile(Options.TestsPath, tests, Error))
            return false;
        Plan.Tests = tests.Tests;
    }
    if (Options.ReferencePath.isEmpty()) {
        // Without a reference the tests file must give each result; the first test that lacks one
        // is named in the error. The random tapes are not looked at on this path, as they have no
        // results but the reference's.
        for (const TTestCase& test : Plan.Tests)
            if (!test.HasResult) {
                Error = QStringLiteral("%1:%2: test '%3' has no result: line, and no --reference "
                                       "gives one")
                            .arg(Options.TestsPath)
                            .arg(test.Line)
                            .arg(test.Name);
                return false;
            }
        return true;
    }
    const TProgramFile reference = Reader.Read(Options.ReferencePath);
    if (Options.Random > 0) {
        std::vector<AnsiString> alphabet = tests.Alphabet;
        // A given alphabet replaces the one from the tests file, it does not add to it. A comma
        // anywhere in the text is passed on as the sign that symbols are separated, and empty
        // symbols are dropped.
        if (!Options.Alphabet.isEmpty()) {
            alphabet.clear();
            for (AnsiString& symbol : TapeFromText(Options.Alphabet, Options.Alphabet.contains(u',')))
                if (!symbol.empty())
                    alphabet.push_back(std::move(symbol));
        }
        if (alphabet.empty()) {
            Error = QStringLiteral("--random needs the symbols of its tapes: give --alphabet, or "
                                   "a tests file with tapes");
            return false;
        }
        Plan.RandomState = tests.Defaults.State;
        // The tests file's default state comes first; failing that, the first *state: row with
        // text after it. The prefix has 7 characters, so "*state: q0" leaves " q0", trimmed to q0.
        for (const AnsiString& row : reference.Rows)
            if (Plan.RandomState.isEmpty() && row.rfind("*state:", 0) == 0)
                Plan.RandomState = FromAnsi(row.substr(7)).trimmed();
        if (Plan.RandomState.isEmpty()) {
            Error = QStringLiteral("--random needs the initial state of its tapes: a state: line "
                                   "above the first test, or a *state: line in %1")
                        .arg(Options.ReferencePath);
            return false;
        }
        Plan.RandomTapes = RandomTapes(Options.Random, Options.Seed, alphabet, Options.RandomLength);
        // Random tapes have no test of their own, so they take the comparison set as default in
        // the tests file.
        Plan.RandomCompare = tests.Defaults.Compare;
        // The name gives the number of tapes made, which is also the total in RandomReport's
        // message, and the seed they were made with.
        Plan.RandomName = QStringLiteral("%1 random tapes (seed %2)")
                              .arg(Plan.RandomTapes.size())
                              .arg(Options.Seed);
    }
    // Last, since it runs the reference on the tests and random tapes gathered above.
    return RunReference(reference, Plan, Error);
}
