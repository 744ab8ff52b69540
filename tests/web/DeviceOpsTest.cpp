// The web page's device records of a picture against the window's canvas:
// filled as the page fills them, they give the canvas's very pixels at every
// ratio, outside the texts (whose glyphs the browser renders).
#include "web/core/DeviceOps.h"
#include "raster/Canvas.h"
#include "tests/raster/CanvasTestSupport.h"
#include "tests/view/TapeMachines.h"
#include "view/TapePicture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int ViewWidth = 389, ViewHeight = 250;

// Records lie end to end, DeviceRecordSize integers each: the kind first, then for a fill its
// left, top, right and bottom edges in device pixels and its colour. The right and bottom edges
// are exclusive, so subtracting gives the size. Text records draw nothing here, which is why the
// comparison has to skip their boxes.
QImage FromRecords(const std::vector<std::int32_t>& Records, const TDeviceScale& Scale) {
    QImage image(Scale(ViewWidth), Scale(ViewHeight), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so whatever no fill covers must be set first.
    image.fill(Qt::white);
    QPainter painter(&image);
    for (std::size_t i = 0; i < Records.size(); i += DeviceRecordSize)
        if (Records[i] == DeviceFill)
            painter.fillRect(Records[i + 1], Records[i + 2], Records[i + 3] - Records[i + 1],
                             Records[i + 4] - Records[i + 2], QColor::fromRgb(Records[i + 5]));
    return image;
}

// Where a text may have put pixels: its box and a margin for glyphs that
// reach past it, in device pixels.
bool InText(const std::vector<std::int32_t>& Records, const TDeviceScale& Scale, int X, int Y) {
    for (std::size_t i = 0; i < Records.size(); i += DeviceRecordSize) {
        if (Records[i] != DeviceText)
            continue;
        // Unlike a fill's edges, a text's position is still in view units and is scaled here. With
        // x = 10 the skipped columns run from view x 8 up to, but not including, 24.
        const int x = Records[i + 1], y = Records[i + 2];
        if (X >= Scale(x - 2) && X < Scale(x + 14) && Y >= Scale(y - 2) && Y < Scale(y + 16))
            return true;
    }
    return false;
}

struct TCase {
    bool Step;
    int Cells, Head;
    double Ratio;
};

// GoogleTest finds this by argument lookup and prints the parameter with it when a case fails.
void PrintTo(const TCase& C, std::ostream* Out) {
    *Out << (C.Step ? "step display" : "full paint") << ", " << C.Cells << " cells, head on "
         << C.Head << ", ratio " << C.Ratio;
}

class WebDeviceOpsTest : public testing::TestWithParam<TCase> {
protected:
    // Qt needs its application object before text is drawn on an image.
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(WebDeviceOpsTest, FillsTheCanvasPixels) {
    const TCase c = GetParam();
    const TMachine machine = MachineWithHeadAt(c.Cells, c.Head);
    const TCanvasOps ops = c.Step ? ComposeStepDisplay(machine, ViewWidth, ViewHeight)
                                  : ComposeFullPaint(machine, ViewWidth, ViewHeight).Ops;
    TCanvas canvas(ViewWidth, ViewHeight, c.Ratio);
    canvas.Draw(ops);
    const QImage& theirs = canvas.Surface();

    const TDeviceScale scale(c.Ratio);
    std::vector<std::int32_t> records;
    std::string texts;
    ToDeviceRecords(ops, scale, records, texts);
    const QImage ours = FromRecords(records, scale);

    // Fatal on purpose, since the loop below reads both images at the same coordinates.
    ASSERT_EQ(ours.size(), theirs.size());
    int differing = 0, compared = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            if (InText(records, scale, x, y))
                continue;
            ++compared;
            // The mask leaves out alpha. Every differing pixel is counted, but only the first
            // three are reported one by one.
            if ((ours.pixel(x, y) & 0xFFFFFF) != (theirs.pixel(x, y) & 0xFFFFFF) && differing++ < 3)
                ADD_FAILURE() << "device pixel " << x << "," << y;
        }
    EXPECT_EQ(differing, 0);
    // Keeps the test from passing because the text boxes hid nearly everything: at ratio 1.0 more
    // than 48625 of the 97250 pixels must be compared.
    EXPECT_GT(compared, ours.width() * ours.height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Pictures, WebDeviceOpsTest,
                         testing::Values(TCase{false, 5, 2, 1.0}, TCase{true, 5, 2, 1.0},
                                         TCase{true, 30, 14, 1.0}, TCase{false, 5, 2, 1.5},
                                         TCase{true, 30, 14, 1.5}, TCase{false, 30, 25, 2.0},
                                         TCase{true, 30, 25, 2.0}, TCase{true, 13, 12, 3.0}),
                         [](const testing::TestParamInfo<TCase>& Info) {
                             const TCase& c = Info.param;
                             // Test names must be unique and without a dot, so ratio 1.5 becomes
                             // 15. Cells is not in the name, so cases differing only there would
                             // clash.
                             return std::string(c.Step ? "Step" : "FullPaint") + "Head" +
                                    std::to_string(c.Head) + "AtRatio" +
                                    std::to_string(static_cast<int>(c.Ratio * 10));
                         });

} // namespace
