// The text report: a line a tape, the file's warnings after its tapes, and
// the counts at the end.
#include "cli/Reports.h"

#include "files/SystemFile.h"
#include "platform/AnsiText.h"

namespace {

// A Line of 0 stands for no line and leaves the name alone: prog.txt:7, but prog.txt.
QString Where(const QString& File, int Line) {
    return Line > 0 ? QStringLiteral("%1:%2").arg(File, QString::number(Line)) : File;
}

// The first case that fits wins: a test goes by its name even when it has a tape, and a missing
// tape looks different from an empty one.
QString TapeColumn(const TTapeReport& Report) {
    if (Report.FromTestsFile)
        return Report.Name;
    if (!Report.HasTape)
        return QStringLiteral("-");
    if (Report.Tape.isEmpty())
        return QStringLiteral("(empty)");
    constexpr qsizetype Most = 40;
    // A tape of 52 characters shows its first 36 and then its length.
    return Report.Tape.size() <= Most
               ? Report.Tape
               : Report.Tape.left(Most - 4) +
                     QStringLiteral("... (%1 characters)").arg(Report.Tape.size());
}

class TTextWriter : public TReportWriter {
public:
    TTextWriter(TReportStream& Out, int Width) : FOut(Out), FWidth(Width) {}

    void File(const TFileReport& File) override {
        for (const TTapeReport& report : File.Tapes) {
            // Padding counts terminal cells, so the columns line up after wide characters too. A
            // tape wider than 12 cells pushes the verdict to the right.
            QString line = PadToWidth(Where(ShownFile(report), report.Line), FWidth) +
                           QStringLiteral("  ") + PadToWidth(TapeColumn(report), 12) +
                           QStringLiteral("  ") + QString::fromLatin1(VerdictText(report.Verdict));
            // Detail is empty for a pass without the figures of a single run; the line then ends
            // at the verdict, with no colon.
            if (const QString detail = Detail(report, true); !detail.isEmpty())
                line += QStringLiteral(": ") + detail;
            FOut.Write(line + u'\n');
        }
        const QString file = ShownPath(File.File);
        // Written once for the file, however many tapes it has.
        for (const TProgramWarning& warning : File.Warnings)
            FOut.Write(PadToWidth(Where(file, warning.Line), FWidth) +
                       QStringLiteral("  warning: ") + FromAnsi(warning.Detail) + u'\n');
    }

    void End(const TBatchCounts& Counts) override {
        // After an interrupt, Files is how far the batch came and FilesGiven how far it was to go.
        QString line = Counts.Interrupted
                           ? QStringLiteral("Interrupted after %1 of %2: ")
                                 .arg(Counts.Files)
                                 .arg(Counted(Counts.FilesGiven, "file", "files"))
                           : Counted(Counts.Files, "file", "files") + QStringLiteral(", ");
        // Three files with 7 tapes, 2 of them failed, read: 3 files, 7 tapes: 5 passed, 2 failed.
        // The parts after that appear only when their counts are above zero.
        line += QStringLiteral("%1: %2 passed, %3 failed")
                    .arg(Counted(Counts.Tapes, "tape", "tapes"))
                    .arg(Counts.Passed)
                    .arg(Counts.Failed);
        if (Counts.NotChecked > 0)
            line += QStringLiteral("; %1 with no tape checked")
                        .arg(Counted(Counts.NotChecked, "file", "files"));
        if (Counts.Warnings > 0)
            line += QStringLiteral("; %1").arg(Counted(Counts.Warnings, "warning", "warnings"));
        FOut.Write(line + u'\n');
    }

private:
    TReportStream& FOut;
    int FWidth;
};

} // namespace

std::unique_ptr<TReportWriter> MakeTextWriter(TReportStream& Out, int Width) {
    return std::make_unique<TTextWriter>(Out, Width);
}
