/*
 * Runs two small programs to their halt and compares the whole tape and the last state. Each test
 * parses, sets the tape, lets RunToHalt call Step, then reads the cells with TapeOf. The tape
 * grows as the head moves right, so the expected tapes end in empty cells.
 */
#include "machine/Machine.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<AnsiString>;

// Runs to the halt, at most Limit steps; returns the steps taken.
int RunToHalt(TMachine& Machine, int Limit = 100000) {
    for (int steps = 0; steps < Limit; ++steps) {
        TStepResult result = Machine.Step();
        if (result.Outcome == soHalt)
            return steps;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(result.Outcome, soContinue);
    }
    ADD_FAILURE() << "no halt";
    return Limit;
}

Lines TapeOf(const TMachine& Machine) {
    Lines cells;
    for (int i = 0; i < Machine.TapeLength(); ++i)
        cells.push_back(Machine.Tape(i));
    return cells;
}

TEST(RunProgram, BinaryIncrement) {
    const Lines program = {
        "* binary + 1", "* go to the end", "r # # r R", "r 0 0 r R",    "r 1 1 r R",
        "r B B c L",    "* carry",         "c 1 0 c L", "c 0 1 done R", "c # 1 done R",
    };
    TMachine machine;
    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram(program, message)) << message;
    // "#" marks the left end so the carry never walks off cell 0.
    ASSERT_TRUE(machine.ResetTape("r", {"#", "1", "0", "1", "1"}));
    RunToHalt(machine);
    // 1011 plus 1 is 1100, or 11 + 1 = 12. The last cell is where the head met the blank; writing
    // B left it empty.
    EXPECT_EQ(TapeOf(machine), (Lines{"#", "1", "1", "0", "0", ""}));
    EXPECT_EQ(machine.State(), "done");
}

TEST(RunProgram, UnaryAddition) {
    const Lines program = {
        "* 11+111 -> 11111", "a 1 1 a R", "a + 1 b R", "b 1 1 b R", "b B B c L", "c 1 B h L",
    };
    TMachine machine;
    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram(program, message)) << message;
    ASSERT_TRUE(machine.ResetTape("a", {"1", "1", "+", "1", "1", "1"}));
    RunToHalt(machine);
    // The plus becomes a 1, making six, and the last 1 is then erased: 2 + 3 = 5.
    EXPECT_EQ(TapeOf(machine), (Lines{"1", "1", "1", "1", "1", "", ""}));
    EXPECT_EQ(machine.State(), "h");
}

} // namespace
