// Running the machine on Timer1: Start, Stop, the tick and Set > Timer.
#include "ui/UQuintape.h"

#include "machine/ProgramWarnings.h"
#include "machine/Run.h"
#include "machine/UnusualCharacters.h"
#include "platform/AnsiText.h"
#include "platform/SysUtils.h"
#include "ui/UTimer.h"

#include <cstdlib>
#include <string_view>

namespace {

// A tape cell or state as a reader of the Table dialog could not see it:
// unusual characters named, and a plain space too, which the picture does
// not show either. Empty when there is nothing to name.
AnsiString DescribeTableField(const AnsiString& Text) {
    if (const AnsiString unusual = DescribeUnusual(Text); !unusual.empty())
        return unusual;
    if (Text.find(' ') == AnsiString::npos)
        return {};
    AnsiString text;
    std::string_view rest = Text;
    for (;;) {
        const std::size_t space = rest.find(' ');
        text.append(rest.substr(0, space));
        if (space == std::string_view::npos)
            return text;
        text += (space > 0 ? " followed by " : "") + CharacterName(U' ');
        rest.remove_prefix(space + 1);
        if (!rest.empty())
            text += " followed by ";
    }
}

// What Start found that the boxes do not show: the program's first warning
// (on the line that does not parse, when one does not), else a state or
// tape cell of the machine holding such characters. Empty when none.
AnsiString StartWarning(const std::vector<AnsiString>& Lines, int ErrorLine,
                        const TMachine& Machine) {
    std::vector<TProgramWarning> warnings;
    for (TProgramWarning& w : ProgramWarnings(Lines))
        if (w.Kind != TWarningKind::SecondState) // *state: lines are the command's
            warnings.push_back(std::move(w));
    if (!warnings.empty()) {
        const TProgramWarning* shown = WarningForLine(warnings, ErrorLine);
        if (shown == nullptr)
            shown = &warnings.front();
        AnsiString text = shown->Text;
        if (warnings.size() > 1)
            text += " (1 of " + std::to_string(warnings.size()) + " warnings)";
        return text;
    }
    if (const AnsiString state = DescribeTableField(Machine.State()); !state.empty())
        return "the state is " + state;
    for (int cell = 0; cell < Machine.TapeLength(); ++cell)
        if (const AnsiString text = DescribeTableField(Machine.Tape(cell)); !text.empty())
            return "cell " + std::to_string(cell + 1) + " holds " + text;
    return {};
}

} // namespace

void TForm1::Button1Click(TObject*) {
    // The parser refuses MaxCommands lines or more before it reads any, so no
    // more than that many rows are laid out, however long the text.
    std::vector<AnsiString> lines;
    for (const QString& line : Memo1->Lines(TMachine::MaxCommands))
        lines.push_back(ToAnsi(line));
    AnsiString message;
    const bool parsed = Machine.ParseProgram(lines, message);
    const int errorLine = parsed ? 0 : std::atoi(message.c_str() + message.rfind(' ') + 1);
    ShowStartWarning(FromAnsi(StartWarning(lines, errorLine, Machine)));
    if (parsed) {
        RunSteps = 0;
        Timer1->SetEnabled(true);
        TapeTable->BusyMayHaveChanged();
    } else
        ShowMessage(FromAnsi(message));
}

// The status bar says what Start found, and readers hear it; a warning of an
// earlier Start goes once nothing is found any more.
void TForm1::ShowStartWarning(const QString& Warning) {
    if (Warning.isEmpty()) {
        if (!ShownWarning.isEmpty() && StatusBar1->SimpleText() == ShownWarning)
            StatusBar1->SetSimpleText(QString());
        ShownWarning.clear();
        return;
    }
    StatusBar1->SetSimpleText(Warning);
    ShownWarning = Warning;
    RunEnd->Announce(Warning);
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
        // The picture shows the step before, with the head on the last cell
        // it reached: which end it ran off is what tells the overflow.
        EndRun(QStringLiteral("Table overflow"),
               result.MovedRight
                   ? QStringLiteral("ran off the right end after cell %1").arg(ShownTape.Head() + 1)
                   : QStringLiteral("ran off the left end before cell %1").arg(ShownTape.Head() + 1));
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
