#include "platform/ScrollBox.h"
#include "platform/ModalScript.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The box as the main window lays it out, with a picture far taller than it
// placed as the tape's picture is.
class ScrollBoxTest : public ::testing::Test {
protected:
    ScrollBoxTest() : tall(new QWidget(box.Content())) {
        box.setGeometry(176, 0, 409, 369);
        tall->setGeometry(8, -8, 389, 3000);
        box.show();
    }

    TScrollBox box;
    QWidget* tall; // owned by the box
};

TEST_F(ScrollBoxTest, RangeReachesTheLowestControlAndPositionIsClamped) {
    const int range = box.VertRange();
    EXPECT_EQ(range, 3000 - 8 - box.viewport()->height());

    box.SetVertPosition(120);
    EXPECT_EQ(box.VertPosition(), 120);
    box.SetVertPosition(-60);
    EXPECT_EQ(box.VertPosition(), 0);
    box.SetVertPosition(range + 60);
    EXPECT_EQ(box.VertPosition(), range);

    tall->resize(389, 3060); // an image made taller widens the range
    EXPECT_EQ(box.VertRange(), range + 60);
}

// A run that scrolls on every row moves the contents at once, while the
// bar, which no screen could show a thousand times a second, is painted at
// most once per pace with the position it has then.
TEST_F(ScrollBoxTest, ContentsMoveAtOnceAndTheBarFollowsAtItsPace) {
    QScrollBar* bar = box.verticalScrollBar();

    box.SetVertPosition(60);
    EXPECT_TRUE(bar->updatesEnabled());
    for (const int position : {120, 180, 240}) {
        box.SetVertPosition(position);
        EXPECT_EQ(box.VertPosition(), position);
        EXPECT_EQ(box.Content()->y(), -position); // the contents moved
        EXPECT_FALSE(bar->updatesEnabled());      // the bar waits
    }
    TModalScript::Dwell(TScrollBox::BarPaceMs + 50);
    EXPECT_TRUE(bar->updatesEnabled());
    EXPECT_EQ(bar->value(), 240);

    // Once the pace has passed, the next position shows at once.
    TModalScript::Dwell(TScrollBox::BarPaceMs + 10);
    box.SetVertPosition(300);
    EXPECT_TRUE(bar->updatesEnabled());
}

} // namespace
