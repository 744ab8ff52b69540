// Running the machine on Timer1: Start, Stop, the tick and Set > Timer.
#include "ui/UQuintape.h"

#include "machine/Run.h"
#include "platform/AnsiText.h"
#include "platform/SysUtils.h"
#include "ui/UTimer.h"

void TForm1::Button1Click(TObject*) {
    // The parser refuses MaxCommands lines or more before it reads any, so no
    // more than that many rows are laid out, however long the text.
    std::vector<AnsiString> lines;
    for (const QString& line : Memo1->Lines(TMachine::MaxCommands))
        lines.push_back(ToAnsi(line));
    AnsiString message;
    if (Machine.ParseProgram(lines, message)) {
        RunSteps = 0;
        Timer1->SetEnabled(true);
        TapeTable->BusyMayHaveChanged();
    } else
        ShowMessage(FromAnsi(message));
}

void TForm1::Button2Click(TObject*) {
    StopRun(QStringLiteral("Stopped"));
}

// The timer is off for the whole tick, so ticks never overlap and the next
// one comes a full interval after this step has been drawn.
void TForm1::Timer1Timer(TObject*) {
    Timer1->SetEnabled(false);
    const TStepResult result = Machine.Step();
    const std::optional<TRunEnd> end = RunEndAfter(result.Outcome);
    if (!end) {
        ShowStep(result.MovedRight);
        Timer1->SetEnabled(true);
    } else if (*end == TRunEnd::Overflow) {
        EndRun(QStringLiteral("Table overflow"));
        ShowMessage(QString::fromLatin1(TableOverflowText));
    } else {
        EndRun(QStringLiteral("Halted")); // the only sign of a halt, for readers
    }
}

void TForm1::Timer2Click(TObject*) {
    StopRun(QStringLiteral("Stopped by Set Timer"));
    if (Form3->ShowModal() == mrOk)
        Timer1->SetInterval(static_cast<uint32_t>(StrToInt(Form3->Edit1->text())));
}
