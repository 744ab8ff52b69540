#include "cli/Check.h"

#include "platform/AnsiText.h"

#include <memory>

const char* VerdictKey(TVerdict Verdict) {
    switch (Verdict) {
    case TVerdict::Pass:
        return "pass";
    case TVerdict::Wrong:
        return "wrong";
    case TVerdict::Overflow:
        return "overflow";
    case TVerdict::Loops:
        return "loops";
    case TVerdict::StepLimit:
        return "step-limit";
    case TVerdict::ParseError:
        return "parse-error";
    case TVerdict::Unreadable:
        return "unreadable";
    case TVerdict::NoTapes:
        return "no-tapes";
    case TVerdict::NoResult:
        return "no-result";
    case TVerdict::NoState:
        return "no-state";
    case TVerdict::TapeTooLong:
        return "tape-too-long";
    case TVerdict::Halted:
        return "halt";
    }
    return "";
}

const char* VerdictText(TVerdict Verdict) {
    switch (Verdict) {
    case TVerdict::Pass:
        return "pass";
    case TVerdict::Wrong:
        return "wrong result";
    case TVerdict::Overflow:
        return "halted by overflow";
    case TVerdict::Loops:
        return "loops forever";
    case TVerdict::StepLimit:
        return "did not halt";
    case TVerdict::ParseError:
        return "does not parse";
    case TVerdict::Unreadable:
        return "cannot be read";
    case TVerdict::NoTapes:
        return "no *tape: lines";
    case TVerdict::NoResult:
        return "no *result: line";
    case TVerdict::NoState:
        return "no *state: line";
    case TVerdict::TapeTooLong:
        return "tape too long";
    case TVerdict::Halted:
        return "halted";
    }
    return "";
}

bool ParseFile(const TProgramFile& File, TMachine& Machine, QString& Message, int& Line) {
    AnsiString message;
    Line = 0;
    if (Machine.ParseProgram(File.Rows, message))
        return true;
    Message = FromAnsi(message);
    // "Error in Line N" counts the box's rows, which a wrapped line makes
    // differ from the file's lines.
    const QString prefix = QStringLiteral("Error in Line ");
    if (Message.startsWith(prefix)) {
        const int row = Message.mid(prefix.size()).toInt();
        if (row >= 1 && row <= static_cast<int>(File.RowLines.size()))
            Line = File.RowLines[row - 1];
        const QString note = WrapNote(File, row);
        if (!note.isEmpty())
            Message += QStringLiteral(" (") + note + u')';
    }
    return false;
}

namespace {

TTapeReport FileReport(const TProgramFile& File, TVerdict Verdict, const QString& Message) {
    TTapeReport report;
    report.File = File.Path;
    report.Verdict = Verdict;
    report.Message = Message;
    report.Name = QStringLiteral("file");
    return report;
}

// A wrapped row that parsed is an instruction the student does not see.
QString AnyWrapNote(const TProgramFile& File) {
    return WrapNote(File, static_cast<int>(File.Rows.size()));
}

} // namespace

QString LoopText(std::int64_t CycleStart, std::int64_t CycleLength) {
    return QStringLiteral("loops forever: the configuration of step %1 comes back at step %2")
        .arg(CycleStart)
        .arg(CycleStart + CycleLength);
}

void DescribeRun(TTapeReport& Report, const TMachine& Machine, const TRunResult& Run,
                 std::int64_t MaxSteps) {
    Report.Steps = Run.Steps;
    Report.Final = TapeText(Machine);
    Report.State = FromAnsi(Machine.State());
    Report.Head = Machine.HeadPos();
    switch (Run.End) {
    case TRunEnd::Halt:
        Report.Verdict = TVerdict::Halted;
        Report.Message = QStringLiteral("halted after %1 steps").arg(Run.Steps);
        break;
    case TRunEnd::Overflow:
        Report.Verdict = TVerdict::Overflow;
        Report.Message = QString::fromLatin1(TableOverflowText);
        break;
    case TRunEnd::StepLimit:
        Report.Verdict = TVerdict::StepLimit;
        Report.Message = QStringLiteral("did not halt within %1 steps").arg(MaxSteps);
        break;
    case TRunEnd::Loops:
        Report.Verdict = TVerdict::Loops;
        Report.CycleStart = Run.CycleStart;
        Report.CycleLength = Run.CycleLength;
        Report.Message = LoopText(Run.CycleStart, Run.CycleLength);
        break;
    }
}

std::vector<TTapeReport> CheckFile(const TProgramFile& File, std::int64_t MaxSteps) {
    if (!File.Readable)
        return {FileReport(File, TVerdict::Unreadable, File.Refusal)};
    if (File.Tapes.empty())
        return {FileReport(File, TVerdict::NoTapes,
                           QStringLiteral("the file has no *tape: lines to check"))};

    auto machine = std::make_unique<TMachine>();
    QString parseMessage;
    int parseLine = 0;
    const bool parsed = ParseFile(File, *machine, parseMessage, parseLine);
    const QString wrapNote = parsed ? AnyWrapNote(File) : QString();

    std::vector<TTapeReport> reports;
    for (const TTapeCheck& check : File.Tapes) {
        TTapeReport report;
        report.File = File.Path;
        report.Line = check.Line;
        report.Tape = check.Tape;
        report.HasTape = true;
        report.Name = QStringLiteral("tape ") + check.Tape;
        const std::vector<AnsiString> cells = TapeCells(check.Tape);
        if (!check.HasResult) {
            report.Verdict = TVerdict::NoResult;
            report.Message = QStringLiteral("no *result: line follows this *tape: line");
        } else if (cells.size() > static_cast<std::size_t>(TMachine::MaxTapeCells)) {
            report.Verdict = TVerdict::TapeTooLong;
            report.Message = QStringLiteral("%1 cells; Set > Table takes at most %2")
                                 .arg(cells.size())
                                 .arg(TMachine::MaxTapeCells);
        } else if (!check.HasState) {
            report.Verdict = TVerdict::NoState;
            report.Message = QStringLiteral("no *state: line names the initial state");
        } else if (!parsed) {
            report.Verdict = TVerdict::ParseError;
            report.Message = parseMessage;
            if (parseLine > 0)
                report.Line = parseLine;
        } else {
            machine->ResetTape(ToAnsi(check.State), cells);
            const TRunResult run = RunMachine(*machine, MaxSteps);
            DescribeRun(report, *machine, run, MaxSteps);
            if (run.End == TRunEnd::Halt) {
                if (ResultText(*machine) == check.Result) {
                    report.Verdict = TVerdict::Pass;
                    report.Message.clear();
                } else {
                    report.Verdict = TVerdict::Wrong;
                    report.Message = QStringLiteral("expected %1").arg(check.Result);
                }
            }
            if (!Passed(report.Verdict) && !wrapNote.isEmpty())
                report.Message += QStringLiteral("; ") + wrapNote;
        }
        reports.push_back(std::move(report));
    }
    return reports;
}
