// The canvas's pixels, operation by operation.
#include "tests/raster/CanvasTestSupport.h"
#include "tests/view/TapeMachines.h"
#include "view/TapePicture.h"

#include <gtest/gtest.h>

namespace {

// Shared by all tests of single pixels, including the parameterised line tests derived from it.
// The application object is needed because some of the pictures drawn here contain text.
class CanvasPixelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
    // The coordinates must lie on the surface; QImage gives no meaningful colour for a pixel
    // outside it.
    static QRgb At(const TCanvas& Canvas, int X, int Y) { return Canvas.Surface().pixel(X, Y); }
};

TEST_F(CanvasPixelTest, NewSurfaceIsWhiteWithTheDefaultBrush) {
    TCanvas canvas(50, 40);
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 50, 40}));
    // In this format a pixel is read with alpha 0xFF, so it can be compared directly with the
    // opaque colour constants.
    EXPECT_EQ(canvas.Surface().format(), QImage::Format_RGB32);
    EXPECT_EQ(canvas.Brush.Color, clWhite);
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(At(canvas, x, y), White);
}

TEST_F(CanvasPixelTest, RectangleFillsUpToAndOutlinesJustInsideItsEdges) {
    TCanvas canvas(60, 50);
    canvas.Brush.Color = Yellow;
    canvas.Rectangle(10, 10, 40, 30);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Left and top belong to the rectangle, right and bottom do not. Rectangle(10, 10, 40,
            // 30) therefore ends at column 39 and row 29, and the outline lies on these last
            // pixels, inside the given edges.
            const bool inside = x >= 10 && x < 40 && y >= 10 && y < 30;
            const bool edge = inside && (x == 10 || x == 39 || y == 10 || y == 29);
            const QRgb expected = edge ? Black : inside ? RgbOf(Yellow) : White;
            ASSERT_EQ(At(canvas, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(CanvasPixelTest, ClearBrushRectangleOnlyOutlines) {
    TCanvas canvas(60, 50);
    canvas.Brush.Color = Yellow;
    // The yellow ground makes the test meaningful: on a white surface a white fill by the second
    // rectangle could not be told from no fill.
    canvas.Rectangle(0, 0, 60, 50);
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(10, 10, 40, 30);
    EXPECT_EQ(At(canvas, 10, 20), Black);
    EXPECT_EQ(At(canvas, 39, 29), Black);
    EXPECT_EQ(At(canvas, 20, 20), RgbOf(Yellow));
}

TEST_F(CanvasPixelTest, RectanglesAreClippedAtEveryEdge) {
    // On a 20 by 20 surface the first rectangle shows its right edge at x = 4 and its bottom edge
    // at y = 4, so (3, 3) is fill. The second has its far edges at 29, out of sight, which leaves
    // (19, 19) white. The third shows as two lines at y = 8 and y = 11 with no ends. The fourth
    // lies wholly outside and must leave no trace.
    TCanvas canvas(20, 20);
    canvas.Rectangle(-5, -5, 5, 5);    // only its right and bottom edges show
    canvas.Rectangle(15, 15, 30, 30);  // only its left and top edges show
    canvas.Rectangle(-50, 8, 100, 12); // left and right edges off the surface
    canvas.Rectangle(100, 100, 120, 120);
    EXPECT_EQ(At(canvas, 4, 0), Black);
    EXPECT_EQ(At(canvas, 0, 4), Black);
    EXPECT_EQ(At(canvas, 3, 3), White);
    EXPECT_EQ(At(canvas, 15, 19), Black);
    EXPECT_EQ(At(canvas, 19, 15), Black);
    EXPECT_EQ(At(canvas, 19, 19), White);
    EXPECT_EQ(At(canvas, 0, 8), Black);
    EXPECT_EQ(At(canvas, 0, 10), White);
    EXPECT_EQ(At(canvas, 19, 11), Black);
}

// The end point of one line. It has to lie within the 41 by 41 surface of the test, because the
// pixel at the end is read back.
struct TLineCase {
    int X, Y; // from (20, 20)
};

void PrintTo(const TLineCase& Case, std::ostream* Out) {
    *Out << "to (" << Case.X << ", " << Case.Y << ")";
}

// WithParamInterface is used in place of TestWithParam because the fixture already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class LineToTest : public CanvasPixelTest, public testing::WithParamInterface<TLineCase> {};

// The end pixel is left out but the pen still moves there, so a following LineTo begins with it
// and a chain of lines draws each joint once.
TEST_P(LineToTest, DrawsEveryPixelButTheEnd) {
    const TLineCase& c = GetParam();
    TCanvas canvas(41, 41);
    canvas.MoveTo(20, 20);
    canvas.LineTo(c.X, c.Y);
    EXPECT_EQ(canvas.PenPos(), (TPoint{c.X, c.Y}));
    EXPECT_EQ(At(canvas, 20, 20), Black);
    EXPECT_EQ(At(canvas, c.X, c.Y), White);
    // The test needs no second line algorithm to compare with. It checks that both ends are right,
    // that each black pixel is within the line's box and near the line, and that their number is
    // right.
    const int dx = c.X - 20, dy = c.Y - 20;
    int count = 0;
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
            if (At(canvas, x, y) != Black)
                continue;
            ++count;
            // Within the line's box and less than a pixel from the true line.
            EXPECT_TRUE((x - 20) * (x - c.X) <= 0 && (y - 20) * (y - c.Y) <= 0) << x << "," << y;
            // The cross product divided by the line's length is the distance from the line. For
            // the end (35, 10), dx is 15 and dy is -10; pixel (21, 19) gives |-10 + 15| = 5,
            // divided by 18.03 about 0.28, well below 0.75.
            const double cross = std::abs(double(x - 20) * dy - double(y - 20) * dx);
            EXPECT_LE(cross / std::hypot(dx, dy), 0.75) << x << "," << y;
        }
    }
    // The line advances one pixel at a time along its longer direction. To (35, 10) that makes 15
    // pixels, the start included and the end not; a gap or a doubled step would change the number.
    EXPECT_EQ(count, std::max(std::abs(dx), std::abs(dy))); // one pixel per step
}

// Four lines along the axes, four diagonals, two flatter and two steeper ones. The last two end on
// the top and bottom rows of the surface.
INSTANTIATE_TEST_SUITE_P(EveryDirection, LineToTest,
                         testing::Values(TLineCase{30, 20}, TLineCase{30, 30}, TLineCase{20, 30},
                                         TLineCase{10, 30}, TLineCase{10, 20}, TLineCase{10, 10},
                                         TLineCase{20, 10}, TLineCase{30, 10}, TLineCase{35, 10},
                                         TLineCase{5, 30}, TLineCase{23, 0}, TLineCase{17, 40}),
                         [](const auto& Info) {
                             // gtest accepts only letters, digits and underscores in a name, hence
                             // "To30_20" for the end (30, 20).
                             return "To" + std::to_string(Info.param.X) + "_" +
                                    std::to_string(Info.param.Y);
                         });

// The start is also the end, and the end is not drawn, so no pixel remains.
TEST_F(CanvasPixelTest, LineToNowhereDrawsNothing) {
    TCanvas canvas(10, 10);
    canvas.MoveTo(5, 5);
    canvas.LineTo(5, 5);
    EXPECT_EQ(At(canvas, 5, 5), White);
}

// Both lines begin and end off the surface, the second one running upwards. The part between must
// still cover all ten pixels of its row and column.
TEST_F(CanvasPixelTest, LinesAreClipped) {
    TCanvas canvas(10, 10);
    canvas.MoveTo(-20, 5);
    canvas.LineTo(30, 5);
    canvas.MoveTo(5, 400);
    canvas.LineTo(5, -400);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(At(canvas, i, 5), Black);
        EXPECT_EQ(At(canvas, 5, i), Black);
    }
}

// The house under cell 13 of the default grid, every pixel of it.
TEST_F(CanvasPixelTest, HouseMarkerUnderCell13) {
    TCanvas canvas(389, 3000);
    // The grid has 12 cells of 30 pixels in a row, starting at x = 10, and rows 60 pixels apart.
    // Cell 13 is column 1 of row 1, so its middle is at 10 + 30 + 15 = 55, where the apex of the
    // marker lies.
    const TMachine machine = MachineWithHeadAt(20, 13);
    TCanvasOps ops = ComposeStepDisplay(machine, 389, 3000);
    // Takes the six operations before the last one. This depends on the order in which
    // ComposeStepDisplay emits them: if it adds, drops or moves one near its end, these offsets
    // have to follow.
    ops = TCanvasOps(ops.end() - 7, ops.end() - 1); // the marker alone
    canvas.Draw(ops);
    // x from 38, y from 93: apex (55, 95), walls x = 40 and 70 from y = 105,
    // floor y = 125, each corner drawn once.
    const std::string expected = "...................................\n"
                                 "...................................\n"
                                 ".................#.................\n"
                                 "...............##.##...............\n"
                                 "..............#.....#..............\n"
                                 "............##.......##............\n"
                                 "...........#...........#...........\n"
                                 ".........##.............##.........\n"
                                 "........#.................#........\n"
                                 "......##...................##......\n"
                                 ".....#.......................#.....\n"
                                 "...##.........................##...\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..#.............................#..\n"
                                 "..###############################..\n"
                                 "...................................\n"
                                 "...................................\n";
    EXPECT_EQ(PixelArt(canvas.Surface(), 38, 93, 35, 35), expected);
    // Nothing anywhere else.
    QImage rest = canvas.Surface().copy();
    // The checked square is painted white and the remainder compared with a fresh canvas, so one
    // stray pixel anywhere fails. The temporary painter ends with this statement, before the image
    // is compared, and it works on a deep copy, not on the canvas's own picture.
    QPainter(&rest).fillRect(38, 93, 35, 35, Qt::white);
    EXPECT_EQ(rest, TCanvas(389, 3000).Surface());
}

} // namespace

namespace {

// A head in the last row: the marker's walls run to the surface's bottom
// and its floor, at y = 3005, is clipped away.
TEST_F(CanvasPixelTest, MarkerInTheLastRowIsClippedAtTheBottom) {
    // Cell 595 is column 7 of row 49: its middle is 10 + 7 * 30 + 15 = 235, and its apex lies at
    // 95 + 48 * 60 = 2975. The walls are 15 pixels to each side, at 220 and 250, and start ten
    // rows lower, at 2985.
    const TMachine machine = MachineWithHeadAt(599, 595);
    TCanvas canvas(389, 3000);
    canvas.Draw(ComposeFullPaint(machine, 389, 3000).Ops);
    for (int y = 2985; y < 3000; ++y) {
        EXPECT_EQ(At(canvas, 220, y), Black) << y;
        EXPECT_EQ(At(canvas, 250, y), Black) << y;
    }
    EXPECT_EQ(At(canvas, 235, 2975), Black); // the apex
    for (int x = 221; x < 230; ++x)
        EXPECT_EQ(At(canvas, x, 2999), White) << x; // no floor, no bottom border
    EXPECT_EQ(At(canvas, 388, 2999), White);
}

// The full paint's background shows only its top and left outline; the
// step display's shows all four.
TEST_F(CanvasPixelTest, BackgroundOutlines) {
    // A machine with nothing loaded is enough, as only the background is examined. Both canvases
    // have the same size, so any difference comes from the two ways of composing.
    const TMachine machine;
    TCanvas full(389, 3000), step(389, 3000);
    full.Draw(ComposeFullPaint(machine, 389, 3000).Ops);
    step.Draw(ComposeStepDisplay(machine, 389, 3000));
    // One point in the middle of the top edge and one in the middle of the left edge, away from
    // the corners, where two outlines would meet.
    for (const auto& [x, y] : {std::pair{200, 0}, {0, 1500}}) {
        EXPECT_EQ(At(full, x, y), Black);
        EXPECT_EQ(At(step, x, y), Black);
    }
    // The same for the bottom and right edges, on the last row and the last column of the surface.
    for (const auto& [x, y] : {std::pair{200, 2999}, {388, 1500}}) {
        EXPECT_EQ(At(full, x, y), White);
        EXPECT_EQ(At(step, x, y), Black);
    }
    // The 19 pixel columns right of the grid stay white inside the border.
    for (int x = 370; x < 388; ++x)
        EXPECT_EQ(At(step, x, 20), White) << x;
    // The grid's right line: 12 cells of 30 pixels from x = 10 end before 370, so the last column
    // is 369.
    EXPECT_EQ(At(step, 369, 20), Black);
}

// A list of operations passed to Draw counts as one change, however long it is. Called singly,
// Rectangle and LineTo report one each, while MoveTo only moves the pen and reports none: 1 + 1 +
// 0 + 1 = 3.
TEST_F(CanvasPixelTest, DrawingTellsItsOwnerOncePerPicture) {
    TCanvas canvas(389, 3000);
    int changes = 0;
    canvas.SetOnChange([&] { ++changes; });
    canvas.Draw(ComposeStepDisplay(MachineWithHeadAt(30, 3), 389, 3000));
    EXPECT_EQ(changes, 1);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.MoveTo(1, 1);
    canvas.LineTo(3, 3);
    EXPECT_EQ(changes, 3);
}

} // namespace
