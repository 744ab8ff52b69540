/*
 * Turns each message box or file dialog into a TModalRequest, passes it to RunModal and translates
 * the answer for the caller.
 */
#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QFileInfo>
#include <utility>

// Takes the caption from Application, which must exist by then. The answer is dropped, as OK is
// the one button.
void ShowMessage(const QString& Text) {
    TModalRequest request;
    request.Kind = TModalKind::MessageBox;
    request.Caption = Application->Title();
    request.Text = Text;
    request.Buttons = {mrOk};
    request.DefaultButton = mrOk;
    RunModal(request);
}

TModalResult MessageBox(QWidget* Owner, const QString& Text, const QString& Caption,
                        std::vector<TModalResult> Buttons, TMsgIcon Icon,
                        TModalResult DefaultButton) {
    TModalRequest request;
    request.Kind = TModalKind::MessageBox;
    request.Owner = Owner;
    request.Caption = Caption;
    request.Text = Text;
    request.Icon = Icon;
    request.Buttons = std::move(Buttons);
    request.DefaultButton = DefaultButton;
    return RunModal(request).Result;
}

bool TFileDialog::Execute(QWidget* Owner) {
    TModalRequest request;
    request.Kind = FKind;
    request.Owner = Owner;
    // A name left from an earlier choice or set by the caller wins over InitialDir, and its file
    // part is proposed again.
    if (FileName.isEmpty()) {
        request.Directory = InitialDir;
    } else {
        const QFileInfo last(FileName);
        request.Directory = last.absolutePath();
        request.FileName = last.fileName();
    }
    const TModalAnswer answer = RunModal(request);
    // When nothing was chosen FileName keeps its old value, so the next call opens in the same
    // place.
    if (answer.Result != mrOk || answer.FileName.isEmpty())
        return false;
    FileName = answer.FileName;
    return true;
}
