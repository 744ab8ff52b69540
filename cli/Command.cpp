#include "cli/Command.h"

#include "cli/Check.h"
#include "cli/ConsoleText.h"
#include "cli/Pictures.h"
#include "cli/ProgramReading.h"
#include "cli/Reports.h"
#include "cli/Runs.h"
#include "platform/AnsiText.h"
#include "ui/MainWindowShapes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unistd.h>

#ifndef QUINTAPE_VERSION
#define QUINTAPE_VERSION "1.0"
#endif

const char* UsageText() {
    return "Usage: quintape-run [OPTION]... FILE...\n"
           "       quintape-run --state S [--tape TEXT | --cells A,B,C] [OPTION]... FILE\n"
           "Check Quintape programs against the *tape: and *result: lines of their\n"
           "comments, or run one program on one tape, exactly as the Quintape window\n"
           "reads and runs it.\n"
           "\n"
           "Check (no --state): every *tape: line of each FILE is run from the state its\n"
           "*state: line names and its halted tape compared with the *result: line after\n"
           "it. A folder stands for its .txt files, sorted by name.\n"
           "\n"
           "Run:\n"
           "  --state S        the initial state\n"
           "  --tape TEXT      the initial tape, one symbol a character\n"
           "  --cells A,B,C    the initial tape, symbols of any length separated by commas\n"
           "                   (B is a blank); without --tape and --cells the tape is empty\n"
           "  --trace          print every step, and the tape around the head\n"
           "  --picture FILE   draw the end of the run as the window shows it (.png or .svg)\n"
           "  --animation FILE draw the run as an animated GIF, a frame a step\n"
           "  --every K        with --animation, a frame every K steps (and the last)\n"
           "  --delay MS       with --animation, the time between frames (default 200)\n"
           "\n"
           "Both:\n"
           "  --max-steps N    end a run that has not halted after N steps\n"
           "                   (default 10000000)\n"
           "  --format F       text (default), json or junit\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Exit status: 0 when every tape passes or the run halts, 1 when a check fails\n"
           "or the run does not halt, 2 for a usage error.\n";
}

namespace {

struct TOptions {
    QStringList Paths;
    std::optional<QString> State, Tape, Cells, Picture, Animation;
    bool Trace = false;
    std::int64_t MaxSteps = 10'000'000;
    std::int64_t Every = 1;
    int DelayMs = 200;
    TReportFormat Format = TReportFormat::Text;
    bool Help = false, Version = false;
};

class TUsageError {
public:
    explicit TUsageError(QString Message) : Text(std::move(Message)) {}
    QString Text;
};

std::int64_t Count(const QString& Option, const QString& Value, std::int64_t Least) {
    bool ok = false;
    const qlonglong n = Value.toLongLong(&ok);
    if (!ok || n < Least)
        throw TUsageError(QStringLiteral("%1 wants a whole number of at least %2, not '%3'")
                              .arg(Option)
                              .arg(Least)
                              .arg(Value));
    return n;
}

TOptions ParseOptions(const QStringList& Arguments) {
    TOptions options;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        QString argument = Arguments[i];
        if (optionsEnd || !argument.startsWith(u'-') || argument == u'-') {
            options.Paths << argument;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            optionsEnd = true;
            continue;
        }
        std::optional<QString> inlineValue;
        if (const qsizetype equals = argument.indexOf(u'=');
            argument.startsWith(QStringLiteral("--")) && equals > 0) {
            inlineValue = argument.mid(equals + 1);
            argument = argument.left(equals);
        }
        const auto value = [&]() -> QString {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= Arguments.size())
                throw TUsageError(QStringLiteral("%1 wants a value").arg(argument));
            return Arguments[++i];
        };
        const auto flag = [&] {
            if (inlineValue)
                throw TUsageError(QStringLiteral("%1 takes no value").arg(argument));
        };
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            flag();
            options.Help = true;
        } else if (argument == QStringLiteral("--version")) {
            flag();
            options.Version = true;
        } else if (argument == QStringLiteral("--trace")) {
            flag();
            options.Trace = true;
        } else if (argument == QStringLiteral("--state")) {
            options.State = value();
        } else if (argument == QStringLiteral("--tape")) {
            options.Tape = value();
        } else if (argument == QStringLiteral("--cells")) {
            options.Cells = value();
        } else if (argument == QStringLiteral("--picture")) {
            options.Picture = value();
        } else if (argument == QStringLiteral("--animation")) {
            options.Animation = value();
        } else if (argument == QStringLiteral("--max-steps")) {
            options.MaxSteps = Count(argument, value(), 0);
        } else if (argument == QStringLiteral("--every")) {
            options.Every = Count(argument, value(), 1);
        } else if (argument == QStringLiteral("--delay")) {
            options.DelayMs =
                static_cast<int>(std::min<std::int64_t>(Count(argument, value(), 10), 655350));
        } else if (argument == QStringLiteral("--format")) {
            const QString format = value();
            if (format == QStringLiteral("text"))
                options.Format = TReportFormat::Text;
            else if (format == QStringLiteral("json"))
                options.Format = TReportFormat::Json;
            else if (format == QStringLiteral("junit"))
                options.Format = TReportFormat::Junit;
            else
                throw TUsageError(
                    QStringLiteral("unknown format '%1' (text, json or junit)").arg(format));
        } else {
            throw TUsageError(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    if (options.Help || options.Version)
        return options;
    const bool run = options.State.has_value();
    if (options.Paths.isEmpty())
        throw TUsageError(QStringLiteral("no program file given"));
    if (!run && (options.Tape || options.Cells))
        throw TUsageError(QStringLiteral("--tape and --cells need --state"));
    if (options.Tape && options.Cells)
        throw TUsageError(QStringLiteral("give the tape by --tape or by --cells, not both"));
    if (!run && (options.Trace || options.Picture || options.Animation))
        throw TUsageError(QStringLiteral("--trace, --picture and --animation show a single run: "
                                         "give --state (and --tape or --cells)"));
    if (run && options.Paths.size() != 1)
        throw TUsageError(QStringLiteral("a run takes one program file"));
    if (options.Trace && options.Format != TReportFormat::Text)
        throw TUsageError(QStringLiteral("--trace prints text; leave out --format"));
    if (options.Picture) {
        const QString suffix = QFileInfo(*options.Picture).suffix().toLower();
        if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg"))
            throw TUsageError(QStringLiteral("--picture writes .png or .svg files, not '%1'")
                                  .arg(*options.Picture));
    }
    if (options.Animation &&
        QFileInfo(*options.Animation).suffix().toLower() != QStringLiteral("gif"))
        throw TUsageError(
            QStringLiteral("--animation writes .gif files, not '%1'").arg(*options.Animation));
    return options;
}

void Print(std::FILE* Stream, const QString& Text) {
    WriteText(Stream, Text.toStdString());
}

// The files a check reads: each file given, and the .txt files of each
// folder given, sorted by name. A path that does not exist is a usage error.
QStringList ProgramFiles(const QStringList& Paths, std::FILE* Err) {
    QStringList files;
    for (const QString& path : Paths) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            throw TUsageError(QStringLiteral("%1: no such file or folder").arg(path));
        if (!info.isDir()) {
            files << path;
            continue;
        }
        const QDir folder(path);
        const QStringList names =
            folder.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::System, QDir::Name);
        if (names.isEmpty())
            Print(Err,
                  QStringLiteral("quintape-run: %1: no .txt files in this folder\n").arg(path));
        for (const QString& name : names)
            // Named as the system names paths (Windows: with backslashes only).
            files << QDir::toNativeSeparators(path.endsWith(u'/') ? path + name
                                                                   : path + u'/' + name);
    }
    return files;
}

// On a terminal, and once a check has taken a second, how far it has got.
class TProgress {
public:
    explicit TProgress(std::FILE* Err) : FErr(Err), FShown(isatty(fileno(Err)) == 1) {
        FClock.start();
    }
    void Done(qsizetype Files, qsizetype Of) {
        if (!FShown || FClock.elapsed() < 1000 || FClock.elapsed() - FLast < 100)
            return;
        FLast = FClock.elapsed();
        FDrawn = true;
        Print(FErr, QStringLiteral("\rquintape-run: %1 of %2 files checked").arg(Files).arg(Of));
        std::fflush(FErr);
    }
    // Before report lines, which may go to the same terminal.
    void Clear() {
        if (FDrawn)
            WriteText(FErr, "\r\033[K");
        FDrawn = false;
    }
    ~TProgress() { Clear(); }

private:
    std::FILE* FErr;
    bool FShown;
    bool FDrawn = false;
    qint64 FLast = 0;
    QElapsedTimer FClock;
};

int Check(const TOptions& Options, std::FILE* Out, std::FILE* Err) {
    const QStringList files = ProgramFiles(Options.Paths, Err);
    if (files.isEmpty())
        throw TUsageError(QStringLiteral("no program file to check"));
    int width = 0;
    for (const QString& file : files)
        width = std::max<int>(width, static_cast<int>(file.size()) + 4);
    const TProgramReader reader;
    const auto writer = MakeReportWriter(Options.Format, Out, std::min(width, 60));
    TProgress progress(Err);
    bool allPassed = true;
    writer->Begin();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const std::vector<TTapeReport> reports = CheckFile(reader.Read(files[i]), Options.MaxSteps);
        for (const TTapeReport& report : reports)
            allPassed = allPassed && Passed(report.Verdict);
        progress.Clear();
        writer->File(reports);
        progress.Done(i + 1, files.size());
    }
    writer->End();
    std::fflush(Out);
    return allPassed ? ExitPassed : ExitFailed;
}

QString MoveText(bool Right) {
    return Right ? QStringLiteral("R") : QStringLiteral("L");
}

// Writes the run's pictures: the GIF as it goes, the last picture at the end.
class TRunDrawing {
public:
    TRunDrawing(const TOptions& Options, int Height)
        : FOptions(Options), FPictures(Height), FHeight(Height) {}

    bool Start(const TMachine& Machine, QString& Error) {
        if (!FOptions.Animation)
            return true;
        if (!FGif.Open(*FOptions.Animation, TapePictureWidth, FHeight, FOptions.DelayMs, Error))
            return false;
        FGif.AddFrame(FPictures.AfterReset(Machine));
        return true;
    }
    void Step(const TMachine& Machine, const TStepTrace& Step) {
        if (!FOptions.Animation || Step.Outcome != soContinue)
            return; // the window does not redraw an overflowing step
        FLastDrawn = Step.Number % FOptions.Every == 0;
        if (FLastDrawn)
            FGif.AddFrame(FPictures.AfterStep(Machine));
    }
    // The machine as the run left it, for the frame that ends the animation.
    bool Finish(const TMachine& Shown, bool AfterStep, QString& Error) {
        if (!FOptions.Animation)
            return true;
        if (!FLastDrawn && AfterStep)
            FGif.AddFrame(FPictures.AfterStep(Shown));
        return FGif.Close(Error);
    }

private:
    const TOptions& FOptions;
    TRunPictures FPictures;
    TGifWriter FGif;
    int FHeight;
    bool FLastDrawn = true;
};

int Run(const TOptions& Options, std::FILE* Out, std::FILE* Err) {
    const QString path = Options.Paths.front();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw TUsageError(QStringLiteral("%1: no such file or folder").arg(path));
    if (info.isDir())
        throw TUsageError(QStringLiteral("%1: a run takes a program file, not a folder").arg(path));

    const TProgramReader reader;
    const TProgramFile file = reader.Read(path);
    TTapeReport report;
    report.File = path;
    report.HasTape = true;
    std::vector<AnsiString> cells;
    if (Options.Cells) {
        report.Tape = *Options.Cells;
        if (!Options.Cells->isEmpty())
            for (const QString& cell : Options.Cells->split(u','))
                cells.push_back(ToAnsi(cell));
    } else if (Options.Tape) {
        report.Tape = *Options.Tape;
        cells = TapeCells(*Options.Tape);
    }

    const auto writer = MakeReportWriter(Options.Format, Out, 0);
    const auto fail = [&](TVerdict Verdict, const QString& Where, const QString& Message) {
        report.Verdict = Verdict;
        report.Message = Message;
        Print(Err, QStringLiteral("%1: %2\n").arg(Where, Message));
        if (Options.Format != TReportFormat::Text) {
            writer->Begin();
            writer->File({report});
            writer->End();
        }
        return ExitFailed;
    };
    if (!file.Readable)
        return fail(TVerdict::Unreadable, path, file.Refusal);
    auto machine = std::make_unique<TMachine>();
    QString message;
    int line = 0;
    if (!ParseFile(file, *machine, message, line)) {
        report.Line = line;
        return fail(TVerdict::ParseError,
                    line > 0 ? QStringLiteral("%1:%2").arg(path, QString::number(line)) : path,
                    message);
    }
    if (!machine->ResetTape(ToAnsi(*Options.State), cells))
        throw TUsageError(QStringLiteral("the tape has %1 cells; Set > Table takes at most %2")
                              .arg(cells.size())
                              .arg(TMachine::MaxCells - 1));

    // A first run finds how far down the pictures must reach; runs are cheap
    // beside drawing.
    const bool drawing = Options.Picture || Options.Animation;
    int height = 0;
    if (drawing) {
        auto probe = std::make_unique<TMachine>(*machine);
        int furthest = FurthestCell(*probe);
        RunMachine(*probe, Options.MaxSteps, {});
        // Every cell the head reached is counted by the end, but for an
        // overflow that moved no further.
        furthest = std::max({furthest, FurthestCell(*probe)});
        height = PictureHeight(furthest);
    }
    auto start = std::make_unique<TMachine>(*machine);
    TRunDrawing drawingOut(Options, height);
    QString error;
    const auto fileError = [&](const QString& Path) {
        Print(Err, QStringLiteral("%1: %2\n").arg(Path, error));
        return ExitFailed;
    };
    if (drawing && !drawingOut.Start(*machine, error))
        return fileError(*Options.Animation);

    const TStepObserver observer = [&](const TMachine& M, const TStepTrace& S) {
        if (Options.Trace) {
            // One arg call, so that a % in a state or symbol is never taken
            // for a place to fill.
            const QString line =
                QStringLiteral("%1  %2  cell %3  read %4  write %5  move %6  -> %7   %8\n")
                    .arg(QString::number(S.Number).rightJustified(6), FromAnsi(S.State),
                         QString::number(S.Cell), FromAnsi(S.Read), FromAnsi(S.Written),
                         MoveText(S.MovedRight), FromAnsi(S.NewState), TapeAround(M, 8));
            Print(Out, line);
        }
        drawingOut.Step(M, S);
    };
    if (Options.Trace)
        Print(Out, QStringLiteral("     0  start  state %1  %2\n")
                       .arg(FromAnsi(machine->State()), TapeAround(*machine, 8)));
    const TRunResult run =
        RunMachine(*machine, Options.MaxSteps,
                   Options.Trace || Options.Animation ? observer : TStepObserver());
    DescribeRun(report, *machine, run, Options.MaxSteps);
    if (Options.Trace && run.End == TRunEnd::StepLimit)
        Print(Out, QStringLiteral("stopped: the step limit of %1 steps\n").arg(Options.MaxSteps));

    // What the window shows at the end: the picture of the last step that
    // went on (an overflowing step is not drawn), or the tape as it was set.
    std::int64_t shownSteps = run.End == TRunEnd::Overflow ? run.Steps - 1 : run.Steps;
    std::unique_ptr<TMachine> shown;
    if (run.End == TRunEnd::Overflow) {
        shown = std::make_unique<TMachine>(*start);
        RunMachine(*shown, shownSteps, {});
    }
    const TMachine& last = shown ? *shown : *machine;
    if (!drawingOut.Finish(last, shownSteps > 0, error))
        return fileError(*Options.Animation);
    if (Options.Picture) {
        const bool svg = QFileInfo(*Options.Picture).suffix().toLower() == QStringLiteral("svg");
        const bool ok =
            svg ? WriteSvg(*Options.Picture, last, shownSteps > 0, height, error)
                : WritePng(*Options.Picture, WindowPicture(last, shownSteps > 0, height), error);
        if (!ok)
            return fileError(*Options.Picture);
    }

    if (Options.Format == TReportFormat::Text) {
        WriteText(Out, RunReportText(report));
    } else {
        writer->Begin();
        writer->File({report});
        writer->End();
    }
    std::fflush(Out);
    return run.End == TRunEnd::Halt ? ExitPassed : ExitFailed;
}

} // namespace

int RunCommand(const QStringList& Arguments, std::FILE* Out, std::FILE* Err) {
    try {
        const TOptions options = ParseOptions(Arguments);
        if (options.Help) {
            WriteText(Out, UsageText());
            return ExitPassed;
        }
        if (options.Version) {
            WriteText(Out, "quintape-run (Quintape) " QUINTAPE_VERSION "\n");
            return ExitPassed;
        }
        return options.State ? Run(options, Out, Err) : Check(options, Out, Err);
    } catch (const TUsageError& error) {
        Print(Err, QStringLiteral("quintape-run: %1\nTry 'quintape-run --help' for more.\n")
                       .arg(error.Text));
        return ExitUsage;
    }
}
