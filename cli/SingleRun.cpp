/*
 * Runs one program on one tape and writes its trace, animation, picture and report. RunProgram
 * reads and parses the file, sets the tape, then runs the machine with an observer that feeds the
 * trace and TAnimation step by step. When pictures are asked for, a probe run on a copy comes
 * first, because their height must be known before the first frame. A copy of the machine as it
 * was set is kept as well, so that ShownAtEnd can replay the run up to the step before an
 * overflow.
 */
#include "cli/SingleRun.h"

#include "cli/Check.h"
#include "cli/Command.h"
#include "cli/ConsoleText.h"
#include "cli/Interrupt.h"
#include "cli/Pictures.h"
#include "cli/Reports.h"
#include "files/SystemFile.h"
#include "platform/AnsiText.h"
#include "ui/MainWindowShapes.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {

// The program file, refused as a usage error when there is none to read.
TProgramFile ReadProgram(const QString& Path) {
    TFileStatus status;
    // Only a folder is refused here. A path whose status cannot be had goes on to the reader, and
    // RunProgram reports it if the file is not Readable.
    if (StatusOfPath(Path, status) == 0 && status.Type == TFileType::Directory)
        throw TUsageError(
            QStringLiteral("%1: a run takes a program file, not a folder").arg(ShownPath(Path)));
    return TProgramReader().Read(Path);
}

// Written receives the tape as the user gave it, for the report. Cells goes before Tape when both
// are set; with neither, the tape starts with no cells.
std::vector<AnsiString> InitialCells(const TOptions& Options, QString& Written) {
    std::vector<AnsiString> cells;
    if (Options.Cells) {
        Written = *Options.Cells;
        // Splitting an empty string gives one empty cell, not none, so an empty list is kept away
        // from split.
        if (!Options.Cells->isEmpty())
            for (const QString& cell : Options.Cells->split(u','))
                cells.push_back(ToAnsi(cell));
    } else if (Options.Tape) {
        Written = *Options.Tape;
        cells = TapeCells(*Options.Tape);
    }
    return cells;
}

// How far down the pictures must reach: found by a first run, which is
// cheap beside drawing.
int PictureHeightOfRun(const TMachine& Start, std::int64_t MaxSteps) {
    // The run changes the machine, so it is made on a copy and Start stays as it was set.
    auto probe = std::make_unique<TMachine>(Start);
    int furthest = FurthestCell(*probe);
    RunMachine(*probe, MaxSteps, {});
    // Every cell the head reached is counted by the end, but for an
    // overflow that moved no further.
    return PictureHeight(std::max(furthest, FurthestCell(*probe)));
}

// The animation, frame by frame, to at most MaxFrames frames.
class TAnimation {
public:
    TAnimation(const TOptions& Options, int Height)
        : FOptions(Options), FPictures(Height), FHeight(Height) {}

    // Comes before the first Step: it opens the file and adds the frame of the tape before any
    // step. Without an animation, all the calls do nothing and succeed.
    bool Start(const TMachine& Machine, QString& Error) {
        if (!FOptions.Animation)
            return true;
        if (!FGif.Open(*FOptions.Animation, TapePictureWidth, FHeight, FOptions.DelayMs, Error))
            return false;
        FGif.AddFrame(FPictures.AfterReset(Machine));
        return true;
    }
    void Step(const TMachine& Machine, const TStepTrace& Step) {
        // Returning here leaves FLastDrawn as the step before set it, which is the step that
        // Finish has to show.
        if (!FOptions.Animation || Step.Outcome != soContinue)
            return; // the window does not redraw an overflowing step
        // With Every at 5, steps 5, 10 and 15 are drawn. Every must not be 0.
        FLastDrawn = Step.Number % FOptions.Every == 0;
        // One frame is kept for the end of the run.
        if (FLastDrawn && FGif.Frames() >= FOptions.MaxFrames - 1) {
            // With MaxFrames at 4 and Every at 10, the start and steps 10 and 20 take three
            // frames. Step 30 is left out and noted here, and later ones do not overwrite it.
            if (FCutAt == 0)
                FCutAt = Step.Number;
            // Tells Finish that this step has no frame, in case it is the run's last.
            FLastDrawn = false;
        }
        if (FLastDrawn)
            FGif.AddFrame(FPictures.AfterStep(Machine));
    }
    // The machine as the window shows the run's end, for the last frame.
    bool Finish(const TMachine& Shown, bool AfterStep, QString& Error) {
        if (!FOptions.Animation)
            return true;
        // Adds the last step only if it has no frame yet, so the end is not shown twice. A run
        // that ends at step 57 with Every at 10 gets its last frame here.
        if (!FLastDrawn && AfterStep)
            FGif.AddFrame(FPictures.AfterStep(Shown));
        return FGif.Close(Error);
    }
    // The step whose frame the limit left out first; 0 when none was.
    std::int64_t CutAt() const { return FCutAt; }

private:
    const TOptions& FOptions;
    TRunPictures FPictures;
    TGifWriter FGif;
    int FHeight;
    // True from the start, as Start draws the tape before any step; a run without a drawable step
    // then adds no second frame.
    bool FLastDrawn = true;
    std::int64_t FCutAt = 0;
};

QString TraceLine(const TMachine& Machine, const TStepTrace& Step) {
    // One arg call, so that a % in a state or symbol is never taken for a
    // place to fill.
    return QStringLiteral("%1  %2  cell %3  read %4  write %5  move %6  -> %7   %8\n")
        .arg(QString::number(Step.Number).rightJustified(6), FromAnsi(Step.State),
             QString::number(Step.Cell), FromAnsi(Step.Read), FromAnsi(Step.Written),
             Step.MovedRight ? QStringLiteral("R") : QStringLiteral("L"), FromAnsi(Step.NewState),
             TapeAround(Machine, 8));
}

// What the window shows at the end: the last step that went on (an
// overflowing step is not drawn), or the tape as it was set.
std::unique_ptr<TMachine> ShownAtEnd(const TMachine& Start, const TMachine& End,
                                     const TRunResult& Run, std::int64_t& ShownSteps) {
    // An overflow at step 8 shows the machine after step 7. End is already past that point, so the
    // steps are run again from Start; the same program on the same tape takes the same steps.
    ShownSteps = Run.End == TRunEnd::Overflow ? Run.Steps - 1 : Run.Steps;
    auto shown = std::make_unique<TMachine>(Run.End == TRunEnd::Overflow ? Start : End);
    if (Run.End == TRunEnd::Overflow)
        RunMachine(*shown, ShownSteps, {});
    return shown;
}

bool WritePicture(const QString& Path, const TMachine& Shown, bool AfterStep, int Height,
                  QString& Error) {
    // The suffix chooses the format in either case of letters, so .SVG counts too; any other
    // suffix, or none, gives a PNG.
    const bool svg = QFileInfo(Path).suffix().toLower() == QStringLiteral("svg");
    return svg ? WriteSvg(Path, Shown, AfterStep, Height, Error)
               : WritePng(Path, WindowPicture(Shown, AfterStep, Height), Error);
}

// Takes a File with at least one tape. The text format has its own layout for a single run; the
// others go through the batch writers as a batch of one file.
void WriteReport(const TOptions& Options, TReportStream& Out, const TFileReport& File) {
    if (Options.Format == TReportFormat::Text) {
        std::string text = RunReportText(File.Tapes.front());
        for (const TProgramWarning& warning : File.Warnings)
            text += "warning: " + warning.Text + '\n';
        Out.Write(text);
        return;
    }
    // The width can be 0, as the text format, the only one to use it, has already returned.
    const auto writer = MakeReportWriter(Options.Format, Out, 0);
    writer->Begin();
    writer->File(File);
    TBatchCounts counts;
    counts.Add(File);
    writer->End(counts);
}

} // namespace

// Returns ExitPassed only for a run that halts. A usage error leaves as an exception, and a
// picture or animation that cannot be written returns ExitOutput before the report is written.
int RunProgram(const TOptions& Options, TReportStream& Out, std::FILE* Err) {
    const QString path = Options.Paths.front();
    const TProgramFile file = ReadProgram(path);
    TFileReport report{path, {TTapeReport{}}, {}};
    // A reference into report.Tapes: adding another entry to that vector could leave it dangling.
    TTapeReport& tape = report.Tapes.front();
    tape.File = path;
    tape.HasTape = true;
    const std::vector<AnsiString> cells = InitialCells(Options, tape.Tape);

    // The message goes to Err in every format, while Out gets a report only in the formats meant
    // for scripts, so that they have something to parse after a failure too.
    const auto fail = [&](TVerdict Verdict, const QString& Where, const QString& Message) {
        tape.Verdict = Verdict;
        tape.Message = Message;
        WriteText(Err, QStringLiteral("%1: %2\n").arg(Where, Message));
        if (Options.Format != TReportFormat::Text)
            WriteReport(Options, Out, report);
        return ExitFailed;
    };
    if (!file.Readable)
        return fail(TVerdict::Unreadable, ShownPath(path), file.Refusal);
    // Set before parsing, so that the report of a parse error carries these warnings as well.
    report.Warnings = FileWarnings(file);
    auto machine = std::make_unique<TMachine>();
    QString message;
    int line = 0;
    if (!ParseFile(file, *machine, message, line, report.Warnings)) {
        tape.Line = line;
        return fail(TVerdict::ParseError,
                    line > 0 ? QStringLiteral("%1:%2").arg(ShownPath(path), QString::number(line))
                             : ShownPath(path),
                    message);
    }
    // Options.State must hold a value by now. A refused tape is the user's mistake, so it ends as
    // a usage error and not as a failed run.
    if (!machine->ResetTape(ToAnsi(*Options.State), cells))
        throw TUsageError(QStringLiteral("the tape has %1 cells; Set > Table takes at most %2")
                              .arg(cells.size())
                              .arg(TMachine::MaxTapeCells));

    const bool drawing = Options.Picture || Options.Animation;
    // The probe costs a whole extra run, so it is made only when something is drawn. The picture
    // and the animation share its height.
    const int height = drawing ? PictureHeightOfRun(*machine, Options.MaxSteps) : 0;
    // Must be copied before the run, which changes machine in place.
    const auto start = std::make_unique<TMachine>(*machine);
    TAnimation animation(Options, height);
    QString error;
    // Reads error when it is called, so it reports what the call that just failed has put there.
    const auto outputError = [&](const QString& Path) {
        WriteText(Err, QStringLiteral("quintape-run: %1: %2\n").arg(ShownPath(Path), error));
        return ExitOutput;
    };
    // Opened before the run, so a path that cannot be written ends the command before a long run
    // and its trace.
    if (!animation.Start(*machine, error))
        return outputError(*Options.Animation);

    const TStepObserver observer = [&](const TMachine& M, const TStepTrace& S) {
        if (Options.Trace)
            Out.Write(TraceLine(M, S));
        animation.Step(M, S);
    };
    if (Options.Trace)
        Out.Write(QStringLiteral("     0  start  state %1  %2\n")
                      .arg(FromAnsi(machine->State()), TapeAround(*machine, 8)));
    // Without a trace or an animation, the run gets an empty observer and no step is reported.
    const TRunResult run =
        RunMachine(*machine, Options.MaxSteps,
                   Options.Trace || Options.Animation ? observer : TStepObserver());
    DescribeRun(tape, *machine, run, Options.MaxSteps);
    if (Options.Trace && run.End == TRunEnd::StepLimit)
        Out.Write(QStringLiteral("stopped: the step limit of %1\n")
                      .arg(Counted(Options.MaxSteps, "step", "steps")));

    std::int64_t shownSteps = 0;
    // shownSteps is 0 when the very first step overflowed; the pictures then show the tape as it
    // was set, not as after a step.
    const auto shown = ShownAtEnd(*start, *machine, run, shownSteps);
    if (!animation.Finish(*shown, shownSteps > 0, error))
        return outputError(*Options.Animation);
    if (animation.CutAt() > 0)
        WriteText(Err, QStringLiteral("quintape-run: %1: the animation reached its limit of %2 at "
                                      "step %3 and ends with the frame of the run's last step; see "
                                      "--max-frames and --every\n")
                           .arg(ShownPath(*Options.Animation))
                           .arg(Counted(Options.MaxFrames, "frame", "frames"))
                           .arg(animation.CutAt()));
    if (Options.Picture && !WritePicture(*Options.Picture, *shown, shownSteps > 0, height, error))
        return outputError(*Options.Picture);

    WriteReport(Options, Out, report);
    // An overflow, a loop or the step limit still gets its full report above, but counts as
    // failed.
    return run.End == TRunEnd::Halt ? ExitPassed : ExitFailed;
}
