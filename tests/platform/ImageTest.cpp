// The image control: when its surface is made, how it follows the image's
// size, and that it shows the surface unscaled and repaints after drawing.
#include "platform/Image.h"
#include "tests/raster/CanvasTestSupport.h"
#include "tests/view/TapeMachines.h"
#include "view/TapePicture.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF;

class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        Paints += Event->type() == QEvent::Paint;
        return false;
    }
};

// The areas that paint events asked to repaint.
class PaintRegions : public QObject {
public:
    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent*>(Event)->region());
        return false;
    }
};

class ImageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_F(ImageTest, SurfaceIsMadeOnFirstUseWithTheSizeAtThatMoment) {
    TImage image;
    image.SetBounds(8, -8, 289, 233);
    EXPECT_EQ(image.Left(), 8);
    EXPECT_EQ(image.Top(), -8);
    image.SetWidth(389);
    image.SetHeight(3000);
    EXPECT_FALSE(image.HasSurface());
    EXPECT_EQ(image.Canvas().ClipRect(), (TRect{0, 0, 389, 3000}));
    EXPECT_TRUE(image.HasSurface());
    EXPECT_EQ(image.Canvas().Surface().pixel(200, 1500), White);
}

TEST_F(ImageTest, SurfaceFollowsAnEnlargedImageButNeverShrinks) {
    TImage image;
    image.SetBounds(0, 0, 270, 3000);
    TMachine machine;
    machine.ResetTape("q", std::vector<AnsiString>(451, "1"));
    const TFullPaint first = ComposeFullPaint(MachineWithHeadAt(5, 1), 270, 3000);
    image.Canvas().Draw(first.Ops);
    const QImage before = image.Canvas().Surface();

    const TFullPaint paint = ComposeFullPaint(machine, image.Width(), image.Height());
    ASSERT_EQ(paint.Height, 3060);
    image.SetHeight(paint.Height);
    EXPECT_EQ(image.Canvas().ClipRect(), (TRect{0, 0, 270, 3060}));
    EXPECT_TRUE(image.Canvas().Surface().copy(0, 0, 270, 3000) == before);
    image.Canvas().Draw(paint.Ops);
    // The 51st row's cell and symbol are drawn, not clipped.
    EXPECT_EQ(image.Canvas().Surface().pixel(10, 3010), Black);
    EXPECT_EQ(image.Canvas().Surface().pixel(39, 3029), Black);

    image.SetHeight(100);
    image.SetWidth(20);
    EXPECT_EQ(image.Canvas().ClipRect(), (TRect{0, 0, 270, 3060}));
}

TEST_F(ImageTest, ShowsItsSurfaceUnscaledFromTheTopLeft) {
    TImage image;
    image.SetBounds(0, 0, 60, 40);
    image.Canvas().Brush.Color = ColorFromRgb(0, 0, 255);
    image.Canvas().Rectangle(10, 10, 50, 30);
    image.SetWidth(30); // narrower than its surface: shows the left part
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(30, 40));
    EXPECT_TRUE(shown == image.Canvas().Surface().copy(0, 0, 30, 40));
}

// On a screen of another ratio the canvas starts over there and its owner
// is told once, to draw the picture again; an image not drawn on yet only
// makes its surface at the ratio it has when it is first used.
TEST_F(ImageTest, ANewRatioStartsTheCanvasOverAndTellsTheOwnerOnce) {
    TImage image;
    image.SetBounds(0, 0, 60, 40);
    int told = 0;
    image.SetOnRatioChange([&] { ++told; });
    image.FollowRatio(2.0);
    EXPECT_FALSE(image.HasSurface());
    EXPECT_EQ(told, 0);

    image.Canvas().Rectangle(10, 10, 50, 30);
    image.FollowRatio(2.0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(image.Canvas().Surface().size(), QSize(120, 80));
    EXPECT_EQ(image.Canvas().Surface().pixel(20, 20), White); // to be drawn again
    image.FollowRatio(2.0);
    image.FollowRatio(0.5); // never coarser than the picture's own pixels
    EXPECT_EQ(told, 2);
    EXPECT_EQ(image.Canvas().Surface().size(), QSize(60, 40));
}

TEST_F(ImageTest, RepaintsOnceAfterAComposedPicture) {
    TImage image;
    image.SetBounds(0, 0, 389, 600);
    image.Canvas();
    image.show();
    QCoreApplication::processEvents();
    PaintCounter counter;
    image.installEventFilter(&counter);
    image.Canvas().Draw(ComposeStepDisplay(MachineWithHeadAt(30, 14), 389, 600));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.Paints, 1);
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == image.Canvas().Surface());
}

// A step changes a few cells of a picture of hundreds; only those are
// painted again (and sent to the display), and what shows is the surface.
TEST_F(ImageTest, RepaintsOnlyWhatAStepChanged) {
    TImage image;
    image.SetBounds(0, 0, 389, 600);
    image.show();
    TMachine machine = MachineWithHeadAt(30, 14);
    image.Canvas().Draw(ComposeStepDisplay(machine, 389, 600));
    QCoreApplication::processEvents();
    PaintRegions regions;
    image.installEventFilter(&regions);

    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram({"q 14 x q R"}, message));
    ASSERT_EQ(machine.Step().Outcome, soContinue);
    image.Canvas().Draw(ComposeStepDisplay(machine, 389, 600));
    QCoreApplication::processEvents();

    ASSERT_EQ(regions.Regions.size(), 1u);
    QRegion changed;
    for (const TRect& area : image.Canvas().LastChange())
        changed += QRect(area.Left, area.Top, area.Width(), area.Height());
    EXPECT_EQ(regions.Regions[0], changed);
    EXPECT_LT(changed.boundingRect().width() * changed.boundingRect().height(), 389 * 600 / 20);
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == image.Canvas().Surface());
}

} // namespace
