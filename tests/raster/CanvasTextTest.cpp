// Text on the canvas: the font, the opaque box, and the stamped fast path
// against a plain painter.
#include "tests/raster/CanvasTestSupport.h"
#include "tests/view/TapeMachines.h"
#include "view/TapePicture.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

const TColor Blue = ColorFromRgb(0, 0, 255);

class CanvasTextTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_F(CanvasTextTest, DefaultFontIsIpaPGothicAt11Pixels) {
    const QFontInfo info(CanvasFont());
    EXPECT_EQ(info.family(), GothicFamily());
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_GE(TCanvas::TextHeight(), 11);
    EXPECT_LE(TCanvas::TextHeight(), 14);
    EXPECT_EQ(TCanvas::TextWidth(""), 0);
    EXPECT_GT(TCanvas::TextWidth("10"), TCanvas::TextWidth("1"));
}

TEST_F(CanvasTextTest, TextSitsOnAnOpaqueBoxOfTheBrushColour) {
    TCanvas canvas(80, 40);
    canvas.Brush.Color = Blue;
    canvas.Rectangle(0, 0, 80, 40);
    canvas.Brush.Color = Yellow;
    canvas.TextOut(20, 15, "AB");
    const int width = TCanvas::TextWidth("AB"), height = TCanvas::TextHeight();
    int ink = 0;
    for (int y = 1; y < 39; ++y) {
        for (int x = 1; x < 79; ++x) {
            const QRgb p = canvas.Surface().pixel(x, y);
            const bool inBox = x >= 20 && x < 20 + width && y >= 15 && y < 15 + height;
            if (!inBox) {
                ASSERT_EQ(p, RgbOf(Blue)) << x << "," << y;
                continue;
            }
            ASSERT_TRUE(p == Black || p == RgbOf(Yellow)) << x << "," << y;
            ink += p == Black;
        }
    }
    EXPECT_GT(ink, 10);
    // The top of the character cell is at y: capitals start a little below it,
    // never above.
    bool inkOnTopRow = false;
    for (int x = 20; x < 20 + width; ++x)
        inkOnTopRow |= canvas.Surface().pixel(x, 15) == Black;
    EXPECT_FALSE(inkOnTopRow);
}

TEST_F(CanvasTextTest, ClearBrushDrawsOnlyTheInk) {
    TCanvas canvas(60, 30);
    canvas.Brush.Color = Blue;
    canvas.Rectangle(0, 0, 60, 30);
    canvas.Brush.Style = bsClear;
    canvas.TextOut(5, 5, "W");
    int ink = 0;
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 59; ++x) {
            const QRgb p = canvas.Surface().pixel(x, y);
            ASSERT_TRUE(p == Black || p == RgbOf(Blue));
            ink += p == Black;
        }
    EXPECT_GT(ink, 5);
}

TEST_F(CanvasTextTest, EmptyTextDrawsNothing) {
    TCanvas canvas(30, 30);
    canvas.Brush.Color = Yellow;
    canvas.TextOut(10, 10, "");
    EXPECT_EQ(canvas.Surface(), TCanvas(30, 30).Surface());
}

TEST_F(CanvasTextTest, LaterTextCoversTheEarlierOne) {
    TCanvas canvas(100, 30);
    canvas.TextOut(10, 5, "WWWWWW");
    canvas.TextOut(20, 5, "1");
    TCanvas expected(100, 30);
    expected.Draw({TCanvasOp::TextOut(10, 5, "WWWWWW"), TCanvasOp::TextOut(20, 5, "1")});
    EXPECT_EQ(canvas.Surface(), expected.Surface());
    // The box of "1" has wiped the W under it.
    TCanvas alone(100, 30);
    alone.TextOut(20, 5, "1");
    for (int y = 5; y < 5 + TCanvas::TextHeight(); ++y)
        for (int x = 20; x < 20 + TCanvas::TextWidth("1"); ++x)
            ASSERT_EQ(canvas.Surface().pixel(x, y), alone.Surface().pixel(x, y));
}

// The stamped fast path gives the pixels a plain painter gives, for the tape
// picture and for texts at the surface's edges, in colours, Japanese, wide.
TEST_F(CanvasTextTest, FastPathMatchesAPlainPainter) {
    const AnsiString red = UnicodeToAnsi(u"\u8d64"), kana = UnicodeToAnsi(u"\u30c6\u30fc\u30d7");
    TMachine machine = MachineWithHeadAt(50, 27, "q1");
    std::vector<AnsiString> tape;
    for (int i = 0; i < 40; ++i)
        tape.push_back(i % 5 == 0 ? red : i % 7 == 0 ? kana : std::to_string(i * 37 % 100));
    tape[3] = "jgy";
    tape[4] = "B";
    tape[5] = "";
    machine.ResetTape(UnicodeToAnsi(u"\u72b6\u614b"), tape);
    TCanvasOps ops = ComposeStepDisplay(machine, 389, 3000);
    ops.push_back(TCanvasOp::SetBrush(Yellow, bsSolid));
    ops.push_back(TCanvasOp::TextOut(-4, 200, "fjq"));
    ops.push_back(TCanvasOp::TextOut(380, 2993, red + "Wg"));
    ops.push_back(TCanvasOp::TextOut(100, -6, "Tj"));
    ops.push_back(TCanvasOp::SetBrush(Blue, bsClear));
    ops.push_back(TCanvasOp::TextOut(60, 300, "clear " + kana));
    ops.push_back(TCanvasOp::SetBrush(Blue, bsSolid));
    ops.push_back(TCanvasOp::Rectangle(200, 400, 260, 500));
    ops.push_back(TCanvasOp::Rectangle(0, 600, 389, 700)); // whole rows, not white
    ops.push_back(TCanvasOp::Rectangle(-10, 2990, 50, 3020));
    ops.push_back(TCanvasOp::SetBrush(Yellow, bsClear));
    ops.push_back(TCanvasOp::Rectangle(100, 20, 300, 120));
    // Across the rows where the canvas splits a picture into bands.
    ops.push_back(TCanvasOp::SetBrush(Yellow, bsSolid));
    ops.push_back(TCanvasOp::TextOut(150, 58, "Wj"));
    ops.push_back(TCanvasOp::TextOut(250, 120, red + kana));
    ops.push_back(TCanvasOp::MoveTo(300, 60));
    ops.push_back(TCanvasOp::LineTo(200, 140));
    ops.push_back(TCanvasOp::LineTo(380, 250));
    ops.push_back(TCanvasOp::Rectangle(5, 125, 385, 131));
    TCanvas canvas(389, 3000);
    canvas.Draw(ops);
    EXPECT_TRUE(canvas.Surface() == PaintWithQPainter(ops, 389, 3000));
    EXPECT_EQ(canvas.Brush.Color, Yellow);
    EXPECT_EQ(canvas.PenPos(), (TPoint{380, 250}));

    // A text too wide to keep a stamp of takes another way through the list.
    ops.push_back(TCanvasOp::SetBrush(Blue, bsSolid));
    ops.push_back(TCanvasOp::TextOut(-100, 400, AnsiString(600, 'M')));
    ops.push_back(TCanvasOp::MoveTo(10, 10));
    TCanvas again(389, 3000);
    again.Draw(ops);
    EXPECT_TRUE(again.Surface() == PaintWithQPainter(ops, 389, 3000));
    EXPECT_EQ(again.Brush.Color, Blue);
    EXPECT_EQ(again.PenPos(), (TPoint{10, 10}));
}

// A picture on a grown surface whose height is no multiple of anything, the
// head in the extra row.
TEST_F(CanvasTextTest, FastPathMatchesAPlainPainterOnAGrownSurface) {
    const TMachine machine = MachineWithHeadAt(451, 450);
    const TFullPaint paint = ComposeFullPaint(machine, 270, 3000);
    ASSERT_EQ(paint.Height, 3060);
    TCanvas canvas(270, 3060);
    canvas.Draw(paint.Ops);
    EXPECT_TRUE(canvas.Surface() == PaintWithQPainter(paint.Ops, 270, 3060));
}

} // namespace
