// The tests file: what a teacher writes, read into tests, and every fault
// named with its line.
#include "cli/TestsFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<AnsiString>;

// For texts that must parse. Tests of faults call ParseTestsFile themselves, as they need the
// error.
TTestsFile Parsed(const std::string& Text) {
    TTestsFile tests;
    QString error;
    EXPECT_TRUE(ParseTestsFile(QByteArray::fromStdString(Text), "hw.tests", tests, error))
        << error.toStdString();
    return tests;
}

TEST(TestsFile, SettingsAboveTheFirstTestApplyToEveryTest) {
    // The text opens with a UTF-8 byte order mark and a # comment, and neither may end up in the
    // first key.
    const TTestsFile tests = Parsed("\xEF\xBB\xBF# unary addition\n"
                                    "state: q0\n"
                                    "points: 2\n"
                                    "compare: trimmed\n"
                                    "alphabet: 1,+\n"
                                    "\n"
                                    "test: one and one\n"
                                    "tape: 1+1\n"
                                    "result: 11\n"
                                    "  test :  long sum  \n"
                                    "state: start\n"
                                    "cells: 1,B,,10\n"
                                    "result-cells: 1,1\n"
                                    "points: 0.5\n"
                                    "compare: exact\n"
                                    "halt-state: done\n"
                                    "head: 3\n"
                                    "max-steps: 5000\n"
                                    "hidden: yes\n"
                                    "test: empty tape\n"
                                    "tape:\n"
                                    "hidden: after-published\n");
    ASSERT_EQ(tests.Tests.size(), 3u);
    const TTestCase& first = tests.Tests[0];
    EXPECT_EQ(first.Name, "one and one");
    // The comment and the empty line count too, so the number matches what an editor shows.
    EXPECT_EQ(first.Line, 7);
    EXPECT_EQ(first.State, "q0");
    // A "tape:" value is one symbol per character, so 1+1 is three cells. "cells:" splits at
    // commas and allows longer symbols, such as 10 in the next test.
    EXPECT_EQ(first.Cells, (Cells{"1", "+", "1"}));
    EXPECT_TRUE(first.HasResult);
    EXPECT_EQ(first.Result, (Cells{"1", "1"}));
    EXPECT_EQ(first.Points, 2);
    EXPECT_EQ(first.Compare, TCompare::Trimmed);
    EXPECT_EQ(first.Hidden, THidden::No);
    // What the file does not mention stays unset. It does not become 0, because "head: 0" is a
    // real check.
    EXPECT_FALSE(first.MaxSteps || first.Head || first.HaltState);

    const TTestCase& second = tests.Tests[1];
    // Spaces around the key and around the value are dropped, while the one inside the name stays.
    EXPECT_EQ(second.Name, "long sum");
    EXPECT_EQ(second.State, "start");
    EXPECT_EQ(second.Cells, (Cells{"1", "", "", "10"})); // B and nothing are blanks
    // Tape keeps the text as the teacher wrote it, beside the cells made from it.
    EXPECT_EQ(second.Tape, "1,B,,10");
    // A setting inside a test replaces the one from above the first test: 0.5 for 2 here, and
    // exact for trimmed below.
    EXPECT_EQ(second.Points, 0.5);
    EXPECT_EQ(second.Compare, TCompare::Exact);
    EXPECT_EQ(second.HaltState, "done");
    EXPECT_EQ(second.Head, 3);
    EXPECT_EQ(second.MaxSteps, 5000);
    EXPECT_EQ(second.Hidden, THidden::Yes);

    // A "tape:" with nothing after it still counts as a tape, an empty one. Leaving the line out
    // is a fault, as the NoTape cases below show.
    EXPECT_TRUE(tests.Tests[2].Cells.empty());
    EXPECT_FALSE(tests.Tests[2].HasResult); // a reference may give it
    EXPECT_EQ(tests.Tests[2].Hidden, THidden::AfterPublished);
    EXPECT_EQ(tests.Alphabet, (Cells{"1", "+"}));
    // The second test's "state: start" stays in that test and does not change the default.
    EXPECT_EQ(tests.Defaults.State, "q0");
}

TEST(TestsFile, TheAlphabetIsTheTapesSymbolsWhenNotGiven) {
    const TTestsFile tests =
        Parsed("state: a\ntest: x\ntape: 10B1\ntest: y\ncells: 0,ab,B,+\n");
    // Symbols are listed in the order they first appear, once each and without the blank: 1 and 0
    // from the first tape, then ab and + from the second.
    EXPECT_EQ(tests.Alphabet, (Cells{"1", "0", "ab", "+"}));
}

TEST(TestsFile, TapesUpToTheMachinesLimit) {
    // 599 cells are accepted and 600 refused, so both sides of the limit are covered.
    const std::string longest(599, '1');
    EXPECT_EQ(Parsed("state: a\ntest: x\ntape: " + longest + "\n").Tests[0].Cells.size(), 599u);
    TTestsFile tests;
    QString error;
    EXPECT_FALSE(ParseTestsFile(QByteArray::fromStdString("state: a\ntest: x\ntape: " + longest +
                                                          "1\n"),
                                "hw.tests", tests, error));
    EXPECT_EQ(error, "hw.tests:3: tape: the tape has 600 cells; the machine takes at most 599");
}

// One faulty file and the whole message it must give. Name also becomes part of the test's name,
// so it has to be unique and made of letters and digits.
struct TFaultCase {
    const char* Name;
    std::string Text;
    const char* Error;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's bytes.
void PrintTo(const TFaultCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TestsFileFaultTest : public testing::TestWithParam<TFaultCase> {};

TEST_P(TestsFileFaultTest, IsNamedWithItsLine) {
    TTestsFile tests;
    QString error;
    EXPECT_FALSE(ParseTestsFile(QByteArray::fromStdString(GetParam().Text), "hw.tests", tests, error));
    EXPECT_EQ(error.toStdString(), GetParam().Error);
}

// A fault that belongs to a line gives "hw.tests:N:". One that shows only at the end of the file
// gives "hw.tests:" and, if a test is at fault, that test's line in brackets. So a missing tape is
// reported at the next "test:" line, or without a line number when no test follows. Texts such as
// "points: -1" have no test either, yet the line's fault is the one reported, ahead of the checks
// at the end.
INSTANTIATE_TEST_SUITE_P(
    Faults, TestsFileFaultTest,
    testing::Values(
        TFaultCase{"NoColon", "state: a\ntest: x\ntape 11\n",
                   "hw.tests:3: expected 'key: value', not 'tape 11'"},
        TFaultCase{"UnknownKey", "state: a\ntest: x\nexpect: 11\n",
                   "hw.tests:3: unknown key 'expect' (test state tape cells result result-cells "
                   "compare halt-state head points max-steps hidden alphabet)"},
        TFaultCase{"TapeAboveTheTests", "tape: 11\n",
                   "hw.tests:1: tape belongs to a test: put a test: line above it"},
        TFaultCase{"AlphabetInATest", "state: a\ntest: x\nalphabet: 01\n",
                   "hw.tests:3: alphabet belongs above the first test"},
        TFaultCase{"TwoTapes", "state: a\ntest: x\ntape: 1\ncells: 1,1\n",
                   "hw.tests:4: the test has its tape already (line 3)"},
        TFaultCase{"TwoResults", "state: a\ntest: x\ntape: 1\nresult: 1\nresult: 11\n",
                   "hw.tests:5: the test has its result already (line 4)"},
        TFaultCase{"SameName", "state: a\ntest: x\ntape: 1\ntest: x\ntape: 1\n",
                   "hw.tests:4: a second test named 'x' (the first is on line 2)"},
        TFaultCase{"NoName", "state: a\ntest:\n", "hw.tests:2: a test needs a name"},
        TFaultCase{"NoTape", "state: a\ntest: x\nresult: 1\ntest: y\ntape: 1\n",
                   "hw.tests:4: test 'x' (line 2) has no tape: or cells: line"},
        TFaultCase{"NoTapeAtTheEnd", "state: a\ntest: x\n",
                   "hw.tests: test 'x' (line 2) has no tape: or cells: line"},
        TFaultCase{"NoState", "test: x\ntape: 1\n",
                   "hw.tests: test 'x' (line 1) has no initial state: give state: in the test or "
                   "above the first test"},
        TFaultCase{"StateWithASpace", "state: q 0\n",
                   "hw.tests:1: state is one field with no spaces, not 'q 0'"},
        TFaultCase{"SpaceInATape", "state: a\ntest: x\ntape: 1 1\n",
                   "hw.tests:3: tape: a symbol holds no space"},
        TFaultCase{"NegativePoints", "points: -1\n",
                   "hw.tests:1: points is a number of at least 0, not '-1'"},
        TFaultCase{"PointsNotANumber", "points: two\n",
                   "hw.tests:1: points is a number of at least 0, not 'two'"},
        TFaultCase{"NoSteps", "max-steps: 0\n",
                   "hw.tests:1: max-steps is a whole number of at least 1, not '0'"},
        TFaultCase{"HeadNotANumber", "state: a\ntest: x\ntape: 1\nhead: left\n",
                   "hw.tests:4: head is a whole number of at least 0, not 'left'"},
        TFaultCase{"UnknownComparison", "compare: loose\n",
                   "hw.tests:1: compare is exact or trimmed, not 'loose'"},
        TFaultCase{"UnknownHidden", "hidden: maybe\n",
                   "hw.tests:1: hidden is yes, after-published or no, not 'maybe'"},
        TFaultCase{"BlankAlphabet", "alphabet: B\n",
                   "hw.tests:1: alphabet names no symbol but the blank"},
        TFaultCase{"NoTests", "# nothing yet\nstate: a\n", "hw.tests: no test: lines"},
        TFaultCase{"NotUtf8", "state: \xFF\n", "hw.tests: the file is not UTF-8 text"}),
    [](const testing::TestParamInfo<TFaultCase>& Info) { return Info.param.Name; });

// Two tapes and whether they count as equal under Compare. Got is the machine's tape and Expected
// the test's, and the order matters to TapesMatch's arguments.
struct TMatchCase {
    const char* Name;
    Cells Got, Expected;
    TCompare Compare;
    bool Match;
};

void PrintTo(const TMatchCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TapesMatchTest : public testing::TestWithParam<TMatchCase> {};

TEST_P(TapesMatchTest, ComparesAsTheTestSays) {
    EXPECT_EQ(TapesMatch(GetParam().Got, GetParam().Expected, GetParam().Compare), GetParam().Match);
}

// An empty cell and a capital B are the same blank. Blanks after the last symbol never count, so
// 1, blank, B equals 1 even when exact. Leading blanks shift the symbols and count unless the
// comparison is trimmed, and blanks between symbols count in both. Cells are compared whole: one
// cell 10 is not the two cells 1 and 0, though both read "10" when joined.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapesMatchTest,
    testing::Values(
        TMatchCase{"Same", {"1", "1"}, {"1", "1"}, TCompare::Exact, true},
        TMatchCase{"BlanksAfterTheEndDoNotCount", {"1", "", "B"}, {"1"}, TCompare::Exact, true},
        TMatchCase{"BlanksBeforeCountWhenExact", {"", "1"}, {"1"}, TCompare::Exact, false},
        TMatchCase{"BlanksBeforeDropWhenTrimmed", {"", "B", "1", ""}, {"1"}, TCompare::Trimmed,
                   true},
        TMatchCase{"BlanksInsideCount", {"1", "", "1"}, {"1", "1"}, TCompare::Trimmed, false},
        TMatchCase{"TextBIsABlank", {"1", "B", "1"}, {"1", "", "1"}, TCompare::Exact, true},
        TMatchCase{"LowerCaseBIsASymbol", {"b"}, {""}, TCompare::Exact, false},
        TMatchCase{"EmptyTapes", {"", ""}, {}, TCompare::Trimmed, true},
        TMatchCase{"WholeSymbols", {"10"}, {"1", "0"}, TCompare::Exact, false}),
    [](const testing::TestParamInfo<TMatchCase>& Info) { return Info.param.Name; });

TEST(TestsFile, TapesForReports) {
    // Trailing blanks are dropped and inner ones are written as B. With single-character symbols
    // no commas are needed.
    EXPECT_EQ(TapeForReport({"1", "", "1", "", ""}), "1B1");
    // One longer symbol brings in the commas, since 10B1 would read as four cells.
    EXPECT_EQ(TapeForReport({"10", "", "1"}), "10,B,1");
    // A tape of blanks alone is empty text, without a B.
    EXPECT_EQ(TapeForReport({"", ""}), "");
}

} // namespace
