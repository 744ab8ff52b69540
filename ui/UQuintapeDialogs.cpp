// The dialog commands: Set > Table, Help > Usage and Help > Version.
#include "ui/UQuintape.h"

#include "machine/Run.h"
#include "platform/AnsiText.h"
#include "ui/UTable.h"
#include "ui/UUsage.h"
#include "ui/UVersion.h"

// The run stops before the dialog shows and stays stopped whatever the
// answer; Start goes on from wherever the machine is.
void TForm1::Table1Click(TObject*) {
    StopRun(QStringLiteral("Stopped by Set Table"));
    Form2->Edit1->setText(QStringLiteral("0"));
    if (Form2->ShowModal() != mrOk)
        return;

    const AnsiString state = ToAnsi(Form2->Edit1->text());
    // The rows as the tape box shows them, each one cell, taken as they are;
    // MaxCells rows are already too many for the tape.
    std::vector<AnsiString> cells;
    for (const QString& row : Form2->Memo1->Lines(TMachine::MaxCells))
        cells.push_back(ToAnsi(row));
    if (!Machine.ResetTape(state, cells)) {
        ShowMessage(QString::fromLatin1(TableOverflowText));
        return;
    }
    RedrawTape = true;
    Invalidate();
    // Readers need not wait for the paint, which shows the same.
    ShownTape.ShowAll(Machine);
    TapeTable->Changed();
}

// A run goes on behind these windows: the timer is left as it is.
void TForm1::Usage1Click(TObject*) {
    Form5->ShowModal();
}

void TForm1::Version1Click(TObject*) {
    Form4->ShowModal();
}
