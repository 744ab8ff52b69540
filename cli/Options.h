#pragma once
// The command line: its options, their values and which go together.
#include "cli/Reports.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct TOptions {
    QStringList Paths;
    std::optional<QString> State, Tape, Cells, Picture, Animation, Output;
    bool Trace = false;
    std::int64_t MaxSteps = 10'000'000;
    std::int64_t Every = 1;
    std::int64_t MaxFrames = 10'000;
    int DelayMs = 200;
    TReportFormat Format = TReportFormat::Text;
    bool Help = false, Version = false;
    // Grading by a teacher's tests.
    std::optional<QString> Tests, Reference, Alphabet;
    int Random = 0;
    std::uint64_t Seed = 1;
    int RandomLength = 20;
    int Jobs = 0; // files graded at once; 0 until the options are read


    bool IsRun() const { return State.has_value(); }
};

// A command line that makes no sense: exit status 2.
class TUsageError {
public:
    explicit TUsageError(QString Message) : Text(std::move(Message)) {}
    QString Text;
};

// An output that cannot be written, found before anything runs: exit
// status 3.
class TOutputError {
public:
    explicit TOutputError(QString Message) : Text(std::move(Message)) {}
    QString Text;
};

// Throws TUsageError, or TOutputError for an output file whose folder is
// missing or cannot be written to.
TOptions ParseOptions(const QStringList& Arguments);

// The text of --help.
const char* UsageText();
