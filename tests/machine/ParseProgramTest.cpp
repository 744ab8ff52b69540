/*
 * Runs program lines through TMachine::ParseProgram and compares the return value, the message and
 * the command table with those expected. Single lines go through one parameterized test, each on a
 * fresh machine. Several of the tests below it parse twice on one machine, because what they check
 * is how much of the earlier table survives: none of it in the slots a good program fills, all of
 * it when the new program is refused. Japanese texts pass through UnicodeToAnsi first, so the
 * parser meets CP932 bytes.
 */
#include "files/AnsiCodec.h"
#include "machine/Machine.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<AnsiString>;

// Expected is left empty for a refused line too, but there it is never compared: the test returns
// after checking the message.
struct LineCase {
    const char* Name;
    AnsiString Line;
    bool Accepted;
    TCommand Expected; // all empty for a comment
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure, not a
// dump of the struct's bytes.
void PrintTo(const LineCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ParseLine : public testing::TestWithParam<LineCase> {};

TEST_P(ParseLine, SplitsTheFiveFieldsOrRefusesTheLine) {
    const LineCase& c = GetParam();
    TMachine machine;
    AnsiString message;
    ASSERT_EQ(machine.ParseProgram({c.Line}, message), c.Accepted) << message;
    if (!c.Accepted) {
        EXPECT_EQ(message, "Error in Line 1");
        return;
    }
    const TCommand& got = machine.Command(0);
    EXPECT_EQ(got.CurrentState, c.Expected.CurrentState);
    EXPECT_EQ(got.ReadColor, c.Expected.ReadColor);
    EXPECT_EQ(got.WriteColor, c.Expected.WriteColor);
    EXPECT_EQ(got.NewState, c.Expected.NewState);
    EXPECT_EQ(got.Direction, c.Expected.Direction);
}

// Fields in the order of the line: in state q0 reading 1, write X, go to q1, move R. Cases that
// differ only in spacing or trailing words share it.
const TCommand Q0 = {"q0", "1", "X", "q1", "R"};

// Control bytes are skipped only in front of the first field; after that a plain space alone ends
// a field. So "q0\t1 X q1 R" has four fields, the first being q0, tab, 1, and is refused. A star
// makes a comment only as the very first character: in " * q0 1 X q1 R" it becomes the state,
// every field moves up one place, q1 lands in the direction and R is left over as ignored text.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseLine,
    testing::Values(
        LineCase{"Plain", "q0 1 X q1 R", true, Q0},
        LineCase{"LeadingTab", "\tq0 1 X q1 R", true, Q0},
        LineCase{"WordsAfterDirection", "q0 1 X q1 R move on", true, Q0},
        LineCase{"RunsOfSpaces", "q0   B   B   halt   L", true, {"q0", "B", "B", "halt", "L"}},
        LineCase{"LeadingControlBytes", "\x01\x1F q0 1 X q1 R", true, Q0},
        LineCase{"FifthFieldMissing", "q0 1 X q1", false, {}},
        LineCase{"TabDoesNotSeparate", "q0\t1 X q1 R", false, {}},
        LineCase{
            "TabAfterDirectionBelongsToIt", "q0 1 X q1 R\t", true, {"q0", "1", "X", "q1", "R\t"}},
        LineCase{"Comment", "* increment the counter", true, {}},
        LineCase{"CommentEvenIfInstruction", "*q0 1 X q1 R", true, {}},
        LineCase{"StarAfterSpaceIsAField", " * q0 1 X q1 R", true, {"*", "q0", "1", "X", "q1"}},
        LineCase{"Empty", "", false, {}}, LineCase{"OnlySpacesAndTabs", "  \t  ", false, {}},
        LineCase{"MultiCharacterTexts", "q12 10 ab q3 L", true, {"q12", "10", "ab", "q3", "L"}},
        // CP932 bytes above 127 are ordinary field bytes, never skipped.
        LineCase{"Cp932Fields",
                 UnicodeToAnsi(u"状態1 1 X 状態2 R"),
                 true,
                 {UnicodeToAnsi(u"状態1"), "1", "X", UnicodeToAnsi(u"状態2"), "R"}},
        LineCase{"Cp932FieldStartingWithHighByte",
                 UnicodeToAnsi(u"ア イ ウ エ R"),
                 true,
                 {UnicodeToAnsi(u"ア"), UnicodeToAnsi(u"イ"), UnicodeToAnsi(u"ウ"),
                  UnicodeToAnsi(u"エ"), "R"}},
        // The ideographic space is a character like any other: one field only.
        LineCase{"IdeographicSpacesDoNotSeparate",
                 UnicodeToAnsi(u"q0\u30001\u3000X\u3000q1\u3000R"),
                 false,
                 {}}),
    [](const auto& info) { return info.param.Name; });

Lines Repeat(const AnsiString& Line, int Count) {
    return Lines(Count, Line);
}

TEST(ParseProgram, EmptyProgramIsAcceptedWithNoCommands) {
    TMachine machine;
    AnsiString message;
    EXPECT_TRUE(machine.ParseProgram({}, message));
    EXPECT_EQ(machine.CommandCount(), 0);
}

TEST(ParseProgram, LengthLimit) {
    TMachine machine;
    AnsiString message;
    EXPECT_TRUE(machine.ParseProgram(Repeat("* comment", 599), message));
    EXPECT_EQ(machine.CommandCount(), 599);

    // A small program goes in first so that the refusal has a recognizable table to keep; 600
    // lines are one more than the longest program accepted.
    ASSERT_TRUE(machine.ParseProgram({"a 1 1 b R"}, message));
    EXPECT_FALSE(machine.ParseProgram(Repeat("q0 1 X q1 R", 600), message));
    EXPECT_EQ(message, "Gragram Length Too Large!!");
    EXPECT_EQ(machine.CommandCount(), 1);
    EXPECT_EQ(machine.Command(0).CurrentState, "a");
}

TEST(ParseProgram, ErrorNamesTheFirstFaultyLineCountingComments) {
    TMachine machine;
    AnsiString message;
    EXPECT_FALSE(machine.ParseProgram({"* c", "q0 1 X q1 R", "", "q1 1 X q0 R", "bad"}, message));
    EXPECT_EQ(message, "Error in Line 3");
}

// The first line of the refused program is good by itself, so a parser that stored lines as it
// read them would already have put x in slot 0.
TEST(ParseProgram, FailedParseKeepsThePreviousTableWhole) {
    TMachine machine;
    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram({"a 1 1 a R", "b 1 1 b R", "c 1 1 c R"}, message));
    EXPECT_FALSE(machine.ParseProgram({"x 0 0 x L", "y 0 0"}, message));
    EXPECT_EQ(message, "Error in Line 2");
    ASSERT_EQ(machine.CommandCount(), 3);
    EXPECT_EQ(machine.Command(0).CurrentState, "a");
    EXPECT_EQ(machine.Command(1).CurrentState, "b");
    EXPECT_EQ(machine.Command(1).Direction, "R");
    EXPECT_EQ(machine.Command(2).CurrentState, "c");
}

TEST(ParseProgram, CommentReplacingAnInstructionLeavesAnEmptySlot) {
    TMachine machine;
    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram({"a 1 1 a R", "b 1 1 b R"}, message));
    ASSERT_TRUE(machine.ParseProgram({"* now a comment"}, message));
    EXPECT_EQ(machine.CommandCount(), 1);
    EXPECT_EQ(machine.Command(0).CurrentState, "");
    EXPECT_EQ(machine.Command(0).Direction, "");
}

TEST(ParseProgram, DuplicateInstructionsAreBothStored) {
    TMachine machine;
    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram({"q0 1 X q1 R", "q0 1 Y q2 L"}, message));
    EXPECT_EQ(machine.Command(0).WriteColor, "X");
    EXPECT_EQ(machine.Command(1).WriteColor, "Y");
}

} // namespace
