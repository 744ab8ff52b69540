// The entry point: the application object, the five windows, the message
// loop.
#include "files/AnsiCodec.h"
#include "platform/Application.h"
#include "ui/ProgramForms.h"
#include "ui/UQuintape.h"

#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    NewProgramName = UnicodeToAnsi(u"新規プログラム");
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(argc, argv);
        application->setWindowIcon(QIcon(QStringLiteral(":/quintape.xpm"))); // every window's
        // The menu entry the desktop matches the windows with, and the class
        // of the windows (WM_CLASS) that it names, whether the program was
        // started by its own name or by the command quintape.
        application->setDesktopFileName(QStringLiteral("io.github.quintape.Quintape"));
        application->setApplicationName(QStringLiteral("Quintape"));
        CreateProgramForms();
        application->Run();
    } catch (const Exception& E) {
        if (Application != nullptr)
            Application->ShowException(E);
    }
    return 0;
}
