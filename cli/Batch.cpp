#include "cli/Batch.h"

#include "cli/Check.h"
#include "cli/Command.h"
#include "cli/Interrupt.h"
#include "cli/ProgramPaths.h"
#include "cli/Reports.h"
#include "files/SystemFile.h"

#include <QElapsedTimer>
#include <algorithm>

#include <unistd.h>

namespace {

void Print(std::FILE* Stream, const QString& Text) {
    std::fputs(Text.toStdString().c_str(), Stream);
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
            std::fputs("\r\033[K", FErr);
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

void TellLeftOut(const QStringList& LeftOut, std::FILE* Err) {
    if (LeftOut.isEmpty())
        return;
    QStringList shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(LeftOut.size(), 3); ++i)
        shown << ShownPath(LeftOut[i]);
    if (LeftOut.size() > 3)
        shown << QStringLiteral("...");
    Print(Err, QStringLiteral("quintape-run: left out %1 beginning with a dot: %2\n")
                   .arg(LeftOut.size() == 1 ? QStringLiteral("1 hidden file or folder")
                                            : QStringLiteral("%1 hidden files and folders")
                                                  .arg(LeftOut.size()),
                        shown.join(QStringLiteral(", "))));
}

// The first column of the text report: the longest file name and line.
int NameWidth(const std::vector<TProgramPath>& Entries) {
    int width = 0;
    for (const TProgramPath& entry : Entries)
        width = std::max(width, DisplayWidth(ShownPath(entry.Path)) + 4);
    return std::min(width, 60);
}

TFileReport CheckEntry(const TProgramReader& Reader, const TProgramPath& Entry,
                       std::int64_t MaxSteps) {
    if (Entry.Verdict != TVerdict::Pass)
        return PathReport(Entry.Path, Entry.Verdict, Entry.Message);
    return CheckFile(Reader.Read(Entry.Path), MaxSteps);
}

} // namespace

int CheckPrograms(const TOptions& Options, TReportStream& Out, std::FILE* Err) {
    const TProgramPaths paths = ProgramPaths(Options.Paths);
    TellLeftOut(paths.LeftOut, Err);
    const std::vector<TProgramPath>& entries = paths.Entries;

    const TProgramReader reader;
    const auto writer = MakeReportWriter(Options.Format, Out, NameWidth(entries));
    TProgress progress(Err);
    TBatchCounts counts;
    counts.FilesGiven = static_cast<int>(entries.size());
    writer->Begin();
    try {
        for (std::size_t i = 0; i < entries.size() && !Out.Failed(); ++i) {
            StopIfInterrupted();
            const TFileReport report = CheckEntry(reader, entries[i], Options.MaxSteps);
            counts.Add(report);
            progress.Clear();
            writer->File(report);
            progress.Done(static_cast<qsizetype>(i + 1), static_cast<qsizetype>(entries.size()));
        }
    } catch (const TInterrupted&) {
        counts.Interrupted = true;
    }
    progress.Clear();
    writer->End(counts);
    if (counts.Interrupted) {
        Print(Err, QStringLiteral("quintape-run: interrupted after %1 of %2 files\n")
                       .arg(counts.Files)
                       .arg(entries.size()));
        return InterruptedStatus(InterruptSignal());
    }
    return counts.Failed == 0 && counts.NotChecked == 0 ? ExitPassed : ExitFailed;
}
