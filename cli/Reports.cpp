#include "cli/Reports.h"

#include "cli/ConsoleText.h"

#include <QFileInfo>
#include <algorithm>

std::string JsonString(const QString& Text) {
    std::string out = "\"";
    for (const char c : Text.toStdString()) {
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
    return clean.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;")).toStdString();
}

namespace {

std::string Utf8(const QString& Text) {
    return Text.toStdString();
}

// A tape of hundreds of cells would push the next lines out of sight.
QString Shortened(const QString& Tape, bool Short) {
    constexpr qsizetype Most = 40;
    if (!Short || Tape.size() <= Most)
        return Tape;
    return Tape.left(Most - 4) + QStringLiteral("... (%1 characters)").arg(Tape.size());
}

// How a report's run or fault reads after its verdict.
QString Detail(const TTapeReport& Report, bool Short) {
    const QString final =
        Report.Final.isEmpty() ? QStringLiteral("an empty tape") : Shortened(Report.Final, Short);
    switch (Report.Verdict) {
    case TVerdict::Pass:
        return QStringLiteral("%1 steps").arg(Report.Steps);
    case TVerdict::Wrong:
        return QStringLiteral("got %1, %2 (%3 steps)")
            .arg(final, Shortened(Report.Message, Short), QString::number(Report.Steps));
    case TVerdict::Overflow:
        return QStringLiteral("Table Overflow!! after %1 steps; tape %2")
            .arg(Report.Steps)
            .arg(final);
    case TVerdict::Loops:
        return QStringLiteral("gave up after %1 steps; tape %2").arg(Report.Steps).arg(final);
    case TVerdict::NoTapes:
    case TVerdict::NoResult:
    case TVerdict::NoState:
        return {}; // the verdict says it all
    default:
        return Report.Message;
    }
}

QString Where(const TTapeReport& Report) {
    return Report.Line > 0 ? QStringLiteral("%1:%2").arg(Report.File, QString::number(Report.Line))
                           : Report.File;
}

class TTextWriter : public TReportWriter {
public:
    TTextWriter(std::FILE* Out, int Width) : FOut(Out), FWidth(Width) {}
    void File(const std::vector<TTapeReport>& Reports) override {
        for (const TTapeReport& report : Reports) {
            QString line = Where(report).leftJustified(FWidth) + QStringLiteral("  ");
            line += (report.HasTape ? (report.Tape.isEmpty() ? QStringLiteral("(empty)")
                                                             : Shortened(report.Tape, true))
                                    : QStringLiteral("-"))
                        .leftJustified(12) +
                    QStringLiteral("  ");
            line += QString::fromLatin1(VerdictText(report.Verdict));
            const QString detail = Detail(report, true);
            if (!detail.isEmpty())
                line += QStringLiteral(": ") + detail;
            WriteText(FOut, Utf8(line) + "\n");
        }
        std::fflush(FOut);
    }

private:
    std::FILE* FOut;
    int FWidth;
};

std::string JsonObject(const TTapeReport& Report) {
    std::string out = "{\"file\": " + JsonString(Report.File);
    out += ", \"tape\": " + (Report.HasTape ? JsonString(Report.Tape) : std::string("null"));
    out += ", \"verdict\": \"" + std::string(VerdictKey(Report.Verdict)) + "\"";
    out += ", \"steps\": " + (Report.Steps >= 0 ? std::to_string(Report.Steps) : "null");
    out += ", \"final\": " + (Report.Steps >= 0 ? JsonString(Report.Final) : "null");
    out += ", \"message\": " + JsonString(Report.Message);
    out += ", \"line\": " + (Report.Line > 0 ? std::to_string(Report.Line) : "null");
    return out + "}";
}

class TJsonWriter : public TReportWriter {
public:
    explicit TJsonWriter(std::FILE* Out) : FOut(Out) {}
    void Begin() override { WriteText(FOut, "["); }
    void File(const std::vector<TTapeReport>& Reports) override {
        for (const TTapeReport& report : Reports) {
            WriteText(FOut, FFirst ? "\n" : ",\n");
            FFirst = false;
            WriteText(FOut, JsonObject(report));
        }
        std::fflush(FOut);
    }
    void End() override { WriteText(FOut, FFirst ? "]\n" : "\n]\n"); }

private:
    std::FILE* FOut;
    bool FFirst = true;
};

// One test suite a file, one test case a tape; a file with no tapes to run
// is one failing case of its own.
class TJunitWriter : public TReportWriter {
public:
    explicit TJunitWriter(std::FILE* Out) : FOut(Out) {}
    void Begin() override {
        WriteText(FOut, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<testsuites name=\"quintape-run\">\n");
    }
    void File(const std::vector<TTapeReport>& Reports) override {
        if (Reports.empty())
            return;
        const int failures = static_cast<int>(
            std::count_if(Reports.begin(), Reports.end(),
                          [](const TTapeReport& r) { return !Passed(r.Verdict); }));
        const std::string file = XmlText(Reports.front().File);
        std::string out = "  <testsuite name=\"" + file + "\" tests=\"" +
                          std::to_string(Reports.size()) + "\" failures=\"" +
                          std::to_string(failures) + "\" errors=\"0\">\n";
        for (const TTapeReport& report : Reports) {
            const QString name = report.HasTape
                                     ? QStringLiteral("tape %1").arg(Shortened(report.Tape, true))
                                     : QStringLiteral("file");
            out += "    <testcase classname=\"" + file + "\" name=\"" +
                   XmlText(report.Line > 0 ? name + QStringLiteral(" (line %1)").arg(report.Line)
                                           : name) +
                   "\"";
            if (Passed(report.Verdict)) {
                out += "/>\n";
                continue;
            }
            out += ">\n      <failure type=\"" + std::string(VerdictKey(report.Verdict)) +
                   "\" message=\"" +
                   XmlText(QString::fromLatin1(VerdictText(report.Verdict)) + QStringLiteral(": ") +
                           Detail(report, true)) +
                   "\"/>\n";
            if (report.Steps >= 0)
                out += "      <system-out>steps " + std::to_string(report.Steps) + ", final tape " +
                       XmlText(report.Final) + "</system-out>\n";
            out += "    </testcase>\n";
        }
        out += "  </testsuite>\n";
        WriteText(FOut, out);
        std::fflush(FOut);
    }
    void End() override { WriteText(FOut, "</testsuites>\n"); }

private:
    std::FILE* FOut;
};

} // namespace

std::unique_ptr<TReportWriter> MakeReportWriter(TReportFormat Format, std::FILE* Out, int Width) {
    switch (Format) {
    case TReportFormat::Json:
        return std::make_unique<TJsonWriter>(Out);
    case TReportFormat::Junit:
        return std::make_unique<TJunitWriter>(Out);
    case TReportFormat::Text:
        break;
    }
    return std::make_unique<TTextWriter>(Out, Width);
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
    add("outcome: ",
        Report.Verdict == TVerdict::Halted ? QStringLiteral("halted") : Report.Message);
    add("steps:   ", QString::number(Report.Steps));
    add("state:   ", Report.State);
    add("head:    ", QStringLiteral("cell %1").arg(Report.Head));
    add("tape:    ", Report.Final);
    return out;
}
