#include "platform/ScrollBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollBoxTest, RangeReachesTheLowestControlAndPositionIsClamped) {
    TScrollBox box;
    box.setGeometry(176, 0, 409, 369);
    auto* tall = new QWidget(box.Content());
    tall->setGeometry(8, -8, 389, 3000);
    box.show();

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

} // namespace
