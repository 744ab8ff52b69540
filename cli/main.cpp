// quintape-run: checks, runs, traces and draws Quintape programs without the
// window, on the window's own machine, file reading and drawing.
#include "cli/Command.h"
#include "cli/ConsoleText.h"
#include "cli/Interrupt.h"
#include "cli/Output.h"
#include "files/SystemFile.h"
#include "platform/LayoutFonts.h"

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Qt's own notes (a missing runtime folder, the off-screen platform's
// limits) are no business of the command's output.
void QuietMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type == QtFatalMsg) {
        WriteText(stderr, QStringLiteral("quintape-run: %1\n").arg(Message).toStdString());
        std::abort();
    }
}

// A standard stream that the caller closed (quintape-run >&-) must not
// hand its descriptor to the first file the command opens, which would then
// receive the report: it is held by the null device, and a report for it
// fails as a write error.
void HoldClosedStreams() {
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
        if (fd == 1)
            MarkClosed(stdout);
    }
#endif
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
    HoldClosedStreams();
    CatchInterrupts();
    qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    // The program box's rows and the tape's text in the window's fonts.
    UseLayoutFonts(ShippedFontFolder());
    QStringList arguments;
#ifdef _WIN32
    arguments = QApplication::arguments();
    arguments.removeFirst();
#else
    // The bytes as given: a file name need not be UTF-8.
    for (int i = 1; i < argc; ++i)
        arguments << PathFromBytes(argv[i]);
#endif
    return RunCommand(arguments, stdout, stderr);
}
