/*
 * Carries out modal requests and turns their outcome into a TModalAnswer. RunModal hands the
 * request to CurrentHandler, or to RealHandler while none is installed. The real handler branches
 * on Kind: a form runs its own exec(), a message box has its buttons translated to Qt's and the
 * clicked one translated back, and a file dialog is Windows' own or Qt's. A question closed
 * without a choice comes back as mrCancel.
 */
#include "platform/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#ifdef _WIN32
#include "platform/FileDialogWindows.h"
#endif
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon ToQtIcon(TMsgIcon Icon) {
    switch (Icon) {
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Question:
        return QMessageBox::Question;
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Must stay in step with FromQtButton: a result added here alone would be shown as a button but
// come back as mrCancel.
QMessageBox::StandardButton ToQtButton(TModalResult Result) {
    switch (Result) {
    case mrOk:
        return QMessageBox::Ok;
    case mrCancel:
        return QMessageBox::Cancel;
    case mrYes:
        return QMessageBox::Yes;
    case mrNo:
        return QMessageBox::No;
    case mrNone:
        break;
    }
    return QMessageBox::NoButton;
}

TModalResult FromQtButton(int Button) {
    switch (Button) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    default:
        return mrCancel;
    }
}

// With no owner given and no active window this is null, and the dialog then opens without a
// parent.
QWidget* OwnerOf(const TModalRequest& Request) {
    return Request.Owner ? Request.Owner : QApplication::activeWindow();
}

TModalAnswer ShowMessageBox(const TModalRequest& Request) {
    QMessageBox box(ToQtIcon(Request.Icon), Request.Caption, Request.Text, QMessageBox::NoButton,
                    OwnerOf(Request));
    for (TModalResult button : Request.Buttons)
        box.addButton(ToQtButton(button));
    // Has to follow the loop above, since Qt looks the default up among the buttons already in the
    // box.
    if (Request.DefaultButton != mrNone)
        box.setDefaultButton(ToQtButton(Request.DefaultButton));
    // With only an OK button, Esc and the close box answer OK, as with Cancel
    // in the other boxes.
    if (Request.Buttons.size() == 1)
        box.setEscapeButton(ToQtButton(Request.Buttons.front()));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Null when the box was closed without a button, as by Esc when no escape button is known.
    if (clicked == nullptr)
        return {mrCancel, {}};
    return {FromQtButton(box.standardButton(clicked)), {}};
}

TModalAnswer ShowFileDialog(const TModalRequest& Request) {
#ifdef _WIN32
    // Windows users expect Windows' own dialog, in the system's language.
    return ShowWindowsFileDialog(Request, OwnerOf(Request));
#endif
    // A save over an existing file asks first, in Qt's own words; No goes
    // back to the dialog.
    QFileDialog dialog(OwnerOf(Request), Request.Caption, Request.Directory);
    // Qt's own dialog, whose texts come from the application's translation
    // like every other platform text; a desktop's native one would speak the
    // desktop's language instead.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Opening accepts only a file that exists; saving must also accept a new name.
    if (Request.Kind == TModalKind::OpenFile) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!Request.FileName.isEmpty())
        dialog.selectFile(Request.FileName);
    // The empty list is tested too, so mrOk never comes without a path and front() is valid.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {mrCancel, {}};
    return {mrOk, dialog.selectedFiles().front()};
}

class TRealModalHandler : public TModalHandler {
public:
    TModalAnswer Run(const TModalRequest& Request) override {
        switch (Request.Kind) {
        case TModalKind::Form:
            // Form must not be null for this kind. Any exec() result other than Accepted counts as
            // mrCancel.
            return {Request.Form->exec() == QDialog::Accepted ? mrOk : mrCancel, {}};
        case TModalKind::MessageBox:
            return ShowMessageBox(Request);
        case TModalKind::OpenFile:
        case TModalKind::SaveFile:
            return ShowFileDialog(Request);
        }
        return {};
    }
};

TRealModalHandler RealHandler;
// Not owned: whoever installs a handler keeps it alive until another takes its place. Null selects
// RealHandler.
TModalHandler* CurrentHandler = nullptr;

} // namespace

TModalAnswer RunModal(const TModalRequest& Request) {
    return (CurrentHandler ? CurrentHandler : &RealHandler)->Run(Request);
}

// Handing the returned pointer back, even a null one, restores the earlier state. Nested handlers
// must therefore be removed in the reverse order of their installation, as TModalScript's
// constructor and destructor do when scopes nest.
TModalHandler* SetModalHandler(TModalHandler* Handler) {
    TModalHandler* previous = CurrentHandler;
    CurrentHandler = Handler;
    return previous;
}
