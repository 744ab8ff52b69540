#pragma once
// Message boxes and the file dialogs. All of them are modal and go through
// RunModal, so tests can answer them.
#include "platform/Modal.h"

#include <QString>

class QWidget;

// A modal box with the text and one OK button, captioned with the title.
void ShowMessage(const QString& Text);

// A message box with the given buttons, icon and default button, captioned
// Caption and owned by Owner. Returns the button pressed; the close box and
// Esc give mrCancel.
TModalResult MessageBox(QWidget* Owner, const QString& Text, const QString& Caption,
                        std::vector<TModalResult> Buttons, TMsgIcon Icon,
                        TModalResult DefaultButton);

// The open and save file dialogs: no filter, no default extension, the
// platform's own title; the save dialog replaces an existing file without
// asking. The first time, a dialog opens in InitialDir; after a file has been
// chosen it opens where that file is.
class TFileDialog {
public:
    QString InitialDir;
    QString FileName; // the chosen full path after Execute returned true

    // Shows the dialog; true when a file was chosen.
    bool Execute(QWidget* Owner = nullptr);

protected:
    explicit TFileDialog(TModalKind Kind) : FKind(Kind) {}

private:
    TModalKind FKind;
};

class TOpenDialog : public TFileDialog {
public:
    TOpenDialog() : TFileDialog(TModalKind::OpenFile) {}
};

class TSaveDialog : public TFileDialog {
public:
    TSaveDialog() : TFileDialog(TModalKind::SaveFile) {}
};
