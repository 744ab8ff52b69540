#include "platform/ExposedBands.h"
#include "platform/ScrollBox.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The X server keeps requests up to this size in the buffer it has.
constexpr int ServerBufferBytes = 32768;

// Logical to device pixels, rounded outwards as the worst a platform does.
QRect Device(const QRect& Logical, double Ratio) {
    const int left = static_cast<int>(std::floor(Logical.left() * Ratio));
    const int top = static_cast<int>(std::floor(Logical.top() * Ratio));
    const int right = static_cast<int>(std::ceil((Logical.right() + 1) * Ratio));
    const int bottom = static_cast<int>(std::ceil((Logical.bottom() + 1) * Ratio));
    return QRect(left, top, right - left, bottom - top);
}

// The repaint as Qt puts it to the display: the strip and the slivers
// merged into one region, in device pixels, one request per rectangle.
QRegion Repaint(const QRect& Strip, double Ratio) {
    QRegion region(Device(Strip, Ratio));
    for (const QRect& sliver : SliversBesideExposed(Strip, Ratio))
        region += Device(sliver, Ratio);
    return region;
}

struct StripCase {
    double Ratio;
    QRect Strip;
};

class ExposedBandsTest : public ::testing::TestWithParam<StripCase> {};

// A row the view scrolls by, and the whole view when it jumps, at every
// ratio a screen may have: every request fits the server's buffer, the
// strip is covered, and each sliver stands left of it.
TEST_P(ExposedBandsTest, EveryRequestFitsTheServersBuffer) {
    const auto [ratio, strip] = GetParam();
    const QRegion repaint = Repaint(strip, ratio);
    int requests = 0;
    for (const QRect& rect : repaint) {
        EXPECT_LE(4LL * rect.width() * rect.height(), ServerBufferBytes)
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
        ++requests;
    }
    EXPECT_GT(requests, 1);
    EXPECT_TRUE(repaint.contains(Device(strip, ratio)));
    for (const QRect& sliver : SliversBesideExposed(strip, ratio)) {
        EXPECT_EQ(sliver.right() + 1, strip.left());
        EXPECT_TRUE(strip.contains(QRect(strip.left(), sliver.top(), 1, sliver.height())));
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, ExposedBandsTest,
                         ::testing::Values(StripCase{1, QRect(2, 307, 389, 60)},
                                           StripCase{1.25, QRect(2, 307, 389, 60)},
                                           StripCase{1.5, QRect(2, 2, 389, 60)},
                                           StripCase{2, QRect(2, 307, 389, 60)},
                                           StripCase{3, QRect(2, 2, 389, 60)},
                                           StripCase{2, QRect(2, 2, 389, 365)}));

TEST(ExposedBands, StripThatFitsOneRequestNeedsNoSlivers) {
    EXPECT_TRUE(SliversBesideExposed(QRect(2, 2, 389, 10), 1).empty());
    EXPECT_TRUE(SliversBesideExposed(QRect(2, 2, 389, 0), 2).empty());
}

// Collects the areas a widget is asked to paint.
class PaintLog : public QObject {
public:
    QRegion Painted;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(Watched);
            const QRegion region = static_cast<QPaintEvent*>(Event)->region();
            Painted += region.translated(widget->mapTo(widget->window(), QPoint()));
        }
        return false;
    }
};

// In the window: a scroll by a row repaints the strip it exposes and the
// frame's slivers beside it, which together go out in bands.
TEST(ExposedBands, ScrollByARowRepaintsInBands) {
    TScrollBox box;
    auto* tall = new QWidget(box.Content());
    box.setGeometry(0, 0, 409, 369);
    tall->setGeometry(0, 0, 389, 3000);
    box.show();
    QCoreApplication::processEvents();

    PaintLog log;
    box.installEventFilter(&log);
    tall->installEventFilter(&log);
    box.SetVertPosition(60);
    QCoreApplication::processEvents();

    const QRect view = box.viewport()->geometry();
    const QRect strip(view.left(), view.bottom() - 59, view.width(), 60);
    EXPECT_TRUE(log.Painted.contains(strip));
    const QRegion sent = log.Painted & QRect(0, strip.top(), view.right() + 1, strip.height());
    int bands = 0;
    for (const QRect& rect : sent) {
        EXPECT_LE(4 * rect.width() * rect.height(), ExposedBandBytes);
        ++bands;
    }
    EXPECT_GT(bands, 1);
}

} // namespace
