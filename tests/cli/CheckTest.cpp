// Checking program files: the examples pass, every kind of file a student
// may hand in gets its verdict, and a folder of them is checked to the end.
#include "cli/Check.h"
#include "cli/ProgramReading.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <vector>

#ifndef QUINTAPE_EXAMPLES_DIR
#error "QUINTAPE_EXAMPLES_DIR must name the examples folder"
#endif

namespace {

int CountOf(const std::string& Text, const std::string& Part) {
    int count = 0;
    for (std::size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
        ++count;
    return count;
}

TEST(CheckExamplesTest, EveryTapeOfEveryExamplePasses) {
    const TCommandRun run = RunQuintapeRun({QStringLiteral(QUINTAPE_EXAMPLES_DIR)});
    EXPECT_EQ(run.Status, ExitPassed) << run.Out << run.Err;
    EXPECT_EQ(run.Err, "");
    // Each example's *tape: lines, one report line each.
    int tapes = 0;
    for (const QString& name : QDir(QStringLiteral(QUINTAPE_EXAMPLES_DIR)).entryList({"*.txt"})) {
        const TProgramFile file =
            TProgramReader().Read(QStringLiteral(QUINTAPE_EXAMPLES_DIR "/") + name);
        tapes += static_cast<int>(file.Tapes.size());
    }
    EXPECT_GE(tapes, 6);
    EXPECT_EQ(CountOf(run.Out, "\n"), tapes + 1) << run.Out; // and the counts
    EXPECT_NE(run.Out.find(QStringLiteral("%1 tapes: %1 passed, 0 failed\n").arg(tapes).toStdString()),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(CountOf(run.Out, "  pass: "), tapes) << run.Out;
}

// A program that appends a 1 to a row of 1s, and the checks its comments ask.
const std::string Head = "*state: a\n*tape: 11\n*result: 111\n";
const std::string Appends = "a 1 1 a R\na B 1 h L\n";

struct TStudentFile {
    const char* Name;
    std::string Bytes;
    std::vector<TVerdict> Verdicts; // one a tape, or the file's
    const char* Message;            // a part of the first report's message
};

std::string Lines(int Count, const std::string& Line) {
    std::string text;
    for (int i = 0; i < Count; ++i)
        text += Line;
    return text;
}

std::vector<TStudentFile> StudentFiles() {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 167 + 13) & 0xFF);
    return {
        {"a_pass.txt", Head + Appends, {TVerdict::Pass}, ""},
        {"b_wrong.txt",
         "*state: a\n*tape: 11\n*result: 1111\n" + Appends,
         {TVerdict::Wrong},
         "expected 1111"},
        {"c_overflow.txt",
         Head + "a 1 1 a R\na B 1 a R\n",
         {TVerdict::Overflow},
         "Table Overflow!!"},
        {"d_loops.txt",
         Head + "a 1 1 a R\na B B a L\n",
         {TVerdict::Loops},
         "loops forever: the configuration of step 1 comes back at step 3"},
        // A counter that counts on for ever without coming back: only the
        // step limit ends it.
        {"da_counts_on.txt",
         "*state: back\n*tape: S\n*result: S1\n" + std::string("inc 1 0 inc R\ninc 0 1 back L\n"
                                                                  "inc B 1 back L\nback 0 0 back L\n"
                                                                  "back 1 1 back L\nback S S inc R\n"),
         {TVerdict::StepLimit},
         "did not halt within 5000 steps"},
        {"e_parse.txt", Head + "a 1 1 a R\na B 1 h\n", {TVerdict::ParseError}, "Error in Line 5"},
        {"f_wraps.txt",
         "* a comment far too wide\n" + Head + Appends,
         {TVerdict::ParseError},
         "line 1 is wider than the program box and wraps"},
        {"g_broken_utf8.txt",
         "\xEF\xBB\xBF" + Head + "a 1 1 a R\r\na \xFF 1 h L\r\n",
         {TVerdict::Unreadable},
         "is not UTF-8: the bytes FF are no character"},
        {"h_no_tapes.txt", "*state: a\n" + Appends, {TVerdict::NoTapes}, "no *tape: lines"},
        {"i_no_result.txt",
         "*state: a\n*tape: 11\n*tape: 1\n*result: 11\n" + Appends,
         {TVerdict::NoResult, TVerdict::Pass},
         "no *result: line"},
        {"j_long_tape.txt",
         "*state: a\n*tape: " + std::string(700, '1') + "\n*result: 1\n" + Appends,
         {TVerdict::TapeTooLong},
         "700 cells"},
        {"k_601_lines.txt",
         Head + Lines(598, "a 1 1 a R\n"),
         {TVerdict::ParseError},
         "Gragram Length Too Large!!"},
        {"l_empty.txt", "", {TVerdict::NoTapes}, ""},
        {"m_binary.txt", binary, {TVerdict::Unreadable}, ""},
        {"n_no_state.txt",
         "*tape: 11\n*result: 111\n" + Appends,
         {TVerdict::NoState},
         "no *state: line"},
        // The most Load takes, on one line.
        // The window's box would freeze on it; Load refuses it, naming the line.
        {"o_one_long_line.txt", std::string(4 * 1024 * 1024, 'x'), {TVerdict::Unreadable},
         "Line 1 has 4194304 characters"},
    };
}

class StudentFilesTest : public testing::Test {
protected:
    void SetUp() override {
        for (const TStudentFile& file : StudentFiles())
            ASSERT_NO_FATAL_FAILURE(WriteBytes(Folder.PathOf(file.Name), file.Bytes));
        // A pipe that nobody writes must not hold the batch up. (Windows has
        // no named pipes among files.)
#ifndef _WIN32
        ASSERT_EQ(::mkfifo(QFile::encodeName(Folder.PathOf("p_pipe.txt")).constData(), 0600), 0);
#endif
    }
    TTestFolder Folder;
};

TEST_F(StudentFilesTest, EachFileGetsItsVerdict) {
    const TProgramReader reader;
    for (const TStudentFile& file : StudentFiles()) {
        SCOPED_TRACE(file.Name);
        const std::vector<TTapeReport> reports =
            CheckFile(reader.Read(Folder.PathOf(file.Name)), 5000).Tapes;
        ASSERT_EQ(reports.size(), file.Verdicts.size());
        for (std::size_t i = 0; i < reports.size(); ++i)
            EXPECT_EQ(VerdictKey(reports[i].Verdict), std::string(VerdictKey(file.Verdicts[i])))
                << reports[i].Message.toStdString();
        EXPECT_TRUE(reports[0].Message.contains(QString::fromUtf8(file.Message)))
            << reports[0].Message.toStdString();
    }
}

TEST_F(StudentFilesTest, WhatCameOutIsTold) {
    const TProgramReader reader;
    const auto wrong = CheckFile(reader.Read(Folder.PathOf("b_wrong.txt")), 5000).Tapes;
    EXPECT_EQ(wrong.at(0).Final, (std::vector<QString>{"1", "1", "1"}));
    EXPECT_EQ(wrong.at(0).Expected, (std::vector<QString>{"1", "1", "1", "1"}));
    EXPECT_EQ(wrong.at(0).Steps, 3);
    EXPECT_EQ(wrong.at(0).Line, 2); // the *tape: line
    const auto faulty = CheckFile(reader.Read(Folder.PathOf("e_parse.txt")), 5000).Tapes;
    EXPECT_EQ(faulty.at(0).Line, 5);
    EXPECT_EQ(faulty.at(0).Steps, -1);
    // Row 2 of the box is the second half of line 1, so the rows that follow
    // are one further on than the file's lines.
    const auto wraps = CheckFile(reader.Read(Folder.PathOf("f_wraps.txt")), 5000).Tapes;
    EXPECT_TRUE(wraps.at(0).Message.startsWith("Error in Line 2 ("))
        << wraps.at(0).Message.toStdString();
    EXPECT_EQ(wraps.at(0).Line, 1);
}

// The batch goes on past every bad file, reports each in name order, and
// fails as a whole.
// The folder is given as the system names it (C:\hw on Windows), and each
// file is named so too, not with a slash after the folder's name.
TEST_F(StudentFilesTest, TheFolderIsCheckedToTheEnd) {
    const TCommandRun run =
        RunQuintapeRun({QDir::toNativeSeparators(Folder.Dir.path()), "--max-steps", "5000"});
    EXPECT_EQ(run.Status, ExitFailed) << run.Err;
    EXPECT_EQ(CountOf(run.Out, QDir::toNativeSeparators(Folder.PathOf("a_pass.txt")).toStdString()),
              1)
        << run.Out;
    std::size_t at = 0;
    for (const char* name :
         {"a_pass.txt", "b_wrong.txt", "c_overflow.txt", "d_loops.txt", "da_counts_on.txt", "e_parse.txt",
          "f_wraps.txt", "g_broken_utf8.txt", "h_no_tapes.txt", "i_no_result.txt",
          "j_long_tape.txt", "k_601_lines.txt", "l_empty.txt", "m_binary.txt", "n_no_state.txt",
          "o_one_long_line.txt", "p_pipe.txt"}) {
#ifdef _WIN32
        if (std::string_view(name) == "p_pipe.txt")
            continue; // not made: Windows has no named pipes among files
#endif
        at = run.Out.find(name, at);
        ASSERT_NE(at, std::string::npos) << name << " missing or out of order in\n" << run.Out;
    }
    EXPECT_EQ(CountOf(run.Out, "  pass: "), 2) << run.Out;
#ifndef _WIN32
    EXPECT_EQ(CountOf(run.Out, "p_pipe.txt"), 2) << run.Out; // the path and Load's reason
    EXPECT_EQ(CountOf(run.Out, "cannot be read"), 4) << run.Out;
#else
    EXPECT_EQ(CountOf(run.Out, "cannot be read"), 3) << run.Out; // no pipe made
#endif
}

struct TStatusCase {
    const char* Name;
    QStringList Arguments; // "@" stands for the examples folder, "%" for a student file
    int Status;
    const char* Err; // a part of standard error; "" for none at all
};

class ExitStatusTest : public StudentFilesTest, public testing::WithParamInterface<TStatusCase> {};

TEST_P(ExitStatusTest, StatusAndErrors) {
    QStringList arguments;
    for (QString argument : GetParam().Arguments) {
        argument.replace(u'@', QStringLiteral(QUINTAPE_EXAMPLES_DIR));
        if (argument.startsWith(u'%'))
            argument = Folder.PathOf(argument.mid(1));
        arguments << argument;
    }
    const TCommandRun run = RunQuintapeRun(arguments);
    EXPECT_EQ(run.Status, GetParam().Status) << run.Out << run.Err;
    // A path in the message is named with the system's separators.
    const std::string err =
        QDir::toNativeSeparators(QString::fromUtf8(GetParam().Err)).toStdString();
    if (err.empty())
        EXPECT_EQ(run.Err, "");
    else
        EXPECT_NE(run.Err.find(err), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStatusTest,
    testing::Values(
        TStatusCase{"ExamplesPass", {"@"}, 0, ""},
        TStatusCase{"OneWrongFails", {"%a_pass.txt", "%b_wrong.txt"}, 1, ""},
        TStatusCase{"UnreadableFails", {"%g_broken_utf8.txt"}, 1, ""},
        TStatusCase{"RunHalts", {"--state", "a", "--tape", "11", "%a_pass.txt"}, 0, ""},
        TStatusCase{"RunLoops",
                    {"--state", "a", "--tape", "11", "--max-steps", "100", "%d_loops.txt"},
                    1,
                    ""},
        TStatusCase{"RunOverflows", {"--state", "a", "%c_overflow.txt"}, 1, ""},
        TStatusCase{"RunOfAFaultyProgram",
                    {"--state", "a", "%e_parse.txt"},
                    1,
                    "e_parse.txt:5: Error in Line 5"},
        TStatusCase{"RunTapeTooLong",
                    {"--state", "a", "--tape", QString(600, u'1'), "%a_pass.txt"},
                    2,
                    "the tape has 600 cells"},
        TStatusCase{"Help", {"--help"}, 0, ""}, TStatusCase{"Version", {"--version"}, 0, ""},
        TStatusCase{"UnknownOption", {"--colour", "@"}, 2, "unknown option --colour"},
        TStatusCase{"NoFile", {}, 2, "no program file given"},
        // A missing path is a verdict of its own, in the report.
        TStatusCase{"NoSuchFile", {"%nothing.txt"}, 1, ""},
        TStatusCase{"PassAfterAFailureStillFails", {"%b_wrong.txt", "%a_pass.txt"}, 1, ""},
        TStatusCase{"PassAfterAMissingFileStillFails", {"%nothing.txt", "%a_pass.txt"}, 1, ""},
        TStatusCase{"PictureIntoAMissingFolder",
                    {"--state", "a", "--picture", "%no/such/x.png", "%a_pass.txt"},
                    3,
                    "no/such/x.png: cannot write into the folder"},

        TStatusCase{"TapeWithoutState", {"--tape", "11", "%a_pass.txt"}, 2, "need --state"},
        TStatusCase{"PictureOfACheck", {"--picture", "x.png", "@"}, 2, "--picture"},
        TStatusCase{"TwoFilesForARun",
                    {"--state", "a", "%a_pass.txt", "%b_wrong.txt"},
                    2,
                    "one program file"},
        TStatusCase{"BadStepLimit", {"--max-steps", "many", "@"}, 2, "--max-steps"},
        TStatusCase{"UnknownFormat", {"--format", "xml", "@"}, 2, "unknown format"}),
    [](const testing::TestParamInfo<TStatusCase>& info) { return info.param.Name; });

} // namespace
