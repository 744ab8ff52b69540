/*
 * Checks the drawing lists composed for the tape without painting anything. A list holds the
 * background, the grid column by column, one text for each tape cell, then the marker and the
 * state text, and the tests find operations by their index in that order. The full paint may raise
 * the height to fit the tape; the step display puts a brush in front and keeps the size it is
 * given. The scroll tests at the end check how the view follows the head from row to row.
 */
#include "view/TapePicture.h"

#include "files/AnsiCodec.h"
#include "tests/view/TapeMachines.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Op = TCanvasOp;

int CountOf(const TCanvasOps& Ops, TCanvasOpKind Kind) {
    return static_cast<int>(
        std::count_if(Ops.begin(), Ops.end(), [Kind](const Op& op) { return op.Kind == Kind; }));
}

// The last seven operations: the marker's walk and the state text.
TCanvasOps MarkerAndState(const TCanvasOps& Ops) {
    // One MoveTo, five LineTo and one TextOut. The list must hold at least seven operations, so
    // the background-only list of a surface without columns must not be passed here.
    return TCanvasOps(Ops.end() - 7, Ops.end());
}

TEST(FullPaintTest, DefaultLayoutBackgroundAndGridOrder) {
    const TMachine machine;
    const TFullPaint paint = ComposeFullPaint(machine, 389, 3000);
    EXPECT_EQ(paint.Height, 3000);
    ASSERT_GE(paint.Ops.size(), 602u);
    // The background goes 10 past the surface on both axes: 389 + 10 and 3000 + 10.
    EXPECT_EQ(paint.Ops[0], Op::Rectangle(0, 0, 399, 3010));
    // Column by column, each column top to bottom.
    EXPECT_EQ(paint.Ops[1], Op::Rectangle(10, 10, 40, 30));
    // With 50 rows, the rectangle of a cell is at 1 + column * 50 + row. Index 51 is therefore the
    // top of column 1, and 600 is column 11, row 49.
    EXPECT_EQ(paint.Ops[2], Op::Rectangle(10, 70, 40, 90));
    EXPECT_EQ(paint.Ops[50], Op::Rectangle(10, 2950, 40, 2970));
    EXPECT_EQ(paint.Ops[51], Op::Rectangle(40, 10, 70, 30));
    EXPECT_EQ(paint.Ops[600], Op::Rectangle(340, 2950, 370, 2970));
    EXPECT_EQ(CountOf(paint.Ops, TCanvasOpKind::SetBrush), 0);
}

// A new machine has no cells, its head at 0 and an empty state, yet the state text is still
// issued, so the list ends with the same seven operations as for a filled tape.
TEST(FullPaintTest, EmptyMachineDrawsEmptyGridWithMarkerUnderCell0) {
    const TMachine machine;
    const TCanvasOps ops = ComposeFullPaint(machine, 389, 3000).Ops;
    EXPECT_EQ(ops.size(), 1u + 600u + 7u);
    const TCanvasOps expected{Op::MoveTo(10, 65),     Op::LineTo(10, 45), Op::LineTo(25, 35),
                              Op::LineTo(40, 45),     Op::LineTo(40, 65), Op::LineTo(10, 65),
                              Op::TextOut(20, 45, "")};
    EXPECT_EQ(MarkerAndState(ops), expected);
}

TEST(FullPaintTest, FiveCellTapeCounts) {
    TMachine machine;
    ASSERT_TRUE(machine.ResetTape("s0", {"1", "", "B", "1", "0"}));
    const TCanvasOps ops = ComposeFullPaint(machine, 389, 3000).Ops;
    EXPECT_EQ(CountOf(ops, TCanvasOpKind::Rectangle), 1 + 600);
    EXPECT_EQ(CountOf(ops, TCanvasOpKind::TextOut), 5 + 1);
    EXPECT_EQ(CountOf(ops, TCanvasOpKind::MoveTo), 1);
    EXPECT_EQ(CountOf(ops, TCanvasOpKind::LineTo), 5);
    // The symbols follow the grid, in cell order, as stored: an empty cell
    // gives an empty text, a stored "B" shows B.
    const TCanvasOps symbols(ops.begin() + 601, ops.begin() + 606);
    const TCanvasOps expected{Op::TextOut(20, 15, "1"), Op::TextOut(50, 15, ""),
                              Op::TextOut(80, 15, "B"), Op::TextOut(110, 15, "1"),
                              Op::TextOut(140, 15, "0")};
    EXPECT_EQ(symbols, expected);
    EXPECT_EQ(MarkerAndState(ops).front(), Op::MoveTo(10, 65));
    EXPECT_EQ(ops.back(), Op::TextOut(20, 45, "s0"));
}

// Texts are drawn as their UTF-8 bytes, each symbol its own.
TEST(FullPaintTest, TextsStayAsTheirBytes) {
    TMachine machine;
    const AnsiString japanese = UnicodeToAnsi(u"\u8d64"); // a kanji, three UTF-8 bytes
    const AnsiString cup = UnicodeToAnsi(u"\u2294"), blank = UnicodeToAnsi(u"\u2423");
    const AnsiString state = UnicodeToAnsi(u"\u72b6\u614b");
    // Three bytes confirm that the text really is UTF-8 before the drawing is compared; the same
    // kanji takes two in Shift-JIS.
    ASSERT_EQ(japanese.size(), 3u);
    ASSERT_TRUE(machine.ResetTape(state, {japanese, cup, blank}));
    const TCanvasOps ops = ComposeFullPaint(machine, 389, 3000).Ops;
    EXPECT_EQ(ops[601], Op::TextOut(20, 15, japanese));
    EXPECT_EQ(ops[602], Op::TextOut(50, 15, cup));
    EXPECT_EQ(ops[603], Op::TextOut(80, 15, blank));
    EXPECT_EQ(ops.back(), Op::TextOut(20, 45, state));
}

// 13 = 1 * 12 + 1, so the marker hangs under row 1, column 1. Both ways of composing must place it
// alike.
TEST(FullPaintTest, MarkerUnderCell13) {
    const TMachine machine = MachineWithHeadAt(20, 13, "q7");
    ASSERT_EQ(machine.HeadPos(), 13);
    const TCanvasOps expected{Op::MoveTo(40, 125),       Op::LineTo(40, 105), Op::LineTo(55, 95),
                              Op::LineTo(70, 105),       Op::LineTo(70, 125), Op::LineTo(40, 125),
                              Op::TextOut(50, 105, "q7")};
    EXPECT_EQ(MarkerAndState(ComposeFullPaint(machine, 389, 3000).Ops), expected);
    EXPECT_EQ(MarkerAndState(ComposeStepDisplay(machine, 389, 3000)), expected);
}

// 595 = 49 * 12 + 7, so the cell's left is 10 + 7 * 30 = 220 and its bottom 2970. The marker's
// foot is 35 lower, at 3005, past the height of 3000: the height is chosen for the cells, not for
// the marker.
TEST(FullPaintTest, MarkerInTheLastRowReachesBelowTheSurface) {
    const TMachine machine = MachineWithHeadAt(599, 595);
    const TCanvasOps ops = MarkerAndState(ComposeFullPaint(machine, 389, 3000).Ops);
    EXPECT_EQ(ops[0], Op::MoveTo(220, 3005));
    EXPECT_EQ(ops[5], Op::LineTo(220, 3005));
}

// GridCells counts the whole grid after any growth, columns times rows, and not just the cells
// that the tape fills.
struct TGrowCase {
    int Width, Height, TapeLength;
    int NewHeight, GridCells;
};

void PrintTo(const TGrowCase& Case, std::ostream* Out) {
    *Out << Case.TapeLength << " cells on " << Case.Width << " x " << Case.Height;
}

class FullPaintGrowthTest : public testing::TestWithParam<TGrowCase> {};

TEST_P(FullPaintGrowthTest, GrowsOnlyWhenTheTapeDoesNotFit) {
    const TGrowCase& c = GetParam();
    TMachine machine;
    ASSERT_TRUE(machine.ResetTape("q", std::vector<AnsiString>(c.TapeLength, "1")));
    const TFullPaint paint = ComposeFullPaint(machine, c.Width, c.Height);
    EXPECT_EQ(paint.Height, c.NewHeight);
    EXPECT_EQ(paint.Ops[0], Op::Rectangle(0, 0, c.Width + 10, c.NewHeight + 10));
    EXPECT_EQ(CountOf(paint.Ops, TCanvasOpKind::Rectangle), 1 + c.GridCells);
    EXPECT_EQ(CountOf(paint.Ops, TCanvasOpKind::TextOut), c.TapeLength + 1);
}

// At width 270 there are 9 columns, and 3000 gives 50 rows: 450 cells fit exactly, while 451 need
// row 51 and a height of 3060. In the last case 10 columns and 100 / 60 = 1 row hold 10 cells; 25
// cells need 3 rows, and the new height is 3 * 60 = 180, not 100 plus whole rows.
INSTANTIATE_TEST_SUITE_P(Tables, FullPaintGrowthTest,
                         testing::Values(TGrowCase{270, 3000, 451, 3060, 9 * 51},
                                         TGrowCase{270, 3000, 450, 3000, 450},
                                         TGrowCase{389, 3000, 599, 3000, 600},
                                         // never smaller, even when the tape is short
                                         TGrowCase{270, 3060, 10, 3060, 9 * 51},
                                         // cols x rows < length, height not a multiple of 60
                                         TGrowCase{300, 100, 25, 180, 30}),
                         [](const auto& Info) {
                             const TGrowCase& c = Info.param;
                             return "Cells" + std::to_string(c.TapeLength) + "On" +
                                    std::to_string(c.Width) + "x" + std::to_string(c.Height);
                         });

// 29 / 30 leaves no columns, so no cell has a place: grid, symbols and marker are all left out,
// and the height stays although the three cells do not fit.
TEST(FullPaintTest, NoColumnsDrawsOnlyTheBackground) {
    const TMachine machine = MachineWithHeadAt(3, 1);
    const TFullPaint paint = ComposeFullPaint(machine, 29, 3000);
    EXPECT_EQ(paint.Height, 3000);
    EXPECT_EQ(paint.Ops, TCanvasOps{Op::Rectangle(0, 0, 39, 3010)});
    EXPECT_EQ(ComposeStepDisplay(machine, 29, 3000),
              (TCanvasOps{Op::SetBrush(clWhite, bsSolid), Op::Rectangle(0, 0, 29, 3000)}));
}

TEST(StepDisplayTest, DiffersFromTheFullPaintOnlyInBrushAndBackground) {
    const TMachine machine = MachineWithHeadAt(40, 26, "run");
    const TCanvasOps full = ComposeFullPaint(machine, 389, 3000).Ops;
    const TCanvasOps step = ComposeStepDisplay(machine, 389, 3000);
    ASSERT_EQ(step.size(), full.size() + 1);
    EXPECT_EQ(step[0], Op::SetBrush(clWhite, bsSolid));
    EXPECT_EQ(step[1], Op::Rectangle(0, 0, 389, 3000));
    EXPECT_EQ(full[0], Op::Rectangle(0, 0, 399, 3010));
    // Skips one operation of the full list and two of the step list. The size assertion above
    // keeps the comparison from running past the end of either.
    EXPECT_TRUE(std::equal(full.begin() + 1, full.end(), step.begin() + 2));
}

TEST(StepDisplayTest, NeverGrowsTheGrid) {
    TMachine machine;
    ASSERT_TRUE(machine.ResetTape("q", std::vector<AnsiString>(451, "1")));
    const TCanvasOps step = ComposeStepDisplay(machine, 270, 3000);
    EXPECT_EQ(step[1], Op::Rectangle(0, 0, 270, 3000));
    EXPECT_EQ(CountOf(step, TCanvasOpKind::Rectangle), 1 + 450);
    // Cell 450 is still written, below the surface, where it is clipped.
    EXPECT_EQ(step[2 + 450 + 450], Op::TextOut(20, 3015, "1"));
}

// Composing into a list that is already filled must replace its contents; appending would double
// the length and fail the comparison.
TEST(StepDisplayTest, RecomposingReusesTheList) {
    const TMachine machine = MachineWithHeadAt(30, 5);
    TCanvasOps ops = ComposeStepDisplay(machine, 389, 3000);
    const TCanvasOps first = ops;
    ComposeStepDisplay(machine, 389, 3000, ops);
    EXPECT_EQ(ops, first);
}

struct TScrollCase {
    int NewHead;
    bool MovedRight;
    int Position, Expected;
};

void PrintTo(const TScrollCase& Case, std::ostream* Out) {
    *Out << "to " << Case.NewHead << (Case.MovedRight ? " moving right" : " moving left")
         << " from position " << Case.Position;
}

class ScrollFollowTest : public testing::TestWithParam<TScrollCase> {};

TEST_P(ScrollFollowTest, DefaultLayout) {
    const TScrollCase& c = GetParam();
    EXPECT_EQ(FollowHeadScroll(c.NewHead, c.MovedRight, 12, 369, c.Position), c.Expected);
}

// A box of 369 shows 6 whole rows, so following starts at row 5, cell 60, and above it the result
// is 0. From there the position moves by 60 just when a row is crossed: down on entering the first
// column moving right, up on entering the last column moving left. The shift is added to the
// current position, as in 900 + 60 = 960 and 2631 - 60 = 2571.
INSTANTIATE_TEST_SUITE_P(
    HeadCrossingRows, ScrollFollowTest,
    testing::Values(TScrollCase{59, true, 240, 0},      // 58 to 59: above the followed rows: top
                    TScrollCase{60, true, 0, 60},       // 59 to 60: into a new row
                    TScrollCase{61, true, 60, 60},      // 60 to 61
                    TScrollCase{71, true, 60, 60},      // 70 to 71: last column moving right
                    TScrollCase{72, true, 60, 120},     // 71 to 72
                    TScrollCase{71, false, 120, 60},    // 72 to 71: back into the row above
                    TScrollCase{60, false, 60, 60},     // 61 to 60: first column moving left
                    TScrollCase{59, false, 60, 0},      // 60 to 59: back above them: top
                    TScrollCase{30, false, 500, 0},     // wherever the user scrolled
                    TScrollCase{84, true, 900, 960},    // counts from where the user left it
                    TScrollCase{83, false, 2631, 2571}, // from a clamped position
                    TScrollCase{65, true, 300, 300}),   // within a row: untouched
    [](const auto& Info) {
        // The direction and the position belong in the name because heads 60 and 71 occur more
        // than once, and gtest needs unique names.
        const TScrollCase& c = Info.param;
        return "To" + std::to_string(c.NewHead) + (c.MovedRight ? "Right" : "Left") + "From" +
               std::to_string(c.Position);
    });

TEST(ScrollFollowTest, ThresholdFollowsTheScrollBoxAndColumns) {
    // A 200-pixel box shows 3 rows, so following starts at row 2.
    EXPECT_EQ(FollowHeadScroll(17, true, 9, 200, 50), 0);
    // 18 / 9 is row 2, first column, so 50 + 60 = 110; cell 17 is still in row 1 and gives 0.
    EXPECT_EQ(FollowHeadScroll(18, true, 9, 200, 50), 110);
    // A box lower than two rows follows from the first cell on.
    EXPECT_EQ(FollowHeadScroll(12, true, 12, 100, 0), 60);
    // With 100 / 60 = 1 whole row, following starts at row 0. Cell 5 crosses no row, so the
    // position stays at 30 and is not reset to the top.
    EXPECT_EQ(FollowHeadScroll(5, true, 12, 100, 30), 30);
}

} // namespace
