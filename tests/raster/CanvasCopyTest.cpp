// Copying between canvases and growing a surface.
#include "tests/raster/CanvasTestSupport.h"
#include "tests/view/TapeMachines.h"
#include "view/TapePicture.h"

#include <gtest/gtest.h>

namespace {

// Drawing text with Qt needs a QGuiApplication, so one is ensured before the first test of the
// suite creates a canvas.
class CanvasCopyTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

// The two pictures differ in head position, 2 against 30, and in the way they are composed, so
// they can be equal only through the copy. The change handler is set after the drawing, so the
// copy alone is counted.
TEST_F(CanvasCopyTest, WholeSurfaceCopyMakesAnIdenticalPicture) {
    TCanvas hidden(389, 3000), visible(389, 3000);
    visible.Draw(ComposeFullPaint(MachineWithHeadAt(40, 2), 389, 3000).Ops);
    hidden.Draw(ComposeStepDisplay(MachineWithHeadAt(40, 30), 389, 3000));
    int changes = 0;
    visible.SetOnChange([&] { ++changes; });
    const TRect all = visible.ClipRect();
    visible.CopyRect(all, hidden, all);
    EXPECT_TRUE(visible.Surface() == hidden.Surface());
    EXPECT_EQ(changes, 1);
}

TEST_F(CanvasCopyTest, PartialCopyReplacesOnlyTheDestination) {
    TCanvas source(50, 50), dest(50, 50);
    source.Brush.Color = ColorFromRgb(10, 20, 30);
    source.Rectangle(0, 0, 50, 50);
    // Right and bottom edges are exclusive, so 10 by 20 pixels are copied. The source starts at
    // (20, 20) and the destination at (5, 6), which is why pixel (x, y) comes from (x + 15, y +
    // 14).
    dest.CopyRect({5, 6, 15, 26}, source, {20, 20, 30, 40});
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 6 && y < 26;
            ASSERT_EQ(dest.Surface().pixel(x, y),
                      inside ? source.Surface().pixel(x + 15, y + 14) : White);
        }
}

// Where the source rectangle leaves the source surface there is nothing to
// copy; those destination pixels become white.
TEST_F(CanvasCopyTest, SourceBeyondItsSurfaceReadsAsWhite) {
    TCanvas source(40, 30), dest(40, 60);
    source.Brush.Color = clBlack;
    source.Rectangle(0, 0, 40, 30);
    // The destination is made green first, so white below row 29 shows that those pixels were
    // written and not merely left alone.
    dest.Brush.Color = ColorFromRgb(0, 200, 0);
    dest.Rectangle(0, 0, 40, 60);
    dest.CopyRect(dest.ClipRect(), source, dest.ClipRect());
    EXPECT_EQ(dest.Surface().pixel(20, 29), 0xFF000000);
    EXPECT_EQ(dest.Surface().pixel(20, 30), White);
    EXPECT_EQ(dest.Surface().pixel(39, 59), White);
    // Shifted sideways as well, and a destination partly off the surface.
    TCanvas shifted(40, 30);
    // Destination x corresponds to source x + 20. Column 19 takes the source's last column, 39;
    // column 20 would need column 40, which does not exist, and becomes white.
    shifted.CopyRect({-10, 0, 30, 30}, source, {10, 0, 50, 30});
    EXPECT_EQ(shifted.Surface().pixel(0, 10), 0xFF000000);
    EXPECT_EQ(shifted.Surface().pixel(19, 10), 0xFF000000);
    EXPECT_EQ(shifted.Surface().pixel(20, 10), White);
}

TEST_F(CanvasCopyTest, CopyOntoItselfAndScaledCopy) {
    TCanvas canvas(40, 40);
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, 10, 10);
    // Source and destination overlap in columns and rows 5 to 9. Pixel (14, 14) comes from (9, 9),
    // the last black one, and (15, 15) is just outside the copy.
    canvas.CopyRect({5, 5, 15, 15}, canvas, {0, 0, 10, 10});
    EXPECT_EQ(canvas.Surface().pixel(14, 14), 0xFF000000);
    EXPECT_EQ(canvas.Surface().pixel(15, 15), White);
    TCanvas doubled(40, 40);
    // Ten pixels are stretched to twenty, each source pixel covering two by two. Pixel (19, 19)
    // still shows source pixel (9, 9).
    doubled.CopyRect({0, 0, 20, 20}, canvas, {0, 0, 10, 10});
    EXPECT_EQ(doubled.Surface().pixel(19, 19), 0xFF000000);
    EXPECT_EQ(doubled.Surface().pixel(20, 20), White);
}

TEST_F(CanvasCopyTest, EnlargingKeepsThePictureAndNeverShrinks) {
    TCanvas canvas(30, 20);
    canvas.Rectangle(0, 0, 30, 20);
    const QImage before = canvas.Surface();
    // The old picture keeps its place at the top left and the 40 new rows are white. A later
    // request smaller in both directions changes nothing.
    canvas.Enlarge(30, 60);
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 30, 60}));
    EXPECT_TRUE(canvas.Surface().copy(0, 0, 30, 20) == before);
    EXPECT_EQ(canvas.Surface().pixel(10, 40), White);
    canvas.Enlarge(10, 10);
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 30, 60}));
}

// With a width of 0 there are no pixels at all, and the clip rectangle reports a height of 0 as
// well, not the 3000 asked for. Drawing on such a canvas and copying to or from it must be
// harmless; what is read from it counts as white.
TEST_F(CanvasCopyTest, SurfaceOfNoSizeTakesEveryOperation) {
    TCanvas empty(0, 3000), other(10, 10);
    empty.Draw(ComposeStepDisplay(MachineWithHeadAt(10, 3), 389, 3000));
    empty.CopyRect({0, 0, 10, 10}, other, {0, 0, 10, 10});
    other.CopyRect({0, 0, 10, 10}, empty, {0, 0, 10, 10});
    EXPECT_EQ(empty.ClipRect(), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(other.Surface().pixel(5, 5), White);
}

} // namespace
