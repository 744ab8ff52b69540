// The machine finds a step's instruction through an index; it must always
// be the instruction the search from the top of the table finds: the first
// slot with the state and the symbol, none for an emptied slot.
#include "machine/Machine.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

int FirstMatch(const TMachine& Machine, const AnsiString& State, const AnsiString& Read) {
    for (int i = 0; i < Machine.CommandCount(); ++i)
        if (Machine.Command(i).CurrentState == State && Machine.Command(i).ReadColor == Read)
            return i;
    return -1;
}

struct TIndexCase {
    const char* Name;
    std::vector<AnsiString> Program;
    std::vector<std::pair<AnsiString, AnsiString>> Asked; // state, symbol
};

class CommandIndexTest : public testing::TestWithParam<TIndexCase> {};

TEST_P(CommandIndexTest, FindsWhatTheSearchFromTheTopFinds) {
    auto machine = std::make_unique<TMachine>();
    AnsiString message;
    ASSERT_TRUE(machine->ParseProgram(GetParam().Program, message)) << message;
    for (const auto& [state, read] : GetParam().Asked)
        EXPECT_EQ(machine->FindCommand(state, read), FirstMatch(*machine, state, read))
            << state << " / " << read;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CommandIndexTest,
    testing::Values(TIndexCase{"Empty", {}, {{"q0", "B"}, {"", "B"}}},
                    TIndexCase{"EarlierLineWins",
                               {"q0 1 X q1 R", "q0 1 Y q2 L", "q0 B B h R"},
                               {{"q0", "1"}, {"q0", "B"}, {"q1", "1"}}},
                    TIndexCase{"CommentSlotsMatchNothing",
                               {"* q0 1 X q1 R", "*", "q0 1 X q1 R"},
                               {{"q0", "1"}, {"", ""}, {"*", "q0"}, {"", "B"}}},
                    // States and symbols are whole texts: q1 is no prefix of q12, and
                    // the space between state and symbol in the key is not a field's.
                    TIndexCase{"WholeTexts",
                               {"q1 2 a q R", "q12 x b q R", "q 12 c q R", "q1 2x d q R"},
                               {{"q1", "2"},
                                {"q12", "x"},
                                {"q", "12"},
                                {"q1", "2x"},
                                {"q1 2", "x"},
                                {"Q1", "2"},
                                {"q1", "2 "}}},
                    TIndexCase{"ControlBytesBelongToTheField",
                               {"q0\t 1 X q1 R", "q0 1\t X q1 R"},
                               {{"q0\t", "1"}, {"q0", "1\t"}, {"q0", "1"}}}),
    [](const testing::TestParamInfo<TIndexCase>& info) { return info.param.Name; });

// Full tables of few states and symbols, so that many lines share a state
// and symbol and the index's places collide, asked for every pair.
TEST(CommandIndexRandomTest, FullTablesOfRepeatedPairs) {
    std::mt19937 random(21);
    for (int round = 0; round < 40; ++round) {
        const int states = 1 + static_cast<int>(random() % 30);
        const int symbols = 1 + static_cast<int>(random() % 8);
        const int lines = static_cast<int>(random() % TMachine::MaxCommands);
        std::vector<AnsiString> program;
        for (int i = 0; i < lines; ++i) {
            if (random() % 10 == 0) {
                program.push_back("* note");
                continue;
            }
            program.push_back("s" + std::to_string(random() % states) + " " +
                              std::to_string(random() % symbols) + " 0 s0 R");
        }
        auto machine = std::make_unique<TMachine>();
        AnsiString message;
        ASSERT_TRUE(machine->ParseProgram(program, message)) << message;
        for (int s = 0; s <= states; ++s)
            for (int y = 0; y <= symbols; ++y) {
                const AnsiString state = "s" + std::to_string(s), read = std::to_string(y);
                ASSERT_EQ(machine->FindCommand(state, read), FirstMatch(*machine, state, read))
                    << "round " << round << ", " << state << " / " << read;
            }
    }
}

// A failed parse keeps the table, and so the index, of the program before;
// a shorter program that parses leaves the later slots unsearched.
TEST(CommandIndexRandomTest, FollowsTheTableThroughParses) {
    auto machine = std::make_unique<TMachine>();
    AnsiString message;
    ASSERT_TRUE(machine->ParseProgram({"a 1 1 b R", "b 1 1 c R", "c 1 1 a R"}, message));
    EXPECT_FALSE(machine->ParseProgram({"a 1 1 z R", "b 1"}, message));
    EXPECT_EQ(machine->FindCommand("a", "1"), 0);
    EXPECT_EQ(machine->Command(0).NewState, "b");
    EXPECT_EQ(machine->FindCommand("c", "1"), 2);

    ASSERT_TRUE(machine->ParseProgram({"b 1 1 a L"}, message));
    EXPECT_EQ(machine->FindCommand("a", "1"), -1);
    EXPECT_EQ(machine->FindCommand("c", "1"), -1);
    EXPECT_EQ(machine->FindCommand("b", "1"), 0);

    // A copy finds in its own table.
    auto copy = std::make_unique<TMachine>(*machine);
    ASSERT_TRUE(machine->ParseProgram({"x 1 1 y R"}, message));
    EXPECT_EQ(copy->FindCommand("b", "1"), 0);
    EXPECT_EQ(copy->FindCommand("x", "1"), -1);
}

} // namespace
