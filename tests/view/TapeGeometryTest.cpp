/*
 * Pins the pixel arithmetic of the tape grid and the head marker with fixed numbers. A cell index
 * and a column count give a place, and the rectangle, symbol, outline and state text positions all
 * follow from that place.
 */
#include "view/TapeGeometry.h"

#include <gtest/gtest.h>

namespace {

struct TCellCase {
    int Index;
    TRect Rect;
    TPoint Symbol;
};

void PrintTo(const TCellCase& Case, std::ostream* Out) {
    *Out << "cell " << Case.Index;
}

class CellGeometryTest : public testing::TestWithParam<TCellCase> {};

TEST_P(CellGeometryTest, RectangleAndSymbolOfTheDefaultGrid) {
    const TCellCase& c = GetParam();
    const TCellPlace place = CellPlace(c.Index, 12);
    EXPECT_EQ(CellRect(place), c.Rect);
    EXPECT_EQ(SymbolPos(place), c.Symbol);
}

// Columns are 30 apart and rows 60, both from 10. Cell 599 is row 49, column 11: left 10 + 11 * 30
// = 340, top 10 + 49 * 60 = 2950, symbol 10 right and 5 down.
INSTANTIATE_TEST_SUITE_P(FirstRowsAndLastCell, CellGeometryTest,
                         testing::Values(TCellCase{0, {10, 10, 40, 30}, {20, 15}},
                                         TCellCase{1, {40, 10, 70, 30}, {50, 15}},
                                         TCellCase{11, {340, 10, 370, 30}, {350, 15}},
                                         TCellCase{12, {10, 70, 40, 90}, {20, 75}},
                                         TCellCase{13, {40, 70, 70, 90}, {50, 75}},
                                         TCellCase{599, {340, 2950, 370, 2970}, {350, 2955}}),
                         [](const auto& Info) {
                             return "Cell" + std::to_string(Info.param.Index);
                         });

// Whole steps of 30 and 60 count, with the margin of 10 left out: 389 / 30 gives 12, 29 / 30 gives
// 0.
TEST(GridSizeTest, DefaultLayoutHoldsTheWholeTape) {
    EXPECT_EQ(GridColumns(389), 12);
    EXPECT_EQ(GridRows(3000), 50);
    EXPECT_EQ(GridColumns(270), 9);
    EXPECT_EQ(GridColumns(29), 0);
    EXPECT_EQ(GridRows(3059), 50);
}

// The sixth point repeats the first, which closes the outline.
TEST(MarkerGeometryTest, HouseUnderCell13) {
    const TCellPlace place = CellPlace(13, 12);
    const std::array<TPoint, 6> expected{
        {{40, 125}, {40, 105}, {55, 95}, {70, 105}, {70, 125}, {40, 125}}};
    EXPECT_EQ(MarkerOutline(place), expected);
    EXPECT_EQ(StateTextPos(place), (TPoint{50, 105}));
}

TEST(MarkerGeometryTest, StaysBetweenItsCellAndTheNextRow) {
    for (int index : {0, 11, 13, 599}) {
        const TCellPlace place = CellPlace(index, 12);
        const TRect cell = CellRect(place);
        const auto outline = MarkerOutline(place);
        const TPoint apex = outline[2];
        EXPECT_EQ(apex.X, (cell.Left + cell.Right) / 2) << index;
        EXPECT_EQ(apex.Y, cell.Bottom + 5) << index; // five blank rows under the cell's edge
        EXPECT_EQ(outline[0].X, cell.Left) << index;
        EXPECT_EQ(outline[4].X, cell.Right) << index;
        EXPECT_LT(outline[0].Y, CellRect({place.Col, place.Row + 1}).Top) << index;
    }
}

} // namespace
