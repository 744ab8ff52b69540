// The resources compiled into every program that links the windows: the
// program's icon and the usage text.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(ResourcesTest, IconIs32By32InTheSixteenColours) {
    QImage icon(":/quintape.xpm");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    const QSet<QRgb> standard = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_TRUE(standard.contains(icon.pixel(x, y))) << x << "," << y;
    // A row of red cells above a yellow dot.
    EXPECT_EQ(icon.pixel(3, 6), 0xFFFF0000u);
    EXPECT_EQ(icon.pixel(28, 6), 0xFFFF0000u);
    EXPECT_EQ(icon.pixel(13, 17), 0xFFFFFF00u);
}

TEST(ResourcesTest, UsageTextHasThreeParagraphsAndSixSteps) {
    QFile file(":/usage.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text.split("\n\n").size(), 3);
    EXPECT_EQ(text.count(QString::fromUtf8("\n■　")), 6);
    EXPECT_FALSE(text.endsWith(u'\n'));
}

} // namespace
