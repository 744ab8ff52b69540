// The main window's own run, started as a person starts it: the sweep in the
// program box, Set > Table, Set > Timer 1, Start. The real event loop paces
// the steps until a fixed number is done, then Stop. Runs offscreen and, when
// DISPLAY names an X server, in a real window at device pixel ratios 1, 1.5
// and 2.
//
// Per step it reports where the time goes: inside the tick handler (step,
// composing, drawing, copy), in the image's paint, in every other event the
// application delivers (the flush to the window system among them), and
// outside any event, which is the event loop waiting for the next tick. The
// overhead is everything but the interval: the run's time divided by the
// steps, less 1 ms.
#include "bench/BenchMain.h"
#include "bench/Sweep.h"
#include "files/AnsiCodec.h"
#include "platform/Application.h"
#include "platform/ModalScript.h"
#include "ui/ProgramForms.h"
#include "ui/UQuintape.h"
#include "ui/UTable.h"
#include "ui/UTimer.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int IntervalMs = 1;
constexpr int RunSteps = 4 * SweepLapSteps;
// Only keeps a broken run from hanging the benchmark; no speed is asserted.
constexpr int RunLimitMs = 600000;

struct TRunTimes {
    TClock::duration InTick{}, InImagePaint{}, InEvents{};
};

// The program's application with a stopwatch on the events it delivers, so
// that a run's time can be split into handling events and waiting for them.
class TTimedApplication : public TApplication {
public:
    using TApplication::TApplication;

    TRunTimes* Times = nullptr; // none while not measuring
    const QObject* Image = nullptr;

    bool notify(QObject* Receiver, QEvent* Event) override {
        if (Times == nullptr)
            return TApplication::notify(Receiver, Event);
        const bool outermost = FDepth == 0;
        const bool imagePaint = Receiver == Image && Event->type() == QEvent::Paint;
        const TClock::time_point start = TClock::now();
        ++FDepth;
        struct TLeave {
            int& Depth;
            ~TLeave() { --Depth; }
        } leave{FDepth};
        const bool result = TApplication::notify(Receiver, Event);
        if (Times != nullptr) {
            const TClock::duration spent = TClock::now() - start;
            if (outermost)
                Times->InEvents += spent;
            if (imagePaint)
                Times->InImagePaint += spent;
        }
        return result;
    }

private:
    int FDepth = 0;
};

TTimedApplication* TimedApplication = nullptr;

QString Joined(const std::vector<AnsiString>& Lines) {
    QStringList lines;
    for (const AnsiString& line : Lines)
        lines << QString::fromStdU16String(AnsiToUnicode(line));
    return lines.join(u'\n');
}

// The five windows as the entry point makes them, the main one shown and
// on the screen, the sweep in the program box, Set > Timer 1.
void OpenMainWindow() {
    CreateProgramForms();
    Form1->show();
    QApplication::setActiveWindow(Form1);
    for (int waited = 0; waited < 5000; waited += 10) {
        if (Form1->windowHandle() != nullptr && Form1->windowHandle()->isExposed())
            break;
        TModalScript::Dwell(10);
    }
    QCoreApplication::processEvents();

    Form1->Memo1->Clear();
    Form1->Memo1->textCursor().insertText(Joined(SweepProgram()));

    TModalScript script;
    script.Do([] { Form3->Edit1->setText(QString::number(IntervalMs)); }, mrOk);
    Form1->Timer2->trigger();
}

void CloseMainWindow() {
    DestroyProgramForms();
}

// Set > Table with the sweep's state and tape typed in, OK, and the full
// paint that follows.
void SetSweepTable() {
    TModalScript script;
    script.Do(
        [] {
            Form2->Edit1->setText(QString::fromStdString(SweepStartState));
            Form2->Memo1->setPlainText(Joined(SweepTape()));
        },
        mrOk);
    Form1->Table1->trigger();
    QCoreApplication::processEvents();
}

double PerStepUs(TClock::duration Total, int Steps) {
    return std::chrono::duration<double, std::micro>(Total).count() / Steps;
}

void BM_MainWindowRun(benchmark::State& state) {
    for (auto _ : state) {
        SetSweepTable();
        TModalScript unexpected; // a message box would otherwise wait for a person
        TRunTimes times;
        int steps = 0;
        bool stoppedByItself = false;
        QEventLoop loop;
        const TNotifyEvent tick = Form1->Timer1->OnTimer;
        Form1->Timer1->OnTimer = [&](TObject* Sender) {
            const TClock::time_point start = TClock::now();
            tick(Sender);
            times.InTick += TClock::now() - start;
            if (!Form1->Timer1->Enabled()) {
                stoppedByItself = true;
                loop.quit();
            } else if (++steps == RunSteps) {
                Form1->Button2->click();
                loop.quit();
            }
        };
        QTimer::singleShot(RunLimitMs, &loop, &QEventLoop::quit);

        TimedApplication->Times = &times;
        const TClock::time_point started = TClock::now();
        Form1->Button1->click();
        loop.exec();
        const TClock::duration wall = TClock::now() - started;
        TimedApplication->Times = nullptr;
        Form1->Timer1->OnTimer = tick;

        if (!unexpected.Shown.empty() || stoppedByItself || steps != RunSteps) {
            state.SkipWithError("the sweep did not run its steps");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(wall).count());
        const double seconds = std::chrono::duration<double>(wall).count();
        const TClock::duration other = times.InEvents - times.InTick - times.InImagePaint;
        state.counters["steps_per_s"] = steps / seconds;
        state.counters["overhead_us"] = PerStepUs(wall, steps) - IntervalMs * 1000.0;
        state.counters["tick_us"] = PerStepUs(times.InTick, steps);
        state.counters["paint_us"] = PerStepUs(times.InImagePaint, steps);
        state.counters["other_us"] = PerStepUs(other, steps);
        state.counters["wait_us"] = PerStepUs(wall - times.InEvents, steps);
    }
}
BENCHMARK(BM_MainWindowRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Prints as usual and keeps the median of each counter.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
    TMedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    std::map<std::string, double> Medians;

    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs) {
            // A single repetition has no aggregates; its own figures stand.
            if (run.aggregate_name == "median" ||
                (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                for (const auto& [name, counter] : run.counters)
                    Medians[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(Runs);
    }
};

std::string RatioName() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? std::string("1") : factor.toStdString();
}

// The real window once at each of the common ratios, each in a fresh
// process of this program (a ratio is chosen once per process too).
int RunInRealWindows(char** argv) {
    int result = 0;
    for (const char* ratio : {"1", "1.5", "2"}) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("window_bench: starting a run in a real window");
            return 1;
        }
        if (child == 0) {
            qputenv("QT_QPA_PLATFORM", "xcb");
            qputenv("QT_SCALE_FACTOR", ratio);
            execv("/proc/self/exe", argv);
            std::perror("window_bench: starting a run in a real window");
            _exit(1);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            result = 1;
    }
    return result;
}

int RunInThisWindowSystem(int argc, char** argv) {
    TTimedApplication application(argc, argv);
    TimedApplication = &application;
    NewProgramName = UnicodeToAnsi(u"新規プログラム");
    OpenMainWindow();
    application.Image = Form1->Image1;

    // Three runs of the sweep unless the command line asks otherwise.
    TMedianReporter reporter;
    if (!::RunBenchmarks(argc, argv, "--benchmark_repetitions=3", reporter))
        return 1;
    CloseMainWindow();
    TimedApplication = nullptr;

    const auto& m = reporter.Medians;
    if (m.count("steps_per_s") == 0) {
        std::printf("Interval %d: not measured\n", IntervalMs);
        return 1;
    }
    std::printf("Per step, medians in microseconds: tick handler %.0f, image paint %.0f, "
                "other events %.0f, waiting %.0f; overhead beyond the %d ms interval %.0f\n",
                m.at("tick_us"), m.at("paint_us"), m.at("other_us"), m.at("wait_us"), IntervalMs,
                m.at("overhead_us"));
    std::printf("Interval %d at device pixel ratio %s: %.0f steps/s\n", IntervalMs,
                RatioName().c_str(), m.at("steps_per_s"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A platform is chosen once per process: one given by the caller is the
    // only one measured; otherwise offscreen here, then the real window in a
    // fresh process of this program.
    const bool platformGiven = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformGiven)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("Main window run on %s%s%s at device pixel ratio %s:\n", platform.constData(),
                platform == "offscreen" ? "" : ", DISPLAY=",
                platform == "offscreen" ? "" : qgetenv("DISPLAY").constData(),
                RatioName().c_str());
    std::fflush(stdout);
    const int result = RunInThisWindowSystem(argc, argv);
    if (result != 0 || platformGiven || qEnvironmentVariableIsEmpty("DISPLAY"))
        return result;
    return RunInRealWindows(argv);
}
