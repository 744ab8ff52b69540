// The File menu: New, Load, Save and Save As, the question whether to save a
// modified program first, and the caption and status bar that name the file.
#include "ui/UQuintape.h"

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "files/ProgramFile.h"
#include "files/SystemFile.h"

#include <QFileInfo>

namespace {

const QString OpenedSuffix = QStringLiteral("を開きました");
const QString SavedSuffix = QStringLiteral("を保存しました");

} // namespace

// Asks whether to save a modified program. False means the command that asked
// must stop: the user cancelled, or cancelled the Save As dialog that Yes
// opened. A save that fails raises its file error, which stops the command as
// well.
bool TForm1::ConfirmSave() {
    if (!Memo1->Modified())
        return true;
    const TModalResult answer =
        MessageBox(this, QStringLiteral("プログラムが保存されていません。\n保存しますか？"),
                   Application->Title(), {mrYes, mrNo, mrCancel}, TMsgIcon::Question, mrYes);
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    Save1Click(this);
    // Every save that happened cleared the mark; a Save As dialog that was
    // cancelled left it set.
    return !Memo1->Modified();
}

// FilePath keeps the path exactly as the file system names it, so that the
// next Save writes to that very file even when the code page cannot hold it;
// FileName is its code page form. The caption is a QString and has no length
// limit to overrun.
void TForm1::SetFileName(const QString& Path) {
    setWindowTitle(QStringLiteral("%1 - Quintape").arg(QFileInfo(Path).fileName()));
    FilePath = Path;
    FileName = ToAnsi(Path);
}

// A new program has no file yet: the next Save asks for one with Save As,
// rather than writing the new text over the file loaded last.
void TForm1::New1Click(TObject*) {
    if (!ConfirmSave())
        return;
    Memo1->Clear();
    setWindowTitle(QStringLiteral("Quintape"));
    FilePath.clear();
    FileName = NewProgramName;
    ProgramFormat = NewProgramFormat;
    StatusBar1->SetSimpleText(QString()); // it named the file the program had
}

void TForm1::Load1Click(TObject*) {
    if (!ConfirmSave())
        return;
    if (!OpenDialog1->Execute(this))
        return;
    const QString path = OpenDialog1->FileName;
    const TProgramText file = LoadProgramFile(path);
    if (file.Text != Memo1->Text())
        Memo1->SetText(file.Text);
    ProgramFormat = file.Format;
    SetFileName(path);
    // What Load changed differs from the file, so the save question keeps
    // the original until the user chooses to save.
    QString note;
    if (file.Changes.Any()) {
        Memo1->SetModified(true);
        note = QStringLiteral(" (%1)").arg(DescribeChanges(file.Changes, file.Format));
    }
    StatusBar1->SetSimpleText(ShownPath(FilePath) + OpenedSuffix, note);
}

void TForm1::Save1Click(TObject* Sender) {
    if (FileName == NewProgramName) {
        SaveAs1Click(Sender);
        return;
    }
    ProgramFormat = SaveProgramFile(FilePath, Memo1->Text(), ProgramFormat);
    StatusBar1->SetSimpleText(ShownPath(FilePath) + SavedSuffix);
    Memo1->SetModified(false);
}

void TForm1::SaveAs1Click(TObject*) {
    if (!SaveDialog1->Execute(this))
        return;
    const QString path = SaveDialog1->FileName;
    ProgramFormat = SaveProgramFile(path, Memo1->Text(), ProgramFormat);
    SetFileName(path);
    StatusBar1->SetSimpleText(ShownPath(FilePath) + SavedSuffix);
    Memo1->SetModified(false);
}

// A close query that fails half-way must not let the window close, so
// CanClose is false until the question has been settled.
void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = false;
    CanClose = ConfirmSave();
}
