#include "cli/Runs.h"

#include "cli/Interrupt.h"
#include "platform/AnsiText.h"

#include <QList>
#include <algorithm>

TRunResult RunMachine(TMachine& Machine, std::int64_t MaxSteps, const TStepObserver& Observer) {
    TRunResult result;
    TStepTrace trace;
    while (result.Steps < MaxSteps) {
        if (Observer) {
            trace.Number = result.Steps + 1;
            trace.State = Machine.State();
            trace.Cell = Machine.HeadPos();
            trace.Read = ReadSymbol(Machine.Tape(trace.Cell));
        }
        // Often enough to stop within a moment, seldom enough to cost nothing.
        if ((result.Steps & 0xFFFF) == 0)
            StopIfInterrupted();
        const TStepResult step = Machine.Step();
        if (step.Outcome == soHalt)
            return result;
        ++result.Steps;
        result.LastMovedRight = step.MovedRight;
        if (Observer) {
            trace.Written = ReadSymbol(Machine.Tape(trace.Cell));
            trace.NewState = Machine.State();
            trace.MovedRight = step.MovedRight;
            trace.Outcome = step.Outcome;
            Observer(Machine, trace);
        }
        if (step.Outcome == soOverflow) {
            result.End = TRunEnd::Overflow;
            return result;
        }
    }
    // A machine with no instruction for its next step has halted all the same.
    if (Machine.FindCommand(Machine.State(), ReadSymbol(Machine.Tape(Machine.HeadPos()))) >= 0)
        result.End = TRunEnd::StepLimit;
    return result;
}

namespace {

int LastNonBlank(const TMachine& Machine) {
    int last = -1;
    for (int i = 0; i < Machine.TapeLength(); ++i)
        if (ReadSymbol(Machine.Tape(i)) != "B")
            last = i;
    return last;
}

QString Joined(const TMachine& Machine, bool Commas) {
    const int last = LastNonBlank(Machine);
    QString text;
    for (int i = 0; i <= last; ++i) {
        if (Commas && i > 0)
            text += u',';
        text += FromAnsi(ReadSymbol(Machine.Tape(i)));
    }
    return text;
}

} // namespace

QString TapeText(const TMachine& Machine) {
    const int last = LastNonBlank(Machine);
    bool single = true;
    for (int i = 0; i <= last && single; ++i)
        single = FromAnsi(ReadSymbol(Machine.Tape(i))).toUcs4().size() == 1;
    return Joined(Machine, !single);
}

QString ResultText(const TMachine& Machine) {
    return Joined(Machine, false);
}

QString TapeAround(const TMachine& Machine, int Radius) {
    const int head = Machine.HeadPos();
    const int from = std::max(0, head - Radius);
    const int to = std::min(std::max(Machine.TapeLength(), head + 1) - 1, head + Radius);
    QString text;
    if (from > 0)
        text += QStringLiteral("... ");
    for (int i = from; i <= to; ++i) {
        const QString symbol = FromAnsi(ReadSymbol(Machine.Tape(i)));
        text += i == head ? u'[' + symbol + u']' : symbol;
        if (i < to)
            text += u' ';
    }
    if (to < Machine.TapeLength() - 1)
        text += QStringLiteral(" ...");
    return text;
}
