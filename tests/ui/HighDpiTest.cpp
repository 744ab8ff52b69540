// The tape picture at the window's device pixel ratio, whatever the screen
// has (the tests run once more at 1.5 and 2): drawn at that ratio, shown
// pixel for pixel, and drawn again once when the ratio changes.
#include "UiTestSupport.h"

#include "raster/Canvas.h"
#include "view/TapePicture.h"

namespace {

class HighDpiTest : public MainWindowTest {
protected:
    // The full paint of the machine as the tape shows it, drawn on a blank
    // surface at Ratio.
    QImage WholeTape(double Ratio) {
        const TFullPaint paint =
            ComposeFullPaint(Machine(), Form1->Image1->Width(), Form1->Image1->Height());
        TCanvas blank(Form1->Image1->Width(), paint.Height, Ratio);
        blank.Draw(paint.Ops);
        return blank.Surface();
    }
};

TEST_F(HighDpiTest, TapeIsDrawnAtTheWindowsRatioAndShownPixelForPixel) {
    SetTape("q", {"<", "0", "1", "1", "0", "B", "1"});
    const double ratio = Form1->Image1->devicePixelRatioF();
    TCanvas& canvas = Form1->Image1->Canvas();
    EXPECT_EQ(canvas.Scale().Ratio(), ratio);
    EXPECT_TRUE(canvas.Surface() == WholeTape(ratio));

    // What the widget paints is the surface itself, not a resampled copy.
    const QImage shown = Form1->Image1->grab(QRect(0, 0, 200, 160))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(canvas.Scale()(200), canvas.Scale()(160)));
    EXPECT_TRUE(shown == canvas.Surface().copy(0, 0, shown.width(), shown.height()));
}

// Moving the window to a screen of another ratio: both pictures start over
// there and the tape is drawn whole at once. The next paint at the window's
// own ratio does the same back, and a run then goes on from that picture.
TEST_F(HighDpiTest, ARatioChangeDrawsTheTapeAgainOnce) {
    SetTape("0", {"<", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    const double own = Form1->Image1->devicePixelRatioF();
    const double other = own == 1.0 ? 2.0 : 1.0;
    Form1->Image1->FollowRatio(other);
    EXPECT_EQ(Form1->Image1->Canvas().Scale().Ratio(), other);
    EXPECT_EQ(Form1->Image2->Canvas().Scale().Ratio(), other);
    EXPECT_TRUE(Form1->Image1->Canvas().Surface() == WholeTape(other));
    EXPECT_FALSE(TForm1Probe::RedrawTape(*Form1));

    Form1->Image1->repaint();
    EXPECT_EQ(Form1->Image1->Canvas().Scale().Ratio(), own);
    EXPECT_EQ(Form1->Image2->Canvas().Scale().Ratio(), own);
    EXPECT_TRUE(Form1->Image1->Canvas().Surface() == WholeTape(own));

    TypeProgram({"0 0 1 0 R", "0 < < 0 R"});
    Form1->Timer1->SetInterval(1);
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    const int width = Form1->Image2->Width(), height = Form1->Image2->Height();
    TCanvas step(width, height, own);
    step.Draw(ComposeStepDisplay(Machine(), width, height));
    EXPECT_TRUE(Form1->Image1->Canvas().Surface() == step.Surface());
}

} // namespace
