// quintape-run: checks, runs, traces and draws Quintape programs without the
// window, on the window's own machine, file reading and drawing.
#include "cli/Command.h"
#include "platform/LayoutFonts.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own notes (a missing runtime folder, the off-screen platform's
// limits) are no business of the command's output.
void QuietMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type == QtFatalMsg) {
        std::fprintf(stderr, "quintape-run: %s\n", Message.toLocal8Bit().constData());
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    // It draws off screen, so it runs the same with and without a display
    // (over SSH, in CI), and never waits for an X server. Windows always has
    // its own platform, which shows nothing until asked, and only that one
    // sees the system's fonts (the off-screen one looks for fonts in Qt's
    // folder), which the program box's rows depend on.
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    // The program box's rows and the tape's text in the window's fonts.
    UseLayoutFonts(ShippedFontFolder());
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return RunCommand(arguments, stdout, stderr);
}
