#pragma once
// The check's and the run's reports in the three formats: text for people,
// JSON and JUnit XML for scripts, autograders and CI. Written file by file,
// so that a batch of any length holds one file's reports at a time.
#include "cli/Check.h"
#include "cli/Output.h"

#include <memory>
#include <string>
#include <vector>

enum class TReportFormat { Text, Json, Junit, Gradescope, Csv, Tap };

// The counts of a batch, for the end of its report.
struct TBatchCounts {
    int Files = 0;      // paths reported, folders' files each counted
    int Tapes = 0;      // *tape: lines
    int Passed = 0;     // tapes that passed
    int Failed = 0;     // tapes that did not
    int NotChecked = 0; // files with no tape to run (missing, unreadable, no *tape: lines)
    int Warnings = 0;
    bool Interrupted = false;
    int FilesGiven = 0; // files the batch was to check
    void Add(const TFileReport& File);
};

class TReportWriter {
public:
    virtual ~TReportWriter() = default;
    virtual void Begin() {}
    virtual void File(const TFileReport& File) = 0;
    // Also after an interrupt, so that the report ends well-formed.
    virtual void End(const TBatchCounts&) {}
};

// Width is the text report's first column, in character cells.
std::unique_ptr<TReportWriter> MakeReportWriter(TReportFormat Format, TReportStream& Out,
                                                int Width);
std::unique_ptr<TReportWriter> MakeTextWriter(TReportStream& Out, int Width);
std::unique_ptr<TReportWriter> MakeJsonWriter(TReportStream& Out);
std::unique_ptr<TReportWriter> MakeJunitWriter(TReportStream& Out);

// A single run's report (run mode).
std::string RunReportText(const TTapeReport& Report);

// Texts escaped for the two formats; bytes that neither can hold become
// escapes (JSON) or U+FFFD (XML).
std::string JsonString(const QString& Text);
std::string XmlText(const QString& Text);

// The width of Text in a terminal's character cells: East Asian wide and
// full-width characters take two, combining marks none.
int DisplayWidth(const QString& Text);
// Text padded with spaces to Width cells.
QString PadToWidth(const QString& Text, int Width);

// "1 step", "2 steps".
QString Counted(long long Count, const char* One, const char* Many);

// Two tapes side by side, a character a cell when every cell of both holds
// one character, else their cells separated by commas: "#10" and "#1"
// but "#,10" and "#,1,0".
QString CellsText(const std::vector<QString>& Cells, bool Separated);
bool NeedSeparators(const std::vector<QString>& A, const std::vector<QString>& B);

// How a report's run or fault reads after its verdict; Short cuts long
// tapes.
QString Detail(const TTapeReport& Report, bool Short);
// The file as people read it, each byte of its name that is no UTF-8 as \xNN.
QString ShownFile(const TTapeReport& Report);
