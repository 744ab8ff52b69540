#include "platform/Application.h"

#include "platform/LayoutFonts.h"
#include "platform/Modal.h"

#include <QDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QThreadPool>
#include <QWidget>
#include <csignal>

TApplication* Application = nullptr;

QString TitleFromExeName(const QString& ExePath) {
    QString name = QFileInfo(ExePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ErrorBoxText(const QString& Message) {
    if (!Message.isEmpty() && Message.back().unicode() > u'.')
        return Message + u'.';
    return Message;
}

namespace {

// The program keeps no settings, but Qt's file dialog stores its history and
// last folder in the user's settings each time one closes. Pointed at a
// folder that can never be made (a path below a device), the user's settings
// are never written; Qt then keeps them in memory for the rest of the run,
// where the dialogs still find them.
// (On Windows the native settings are the registry, which no path moves;
// there the program does without Qt's file dialog: platform/FileDialogWindows.)
void KeepNoUserSettings() {
#ifdef _WIN32
    const QString nowhere = QStringLiteral("C:/<quintape keeps no settings>"); // < > name nothing
#else
    const QString nowhere = QStringLiteral("/dev/null/quintape");
#endif
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

// Settings the windowing system reads when the application connects to it.
// A running machine repaints a few small rectangles per step; put through
// shared memory, each repaint first waits for the X server to finish with
// the one before, a round trip per step, where a plain put of those few
// hundred bytes costs less. A user's own setting is left alone.
int& BeforeConnecting(int& Argc) {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    KeepNoUserSettings();
    return Argc;
}

} // namespace

TApplication::TApplication(int& Argc, char** Argv)
    : QApplication(BeforeConnecting(Argc), Argv) {
    Application = this;
    // Qt's painter hands a large fill (the scroll bar's gradients, at higher
    // pixel ratios) to the global thread pool in pieces of 64 lines and waits
    // for them. With a thread per core, the pieces go back and forth between
    // threads a hundred times; on two cores, with the X server busy on one,
    // a scroll bar took a millisecond to paint that way, a lost tick of a
    // fast run each time. The program gives the pool no work of its own, and
    // one thread takes the pieces in turn.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // A write beyond the file size limit of the shell that started the
    // program (ulimit -f) would kill it, and the unsaved program with it;
    // ignored, the write fails with EFBIG and the error box says so.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    FTitle = TitleFromExeName(applicationFilePath());
    // The layouts name the fonts of the Japanese systems the program was made
    // for.
    UseLayoutFonts(ShippedFontFolder());
    // The program's own texts are partly Japanese, and so are the systems it
    // is made for: the platform's buttons and dialogs speak Japanese beside them.
    LoadPlatformTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool TApplication::LoadPlatformTexts(const QString& Folder) {
    removeTranslator(&FPlatformTexts);
    if (!FPlatformTexts.load(QStringLiteral("qtbase_ja"), Folder))
        return false;
    installTranslator(&FPlatformTexts);
    return true;
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

// The dialogs' windows are owned by the main window, as the window system
// knows it: they stay above it, and closing one gives the focus back to it.
// They are destroyed before it, as the last created go first.
void TApplication::AdoptForm(QWidget* Form) {
    if (QWidget* main = MainForm(); main != nullptr && qobject_cast<QDialog*>(Form) != nullptr)
        Form->setParent(main, Form->windowFlags());
    FForms.emplace_back(Form);
}

void TApplication::DestroyForms() {
    while (!FForms.empty())
        FForms.pop_back();
}

void TApplication::Run() {
    if (QWidget* main = MainForm()) {
        main->show();
        exec();
    }
}

void TApplication::ShowException(const Exception& E) {
    TModalRequest request;
    request.Kind = TModalKind::MessageBox;
    request.Caption = FTitle;
    request.Text = ErrorBoxText(E.Message());
    request.Icon = TMsgIcon::Error;
    request.Buttons = {mrOk};
    request.DefaultButton = mrOk;
    RunModal(request);
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const Exception& E) {
        ShowException(E);
        return true;
    }
}
