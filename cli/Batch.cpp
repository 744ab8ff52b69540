/*
 * Checks a list of program files and writes one report on them. Paths are resolved first, then an
 * optional grading plan is settled, and GradeInOrder is given two steps: one turns an index into a
 * file's report, the other counts and prints it. The report goes to Out, progress and notes go to
 * Err. An interrupt or a failed output leaves the loop as an exception, after which the report is
 * still closed and an exit status chosen.
 */
#include "cli/Batch.h"

#include "cli/Check.h"
#include "cli/Command.h"
#include "cli/ConsoleText.h"
#include "cli/Grading.h"
#include "cli/Interrupt.h"
#include "cli/Jobs.h"
#include "cli/ProgramPaths.h"
#include "cli/Reports.h"
#include "files/SystemFile.h"

#include <QElapsedTimer>
#include <algorithm>
#include <string>

#include <unistd.h>

namespace {

// On a terminal, and once a check has taken a second, how far it has got.
class TProgress {
public:
    explicit TProgress(std::FILE* Err) : FErr(Err), FShown(isatty(fileno(Err)) == 1) {
        FClock.start();
    }
    // Draws at most once in 100 ms after the first second. Calls at 1000, 1050 and 1100 ms draw at
    // the first and the third.
    void Done(qsizetype Files, qsizetype Of) {
        if (!FShown || FClock.elapsed() < 1000 || FClock.elapsed() - FLast < 100)
            return;
        FLast = FClock.elapsed();
        const QString line =
            QStringLiteral("quintape-run: %1 of %2 files checked").arg(Files).arg(Of);
        FDrawn = static_cast<int>(line.size());
        WriteText(FErr, u'\r' + line);
        std::fflush(FErr);
    }
    // Before report lines, which may go to the same terminal.
    void Clear() {
        // A Windows console shows escape sequences as they are unless told
        // otherwise; spaces blank the line there.
        if (FDrawn > 0)
            WriteText(FErr, IsWindowsConsole(FErr)
                                ? '\r' + std::string(static_cast<std::size_t>(FDrawn), ' ') + '\r'
                                : std::string("\r\033[K"));
        // Makes a second call write nothing, so the explicit calls and the destructor can overlap.
        FDrawn = 0;
    }
    // Takes the line away also when an exception other than the two handled in CheckPrograms ends
    // the batch.
    ~TProgress() { Clear(); }

private:
    std::FILE* FErr;
    bool FShown;
    int FDrawn = 0; // the length of the line shown
    qint64 FLast = 0;
    QElapsedTimer FClock;
};

// Names at most three paths but counts them all: five left out give "5 hidden files and folders",
// three paths and "...".
void TellLeftOut(const QStringList& LeftOut, std::FILE* Err) {
    if (LeftOut.isEmpty())
        return;
    QStringList shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(LeftOut.size(), 3); ++i)
        shown << ShownPath(LeftOut[i]);
    if (LeftOut.size() > 3)
        shown << QStringLiteral("...");
    WriteText(Err, QStringLiteral("quintape-run: left out %1 beginning with a dot: %2\n")
                       .arg(LeftOut.size() == 1
                                ? QStringLiteral("1 hidden file or folder")
                                : QStringLiteral("%1 hidden files and folders").arg(LeftOut.size()),
                            shown.join(QStringLiteral(", "))));
}

// The first column of the text report: the longest file name and line.
int NameWidth(const std::vector<TProgramPath>& Entries) {
    int width = 0;
    for (const TProgramPath& entry : Entries)
        width = std::max(width, DisplayWidth(ShownPath(entry.Path)) + 4);
    // The cap keeps one long path from pushing the columns apart: a widest path of 20 gives 24,
    // one of 70 gives 60.
    return std::min(width, 60);
}

} // namespace

int CheckPrograms(const TOptions& Options, TReportStream& Out, std::FILE* Err) {
    const TProgramPaths paths = ProgramPaths(Options.Paths);
    TellLeftOut(paths.LeftOut, Err);
    const std::vector<TProgramPath>& entries = paths.Entries;

    const TProgramReader reader;
    // A teacher's tests, reference and random tapes, all settled before
    // any student file is read.
    const bool graded = Options.Tests || Options.Reference;
    TGradingPlan plan;
    if (graded) {
        TPlanOptions planned;
        planned.TestsPath = Options.Tests.value_or(QString());
        planned.ReferencePath = Options.Reference.value_or(QString());
        planned.Random = Options.Random;
        planned.Seed = Options.Seed;
        planned.Alphabet = Options.Alphabet.value_or(QString());
        planned.RandomLength = Options.RandomLength;
        planned.MaxSteps = Options.MaxSteps;
        QString error;
        // Thrown before the writer begins, so a bad plan leaves no half report.
        if (!MakePlan(planned, reader, plan, error))
            throw TUsageError(error);
    }

    const auto writer = MakeReportWriter(Options.Format, Out, NameWidth(entries));
    TProgress progress(Err);
    TBatchCounts counts;
    counts.FilesGiven = static_cast<int>(entries.size());
    writer->Begin();
    struct TStopped {};
    // Changes none of the captured objects. A path that already has a verdict other than Pass is
    // reported without being read.
    const auto grade = [&](qsizetype Index) {
        const TProgramPath& entry = entries[static_cast<std::size_t>(Index)];
        if (entry.Verdict != TVerdict::Pass)
            return PathReport(entry.Path, entry.Verdict, entry.Message);
        const TProgramFile file = reader.Read(entry.Path);
        return graded ? GradeFile(file, plan) : CheckFile(file, Options.MaxSteps);
    };
    // Changes counts, progress and writer without a lock, so calls must not overlap. They must
    // also come in index order without gaps, since Index + 1 is shown as the number of files done.
    const auto write = [&](qsizetype Index, const TFileReport& Report) {
        // Comes before the counting, so a report that arrives after the interrupt is neither
        // counted nor printed.
        StopIfInterrupted();
        counts.Add(Report);
        progress.Clear();
        writer->File(Report);
        progress.Done(Index + 1, static_cast<qsizetype>(entries.size()));
        if (Out.Failed())
            throw TStopped{};
    };
    try {
        GradeInOrder(static_cast<qsizetype>(entries.size()), Options.Jobs, grade, write);
    } catch (const TInterrupted&) {
        counts.Interrupted = true;
    } catch (const TStopped&) {
    }
    progress.Clear();
    writer->End(counts);
    if (counts.Interrupted) {
        WriteText(Err, QStringLiteral("quintape-run: interrupted after %1 of %2 files\n")
                           .arg(counts.Files)
                           .arg(entries.size()));
        return InterruptedStatus(InterruptSignal());
    }
    return counts.Failed == 0 && counts.NotChecked == 0 ? ExitPassed : ExitFailed;
}
