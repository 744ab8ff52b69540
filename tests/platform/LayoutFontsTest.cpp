// The layouts' fonts resolve to this system's fonts, or, where Windows lacks
// one, to the program's own copy of its twin.
#include "platform/LayoutFonts.h"
#include "tests/support/StandInFonts.h"

#include <QFontInfo>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const char* const LayoutAndWindowsNames[] = {"ＭＳ Ｐゴシック", "Courier", "MS PGothic",
                                             "Courier New"};

// Every name's substitutions as they were, for the tests after this one.
class LayoutFontsTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : LayoutAndWindowsNames) {
            FSaved.append(QFont::substitutes(QString::fromUtf8(name)));
            QFont::removeSubstitutions(QString::fromUtf8(name));
        }
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            const QString name = QString::fromUtf8(LayoutAndWindowsNames[i]);
            QFont::removeSubstitutions(name);
            QFont::insertSubstitutions(name, FSaved[i]);
        }
    }

private:
    QList<QStringList> FSaved;
};

TEST_F(LayoutFontsTest, EachNameResolvesToTheSystemsFontOrItsTwin) {
    // Under Wine the tests see only the fonts of QT_QPA_FONTDIR: the twins,
    // which then stand for the program's own copies.
    UseLayoutFonts(qEnvironmentVariable("QT_QPA_FONTDIR"));
    const struct {
        const char* Asked;
        QString Family;
    } cases[] = {
        {"ＭＳ Ｐゴシック", GothicFamily()},
        {"Courier", MonospaceFamily()},
#ifdef _WIN32
        // The tape's font is asked for by its Windows name.
        {"MS PGothic", GothicFamily()},
        {"Courier New", MonospaceFamily()},
#endif
    };
    for (const auto& c : cases) {
        QFont font(QString::fromUtf8(c.Asked));
        font.setPixelSize(12);
        EXPECT_EQ(QFontInfo(font).family(), c.Family) << c.Asked;
    }
}

#ifdef _WIN32
TEST_F(LayoutFontsTest, WithoutTheProgramsCopiesNoTwinIsNamed) {
    if (QFontDatabase::hasFamily(QStringLiteral("MS PGothic")))
        GTEST_SKIP() << "this Windows has MS PGothic";
    UseLayoutFonts(QStringLiteral("C:/no such folder"));
    // Qt keeps the names in lower case.
    const QStringList substitutes = QFont::substitutes(QStringLiteral("ＭＳ Ｐゴシック"));
    ASSERT_EQ(substitutes.size(), 1);
    EXPECT_EQ(substitutes[0].compare(QStringLiteral("MS PGothic"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(QFont::substitutes(QStringLiteral("MS PGothic")).isEmpty());
}
#endif

} // namespace
