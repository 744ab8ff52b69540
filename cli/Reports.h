#pragma once
// The check's and the run's reports in the three formats: text for people,
// JSON and JUnit XML for scripts, autograders and CI. Written file by file,
// so that a batch of any length holds one file's reports at a time.
#include "cli/Check.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

enum class TReportFormat { Text, Json, Junit, Gradescope, Csv, Tap };

class TReportWriter {
public:
    virtual ~TReportWriter() = default;
    virtual void Begin() {}
    virtual void File(const std::vector<TTapeReport>& Reports) = 0;
    virtual void End() {}
};

// Width is the text report's first column, the longest file name given.
std::unique_ptr<TReportWriter> MakeReportWriter(TReportFormat Format, std::FILE* Out, int Width);

// A single run's report (run mode).
std::string RunReportText(const TTapeReport& Report);

// Texts escaped for the two formats; bytes that neither can hold become
// escapes (JSON) or U+FFFD (XML).
std::string JsonString(const QString& Text);
std::string XmlText(const QString& Text);
