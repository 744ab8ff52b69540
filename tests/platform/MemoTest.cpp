#include "platform/Memo.h"
#include "platform/Forms.h"
#include "tests/support/CaseNames.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// The program box as the main window has it.
std::unique_ptr<TMemo> ProgramBox() {
    auto memo = std::make_unique<TMemo>();
    memo->setFont(LayoutFont(QStringLiteral("Courier"), 12));
    memo->setGeometry(16, 32, 137, 257);
    return memo;
}

struct LinesCase {
    const char* Name;
    const char* Text;
    std::vector<const char*> Lines;
};

void PrintTo(const LinesCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class MemoLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(MemoLinesTest, CountsAsTheBoxDoes) {
    auto memo = ProgramBox();
    memo->SetText(QString::fromUtf8(GetParam().Text));
    std::vector<QString> expected;
    for (const char* line : GetParam().Lines)
        expected.push_back(QString::fromUtf8(line));
    EXPECT_EQ(memo->Lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoLinesTest,
    ::testing::Values(LinesCase{"Empty", "", {}},
                      LinesCase{"OneLine", "q0 1 X q1 R", {"q0 1 X q1 R"}},
                      LinesCase{"EndingWithBreak", "a\n", {"a"}},
                      LinesCase{"EndingWithTwoBreaks", "a\n\n", {"a", ""}},
                      LinesCase{"TwoLines", "a\nb", {"a", "b"}},
                      LinesCase{"OnlyABreak", "\n", {""}},
                      LinesCase{"EmptyLineBetween", "a\n\nb", {"a", "", "b"}},
                      LinesCase{"SpacesAndTabKept", "  lead\ttab ", {"  lead\ttab "}}),
    ByName());

TEST(MemoTest, WrappedLineGivesOneLinePerRow) {
    auto memo = ProgramBox();
    const QString line = QStringLiteral("q0 1 X q1 R q2 B B q3 L q4 1 1 q5 R");
    memo->SetText(line);
    const std::vector<QString> rows = memo->Lines();
    ASSERT_GE(rows.size(), 2u);
    QString joined;
    for (const QString& row : rows)
        joined += row;
    EXPECT_EQ(joined, line);
    for (const QString& row : rows)
        EXPECT_LE(row.size(), 16) << row.toStdString(); // about 17 Courier cells fit
}

TEST(MemoTest, WordWithoutSpacesBreaksAnywhere) {
    auto memo = ProgramBox();
    const QString word(60, u'x');
    memo->SetText(word);
    EXPECT_GE(memo->Lines().size(), 3u);
}

TEST(MemoTest, RowsFarBelowTheViewAreCountedToo) {
    auto memo = ProgramBox();
    memo->show();
    const QString line = QStringLiteral("q0 1 X q1 R q2 B B q3 L");
    QStringList text;
    for (int i = 0; i < 300; ++i)
        text << line;
    memo->SetText(text.join(u'\n'));
    memo->SetText(QString());
    memo->SetText(text.join(u'\n'));
    const size_t perLine = [&] {
        TMemo one;
        one.setFont(memo->font());
        one.setGeometry(memo->geometry());
        one.SetText(line);
        return one.Lines().size();
    }();
    ASSERT_GE(perLine, 2u);
    EXPECT_EQ(memo->Lines().size(), 300 * perLine);
}

TEST(MemoTest, ModifiedMark) {
    auto memo = ProgramBox();
    EXPECT_FALSE(memo->Modified());
    memo->textCursor().insertText(QStringLiteral("typed"));
    EXPECT_TRUE(memo->Modified());

    memo->SetText(QStringLiteral("typed")); // the same text: left untouched
    EXPECT_TRUE(memo->Modified());

    memo->SetText(QStringLiteral("loaded"));
    EXPECT_FALSE(memo->Modified());
    EXPECT_EQ(memo->Text(), QStringLiteral("loaded"));

    memo->textCursor().insertText(QStringLiteral("x"));
    memo->Clear();
    EXPECT_FALSE(memo->Modified());
    EXPECT_TRUE(memo->Lines().empty());

    memo->SetModified(true);
    EXPECT_TRUE(memo->Modified());
}

TEST(MemoTest, TextDifferingOnlyInANoBreakSpaceReplacesTheBox) {
    auto memo = ProgramBox();
    memo->SetText(QStringLiteral("q0 1"));
    memo->SetModified(true);
    const QString withNoBreak = QStringLiteral("q0") + QChar(0x00A0) + QStringLiteral("1");
    memo->SetText(withNoBreak);
    EXPECT_EQ(memo->Text(), withNoBreak);
    EXPECT_FALSE(memo->Modified());
}

TEST(MemoTest, TabLeavesTheBoxAndEnterMakesANewLine) {
    QWidget window;
    auto* memo = new TMemo(&window);
    auto* next = new QPushButton(QStringLiteral("Start"), &window);
    next->move(0, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    memo->setFocus();
    ASSERT_TRUE(memo->hasFocus());

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(memo, &enter);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(memo, &a);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(memo, &tab);

    EXPECT_EQ(memo->Lines(), (std::vector<QString>{QString(), QStringLiteral("a")}));
    EXPECT_TRUE(next->hasFocus());
}

TEST(MemoTest, VerticalScrollBarAlwaysShown) {
    auto memo = ProgramBox();
    memo->show();
    EXPECT_TRUE(memo->verticalScrollBar()->isVisible());
}

} // namespace
