/*
 * Turns the reports of checked files into three grading formats behind the TReportWriter
 * interface. File takes the reports of one program file and End closes the output. The Gradescope
 * and CSV writers gather everything and write in End, because the total score and the set of
 * columns are not known earlier; the TAP writer writes as files come in and keeps just a running
 * count. Points go through PointsText in all three, so a score reads the same in each.
 */
#include "cli/GradeFormats.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

std::string PointsText(double Points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", Points);
    return text;
}

namespace {

// What a student reads about a test: the tape, the verdict and why.
QString Feedback(const TTapeReport& Report) {
    // Built from the inside out: the verdict, then the detail if there is one, then the tape in
    // front, as in "tape 101: wrong result: ...". A report without a tape, such as one on the
    // whole file, starts with the verdict.
    QString text = QString::fromLatin1(VerdictText(Report.Verdict));
    if (const QString detail = Detail(Report, false); !detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    if (Report.HasTape)
        text = QStringLiteral("tape %1: ")
                   .arg(Report.Tape.isEmpty() ? QStringLiteral("(empty)") : Report.Tape) +
               text;
    return text;
}

// Gradescope's results.json: the whole submission at once, so the reports
// are kept until the end. With several files, each test's name starts with
// its file's.
class TGradescopeWriter : public TReportWriter {
public:
    explicit TGradescopeWriter(TReportStream& Out) : FOut(Out) {}
    void File(const TFileReport& File) override {
        const std::vector<TTapeReport>& Reports = File.Tapes;
        // The reports are copied, as they are needed again in End.
        FReports.insert(FReports.end(), Reports.begin(), Reports.end());
        // Counts changes of file name between calls, comparing with the last file alone. End asks
        // only whether the count is above 1.
        if (!Reports.empty() && Reports.front().File != FFirstFile) {
            FFiles += 1;
            FFirstFile = Reports.front().File;
        }
    }
    void End(const TBatchCounts&) override {
        double score = 0;
        std::string tests;
        for (const TTapeReport& report : FReports) {
            score += Score(report);
            const QString name =
                FFiles > 1 ? ShownFile(report) + QStringLiteral(": ") + report.Name : report.Name;
            const char* visibility = report.Hidden == THidden::Yes              ? "hidden"
                                     : report.Hidden == THidden::AfterPublished ? "after_published"
                                                                                : "visible";
            // The separator goes before an entry, so no comma follows the last one.
            tests += tests.empty() ? "\n    " : ",\n    ";
            tests += "{\"name\": " + JsonString(name) +
                     ", \"score\": " + PointsText(Score(report)) +
                     ", \"max_score\": " + PointsText(report.Points) + ", \"status\": \"" +
                     (Passed(report.Verdict) ? "passed" : "failed") +
                     "\", \"output\": " + JsonString(Feedback(report)) +
                     ", \"visibility\": \"" + visibility + "\"}";
        }
        // With no tests the bracket closes at once, giving "tests": [] and a score of 0.
        std::string out = "{\n  \"score\": " + PointsText(score) + ",\n  \"tests\": [" + tests +
                          (tests.empty() ? "]\n}\n" : "\n  ]\n}\n");
        FOut.Write(out);
    }

private:
    TReportStream& FOut;
    std::vector<TTapeReport> FReports;
    int FFiles = 0;
    QString FFirstFile;
};

// A field with a comma, a quote or a line break must be quoted to stay one field, and its quotes
// are doubled: a"b becomes "a""b". Empty fields and those with a space at either end are quoted as
// well, so that a reader sees them as they are.
std::string CsvField(const QString& Text) {
    const std::string text = Text.toStdString();
    if (text.find_first_of(",\"\r\n") == std::string::npos && !text.empty() &&
        text.front() != ' ' && text.back() != ' ')
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// A gradebook: a column a test (the names of the first file that has
// them, in order; a name a file repeats gets " #2"), a row a student
// file with the points of each test and the total. Kept until the end, as
// files without a tests file may bring tests of their own.
class TCsvWriter : public TReportWriter {
public:
    explicit TCsvWriter(TReportStream& Out) : FOut(Out) {}
    void File(const TFileReport& File) override {
        const std::vector<TTapeReport>& Reports = File.Tapes;
        if (Reports.empty())
            return;
        TRow row;
        row.File = ShownFile(Reports.front());
        std::map<QString, int> seen;
        for (const TTapeReport& report : Reports) {
            // The count starts afresh with each file, so the second "tape 1" of any file lands in
            // the same column, "tape 1 #2".
            const int n = ++seen[report.Name];
            const QString column = n == 1 ? report.Name : report.Name + QStringLiteral(" #%1").arg(n);
            auto place = FColumnIndex.find(column);
            // The index stored for a new column is its position in FColumns, so the map and the
            // vector must grow together, and columns must not be reordered afterwards.
            if (place == FColumnIndex.end()) {
                place = FColumnIndex.emplace(column, static_cast<int>(FColumns.size())).first;
                FColumns.push_back(column);
            }
            row.Scores.emplace_back(place->second, Score(report));
            row.Total += Score(report);
        }
        FRows.push_back(std::move(row));
    }
    void End(const TBatchCounts&) override {
        std::string out = "file";
        for (const QString& column : FColumns)
            out += ',' + CsvField(column);
        out += ",total\r\n";
        for (const TRow& row : FRows) {
            // Rows are widened to the columns known at the end. A test the file did not have stays
            // an empty cell, not 0: if a.txt has just t1 and b.txt just t2, worth a point each and
            // passed, a.txt's row is a.txt,1,,1.
            std::vector<std::string> cells(FColumns.size());
            for (const auto& [column, score] : row.Scores)
                cells[static_cast<std::size_t>(column)] = PointsText(score);
            out += CsvField(row.File);
            for (const std::string& cell : cells)
                out += ',' + cell;
            out += ',' + PointsText(row.Total) + "\r\n";
        }
        FOut.Write(out);
    }

private:
    struct TRow {
        QString File;
        // Pairs of a position in FColumns and the points; positions stay valid while later files
        // add columns.
        std::vector<std::pair<int, double>> Scores;
        double Total = 0;
    };
    TReportStream& FOut;
    std::vector<QString> FColumns;
    std::map<QString, int> FColumnIndex;
    std::vector<TRow> FRows;
};

// A TAP description: one line, and # would start a directive.
std::string TapDescription(const QString& Text) {
    QString clean = Text;
    // Backslashes are doubled before # is escaped; the other way round, the backslash added for #
    // would be doubled too. a#b becomes a\#b.
    clean.replace(u'\\', QStringLiteral("\\\\")).replace(u'#', QStringLiteral("\\#"));
    // A line break inside a name would end the test line early.
    clean.replace(u'\n', u' ').replace(u'\r', u' ');
    return clean.toStdString();
}

// TAP 14: a test point a test, with a YAML block for the failures; the
// plan comes last, as the count is known only then.
class TTapWriter : public TReportWriter {
public:
    explicit TTapWriter(TReportStream& Out) : FOut(Out) {}
    void Begin() override { FOut.Write(std::string_view("TAP version 14\n")); }
    void File(const TFileReport& File) override {
        const std::vector<TTapeReport>& Reports = File.Tapes;
        std::string out;
        if (!Reports.empty())
            out += "# " + TapDescription(ShownFile(Reports.front())) + "\n";
        for (const TTapeReport& report : Reports) {
            // Runs on across files, so the numbers agree with the plan that End writes.
            ++FCount;
            out += std::string(Passed(report.Verdict) ? "ok " : "not ok ") +
                   std::to_string(FCount) + " - " +
                   TapDescription(ShownFile(report) + QStringLiteral(": ") + report.Name) + "\n";
            // Passing tests get the block too, as it carries their points; the message is kept for
            // failures.
            out += "  ---\n";
            out += "  verdict: " + std::string(VerdictKey(report.Verdict)) + "\n";
            out += "  points: " + PointsText(Score(report)) + "\n";
            out += "  max_points: " + PointsText(report.Points) + "\n";
            // Hidden until publication and hidden for good read the same here, unlike in the
            // Gradescope format.
            if (report.Hidden != THidden::No)
                out += "  hidden: true\n";
            if (!Passed(report.Verdict))
                out += "  message: " + JsonString(Feedback(report)) + "\n";
            if (report.Line > 0)
                out += "  line: " + std::to_string(report.Line) + "\n";
            out += "  ...\n";
        }
        FOut.Write(out);
    }
    // Without any report this gives 1..0, the plan of an empty run.
    void End(const TBatchCounts&) override { FOut.Write("1.." + std::to_string(FCount) + "\n"); }

private:
    TReportStream& FOut;
    int FCount = 0;
};

} // namespace

// Like the other two writers, this one keeps a reference to Out, which must outlive it.
std::unique_ptr<TReportWriter> MakeGradescopeWriter(TReportStream& Out) {
    return std::make_unique<TGradescopeWriter>(Out);
}

std::unique_ptr<TReportWriter> MakeCsvWriter(TReportStream& Out) {
    return std::make_unique<TCsvWriter>(Out);
}

std::unique_ptr<TReportWriter> MakeTapWriter(TReportStream& Out) {
    return std::make_unique<TTapWriter>(Out);
}
