#pragma once
// The application object: owns the windows, runs the message loop, and is
// where exceptions that escape an event handler end.
#include "files/Exception.h"

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <memory>
#include <vector>

class QWidget;

// The title of an executable: its file name without directory, cut before
// the first ".", every character after the first in lower case.
QString TitleFromExeName(const QString& ExePath);

// The text of the error box: the message, with "." appended when its last
// character's code is above that of ".".
QString ErrorBoxText(const QString& Message);

class TApplication : public QApplication {
public:
    // Also ignores SIGXFSZ for the rest of the process, so that a write
    // beyond the file size limit fails as any other write does.
    TApplication(int& Argc, char** Argv);
    ~TApplication() override;

    const QString& Title() const { return FTitle; }

    // Loads the platform's own texts in Japanese (the captions of the message
    // box buttons, the file dialogs and the standard buttons) from Qt's
    // translation of its base library in Folder, in place of any loaded
    // before. False when Folder has none: the platform then keeps its default
    // texts. The application loads them from Qt's own folder when it starts.
    bool LoadPlatformTexts(const QString& Folder);
    QString ExeName() const { return applicationFilePath(); }

    // Creates a window owned by the application; the first one created is
    // the main window.
    template <class TF> void CreateForm(TF*& Reference) {
        Reference = new TF();
        AdoptForm(Reference);
    }
    QWidget* MainForm() const { return FForms.empty() ? nullptr : FForms.front().get(); }
    // Destroys the windows, last created first.
    void DestroyForms();

    // Shows the main window and dispatches messages until it has closed.
    void Run();

    // The error box: error icon, one OK button, captioned with the title.
    void ShowException(const Exception& E);

    bool notify(QObject* Receiver, QEvent* Event) override;

private:
    void AdoptForm(QWidget* Form);

    QString FTitle;
    QTranslator FPlatformTexts;
    std::vector<std::unique_ptr<QWidget>> FForms;
};

extern TApplication* Application;

// Runs an event handler; an Exception that escapes it ends here, in the
// error box, and the program goes on.
template <class F> void Dispatch(F&& Handler) {
    try {
        Handler();
    } catch (const Exception& E) {
        Application->ShowException(E);
    }
}
