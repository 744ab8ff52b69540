/*
 * Runs short programs through a TMachine one Step at a time and checks the outcome, the state, the
 * head and the tape that it leaves. A rule reads as state, symbol, symbol to write, next state and
 * direction, so "q0 1 X q1 R" turns a 1 into X, goes to q1 and moves right. MakeMachine parses the
 * rules and then sets the start state and tape; StepTimes covers the steps that must all continue
 * before the one a test is about. The later tests work at the ends of the tape, cells 0 and 599.
 */
#include "machine/Machine.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<AnsiString>;

// A machine with the given program and tape, the head on cell 0.
TMachine MakeMachine(const Lines& Program, const AnsiString& State, const Lines& Tape) {
    // The checks here are EXPECT and not ASSERT because a fatal googletest assertion can only
    // stand in a function that returns void.
    TMachine machine;
    AnsiString message;
    EXPECT_TRUE(machine.ParseProgram(Program, message)) << message;
    EXPECT_TRUE(machine.ResetTape(State, Tape));
    return machine;
}

// A failed ASSERT leaves this helper only, not the test that called it, so several tests check the
// head position again afterwards.
void StepTimes(TMachine& Machine, int Count) {
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(Machine.Step().Outcome, soContinue) << "step " << i;
}

TEST(Step, NewMachineHaltsAtOnce) {
    TMachine machine;
    EXPECT_EQ(machine.Step().Outcome, soHalt);
    EXPECT_EQ(machine.HeadPos(), 0);
    EXPECT_EQ(machine.TapeLength(), 0);
}

// The only rule wants a 1 and the head reads 0, so no rule applies.
TEST(Step, HaltChangesNothing) {
    TMachine machine = MakeMachine({"q0 1 X q1 R"}, "q0", {"0", "1"});
    EXPECT_EQ(machine.Step().Outcome, soHalt);
    EXPECT_EQ(machine.State(), "q0");
    EXPECT_EQ(machine.HeadPos(), 0);
    EXPECT_EQ(machine.TapeLength(), 2);
    EXPECT_EQ(machine.Tape(0), "0");
}

// Step 1 reads the empty text and step 2 the text B, both through the one rule for B. The x in
// cell 2 has no rule, so the third step halts.
TEST(Step, EmptyCellAndTextBBothReadAsBlank) {
    TMachine machine = MakeMachine({"q0 B 1 q0 R"}, "q0", {"", "B", "x"});
    StepTimes(machine, 2);
    EXPECT_EQ(machine.Tape(0), "1");
    EXPECT_EQ(machine.Tape(1), "1");
    EXPECT_EQ(machine.Step().Outcome, soHalt);
}

TEST(Step, WritingBLeavesTheCellEmptyButLowerCaseBIsASymbol) {
    TMachine machine = MakeMachine({"q0 1 B q0 R", "q0 2 b q0 R"}, "q0", {"1", "2"});
    StepTimes(machine, 2);
    EXPECT_EQ(machine.Tape(0), "");
    EXPECT_EQ(machine.Tape(1), "b");
}

struct DirectionCase {
    const char* Name;
    AnsiString Direction;
    bool Right;
};

void PrintTo(const DirectionCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class StepDirection : public testing::TestWithParam<DirectionCase> {};

// The first rule brings the head to cell 1, which leaves room on both sides. The second step then
// ends on cell 2 or cell 0 and never at an end of the tape, so the outcome is soContinue for
// either direction.
TEST_P(StepDirection, OnlyCapitalRMovesRight) {
    const DirectionCase& c = GetParam();
    TMachine machine = MakeMachine({"s 1 1 t R", "t 1 1 u " + c.Direction}, "s", {"1", "1", "1"});
    ASSERT_EQ(machine.Step().Outcome, soContinue);
    TStepResult result = machine.Step();
    EXPECT_EQ(result.Outcome, soContinue);
    EXPECT_EQ(result.MovedRight, c.Right);
    EXPECT_EQ(machine.HeadPos(), c.Right ? 2 : 0);
}

// Any text other than exactly "R" moves left, even one that starts with a capital R.
INSTANTIATE_TEST_SUITE_P(Texts, StepDirection,
                         testing::Values(DirectionCase{"R", "R", true},
                                         DirectionCase{"L", "L", false},
                                         DirectionCase{"LowerR", "r", false},
                                         DirectionCase{"RWithTab", "R\t", false},
                                         DirectionCase{"Word", "Right", false}),
                         [](const auto& info) { return info.param.Name; });

// Both rules fit state q0 on a 1, and the earlier one must be taken: X and a, not Y and b. The "*
// c" line before them must not get in the way.
TEST(Step, FirstMatchingSlotWins) {
    TMachine machine = MakeMachine({"* c", "q0 1 X a R", "q0 1 Y b L"}, "q0", {"1"});
    ASSERT_EQ(machine.Step().Outcome, soContinue);
    EXPECT_EQ(machine.Tape(0), "X");
    EXPECT_EQ(machine.State(), "a");
}

TEST(Step, StateWithSpaceOrEmptyNeverMatches) {
    for (const AnsiString state : {"", "q 0"}) {
        TMachine machine = MakeMachine({"q0 1 X q1 R"}, state, {"1"});
        EXPECT_EQ(machine.Step().Outcome, soHalt) << state;
    }
}

// Two steps take the head from cell 0 to cell 2, the last of three. The third step moves to cell
// 3, which did not count before, and the length becomes 4.
TEST(Step, MovingPastTheEndGrowsTheTapeByOneBlankCell) {
    TMachine machine = MakeMachine({"q0 1 1 q0 R"}, "q0", {"1", "1", "1"});
    StepTimes(machine, 2);
    ASSERT_EQ(machine.HeadPos(), 2);
    StepTimes(machine, 1);
    EXPECT_EQ(machine.HeadPos(), 3);
    EXPECT_EQ(machine.TapeLength(), 4);
    EXPECT_EQ(machine.Tape(3), "");
}

// The tape fills cells 0 to 598. Step 1 marks cell 0 with X and 597 more steps reach cell 598, all
// with soContinue. Step 599 still writes and moves, and reports soOverflow because it arrives on
// cell 599.
TEST(Step, ReachingCell599Overflows) {
    Lines tape(599, "1");
    TMachine machine = MakeMachine({"q0 1 X q1 R", "q1 1 1 q1 R"}, "q0", tape);
    StepTimes(machine, 598);
    ASSERT_EQ(machine.HeadPos(), 598);
    ASSERT_EQ(machine.TapeLength(), 599);
    TStepResult result = machine.Step();
    EXPECT_EQ(result.Outcome, soOverflow);
    EXPECT_EQ(machine.HeadPos(), 599);
    EXPECT_EQ(machine.TapeLength(), 600);
    EXPECT_EQ(machine.Tape(598), "1");
    EXPECT_EQ(machine.Tape(0), "X");
}

TEST(Step, MoveRightFromTheLastCellKeepsTheHeadOnTheTape) {
    Lines tape(599, "1");
    TMachine machine = MakeMachine({"q0 1 1 q0 R", "q0 B Z done R"}, "q0", tape);
    StepTimes(machine, 598);
    ASSERT_EQ(machine.Step().Outcome, soOverflow);
    // Started again on cell 599: the write and the state happen, the head stays.
    TStepResult result = machine.Step();
    EXPECT_EQ(result.Outcome, soOverflow);
    EXPECT_EQ(machine.HeadPos(), 599);
    EXPECT_EQ(machine.TapeLength(), 600);
    EXPECT_EQ(machine.Tape(599), "Z");
    EXPECT_EQ(machine.State(), "done");
}

// The overflow stops only the move: X is written and q1 is entered, as at the right end.
TEST(Step, MoveLeftFromCellZeroKeepsTheHeadOnTheTape) {
    TMachine machine = MakeMachine({"q0 1 X q1 L"}, "q0", {"1", "1"});
    TStepResult result = machine.Step();
    EXPECT_EQ(result.Outcome, soOverflow);
    EXPECT_FALSE(result.MovedRight);
    EXPECT_EQ(machine.HeadPos(), 0);
    EXPECT_EQ(machine.TapeLength(), 2);
    EXPECT_EQ(machine.Tape(0), "X");
    EXPECT_EQ(machine.State(), "q1");
}

// The length must cover the cell under the head as well as the written ones. Step 2 writes cell 1
// and moves back to cell 0, and the length must stay 2 or the written 2 would fall outside it.
TEST(Step, EveryWrittenCellIsCountedOnATapeThatWasEmpty) {
    TMachine machine = MakeMachine({"q0 B 1 q1 R", "q1 B 2 q2 L"}, "q0", {});
    ASSERT_EQ(machine.Step().Outcome, soContinue);
    EXPECT_EQ(machine.HeadPos(), 1);
    EXPECT_EQ(machine.TapeLength(), 2); // cell 0 written, cell 1 under the head
    ASSERT_EQ(machine.Step().Outcome, soContinue);
    EXPECT_EQ(machine.HeadPos(), 0);
    EXPECT_EQ(machine.TapeLength(), 2);
    EXPECT_EQ(machine.Tape(1), "2"); // within the counted cells, so it is drawn
}

// The limit is the same when the tape grows from nothing: 598 steps continue and the 599th reaches
// cell 599. That cell is blank, so the rule applies once more, but the head has nowhere to go.
TEST(Step, RunOnAnEmptyTapeOverflowsAtCell599) {
    TMachine machine = MakeMachine({"q0 B 1 q0 R"}, "q0", {});
    StepTimes(machine, 598);
    EXPECT_EQ(machine.Step().Outcome, soOverflow);
    EXPECT_EQ(machine.HeadPos(), 599);
    EXPECT_EQ(machine.TapeLength(), 600);
    // Started again, the head must not leave the tape.
    EXPECT_EQ(machine.Step().Outcome, soOverflow);
    EXPECT_EQ(machine.HeadPos(), 599);
    EXPECT_EQ(machine.TapeLength(), 600);
}

} // namespace
