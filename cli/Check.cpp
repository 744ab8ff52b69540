/*
 * Checks one program file against its own *tape: and *result: lines. CheckFile parses the program
 * once and runs the same machine on the tapes in turn; DescribeRun turns the end of a run into a
 * verdict, and only a run that halted is compared with the expected cells. What keeps a tape from
 * running, such as a parse error or a missing line, becomes that tape's report and does not end
 * the check. The note helpers look for the likely cause of a failure and express it in the file's
 * lines, not in the rows they wrap into.
 */
#include "cli/Check.h"

#include "cli/Interrupt.h"
#include "platform/AnsiText.h"

#include <QElapsedTimer>
#include <memory>

// There is no default case, so a compiler can warn when a new verdict has no key. The empty string
// after the switch is reached only by a value that none of the cases lists.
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
    case TVerdict::Missing:
        return "missing";
    case TVerdict::NoPrograms:
        return "no-programs";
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

// Wording for a reader, where VerdictKey gives single words joined by hyphens. A new verdict needs
// a case in both.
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
    case TVerdict::Missing:
        return "no such file or folder";
    case TVerdict::NoPrograms:
        return "no .txt files";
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

// Verdicts such as ParseError or NoResult are left out because the tape never ran. Halted is left
// out because it says only that the run ended, not that its result was wrong.
bool RanAndFailed(TVerdict Verdict) {
    return Verdict == TVerdict::Wrong || Verdict == TVerdict::Overflow ||
           Verdict == TVerdict::Loops || Verdict == TVerdict::StepLimit;
}

// Wraps a problem of the whole path in a single tape entry, so that it has the same shape as the
// report of a checked file. The warnings stay empty.
TFileReport PathReport(const QString& Path, TVerdict Verdict, const QString& Message) {
    TTapeReport report;
    report.File = Path;
    report.Verdict = Verdict;
    report.Message = Message;
    report.Name = QStringLiteral("file");
    return {Path, {report}, {}};
}

namespace {

// The cells of a tape from cell 0 to the last that is not blank.
std::vector<QString> FinalCells(const TMachine& Machine) {
    // Stays -1 on a tape of blanks alone, and then no cell is returned. Blanks between symbols are
    // kept: 1 B 1 B B gives the three cells 1, B, 1.
    int last = -1;
    for (int i = 0; i < Machine.TapeLength(); ++i)
        if (ReadSymbol(Machine.Tape(i)) != "B")
            last = i;
    std::vector<QString> cells;
    for (int i = 0; i <= last; ++i)
        cells.push_back(FromAnsi(ReadSymbol(Machine.Tape(i))));
    return cells;
}

// A *result: line, a character a cell; blanks at its end are no cells of
// the final tape, which ends at its last symbol that is not blank.
std::vector<QString> ExpectedCells(const QString& Result) {
    std::vector<QString> cells;
    for (const AnsiString& cell : TapeCells(Result))
        cells.push_back(FromAnsi(cell));
    // Must trim just as FinalCells does, because CheckFile compares the two lists for equality. A
    // result of "11BB" becomes two cells, and one of "BB" becomes an empty list, which matches a
    // blank tape.
    while (!cells.empty() && cells.back() == QStringLiteral("B"))
        cells.pop_back();
    return cells;
}

QString Plural(qsizetype Count, const char* One, const char* Many) {
    return QStringLiteral("%1 %2").arg(Count).arg(QString::fromLatin1(Count == 1 ? One : Many));
}

// Explains a parser message that names no line. The limit is in rows, so a file with fewer lines
// than MaxCommands can only have passed it by wrapping, and the note then says so.
QString LengthNote(const TProgramFile& File) {
    const qsizetype lines = File.Lines.size();
    QString note = QStringLiteral("a program has at most %1 rows of the program box, comment "
                                  "lines and the rows of wrapped lines counted; this file has %2")
                       .arg(TMachine::MaxCommands - 1)
                       .arg(Plural(lines, "line", "lines"));
    if (lines < TMachine::MaxCommands)
        note += QStringLiteral(", which wrap into %1 rows or more").arg(TMachine::MaxCommands);
    return note;
}

// What a faulty row is: an empty line (perhaps of doubled line breaks), an
// unusual character where a space should be, or a row of a wrapped line.
QString FaultNote(const TProgramFile& File, int Row, int Line,
                  const std::vector<TProgramWarning>& Warnings) {
    // A warning already found for the line is the most specific cause, so it wins over the guesses
    // below.
    if (const TProgramWarning* cause = WarningForLine(Warnings, Line))
        return FromAnsi(cause->Text);
    const QString wrap = WrapNote(File, Row);
    // Row counts from 1, and the range test guards the index. A blank row that came from wrapping
    // is excluded, since the file has no empty line there to point at.
    if (Row >= 1 && Row <= static_cast<int>(File.Rows.size()) && wrap.isEmpty() &&
        File.Rows[Row - 1].find_first_not_of(" \t") == AnsiString::npos) {
        QString note = File.Rows[Row - 1].empty()
                           ? QStringLiteral("line %1 is empty").arg(Line)
                           : QStringLiteral("line %1 holds only spaces").arg(Line);
        if (File.LineBreaksUnified)
            note += QStringLiteral(": the file ends its lines in more than one way (as CR CR LF "
                                   "does), and each line break starts a line");
        return note;
    }
    if (wrap.isEmpty())
        return {};
    // Relies on the wording of WrapNote: its second word has to be the number of the wrapped line.
    // If it is not a number, toInt gives 0, the range tests below fail and the plain note is
    // returned.
    const int wrapped = wrap.section(u' ', 1, 1).toInt();
    if (wrapped >= 1 && wrapped <= File.Lines.size() && File.Lines[wrapped - 1].startsWith(u'*'))
        return wrap + QStringLiteral(": the row it wraps into is no comment, and is read as an "
                                     "instruction");
    if (wrapped >= 1 && wrapped <= File.Lines.size()) {
        // Reads the whole line again, not the row. Five fields with something other than spaces
        // left over mean that the surplus is what wrapped.
        const TLineReading reading = ReadProgramLine(ToAnsi(File.Lines[wrapped - 1]));
        const bool moreFields =
            reading.Fields == 5 &&
            QString::fromStdString(reading.Rest).trimmed().size() > 0;
        if (moreFields)
            return wrap + QStringLiteral(": it has more than five fields, and what follows the "
                                         "fifth field wraps onto a row of its own");
    }
    return wrap;
}

// The line that looks like the check line Key, as a hint to a verdict.
QString LookAlikeHint(const TProgramFile& File, const QString& Key) {
    // The first match is enough for a hint, and its text is cut to 40 characters. Without a match
    // the result is empty, so callers can append it unconditionally.
    for (const TLookAlike& alike : File.LookAlikes)
        if (alike.Key == Key)
            return QStringLiteral("; line %1 reads \"%2\": write %3 at the very start of the line, "
                                  "in small letters and without spaces")
                .arg(alike.Line)
                .arg(alike.Text.left(40), Key);
    return {};
}

// Where the tape ran off: left of cell 0, or past its last cell.
QString OverflowEdge(const TRunResult& Run) {
    return Run.LastMovedRight
               ? QStringLiteral("the tape reached its %1 cells at its right end")
                     .arg(TMachine::MaxCells)
               : QStringLiteral("the head moved left from cell 0, the left end of the tape");
}

} // namespace

std::vector<TProgramWarning> FileWarnings(const TProgramFile& File) {
    TWarningOptions options;
    // A *tape: line is a character a cell.
    options.OneCharacterCells = !File.Tapes.empty();
    // Warnings index the rows from 0; this turns an index into the file's line number. RowLines
    // therefore needs an entry for each row.
    options.LineNumber = [&File](int Index) { return File.RowLines[Index]; };
    return ProgramWarnings(File.Rows, options);
}

// Copies the machine's end state into the report and sets the verdict. A halt yields Halted, not
// Pass, because the expected cells are not looked at here; a caller that has them must decide
// between Pass and Wrong afterwards.
void DescribeRun(TTapeReport& Report, const TMachine& Machine, const TRunResult& Run,
                 std::int64_t MaxSteps) {
    Report.Steps = Run.Steps;
    Report.Final = FinalCells(Machine);
    Report.State = FromAnsi(Machine.State());
    Report.Head = Machine.HeadPos();
    switch (Run.End) {
    case TRunEnd::Halt:
        Report.Verdict = TVerdict::Halted;
        Report.Message.clear();
        break;
    case TRunEnd::Overflow:
        Report.Verdict = TVerdict::Overflow;
        Report.Message =
            QStringLiteral("%1 (%2)").arg(QString::fromLatin1(TableOverflowText), OverflowEdge(Run));
        break;
    case TRunEnd::StepLimit:
        Report.Verdict = TVerdict::StepLimit;
        Report.Message = QStringLiteral("did not halt within %1").arg(Plural(MaxSteps, "step", "steps"));
        break;
    case TRunEnd::Loops:
        Report.Verdict = TVerdict::Loops;
        Report.CycleStart = Run.CycleStart;
        Report.CycleLength = Run.CycleLength;
        Report.Message = LoopText(Run.CycleStart, Run.CycleLength);
        break;
    }
}

// On success Message is left alone and Line is 0. On failure Line is the file's line with the
// faulty row, or stays 0 when the parser's message gives no usable row.
bool ParseFile(const TProgramFile& File, TMachine& Machine, QString& Message, int& Line,
               const std::vector<TProgramWarning>& Warnings) {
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
        const QString note = FaultNote(File, row, Line, Warnings);
        if (!note.isEmpty())
            Message += QStringLiteral(" (") + note + u')';
    } else {
        Message += QStringLiteral(" (") + LengthNote(File) + u')';
    }
    return false;
}

// CycleStart is the first step of the cycle, so a start of 4 and a length of 3 read as step 4
// coming back at step 7.
QString LoopText(std::int64_t CycleStart, std::int64_t CycleLength) {
    return QStringLiteral("loops forever: the configuration of step %1 comes back at step %2")
        .arg(CycleStart)
        .arg(CycleStart + CycleLength);
}

TFileReport CheckFile(const TProgramFile& File, std::int64_t MaxSteps) {
    if (!File.Readable)
        return PathReport(File.Path, TVerdict::Unreadable, File.Refusal);
    TFileReport file{File.Path, {}, FileWarnings(File)};
    if (File.Tapes.empty()) {
        // Only the tape entry is taken over, so the warnings already gathered in file are kept.
        file.Tapes = PathReport(File.Path, TVerdict::NoTapes,
                                QStringLiteral("the file has no *tape: lines to check") +
                                    LookAlikeHint(File, QStringLiteral("*tape:")))
                         .Tapes;
        return file;
    }

    // One machine serves all the tapes: the program is parsed into it once, and ResetTape gives
    // each run its own state and cells.
    auto machine = std::make_unique<TMachine>();
    QString parseMessage;
    int parseLine = 0;
    const bool parsed = ParseFile(File, *machine, parseMessage, parseLine, file.Warnings);
    // A wrapped row that parsed is an instruction the student does not see.
    const QString wrapNote = parsed ? WrapNote(File, static_cast<int>(File.Rows.size())) : QString();

    for (const TTapeCheck& check : File.Tapes) {
        TTapeReport report;
        report.File = File.Path;
        // Both start at the *tape: line. A parse error later moves Line to the faulty line, while
        // TapeLine still tells which tape the report belongs to.
        report.Line = report.TapeLine = check.Line;
        report.Tape = check.Tape;
        report.HasTape = true;
        report.Name = QStringLiteral("tape ") + check.Tape;
        report.HasExpected = check.HasResult;
        if (check.HasResult)
            report.Expected = ExpectedCells(check.Result);
        const std::vector<AnsiString> cells = TapeCells(check.Tape);
        // The order decides which problem is told when there are several: a tape without a result
        // line is reported as NoResult even if the program does not parse either.
        if (!check.HasResult) {
            report.Verdict = TVerdict::NoResult;
            report.Message = QStringLiteral("no *result: line follows this *tape: line") +
                             LookAlikeHint(File, QStringLiteral("*result:"));
        } else if (cells.size() > static_cast<std::size_t>(TMachine::MaxTapeCells)) {
            report.Verdict = TVerdict::TapeTooLong;
            report.Message = QStringLiteral("%1 cells; Set > Table takes at most %2")
                                 .arg(cells.size())
                                 .arg(TMachine::MaxTapeCells);
        } else if (!check.HasState) {
            report.Verdict = TVerdict::NoState;
            report.Message = QStringLiteral("no *state: line names the initial state") +
                             LookAlikeHint(File, QStringLiteral("*state:"));
        } else if (!parsed) {
            report.Verdict = TVerdict::ParseError;
            report.Message = parseMessage;
            if (parseLine > 0)
                report.Line = parseLine;
        } else {
            // Asked before each run, so an interrupt does not have to wait for the remaining tapes
            // of the file.
            StopIfInterrupted();
            QElapsedTimer clock;
            clock.start();
            machine->ResetTape(ToAnsi(check.State), cells);
            const TRunResult run = RunMachine(*machine, MaxSteps);
            report.Seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            DescribeRun(report, *machine, run, MaxSteps);
            // The other ends already have their verdict and message from DescribeRun.
            if (run.End == TRunEnd::Halt) {
                // Cell by cell: a cell that holds "10" is no "1" and "0".
                if (report.Final == report.Expected) {
                    report.Verdict = TVerdict::Pass;
                } else {
                    report.Verdict = TVerdict::Wrong;
                    report.Message = QStringLiteral("expected %1").arg(check.Result);
                }
            }
            // Reached only by tapes that ran. A passing tape gets no note, since the wrapped row
            // did it no harm.
            if (!Passed(report.Verdict) && !wrapNote.isEmpty())
                report.Message += QStringLiteral("; ") + wrapNote;
        }
        file.Tapes.push_back(std::move(report));
    }
    return file;
}
