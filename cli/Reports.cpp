/*
 * Builds the pieces of text that the report formats share, and picks the writer for a format. A
 * run's outcome comes in as a TTapeReport; Detail and RunReportText put its verdict into words,
 * with CellsText joining the tape's cells and Counted wording the numbers. A negative Steps means
 * there is no single run to give figures for: RunReportText then gives none, nor does Detail for a
 * pass or a wrong tape. TBatchCounts::Add sums up, file by file, what a writer's End is given.
 */
#include "cli/Reports.h"

#include "cli/GradeFormats.h"
#include "files/SystemFile.h"

std::string JsonString(const QString& Text) {
    std::string out = "\"";
    // Goes over the UTF-8 bytes. Those of a multi-byte character are all 0x80 or more, so they
    // pass through unchanged and the result is UTF-8 too.
    for (const char c : Text.toStdString()) {
        // A plain char may be signed, and then the bytes from 0x80 up would be negative and pass
        // the test for control characters below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", u);
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string XmlText(const QString& Text) {
    QString clean;
    clean.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        const char16_t u = c.unicode();
        // XML 1.0 holds no control character but tab and the line breaks,
        // and no lone half of a surrogate pair.
        const bool pair =
            c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
        // A whole pair is copied in one go, and ++i steps over its second half. Left for the next
        // turn, that half would count as a lone one and be replaced.
        if (pair) {
            clean += c;
            clean += Text[++i];
        } else if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || c.isSurrogate() ||
                   u == 0xFFFE || u == 0xFFFF) {
            clean += QChar(0xFFFD);
        } else {
            clean += c;
        }
    }
    // The apostrophe comes last: toHtmlEscaped would turn the & of an &#39; already there into
    // &amp;.
    return clean.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;")).toStdString();
}

namespace {

bool IsWide(char32_t C) {
    return (C >= 0x1100 && C <= 0x115F) || (C >= 0x2E80 && C <= 0x303E) ||
           (C >= 0x3041 && C <= 0x33FF) || (C >= 0x3400 && C <= 0x4DBF) ||
           (C >= 0x4E00 && C <= 0x9FFF) || (C >= 0xA000 && C <= 0xA4CF) ||
           (C >= 0xAC00 && C <= 0xD7A3) || (C >= 0xF900 && C <= 0xFAFF) ||
           (C >= 0xFE30 && C <= 0xFE4F) || (C >= 0xFF00 && C <= 0xFF60) ||
           (C >= 0xFFE0 && C <= 0xFFE6) || (C >= 0x1F300 && C <= 0x1F64F) ||
           (C >= 0x1F900 && C <= 0x1F9FF) || (C >= 0x20000 && C <= 0x3FFFD);
}

} // namespace

int DisplayWidth(const QString& Text) {
    int width = 0;
    // Code points, not UTF-16 units: U+1F600 is one character of width 2 here, and IsWide could
    // not find it by its two surrogates.
    for (const char32_t c : Text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Other_Format)
            continue;
        width += IsWide(c) ? 2 : 1;
    }
    return width;
}

// A text that is already as wide comes back whole, never cut, so what follows it on the line moves
// to the right.
QString PadToWidth(const QString& Text, int Width) {
    const int width = DisplayWidth(Text);
    return width >= Width ? Text : Text + QString(Width - width, u' ');
}

QString Counted(long long Count, const char* One, const char* Many) {
    return QStringLiteral("%1 %2").arg(Count).arg(QString::fromLatin1(Count == 1 ? One : Many));
}

// An empty cell asks for separators too, as it would vanish among cells run together. An empty
// list for B leaves the choice to A alone.
bool NeedSeparators(const std::vector<QString>& A, const std::vector<QString>& B) {
    for (const std::vector<QString>* cells : {&A, &B})
        for (const QString& cell : *cells)
            if (cell.toUcs4().size() != 1)
                return true;
    return false;
}

QString CellsText(const std::vector<QString>& Cells, bool Separated) {
    QString text;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        if (Separated && i > 0)
            text += u',';
        text += Cells[i];
    }
    return text;
}

namespace {

// A tape of hundreds of cells would push the next lines out of sight.
QString Shortened(const QString& Tape, bool Short) {
    constexpr qsizetype Most = 40;
    if (!Short || Tape.size() <= Most)
        return Tape;
    // A tape of 100 characters keeps its first 36, followed by its length; one of exactly 40 is
    // still shown whole.
    return Tape.left(Most - 4) + QStringLiteral("... (%1 characters)").arg(Tape.size());
}

QString TapeShown(const QString& Tape, bool Short) {
    return Tape.isEmpty() ? QStringLiteral("an empty tape") : Shortened(Tape, Short);
}

} // namespace

QString Detail(const TTapeReport& Report, bool Short) {
    const bool separated = NeedSeparators(Report.Final, Report.Expected);
    const QString final = TapeShown(CellsText(Report.Final, separated), Short);
    const QString steps = Counted(Report.Steps, "step", "steps");
    switch (Report.Verdict) {
    case TVerdict::Pass:
        return Report.Steps >= 0 ? steps : QString(); // many runs, as of random tapes
    case TVerdict::Wrong: {
        if (Report.Steps < 0)
            return Report.Message; // many runs, as of random tapes: the message tells them
        // One arg call fills all the places at once, so a %1 inside a tape or a message stays as
        // it is.
        if (Report.FromTestsFile)
            return QStringLiteral("got %1 (%2); %3").arg(final, steps, Report.Message);
        QString text = QStringLiteral("got %1, expected %2 (%3)")
                           .arg(final, TapeShown(CellsText(Report.Expected, separated), Short),
                                steps);
        // What follows "expected ..." in the message: a note on wrapping.
        if (const qsizetype note = Report.Message.indexOf(QStringLiteral("; ")); note >= 0)
            text += Report.Message.mid(note);
        return text;
    }
    case TVerdict::Overflow:
        return QStringLiteral("%1 after %2; tape %3").arg(Report.Message, steps, final);
    case TVerdict::Loops:
        // A CycleStart of 3 and a CycleLength of 4 read as step 3 coming back at step 7.
        return QStringLiteral("the configuration of step %1 comes back at step %2")
            .arg(Report.CycleStart)
            .arg(Report.CycleStart + Report.CycleLength);
    case TVerdict::StepLimit:
        return QStringLiteral("gave up after %1; tape %2").arg(steps, final);
    default:
        return Report.Message;
    }
}

QString ShownFile(const TTapeReport& Report) {
    return ShownPath(Report.File);
}

void TBatchCounts::Add(const TFileReport& File) {
    ++Files;
    Warnings += static_cast<int>(File.Warnings.size());
    bool anyTape = false;
    for (const TTapeReport& report : File.Tapes) {
        // An entry with neither a tape nor a test only stands for its file. It is not counted as a
        // tape, and a file with no other entries goes to NotChecked.
        if (!report.HasTape && !report.FromTestsFile)
            continue;
        anyTape = true;
        ++Tapes;
        // The :: picks the function on verdicts, since the plain name means the counter here. One
        // of the two counters goes up for each tape, so Passed and Failed add up to Tapes.
        ++(::Passed(report.Verdict) ? Passed : Failed);
    }
    if (!anyTape)
        ++NotChecked;
}

std::unique_ptr<TReportWriter> MakeReportWriter(TReportFormat Format, TReportStream& Out,
                                                int Width) {
    switch (Format) {
    case TReportFormat::Json:
        return MakeJsonWriter(Out);
    case TReportFormat::Junit:
        return MakeJunitWriter(Out);
    case TReportFormat::Gradescope:
        return MakeGradescopeWriter(Out);
    case TReportFormat::Csv:
        return MakeCsvWriter(Out);
    case TReportFormat::Tap:
        return MakeTapWriter(Out);
    // Text leaves the switch for the return after it, which also serves a value outside the enum.
    // Width matters to that writer alone.
    case TReportFormat::Text:
        break;
    }
    return MakeTextWriter(Out, Width);
}

std::string RunReportText(const TTapeReport& Report) {
    std::string out;
    const auto add = [&out](const char* Key, const QString& Value) {
        out += Key;
        out += Value.toStdString();
        out += '\n';
    };
    if (Report.Steps < 0) {
        add("outcome: ", QString::fromLatin1(VerdictText(Report.Verdict)));
        add("message: ", Report.Message);
        return out;
    }
    // A halt gets a fixed word; for the other ends of a run the message itself is the outcome.
    add("outcome: ",
        Report.Verdict == TVerdict::Halted ? QStringLiteral("halted") : Report.Message);
    add("steps:   ", QString::number(Report.Steps));
    add("state:   ", Report.State);
    add("head:    ", QStringLiteral("cell %1").arg(Report.Head));
    add("tape:    ", CellsText(Report.Final, NeedSeparators(Report.Final, {})));
    return out;
}
