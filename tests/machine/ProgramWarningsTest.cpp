#include "machine/Machine.h"
#include "machine/ProgramWarnings.h"
#include "machine/UnusualCharacters.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<AnsiString>;

// Keeps the order of the warnings, so comparing the result also checks which comes first. With
// default options the check for long written symbols is off.
std::vector<AnsiString> Texts(const Lines& Program, const TWarningOptions& Options = {}) {
    std::vector<AnsiString> texts;
    for (const TProgramWarning& warning : ProgramWarnings(Program, Options))
        texts.push_back(warning.Text);
    return texts;
}

struct WarningCase {
    const char* Name;
    Lines Program;
    std::vector<AnsiString> Expected;
};

void PrintTo(const WarningCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Warnings : public testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, NameTheSlipAndItsLine) {
    EXPECT_EQ(Texts(GetParam().Program), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, Warnings,
    testing::Values(
        WarningCase{"CleanProgram", {"* adds one", "q0 1 1 q0 R", "q0 B 1 q1 L"}, {}},
        WarningCase{"TabBetweenFieldsOfAFaultyLine",
                    {"q0 1 1 q0 R", "q0\t1 X q1 R"},
                    {"line 2: the state is q0 followed by U+0009 CHARACTER TABULATION followed "
                     "by 1; only a plain space separates fields"}},
        WarningCase{"IdeographicSpacesMakeOneField",
                    {"q0\u30001\u3000X"},
                    {"line 1: the state is q0 followed by U+3000 IDEOGRAPHIC SPACE followed by 1 "
                     "followed by U+3000 IDEOGRAPHIC SPACE followed by X; only a plain space "
                     "separates fields"}},
        WarningCase{"NoBreakSpaceAfterASymbol",
                    {"q0 1\u00a0 X q1 R"},
                    {"line 1: the symbol read is 1 followed by U+00A0 NO-BREAK SPACE; only a "
                     "plain space separates fields"}},
        WarningCase{"ZeroWidthSpaceInAState",
                    {"q\u200b0 1 X q1 R"},
                    {"line 1: the state is q followed by U+200B ZERO WIDTH SPACE followed by 0"}},
        WarningCase{"BidiControlAndSoftHyphen",
                    {"q0 1 \u202eX q1\u00ad R"},
                    {"line 1: the symbol written is U+202E RIGHT-TO-LEFT OVERRIDE followed by X",
                     "line 1: the new state is q1 followed by U+00AD SOFT HYPHEN"}},
        WarningCase{"ByteOrderMarkStartingALine",
                    {"\ufeffq0 1 X q1 R"},
                    {"line 1: the state is U+FEFF ZERO WIDTH NO-BREAK SPACE followed by q0"}},
        WarningCase{"ByteThatIsNoUtf8",
                    {"q\x93 1 X q1 R"},
                    {"line 1: the state is q followed by the byte 0x93"}},
        WarningCase{"LowerCaseDirection",
                    {"q0 1 X q1 r"},
                    {"line 1: the direction is r, not R or L; it moves left"}},
        WarningCase{"DirectionWithAnInvisibleCharacter",
                    {"q0 1 X q1 R", "q1 1 X q1 R\u200b"},
                    {"line 2: the direction is R followed by U+200B ZERO WIDTH SPACE; it moves "
                     "left"}},
        WarningCase{"DirectionWithATab",
                    {"q0 1 X q1 R\t"},
                    {"line 1: the direction is R followed by U+0009 CHARACTER TABULATION; it "
                     "moves left"}},
        WarningCase{"FullWidthDirection",
                    {"q0 1 X q1 \uff32"},
                    {"line 1: the direction is U+FF32 FULLWIDTH LATIN CAPITAL LETTER R; it moves "
                     "left"}},
        WarningCase{"SixFields",
                    {"q0 1 X q1 R move on  "},
                    {"line 1: more than five fields; what follows the direction is ignored: move "
                     "on"}},
        WarningCase{"TrailingSpacesAreNoField", {"q0 1 X q1 R   "}, {}},
        WarningCase{"SameStateAndSymbolTwice",
                    {"q0 1 X q1 R", "* note", "q0 1 Y q2 L"},
                    {"line 3: a second instruction for state q0 reading 1; the one on line 1 "
                     "comes first and wins"}},
        WarningCase{"SameStateOtherSymbolIsNoDuplicate", {"q0 1 X q1 R", "q0 0 Y q2 L"}, {}},
        WarningCase{"TwoStateLinesThatDiffer",
                    {"*state: q0", "*tape: 11", "*state:  q1 ", "*state: q1"},
                    {"line 3: a second *state: line, q1 (line 1 has q0): a *tape: line starts "
                     "from the last *state: line above it, or from the first when none is above "
                     "it"}},
        WarningCase{"TheSameStateTwice", {"*state: q0", "*state: q0 "}, {}},
        WarningCase{"ASpaceBeforeTheStarIsNoComment",
                    {" *state: q0", " *state: q1"},
                    {}}));

TEST(Warnings, LongWrittenSymbolOnlyWhereCellsHoldOneCharacter) {
    const Lines program = {"q0 1 10 q1 R", "q1 B B q2 L", "q2 1 \u00e9 q2 L"};
    EXPECT_TRUE(Texts(program).empty());
    TWarningOptions options;
    options.OneCharacterCells = true;
    EXPECT_EQ(Texts(program, options),
              std::vector<AnsiString>{"line 1: writes 10, a symbol of 2 characters, into one "
                                      "cell, where the tapes hold one character a cell"});
}

TEST(Warnings, CarryTheCallersLineNumbersAndTheEarlierLine) {
    TWarningOptions options;
    // The callback receives the index from 0 and returns the number to show. Both numbers in a
    // duplicate warning go through it: index 0 gives 4 for the earlier line and index 1 gives 9
    // for the later.
    options.LineNumber = [](int Index) { return Index == 0 ? 4 : 9; };
    const std::vector<TProgramWarning> warnings =
        ProgramWarnings({"q0 1 X q1 R", "q0 1 Y q2 L"}, options);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Kind, TWarningKind::DuplicateInstruction);
    EXPECT_EQ(warnings[0].Line, 9);
    EXPECT_EQ(warnings[0].OtherLine, 4);
    EXPECT_EQ(warnings[0].Detail,
              "a second instruction for state q0 reading 1; the one on line 4 comes first and "
              "wins");
    EXPECT_EQ(warnings[0].Text, "line 9: " + warnings[0].Detail);
}

TEST(Warnings, NeverChangeWhatTheParserAccepts) {
    // Every warned-about line above keeps its verdict: the warnings read
    // the lines the parser's way.
    TMachine machine;
    AnsiString message;
    // Three slips that still leave five fields: an invisible character after R, a repeated state
    // and symbol, and a small r with an extra word. Warned about or not, the program parses.
    EXPECT_TRUE(machine.ParseProgram({"q0 1 X q1 R\u200b", "q0 1 Y q1 L", "q0 2 X q1 r x"},
                                     message));
    EXPECT_FALSE(machine.ParseProgram({"q0 1 X q1 R", "q0\t1 X q1 R"}, message));
    EXPECT_EQ(message, "Error in Line 2");
    // The parser's message gives only the line number; the warning for that line tells the cause,
    // here the tab that joins q0 and 1 into one field.
    const auto warnings = ProgramWarnings({"q0 1 X q1 R", "q0\t1 X q1 R"});
    const TProgramWarning* cause = WarningForLine(warnings, 2);
    // A line without a warning yields null, so this must stop the test before the pointer is used.
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->Kind, TWarningKind::UnusualCharacter);
    EXPECT_EQ(WarningForLine(warnings, 1), nullptr);
}

TEST(UnusualCharacters, DescribeAFieldOnlyWhenItHoldsOne) {
    EXPECT_EQ(DescribeUnusual("q0"), "");
    EXPECT_EQ(DescribeUnusual("\u00e9t\u00e9"), ""); // accented letters are ordinary
    EXPECT_EQ(DescribeUnusual("R\u200b"), "R followed by U+200B ZERO WIDTH SPACE");
    EXPECT_EQ(DescribeUnusual("\u2066a\u2069"),
              "U+2066 LEFT-TO-RIGHT ISOLATE followed by a followed by U+2069 POP DIRECTIONAL "
              "ISOLATE");
    EXPECT_EQ(DescribeUnusual("1\ufe0f"), "1 followed by U+FE0F VARIATION SELECTOR-16");
    // The length is given because a plain literal would end at the zero byte and leave only a.
    EXPECT_EQ(DescribeUnusual(std::string("a\0b", 3)), "a followed by U+0000 NULL followed by b");
    // These are the first two bytes of a three-byte sequence, as in E3 80 80 for U+3000. Cut
    // short, they form no character, and each byte is named by itself.
    EXPECT_EQ(DescribeUnusual("\xe3\x80"), "the byte 0xE3 followed by the byte 0x80");
}

TEST(UnusualCharacters, NamesByCode) {
    EXPECT_EQ(CharacterName(0x3000), "U+3000 IDEOGRAPHIC SPACE");
    EXPECT_EQ(CharacterName(0x09), "U+0009 CHARACTER TABULATION");
    // Fullwidth forms lie FEE0 above their ASCII characters: FF4C less FEE0 is 6C, the letter l,
    // and FF11 gives 31, the digit 1.
    EXPECT_EQ(CharacterName(0xFF4C), "U+FF4C FULLWIDTH LATIN SMALL LETTER L");
    EXPECT_EQ(CharacterName(0xFF11), "U+FF11 FULLWIDTH DIGIT ONE");
    // A character with no name to give is shown by its code alone.
    EXPECT_EQ(CharacterName(0x1F600), "U+1F600");
    // Five bytes but three characters: q, the three-byte space, and the stray byte, which counts
    // as one.
    EXPECT_EQ(CharacterCount("q\u3000\xff"), 3u);
}

TEST(ReadProgramLine, GivesTheFieldsFoundAndWhatFollows) {
    const TLineReading full = ReadProgramLine("q0 1 X q1 R move on");
    EXPECT_EQ(full.Fields, 5);
    EXPECT_EQ(full.Command.Direction, "R");
    EXPECT_EQ(full.Rest, "move on");
    EXPECT_EQ(ReadProgramLine("q0 1 X q1 R").Rest, "");
    // The fields found before the line ran out stay in Command, and Fields tells how many of them
    // are filled.
    const TLineReading faulty = ReadProgramLine("q0 1 X");
    EXPECT_EQ(faulty.Fields, 3);
    EXPECT_EQ(faulty.Command.WriteColor, "X");
    EXPECT_TRUE(ReadProgramLine("*tape: 11").Comment);
}

} // namespace
