/*
 * Loads tapes with ResetTape and reads the state, the head and the cells back. Most tests lay a
 * second tape over an earlier one or over the cells of a run, since only there can leftovers show.
 * An accepted tape replaces all three, a refused one none of them.
 */
#include "machine/Machine.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<AnsiString>;

TEST(ResetTape, StoresLinesAsGivenAndPutsTheHeadOnCellZero) {
    TMachine machine;
    ASSERT_TRUE(machine.ResetTape("0", {"1", "", "B", " 1"}));
    EXPECT_EQ(machine.State(), "0");
    EXPECT_EQ(machine.HeadPos(), 0);
    EXPECT_EQ(machine.TapeLength(), 4);
    EXPECT_EQ(machine.Tape(0), "1");
    EXPECT_EQ(machine.Tape(1), "");
    EXPECT_EQ(machine.Tape(2), "B");
    EXPECT_EQ(machine.Tape(3), " 1");
}

TEST(ResetTape, ShorterTapeEmptiesTheRest) {
    TMachine machine;
    ASSERT_TRUE(machine.ResetTape("q", {"a", "b", "c", "d", "e"}));
    ASSERT_TRUE(machine.ResetTape("q", {"x", "y"}));
    EXPECT_EQ(machine.TapeLength(), 2);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(machine.Tape(i), "") << i;
    ASSERT_TRUE(machine.ResetTape("q", {}));
    EXPECT_EQ(machine.TapeLength(), 0);
    EXPECT_EQ(machine.Tape(0), "");
}

TEST(ResetTape, EmptiesTheCellsARunWroteOnAnEmptyTape) {
    TMachine machine;
    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram({"q0 B 1 q0 R"}, message));
    ASSERT_TRUE(machine.ResetTape("q0", {}));
    // Empty cells read as B, so the ten steps write 1 into cells 0 to 9, far beyond the empty tape
    // given. The sweep below starts at 1 because cell 0 holds z.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(machine.Step().Outcome, soContinue);
    ASSERT_TRUE(machine.ResetTape("other", {"z"}));
    for (int i = 1; i < TMachine::MaxCells; ++i)
        ASSERT_EQ(machine.Tape(i), "") << i;
}

TEST(ResetTape, LengthLimit) {
    TMachine machine;
    EXPECT_TRUE(machine.ResetTape("s", Lines(599, "1")));
    EXPECT_EQ(machine.TapeLength(), 599);

    ASSERT_TRUE(machine.ResetTape("old", {"a", "b"}));
    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram({"old a a old R"}, message));
    // The step moves the head to cell 1; on cell 0 a head put back by the refused reset would look
    // untouched.
    ASSERT_EQ(machine.Step().Outcome, soContinue);
    EXPECT_FALSE(machine.ResetTape("new", Lines(600, "x")));
    // A refused tape changes nothing at all.
    EXPECT_EQ(machine.State(), "old");
    EXPECT_EQ(machine.HeadPos(), 1);
    EXPECT_EQ(machine.TapeLength(), 2);
    EXPECT_EQ(machine.Tape(0), "a");
    EXPECT_EQ(machine.Tape(1), "b");
    EXPECT_EQ(machine.Tape(2), "");
}

} // namespace
