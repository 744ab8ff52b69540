// Grading by a teacher's tests: the tests file's results, a reference
// machine's, and random tapes that find where a student's machine differs.
#include "cli/Grading.h"
#include "cli/ProgramReading.h"
#include "cli/RandomTapes.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<AnsiString>;

// Builds a program in memory, so no test here touches the disk. Path is just a name for messages,
// and Readable is set by hand because nothing was opened. SplitRows then fills in the rows.
TProgramFile Program(const QString& Text, const QString& Path = QStringLiteral("student.txt")) {
    TProgramFile file;
    file.Path = Path;
    file.Readable = true;
    TProgramReader().SplitRows(Text, file);
    return file;
}

// A helper that returns a value cannot use ASSERT, so a parse failure is recorded here and the
// test goes on with whatever was read.
TTestsFile Tests(const std::string& Text) {
    TTestsFile tests;
    QString error;
    EXPECT_TRUE(ParseTestsFile(QByteArray::fromStdString(Text), "hw.tests", tests, error))
        << error.toStdString();
    return tests;
}

TEST(RandomTapes, TheSameSeedGivesTheSameTapesShortestFirst) {
    const Cells alphabet{"0", "1"};
    // The arguments are the count, the seed, the alphabet and the longest length.
    const auto tapes = RandomTapes(200, 7, alphabet, 20);
    ASSERT_EQ(tapes.size(), 200u);
    EXPECT_EQ(RandomTapes(200, 7, alphabet, 20), tapes);
    EXPECT_NE(RandomTapes(200, 8, alphabet, 20), tapes);
    // Every tape of up to 6 cells first (1 + 2 + ... + 64 = 127), in order.
    EXPECT_EQ(tapes[0], Cells{});
    EXPECT_EQ(tapes[1], Cells{"0"});
    // Index 0 is the empty tape, 1 and 2 are the one-cell tapes and 3 is 00, so 4 is 01: within a
    // length the alphabet's order decides.
    EXPECT_EQ(tapes[4], (Cells{"0", "1"}));
    EXPECT_EQ(tapes[126], Cells(6, "1"));
    // All 128 tapes of 7 cells would make 255, more than the 200 asked for, so the remaining 73
    // are drawn at random from 7 cells up.
    EXPECT_EQ(tapes[127].size(), 7u);
    EXPECT_EQ(tapes.back().size(), 20u);
    // A set drops duplicates, so equal sizes mean that no tape is drawn twice.
    std::set<Cells> distinct(tapes.begin(), tapes.end());
    EXPECT_EQ(distinct.size(), tapes.size());
    for (std::size_t i = 1; i < tapes.size(); ++i)
        EXPECT_LE(tapes[i - 1].size(), tapes[i].size()) << "tape " << i;
}

// The generator is our own, so that a seed means the same tapes on every
// system: these numbers must never change.
TEST(RandomTapes, TheGeneratorIsFixed) {
    TTapeRandom random(42);
    EXPECT_EQ(random.Next(), 0xbdd732262feb6e95u);
    EXPECT_EQ(random.Next(), 0x28efe333b266f103u);
    TTapeRandom dice(1);
    // This checks the bound alone: Below(6) gives 0 to 5. It says nothing about how evenly the
    // values fall.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(dice.Below(6), 6u);
    const auto tapes = RandomTapes(10, 42, {"a", "b", "c"}, 8);
    EXPECT_EQ(tapes.size(), 10u);
    // Every tape of up to 1 cell, then random ones of 2 to 8.
    EXPECT_EQ(tapes[3], Cells{"c"});
    // Three symbols give 1 + 3 = 4 tapes of up to 1 cell, at indexes 0 to 3. The 9 tapes of 2
    // cells would make 13, more than 10, so random drawing starts at index 4.
    EXPECT_EQ(tapes[4], (Cells{"b", "b"}));
    EXPECT_EQ(tapes[9], (Cells{"a", "b", "a", "b", "c", "a", "b"}));
}

TEST(RandomTapes, NoMoreThanThereAre) {
    // One symbol gives one tape for each length, so a request for 100 must end with 6 and neither
    // repeat a tape nor search on for new ones.
    EXPECT_EQ(RandomTapes(100, 1, {"1"}, 5).size(), 6u); // lengths 0 to 5
    EXPECT_TRUE(RandomTapes(0, 1, {"1"}, 5).empty());
    // With no symbols even the empty tape is left out.
    EXPECT_TRUE(RandomTapes(10, 1, {}, 5).empty());
}

// Binary + 1, lowest digit first from cell 0: the carry runs right.
const QString IncrementProgram = QStringLiteral("f 1 0 c R\nf 0 1 h R\nf B 1 h R\n"
                                                "c 1 0 c R\nc 0 1 h R\nc B 1 h R\n");
// The same with the carry lost after the second digit.
const QString OffByOneProgram = QStringLiteral("f 1 0 c R\nf 0 1 h R\nf B 1 h R\n"
                                               "c 1 1 h R\nc 0 1 h R\nc B 1 h R\n");

TEST(Grading, RandomTapesFindAPlantedDifferenceAndShowTheShortest) {
    TGradingPlan plan;
    plan.RandomTapes = RandomTapes(200, 1, {"0", "1"}, 20);
    plan.RandomState = QStringLiteral("f");
    plan.RandomName = QStringLiteral("200 random tapes");
    QString error;
    // The reference has to run before any grading: it puts its results into the plan, and
    // GradeFile compares the student's machine with them.
    ASSERT_TRUE(RunReference(Program(IncrementProgram, "teacher.txt"), plan, error))
        << error.toStdString();

    // The reference graded against itself must pass. The 200 random tapes come back as a single
    // report under RandomName, not as one report for each tape.
    const auto right = GradeFile(Program(IncrementProgram), plan).Tapes;
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].Verdict, TVerdict::Pass) << right[0].Message.toStdString();
    EXPECT_EQ(right[0].Name, "200 random tapes");

    const auto wrong = GradeFile(Program(OffByOneProgram), plan).Tapes;
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong[0].Verdict, TVerdict::Wrong);
    // Tapes 11x: 1 + 2 + 4 + ... of them among all up to 6 cells, and
    // some of the longer random ones.
    EXPECT_TRUE(wrong[0].Message.startsWith("differs from the reference on "))
        << wrong[0].Message.toStdString();
    // Only a tape that starts with 11 reaches the changed row "c 1". On 11 the reference writes 0,
    // 0 and then 1 on the blank, 3 steps. The other machine writes 0, keeps the second 1 and halts
    // after 2 steps. Next in order is 110.
    EXPECT_TRUE(wrong[0].Message.contains(
        " tapes, the shortest first: tape 11: the reference halts after 3 steps with 001, this "
        "machine halts after 2 steps with 01; tape 110: "))
        << wrong[0].Message.toStdString();
}

TEST(Grading, TheTestsFilesResultsAndChecks) {
    TGradingPlan plan;
    plan.Tests = Tests("state: f\n"
                       "test: zero\ntape: 0\nresult: 1\npoints: 2\n"
                       "test: carry\ntape: 11\nresult: 001\nhidden: yes\n"
                       "test: wrong on purpose\ntape: 1\nresult: 11\n"
                       "test: halt state\ntape: 0\nresult: 1\nhalt-state: done\n"
                       "test: head\ntape: 1\nresult: 01\nhead: 0\n"
                       "test: trimmed\ntape: 0\nresult: BB1\ncompare: trimmed\n")
                     .Tests;
    // No reference is run here, since each test brings its own result.
    const auto reports = GradeFile(Program(IncrementProgram), plan).Tapes;
    // Stops the test on a wrong count, because the loop below uses the same index for expected.
    ASSERT_EQ(reports.size(), 6u);
    // Each failing test breaks just one check, so its message is certain. Tape 1 ends as 01 in
    // state h with the head on cell 2: "wrong on purpose" fails on the tape alone and "head" on
    // the position alone. In "trimmed", BB1 loses its leading blanks and equals 1.
    const std::vector<std::pair<TVerdict, const char*>> expected{
        {TVerdict::Pass, ""},
        {TVerdict::Pass, ""},
        {TVerdict::Wrong, "expected 11"},
        {TVerdict::Wrong, "expected the halt in state done, not h"},
        {TVerdict::Wrong, "expected the head on cell 0, not 2"},
        {TVerdict::Pass, ""},
    };
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].Name.toStdString());
        EXPECT_EQ(reports[i].Verdict, expected[i].first);
        EXPECT_EQ(reports[i].Message.toStdString(), expected[i].second);
        EXPECT_EQ(reports[i].Line, 0); // the tests file's lines are not the student's
        EXPECT_TRUE(reports[i].FromTestsFile);
    }
    // A pass earns the points of its test, and a wrong result earns none.
    EXPECT_EQ(Score(reports[0]), 2);
    EXPECT_EQ(reports[1].Hidden, THidden::Yes);
    EXPECT_EQ(Score(reports[2]), 0);
}

TEST(Grading, TheReferenceGivesTheResults) {
    TGradingPlan plan;
    // Neither test has a result line, so what RunReference finds becomes the expected tape.
    plan.Tests = Tests("state: f\ntest: a\ntape: 0101\ntest: b\ncells: 1,1,1\n").Tests;
    QString error;
    ASSERT_TRUE(RunReference(Program(IncrementProgram, "teacher.txt"), plan, error));
    const auto reports = GradeFile(Program(OffByOneProgram), plan).Tapes;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Verdict, TVerdict::Pass); // 0101 -> 1101 for both
    // On 111 the reference carries through to 0001, while this machine stops at the second cell
    // with 011.
    EXPECT_EQ(reports[1].Verdict, TVerdict::Wrong);
    EXPECT_EQ(reports[1].Message, "expected 0001");
}

TEST(Grading, AReferenceThatDoesNotHaltIsRefused) {
    TGradingPlan plan;
    plan.Tests = Tests("state: a\ntest: ping\ntape: 1\n").Tests;
    QString error;
    // The head goes from cell 0 to cell 1 and back in two steps and the tape stays the same, so
    // step 2 repeats the start. The message names the test by the line of its "test:" key.
    EXPECT_FALSE(RunReference(Program("a 1 1 a R\na B B a L\n", "teacher.txt"), plan, error));
    EXPECT_EQ(error, "teacher.txt: the reference on test 'ping' (line 2) loops forever: the "
                     "configuration of step 0 comes back at step 2");
    // This row has no move. The error names the program's line and no test, and it replaces the
    // text left by the call before.
    EXPECT_FALSE(RunReference(Program("a 1 1 a\n", "teacher.txt"), plan, error));
    EXPECT_EQ(error, "teacher.txt:1: Error in Line 1");
}

// A file that cannot be run fails every test, each with its points, so
// that a gradebook has all its columns.
TEST(Grading, AFaultyFileFailsEveryTest) {
    TGradingPlan plan;
    plan.Tests = Tests("state: f\ntest: a\ntape: 1\nresult: 01\ntest: b\ntape: 0\nresult: 1\n"
                       "points: 3\n")
                     .Tests;
    plan.RandomTapes = {{"1"}};
    // Filled by hand in place of a reference run, with one entry for the one random tape.
    plan.RandomReference.resize(1);
    plan.RandomName = QStringLiteral("random");
    // The second row ends after three fields. The two named tests report first and the random
    // batch last, which makes three reports.
    const auto reports = GradeFile(Program("f 1 0 c R\nf 0 1\n"), plan).Tapes;
    ASSERT_EQ(reports.size(), 3u);
    for (const TTapeReport& report : reports) {
        EXPECT_EQ(report.Verdict, TVerdict::ParseError);
        EXPECT_EQ(report.Message, "Error in Line 2");
        EXPECT_EQ(report.Line, 2);
    }
    EXPECT_EQ(reports[1].Points, 3);
    EXPECT_EQ(reports[2].Name, "random");
}

TEST(Grading, ALoopingStudentIsToldTheLoop) {
    TGradingPlan plan;
    plan.Tests = Tests("state: a\ntest: t\ntape: 1\nresult: 1\n").Tests;
    const auto reports = GradeFile(Program("a 1 1 a R\na B B a L\n"), plan).Tapes;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Verdict, TVerdict::Loops);
    // The configuration of step 0 is back at step 2, so the loop starts at 0 and is 2 steps long.
    // The report carries both as numbers.
    EXPECT_EQ(reports[0].CycleStart, 0);
    EXPECT_EQ(reports[0].CycleLength, 2);
}

} // namespace
