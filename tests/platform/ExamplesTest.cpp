// The example programs shipped beside the executable: each fits the program
// box, parses, and on the tape its comments name halts with the tape they
// promise.
//
// The comments that the test reads (the user reads them as well):
//   *state: S      the initial state for Set > Table
//   *tape: ...     one whole initial tape, one character a cell
//   *result: ...   the tape that tape halts with, blank cells as B, blanks
//                  at the end left out; one right after each *tape: line
// An example may hold several *tape: / *result: pairs; the space after the
// colon may be left out where a line would not fit the box otherwise.
#include "files/AnsiCodec.h"
#include "machine/Machine.h"
#include "files/ProgramFile.h"
#include "tests/support/CaseNames.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#ifndef QUINTAPE_EXAMPLES_DIR
#error "QUINTAPE_EXAMPLES_DIR must name the examples folder"
#endif

namespace {

// The program box shows about 15 columns of its fixed-pitch font before it
// wraps, and a wrapped row would be a line of its own, a faulty one.
constexpr std::size_t MaxColumns = 14;
constexpr int MaxSteps = 100000;

QString ExamplesDir() {
    return QStringLiteral(QUINTAPE_EXAMPLES_DIR);
}

std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    for (const QString& name : QDir(ExamplesDir()).entryList({"*.txt"}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// The lines as the program box counts them: a last empty line is no line.
QStringList BoxLines(const QString& Text) {
    QStringList lines = Text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct TRunCase {
    std::string Tape, Result;
    int Results = 0; // *result: lines that follow the *tape: line
};

struct TExample {
    TProgramText File;
    QStringList Lines;
    std::string State;
    std::vector<TRunCase> Runs;
};

TExample ReadExample(const std::string& Name) {
    TExample example;
    example.File = LoadProgramFile(QDir(ExamplesDir()).filePath(QString::fromStdString(Name)));
    example.Lines = BoxLines(example.File.Text);
    for (const QString& line : example.Lines) {
        const QString key = line.section(u':', 0, 0);
        const std::string value = line.section(u':', 1).trimmed().toStdString();
        if (key == "*state") {
            example.State = value;
        } else if (key == "*tape") {
            example.Runs.push_back({value, {}});
        } else if (key == "*result" && !example.Runs.empty()) {
            example.Runs.back().Result = value;
            ++example.Runs.back().Results;
        }
    }
    return example;
}

// The tape from cell 0 with blank cells as B and the blanks at its end left out.
std::string TapeText(const TMachine& Machine) {
    std::string text;
    for (int i = 0; i < Machine.TapeLength(); ++i)
        text += Machine.Tape(i).empty() ? "B" : Machine.Tape(i);
    while (!text.empty() && text.back() == 'B')
        text.pop_back();
    return text;
}

class ExampleTest : public testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, EveryLineFitsTheProgramBox) {
    const TExample example = ReadExample(GetParam());
    ASSERT_FALSE(example.Lines.isEmpty());
    for (const QString& line : example.Lines) {
        // CP932 holds every character, and its bytes count the columns: one
        // for a single-byte character, two for a double-byte one.
        const std::string cp932 = EncodeText(line.toStdU16String(), TTextEncoding::Cp932);
        EXPECT_EQ(DecodeText(cp932, TTextEncoding::Cp932), line.toStdU16String())
            << line.toStdString();
        EXPECT_LE(cp932.size(), MaxColumns) << line.toStdString();
        EXPECT_FALSE(line.contains(u'\t')) << line.toStdString();
    }
}

TEST_P(ExampleTest, RunsToTheHaltWithTheTapeItsCommentsName) {
    const TExample example = ReadExample(GetParam());
    std::vector<AnsiString> lines;
    for (const QString& line : example.Lines)
        lines.push_back(UnicodeToAnsi(line.toStdU16String()));

    auto machine = std::make_unique<TMachine>();
    AnsiString message;
    ASSERT_TRUE(machine->ParseProgram(lines, message)) << message;
    ASSERT_FALSE(example.State.empty()) << "no *state: line";
    ASSERT_FALSE(example.Runs.empty()) << "no *tape: line";

    for (const TRunCase& run : example.Runs) {
        SCOPED_TRACE("tape " + run.Tape);
        ASSERT_EQ(run.Results, 1) << "each *tape: line wants one *result: line";
        std::vector<AnsiString> cells;
        for (char c : run.Tape)
            cells.emplace_back(1, c);
        ASSERT_TRUE(machine->ResetTape(example.State, cells));
        TStepOutcome outcome = soContinue;
        int steps = 0;
        while (outcome == soContinue && steps < MaxSteps) {
            outcome = machine->Step().Outcome;
            ++steps;
        }
        ASSERT_EQ(outcome, soHalt) << "after " << steps << " steps";
        EXPECT_EQ(TapeText(*machine), run.Result);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(ExampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return ValidName(info.param.substr(0, info.param.rfind('.')));
                         });

TEST(ExamplesTest, TheFolderHoldsTheExpectedPrograms) {
    const std::vector<std::string> names = ExampleNames();
    for (const char* expected : {"add_one_x.txt", "unary_addition.txt", "binary_increment.txt",
                                 "palindrome.txt", "unary_doubling.txt", "counter.txt"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

TEST(ExamplesTest, OneIsCp932WithJapaneseComments) {
    const TExample example = ReadExample("add_one_x.txt");
    EXPECT_EQ(example.File.Format, NewProgramFormat);
    EXPECT_TRUE(example.Lines.first().startsWith(u'*'));
    EXPECT_TRUE(example.Lines.first().contains(QChar(0x8DB3))); // 足 (add)
}

// The long-running example is long: it is there to be watched.
TEST(ExamplesTest, TheCounterRunsForThousandsOfSteps) {
    const TExample example = ReadExample("counter.txt");
    std::vector<AnsiString> lines;
    for (const QString& line : example.Lines)
        lines.push_back(UnicodeToAnsi(line.toStdU16String()));
    auto machine = std::make_unique<TMachine>();
    AnsiString message;
    ASSERT_TRUE(machine->ParseProgram(lines, message));
    std::vector<AnsiString> cells;
    for (char c : example.Runs.at(0).Tape)
        cells.emplace_back(1, c);
    ASSERT_TRUE(machine->ResetTape(example.State, cells));
    int steps = 0;
    while (machine->Step().Outcome == soContinue)
        ++steps;
    EXPECT_GT(steps, 2000);
}

} // namespace
