// The JSON report: an array of one object a tape (or a file with no tape
// to run), written as the batch goes.
#include "cli/Reports.h"

#include "platform/AnsiText.h"

namespace {

// Keeps the cells apart as strings, so no choice of separators is needed: the cells # and 10 give
// ["#", "10"], and no cells give [].
std::string JsonCells(const std::vector<QString>& Cells) {
    std::string out = "[";
    for (std::size_t i = 0; i < Cells.size(); ++i)
        out += (i > 0 ? ", " : "") + JsonString(Cells[i]);
    return out + "]";
}

// Line goes out as the number it is, without the null that JsonObject writes for a line of 0.
std::string JsonWarnings(const std::vector<TProgramWarning>& Warnings) {
    std::string out = "[";
    for (std::size_t i = 0; i < Warnings.size(); ++i)
        out += (i > 0 ? ", " : "") + std::string("{\"line\": ") +
               std::to_string(Warnings[i].Line) +
               ", \"text\": " + JsonString(FromAnsi(Warnings[i].Detail)) + "}";
    return out + "]";
}

// Six decimals and no exponent, whatever the size: 0.0123456 becomes 0.012346.
std::string JsonNumber(double Value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", Value);
    return text;
}

// A value that does not apply is null, so its key is still there for a script to read. Only test,
// cycle_start and cycle_length are left out where they have no meaning.
std::string JsonObject(const TTapeReport& Report, const std::vector<TProgramWarning>& Warnings) {
    const bool ran = Report.Steps >= 0;
    std::string out = "{\"file\": " + JsonString(ShownFile(Report));
    // An empty tape is an empty string and a missing one is null, so the two can be told apart.
    out += ", \"tape\": " + (Report.HasTape ? JsonString(Report.Tape) : std::string("null"));
    out += ", \"verdict\": \"" + std::string(VerdictKey(Report.Verdict)) + "\"";
    out += ", \"steps\": " + (ran ? std::to_string(Report.Steps) : "null");
    out += ", \"final\": " + (ran ? JsonCells(Report.Final) : "null");
    out += ", \"expected\": " + (Report.HasExpected ? JsonCells(Report.Expected) : "null");
    out += ", \"message\": " + JsonString(Report.Message);
    out += ", \"line\": " + (Report.Line > 0 ? std::to_string(Report.Line) : "null");
    out += ", \"tape_line\": " + (Report.TapeLine > 0 ? std::to_string(Report.TapeLine) : "null");
    if (Report.FromTestsFile)
        out += ", \"test\": " + JsonString(Report.Name);
    if (Report.Verdict == TVerdict::Loops)
        out += ", \"cycle_start\": " + std::to_string(Report.CycleStart) +
               ", \"cycle_length\": " + std::to_string(Report.CycleLength);
    out += ", \"time\": " + JsonNumber(Report.Seconds);
    // The file's warnings are repeated in the object of each of its tapes, as the array has no
    // object for the file itself.
    out += ", \"warnings\": " + JsonWarnings(Warnings);
    return out + "}";
}

class TJsonWriter : public TReportWriter {
public:
    explicit TJsonWriter(TReportStream& Out) : FOut(Out) {}
    void Begin() override { FOut.Write(std::string_view("[")); }
    void File(const TFileReport& File) override {
        for (const TTapeReport& report : File.Tapes) {
            // The separator goes ahead of each object, because it is not known yet whether another
            // will follow, and JSON allows no comma after the last.
            FOut.Write(std::string_view(FFirst ? "\n" : ",\n"));
            FFirst = false;
            FOut.Write(JsonObject(report, File.Warnings));
        }
    }
    // FFirst still being set means that no object was written, and the array closes right after
    // its opening bracket.
    void End(const TBatchCounts&) override { FOut.Write(std::string_view(FFirst ? "]\n" : "\n]\n")); }

private:
    // Held by reference, so the stream must outlive the writer.
    TReportStream& FOut;
    bool FFirst = true;
};

} // namespace

std::unique_ptr<TReportWriter> MakeJsonWriter(TReportStream& Out) {
    return std::make_unique<TJsonWriter>(Out);
}
