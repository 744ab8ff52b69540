// A single long line pasted into the program box, as the main window has
// it: the time until the window answers again. The box refuses a line longer
// than it lays out in time; the reference beside it is Qt's own box laying
// out such a line whole, which grows with the square of its length.
#include "files/ProgramFile.h"
#include "platform/Application.h"
#include "platform/ModalScript.h"
#include "ui/ProgramForms.h"
#include "ui/UQuintape.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void Paste(QWidget* Box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(Box, &press);
    QCoreApplication::processEvents();
}

// Ctrl+V of one line of N characters into the program box, error box and
// all (answered at once).
void BM_PasteOneLineIntoTheProgramBox(benchmark::State& State) {
    QApplication::clipboard()->setText(QString(State.range(0), u'a'));
    for (auto _ : State) {
        State.PauseTiming();
        Form1->Memo1->Clear();
        TModalScript script;
        script.Press(mrOk);
        State.ResumeTiming();
        Paste(Form1->Memo1);
    }
    State.counters["taken"] = Form1->Memo1->Text().isEmpty() ? 0 : 1;
}
BENCHMARK(BM_PasteOneLineIntoTheProgramBox)
    ->Arg(64 * 1024)
    ->Arg(256 * 1024)
    ->Arg(1024 * 1024)
    ->Arg(4 * 1024 * 1024)
    ->Arg(MaxProgramLineLength)
    ->Unit(benchmark::kMillisecond);

// Qt's own box of the same size and font, taking the line whole: what the
// window did before. 256 KB already takes more than ten seconds.
void BM_QtBoxLaysOutOneLine(benchmark::State& State) {
    QPlainTextEdit box;
    box.setFont(Form1->Memo1->font());
    box.setGeometry(Form1->Memo1->geometry());
    box.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.show();
    const QString line(State.range(0), u'a');
    for (auto _ : State) {
        State.PauseTiming();
        box.clear();
        QCoreApplication::processEvents();
        State.ResumeTiming();
        box.insertPlainText(line);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_QtBoxLaysOutOneLine)
    ->Arg(MaxProgramLineLength)
    ->Arg(16 * 1024)
    ->Arg(64 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(Argc, Argv);
    CreateProgramForms();
    Form1->show();
    benchmark::Initialize(&Argc, Argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QApplication::clipboard()->clear();
    DestroyProgramForms();
    return 0;
}
