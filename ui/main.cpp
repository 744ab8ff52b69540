// The entry point: the application object, the five windows, the message
// loop.
#include "machine/AnsiCodec.h"
#include "platform/Application.h"
#include "ui/UQuintape.h"
#include "ui/UTable.h"
#include "ui/UTimer.h"
#include "ui/UUsage.h"
#include "ui/UVersion.h"

#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    NewProgramName = UnicodeToAnsi(u"新規プログラム");
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(argc, argv);
        application->setWindowIcon(QIcon(QStringLiteral(":/quintape.xpm"))); // every window's
        // The menu entry the desktop matches the windows with.
        application->setDesktopFileName(QStringLiteral("io.github.quintape.Quintape"));
        application->CreateForm(Form1);
        application->CreateForm(Form2);
        application->CreateForm(Form3);
        application->CreateForm(Form4);
        application->CreateForm(Form5);
        application->Run();
    } catch (const Exception& E) {
        if (Application != nullptr)
            Application->ShowException(E);
    }
    return 0;
}
