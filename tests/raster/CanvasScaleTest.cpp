// The tape picture on screens with more device pixels than logical ones:
// the layout stays where it is, while every line is drawn on whole device
// pixels, as thick as every other, and text is made at the device's size.
#include "files/AnsiCodec.h"
#include "tests/raster/CanvasTestSupport.h"
#include "tests/view/TapeMachines.h"
#include "view/TapePicture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int LogicalWidth = 389, LogicalHeight = 240;

class CanvasScaleTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

bool IsBlack(const QImage& Image, int X, int Y) {
    return (Image.pixel(X, Y) & 0xFFFFFF) == 0;
}

// Whether the device pixels X1 <= x < X2, Y1 <= y < Y2 are all black.
bool AllBlack(const QImage& Image, int X1, int Y1, int X2, int Y2) {
    for (int y = Y1; y < Y2; ++y)
        for (int x = X1; x < X2; ++x)
            if (!IsBlack(Image, x, y))
                return false;
    return true;
}

// The ink of a text drawn alone on a canvas, as black pixels, cut to where
// there is any.
QImage InkOf(const AnsiString& Text, double Ratio) {
    TCanvas canvas(40, 30, Ratio);
    canvas.TextOut(10, 5, Text);
    const QImage& surface = canvas.Surface();
    QRect ink;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (IsBlack(surface, x, y))
                ink |= QRect(x, y, 1, 1);
    return surface.copy(ink);
}

TEST(DeviceScaleTest, LogicalEdgesFallOnWholeDevicePixelsAndLinesAreEven) {
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const TDeviceScale scale(ratio);
        EXPECT_EQ(scale.LineWidth(), static_cast<int>(std::floor(ratio)));
        EXPECT_EQ(scale(0), 0);
        for (int x = -100; x < 1000; ++x) {
            EXPECT_LE(std::abs(scale(x) - x * ratio), 0.5) << x;
            // Every logical pixel has room for a line of the same width.
            ASSERT_GE(scale(x + 1) - scale(x), scale.LineWidth()) << x;
            ASSERT_LE(scale(x + 1) - scale(x), static_cast<int>(std::ceil(ratio))) << x;
            EXPECT_LE(scale(scale.LogicalFloor(scale(x))), scale(x));
            EXPECT_GE(scale(scale.LogicalCeil(scale(x))), scale(x));
        }
    }
    // Nothing is drawn coarser than the picture's own pixels.
    for (const double odd : {0.5, 0.0, -2.0, std::nan("")}) {
        EXPECT_TRUE(TDeviceScale(odd).Unit()) << odd;
        EXPECT_EQ(TDeviceScale(odd)(37), 37) << odd;
    }
}

// A halted run's picture at each ratio: the surface has the device pixels of
// the logical size; every cell's outline is exactly one line width thick on
// each side, and two cells side by side make a line of twice that, as at
// ratio 1; the marker's walls and floor are as thick; nothing is smoothed.
TEST_F(CanvasScaleTest, GridAndMarkerLinesAreEvenAtEveryRatio) {
    const TMachine machine = MachineWithHeadAt(30, 17);
    const TFullPaint paint = ComposeFullPaint(machine, LogicalWidth, LogicalHeight);
    const int cols = GridColumns(LogicalWidth);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const TDeviceScale scale(ratio);
        const int w = scale.LineWidth();
        TCanvas canvas(LogicalWidth, paint.Height, ratio);
        canvas.Draw(paint.Ops);
        const QImage& image = canvas.Surface();
        ASSERT_EQ(image.size(), QSize(scale(LogicalWidth), scale(paint.Height)));

        for (int i = 0; i < machine.TapeLength(); ++i) {
            const TRect r = scale(CellRect(CellPlace(i, cols)));
            SCOPED_TRACE(testing::Message() << "cell " << i);
            EXPECT_TRUE(AllBlack(image, r.Left, r.Top, r.Left + w, r.Bottom));
            EXPECT_TRUE(AllBlack(image, r.Right - w, r.Top, r.Right, r.Bottom));
            EXPECT_TRUE(AllBlack(image, r.Left, r.Top, r.Right, r.Top + w));
            EXPECT_TRUE(AllBlack(image, r.Left, r.Bottom - w, r.Right, r.Bottom));
            // Just inside the outline it is white somewhere along each side.
            EXPECT_FALSE(AllBlack(image, r.Left + w, r.Top + w, r.Left + w + 1, r.Bottom - w));
            EXPECT_FALSE(AllBlack(image, r.Right - w - 1, r.Top + w, r.Right - w, r.Bottom - w));
            EXPECT_FALSE(AllBlack(image, r.Left + w, r.Top + w, r.Right - w, r.Top + w + 1));
            EXPECT_FALSE(AllBlack(image, r.Left + w, r.Bottom - w - 1, r.Right - w, r.Bottom - w));
        }

        const auto house = MarkerOutline(CellPlace(machine.HeadPos(), cols));
        const int left = scale(house[0].X), right = scale(house[4].X);
        const int floor = scale(house[0].Y), eaves = scale(house[1].Y);
        EXPECT_TRUE(AllBlack(image, left, eaves, left + w, floor + w));
        EXPECT_FALSE(AllBlack(image, left + w, eaves + w, left + w + 1, floor));
        EXPECT_TRUE(AllBlack(image, right, eaves, right + w, floor + w));
        EXPECT_FALSE(AllBlack(image, right - 1, eaves + w, right, floor));
        EXPECT_TRUE(AllBlack(image, left, floor, right + w, floor + w));
        EXPECT_FALSE(AllBlack(image, left + w, floor - 1, right, floor));
        EXPECT_FALSE(AllBlack(image, left, floor + w, right + w, floor + w + 1));

        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_TRUE(image.pixel(x, y) == 0xFF000000 || image.pixel(x, y) == 0xFFFFFFFF)
                    << x << "," << y;
    }
}

// Text is made at the device's size: about Ratio times as tall, and at
// whole ratios not the ratio-1 glyph enlarged pixel by pixel.
TEST_F(CanvasScaleTest, TextIsMadeAtTheDeviceSizeNotEnlarged) {
    for (const AnsiString& text : {AnsiString("1"), AnsiString("q1"), UnicodeToAnsi(u"漢")}) {
        const QImage base = InkOf(text, 1.0);
        ASSERT_FALSE(base.isNull());
        for (const double ratio : {1.5, 2.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << text << " at ratio " << ratio);
            const QImage ink = InkOf(text, ratio);
            EXPECT_NEAR(ink.height(), base.height() * ratio, ratio + 1);
            EXPECT_NEAR(ink.width(), base.width() * ratio, 2 * ratio + 1);
            if (ratio != std::floor(ratio))
                continue;
            const int k = static_cast<int>(ratio);
            const QImage enlarged = base.scaled(base.size() * k);
            EXPECT_FALSE(ink.convertToFormat(QImage::Format_RGB32) ==
                         enlarged.convertToFormat(QImage::Format_RGB32));
        }
    }
}

// Another ratio starts the canvas over: white at the new size, and the next
// picture drawn whole, as on a canvas made at that ratio. Stamps of both
// ratios are kept apart and stay valid.
TEST_F(CanvasScaleTest, ANewRatioStartsOverAndTheNextPictureIsWhole) {
    const TCanvasOps first =
        ComposeStepDisplay(MachineWithHeadAt(30, 5), LogicalWidth, LogicalHeight);
    const TCanvasOps second =
        ComposeStepDisplay(MachineWithHeadAt(30, 6), LogicalWidth, LogicalHeight);
    TCanvas canvas(LogicalWidth, LogicalHeight);
    canvas.Draw(first);
    const QImage atOne = canvas.Surface();

    EXPECT_FALSE(canvas.SetScale(1.0));
    EXPECT_TRUE(canvas.Surface() == atOne);

    for (const double ratio : {2.0, 1.5, 1.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        EXPECT_TRUE(canvas.SetScale(ratio));
        TCanvas blank(LogicalWidth, LogicalHeight, ratio);
        EXPECT_TRUE(canvas.Surface() == blank.Surface());
        EXPECT_EQ(canvas.LastChange().Area(), static_cast<long long>(LogicalWidth) * LogicalHeight);
        canvas.Draw(second);
        TCanvas fresh(LogicalWidth, LogicalHeight, ratio);
        fresh.Draw(second);
        EXPECT_TRUE(canvas.Surface() == fresh.Surface());
        // And the step after it is a partial one again, with the same result.
        canvas.Draw(first);
        EXPECT_LT(canvas.LastChange().Area(),
                  static_cast<long long>(LogicalWidth) * LogicalHeight / 4);
        TCanvas freshFirst(LogicalWidth, LogicalHeight, ratio);
        freshFirst.Draw(first);
        EXPECT_TRUE(canvas.Surface() == freshFirst.Surface());
    }
    EXPECT_TRUE(canvas.Surface() == atOne);

    ReserveTextStamps(2);
    const TTextStamp* one = TextStampOf("7", TDeviceScale(1.0));
    const TTextStamp* two = TextStampOf("7", TDeviceScale(2.0));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->Width, two->Width); // the same advance in logical pixels
    EXPECT_EQ(TextStampOf("7", TDeviceScale(1.0)), one);
    EXPECT_GT(two->Ink.size(), one->Ink.size());
}

// A text too wide to stamp is painted straight onto the surface; at a
// fractional ratio a redraw of part of the picture still gives the pixels of
// a whole drawing.
TEST_F(CanvasScaleTest, PaintedTextRedrawsPartlyAsAWholeDrawingGives) {
    const AnsiString wide(400, 'W');
    ASSERT_EQ(TextStampOf(wide), nullptr);
    for (const double ratio : {1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        TCanvasOps first =
            ComposeStepDisplay(MachineWithHeadAt(30, 5), LogicalWidth, LogicalHeight);
        first.push_back(TCanvasOp::TextOut(-3, 110, wide));
        TCanvasOps second =
            ComposeStepDisplay(MachineWithHeadAt(30, 6), LogicalWidth, LogicalHeight);
        second.push_back(TCanvasOp::TextOut(-3, 110, wide));
        TCanvas canvas(LogicalWidth, LogicalHeight, ratio);
        canvas.Draw(first);
        canvas.Draw(second);
        TCanvas fresh(LogicalWidth, LogicalHeight, ratio);
        fresh.Draw(second);
        EXPECT_TRUE(canvas.Surface() == fresh.Surface());
        second.pop_back();
        TCanvas withoutText(LogicalWidth, LogicalHeight, ratio);
        withoutText.Draw(second);
        EXPECT_FALSE(fresh.Surface() == withoutText.Surface()); // the text was drawn
    }
}

} // namespace
