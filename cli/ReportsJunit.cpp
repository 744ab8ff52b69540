// The JUnit XML report: a test suite a file, a test case a tape. A wrong
// end of a run is a failure; a file that cannot be read, does not parse or
// has nothing to check is an error.
#include "cli/Reports.h"

#include "files/SystemFile.h"
#include "platform/AnsiText.h"

#include <map>

namespace {

// Jenkins splits a class name at its last dot into package and class: a
// name without dots keeps every file a class of its own.
QString ClassName(const QString& File) {
    QString name = File;
    if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        name.chop(4);
    return name.replace(u'.', u'_');
}

QString Seconds(double Value) {
    return QString::number(Value, 'f', 6);
}

// What CI shows of a failure: the verdict, both tapes and the warnings.
QString FailureText(const TTapeReport& Report, const std::vector<TProgramWarning>& Warnings) {
    QString text = QString::fromLatin1(VerdictText(Report.Verdict));
    if (!Report.Message.isEmpty())
        text += QStringLiteral(": ") + Report.Message;
    text += u'\n';
    const bool separated = NeedSeparators(Report.Final, Report.Expected);
    if (Report.HasTape)
        text += QStringLiteral("tape:     %1 (line %2)\n").arg(Report.Tape).arg(Report.TapeLine);
    if (Report.HasExpected)
        text += QStringLiteral("expected: %1\n").arg(CellsText(Report.Expected, separated));
    if (Report.Steps >= 0)
        text += QStringLiteral("got:      %1 after %2\n")
                    .arg(CellsText(Report.Final, separated),
                         Counted(Report.Steps, "step", "steps"));
    for (const TProgramWarning& warning : Warnings)
        text += QStringLiteral("warning:  %1\n").arg(FromAnsi(warning.Text));
    return text;
}

class TJunitWriter : public TReportWriter {
public:
    explicit TJunitWriter(TReportStream& Out) : FOut(Out) {}
    void Begin() override {
        FOut.Write(std::string_view(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"quintape-run\">\n"));
    }
    void File(const TFileReport& File) override {
        int failures = 0, errors = 0;
        double seconds = 0;
        for (const TTapeReport& report : File.Tapes) {
            seconds += report.Seconds;
            if (!Passed(report.Verdict))
                ++(RanAndFailed(report.Verdict) ? failures : errors);
        }
        const QString shown = ShownPath(File.File);
        const std::string classname = XmlText(ClassName(shown));
        std::string out = "  <testsuite name=\"" + XmlText(shown) + "\" tests=\"" +
                          std::to_string(File.Tapes.size()) + "\" failures=\"" +
                          std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                          "\" skipped=\"0\" time=\"" + Seconds(seconds).toStdString() + "\">\n";
        std::map<QString, int> seen;
        for (const TTapeReport& report : File.Tapes) {
            // The same name whatever the verdict, so CI follows a case from
            // run to run; a tape given twice gets a number.
            QString name = report.FromTestsFile ? report.Name
                           : report.HasTape ? QStringLiteral("tape ") + report.Tape
                                          : QStringLiteral("file");
            if (const int n = ++seen[name]; n > 1)
                name += QStringLiteral(" #%1").arg(n);
            out += "    <testcase classname=\"" + classname + "\" name=\"" + XmlText(name) +
                   "\" time=\"" + Seconds(report.Seconds).toStdString() + "\"";
            if (Passed(report.Verdict) && File.Warnings.empty()) {
                out += "/>\n";
                continue;
            }
            out += ">\n";
            if (!Passed(report.Verdict)) {
                const char* element = RanAndFailed(report.Verdict) ? "failure" : "error";
                out += std::string("      <") + element + " type=\"" +
                       VerdictKey(report.Verdict) + "\" message=\"" +
                       XmlText(QString::fromLatin1(VerdictText(report.Verdict)) +
                               (report.Message.isEmpty() ? QString()
                                                         : QStringLiteral(": ") + report.Message)) +
                       "\">" + XmlText(FailureText(report, File.Warnings)) + "</" + element +
                       ">\n";
            }
            QString systemOut;
            if (report.Steps >= 0)
                systemOut += QStringLiteral("steps %1, final tape %2\n")
                                 .arg(report.Steps)
                                 .arg(CellsText(report.Final, NeedSeparators(report.Final, {})));
            for (const TProgramWarning& warning : File.Warnings)
                systemOut += QStringLiteral("warning: %1\n").arg(FromAnsi(warning.Text));
            if (!systemOut.isEmpty())
                out += "      <system-out>" + XmlText(systemOut) + "</system-out>\n";
            out += "    </testcase>\n";
        }
        out += "  </testsuite>\n";
        FOut.Write(out);
    }
    void End(const TBatchCounts&) override { FOut.Write(std::string_view("</testsuites>\n")); }

private:
    TReportStream& FOut;
};

} // namespace

std::unique_ptr<TReportWriter> MakeJunitWriter(TReportStream& Out) {
    return std::make_unique<TJunitWriter>(Out);
}
