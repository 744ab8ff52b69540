// A single long line pasted into the program box, as the main window has
// it: the time until the window answers again. The box refuses a line longer
// than it lays out in time; the reference beside it is Qt's own box laying
// out such a line whole, which grows with the square of its length. And the
// memory that loads of many different files leave behind.
#include "files/ProgramFile.h"
#include "platform/Application.h"
#include "platform/ModalScript.h"
#include "ui/ProgramForms.h"
#include "ui/UQuintape.h"

#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#ifdef __linux__
#include <unistd.h>
#endif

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

#ifdef __linux__
// The process's resident memory in kilobytes.
long ResidentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// File > Load of 200 different programs of 3,000 lines, one after another,
// as a teacher looks through a class's files: what each load leaves behind,
// as the growth of resident memory a load over the last 150 (the first ones
// fill caches that then stay as they are).
void BM_LoadDifferentFilesOneAfterAnother(benchmark::State& State) {
    QTemporaryDir dir;
    std::vector<QString> paths;
    for (int f = 0; f < 200; ++f) {
        QByteArray text;
        for (int line = 0; line < 3000; ++line)
            text += QStringLiteral("s%1_%2 %3 %4 s%1_%5 R\r\n")
                        .arg(f)
                        .arg(line)
                        .arg(line % 7)
                        .arg((line + f) % 5)
                        .arg(line + 1)
                        .toLatin1();
        paths.push_back(dir.filePath(QStringLiteral("student%1.txt").arg(f)));
        QFile file(paths.back());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            State.SkipWithError("cannot write the files");
            return;
        }
    }
    for (auto _ : State) {
        long before = 0;
        for (int i = 0; i < 200; ++i) {
            if (i == 50)
                before = ResidentKb();
            TModalScript script;
            script.ChooseFile(paths[static_cast<std::size_t>(i)]);
            Form1->Load1->trigger();
            QCoreApplication::processEvents();
        }
        State.counters["KB_a_load"] = static_cast<double>(ResidentKb() - before) / 150;
    }
}
BENCHMARK(BM_LoadDifferentFilesOneAfterAnother)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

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
