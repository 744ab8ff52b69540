#include "platform/Memo.h"
#include "platform/Forms.h"
#include "platform/ModalScript.h"
#include "tests/support/CaseNames.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The program box as the main window has it.
std::unique_ptr<TMemo> ProgramBox() {
    auto memo = std::make_unique<TMemo>();
    memo->setFont(LayoutFont(QStringLiteral("Courier"), 12));
    memo->setGeometry(16, 32, 137, 257);
    return memo;
}

// The tape box of Set > Table: a narrow box in another font, without a
// scroll bar.
std::unique_ptr<TMemo> TapeBox() {
    auto memo = std::make_unique<TMemo>();
    memo->setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    memo->setGeometry(34, 80, 57, 217);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

// The rows the box itself shows: every line laid out whole by the box's own
// layout, a last empty line left out.
std::vector<QString> RowsOnScreen(TMemo& Memo) {
    Memo.show();
    QCoreApplication::processEvents();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(Memo.document()->documentLayout());
    std::vector<QString> rows;
    const QTextBlock last = Memo.document()->lastBlock();
    for (QTextBlock block = Memo.document()->begin(); block.isValid(); block = block.next()) {
        if (block == last && block.text().isEmpty())
            break;
        layout->ensureBlockLayout(block);
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i)
            rows.push_back(
                block.text().mid(lines->lineAt(i).textStart(), lines->lineAt(i).textLength()));
    }
    return rows;
}

QString Repeated(const QString& Piece, int Count) {
    QString text;
    for (int i = 0; i < Count; ++i)
        text += Piece;
    return text;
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

// Texts whose lines wrap onto many rows, some longer than a thousand
// characters, in both boxes of the program.
struct WrapCase {
    const char* Name;
    QString Text;
};

void PrintTo(const WrapCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const WrapCase WrapCases[] = {
    {"Program", QStringLiteral("q0 1 X q1 R and a comment that wraps\n* comment\n\nq1 B B q2 L")},
    {"LongLineOfWords", Repeated(QStringLiteral("q0 1 X q1 R q12 abcdefghij "), 130)},
    {"LongWordWithoutSpaces", QString(5000, u'x')},
    {"Japanese", Repeated(QStringLiteral("状態　記号、テープ。"), 300)},
    {"Tabs", Repeated(QStringLiteral("a\tbb\tccc\t"), 400)},
    {"SurrogatePairs", Repeated(QString::fromUtf16(u"\U0001F600 \U0001F601"), 700)},
    {"CombiningMarks", Repeated(QString::fromUtf16(u"e\u0301\u0323 "), 900)},
    {"ManyLongLines", Repeated(Repeated(QStringLiteral("q0 1 X q1 R "), 120) + u'\n', 5)},
};

class MemoRowsTest
    : public testing::TestWithParam<std::tuple<WrapCase, std::unique_ptr<TMemo> (*)()>> {
protected:
    std::unique_ptr<TMemo> Box() { return std::get<1>(GetParam())(); }
    const QString& Text() const { return std::get<0>(GetParam()).Text; }
};

TEST_P(MemoRowsTest, AreTheRowsTheBoxShows) {
    auto memo = Box();
    memo->SetText(Text());
    const std::vector<QString> lines = memo->Lines(); // before the box is shown
    EXPECT_EQ(lines, RowsOnScreen(*memo));
    EXPECT_GT(lines.size(), 1u);
}

TEST_P(MemoRowsTest, LimitGivesTheFirstRows) {
    auto memo = Box();
    memo->SetText(Text());
    const std::vector<QString> all = RowsOnScreen(*memo);
    for (std::size_t limit : {0u, 1u, 7u, 600u}) {
        const std::vector<QString> first(all.begin(), all.begin() + std::min(limit, all.size()));
        EXPECT_EQ(memo->Lines(limit), first) << "limit " << limit;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, MemoRowsTest,
                         testing::Combine(testing::ValuesIn(WrapCases),
                                          testing::Values(&ProgramBox, &TapeBox)),
                         [](const auto& Info) {
                             return std::string(std::get<0>(Info.param).Name) +
                                    (std::get<1>(Info.param) == &ProgramBox ? "InProgramBox"
                                                                            : "InTapeBox");
                         });

// Far more rows than asked for: the first ones come from the beginning of
// the text alone, and the lines beyond them are never laid out.
TEST(MemoTest, LimitStopsLayingOutAfterTheRowsAskedFor) {
    const QString line = QStringLiteral("q0 1 X q1 R *a comment that wraps");
    auto memo = ProgramBox();
    memo->SetText(Repeated(line + u'\n', 10000));
    memo->show();
    QCoreApplication::processEvents();
    const std::vector<QString> rows = memo->Lines(600);
    ASSERT_EQ(rows.size(), 600u);
    EXPECT_EQ(memo->document()->findBlockByNumber(600).layout()->lineCount(), 0);
    EXPECT_EQ(memo->document()->findBlockByNumber(5000).layout()->lineCount(), 0);

    auto few = ProgramBox();
    few->SetText(Repeated(line + u'\n', 300));
    std::vector<QString> expected = RowsOnScreen(*few);
    expected.resize(600);
    EXPECT_EQ(rows, expected);
}

TEST(MemoTest, FirstRowsOfAVeryLongLine) {
    auto memo = ProgramBox();
    memo->SetText(Repeated(QStringLiteral("q0 1 X q1 R *comment "), 1500));
    std::vector<QString> expected = RowsOnScreen(*memo);
    ASSERT_GT(expected.size(), 600u);
    expected.resize(600);
    EXPECT_EQ(memo->Lines(600), expected);
}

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
    // About 17 Courier cells fit, one more beside the narrower scroll bar
    // of Windows' style.
#ifdef _WIN32
    const int most = 17;
#else
    const int most = 16;
#endif
    for (const QString& row : rows)
        EXPECT_LE(row.size(), most) << row.toStdString();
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

// Keys never make a line longer, the lines more, or the file larger than the
// box holds: the key is dropped, the text stays. Deleting at a line's end or
// start joins two lines, and is dropped as well when they would be too long
// together; a text beyond the limits can always be shortened. What counts is
// what the key types, whatever its characters: a character beyond the BMP
// (two UTF-16 units) and a format character are typed like a letter.
struct TKeyLimitCase {
    const char* Name;
    QString Text;
    int Cursor; // from the start of the text
    Qt::Key Key;
    QString Typed;
    bool Taken;
    int Selected = 0; // characters selected after the cursor
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, four bytes in UTF-8
const QString ZeroWidthSpace(QChar(0x200B));

void PrintTo(const TKeyLimitCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class KeyLimitTest : public testing::TestWithParam<TKeyLimitCase> {};

TEST_P(KeyLimitTest, DropsAKeyThatWouldBreakTheLimits) {
    const TKeyLimitCase& c = GetParam();
    const auto memo = ProgramBox();
    memo->LimitLines(3, 10);
    memo->LimitFileSize(16, [](const QString& Text) { return Text.toUtf8().size(); });
    memo->SetText(c.Text);
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(c.Cursor);
    cursor.setPosition(c.Cursor + c.Selected, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers, c.Typed);
    QCoreApplication::sendEvent(memo.get(), &press);
    EXPECT_EQ(memo->Text() != c.Text, c.Taken) << memo->Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLimitTest,
    testing::Values(
        TKeyLimitCase{"TypeUpToTheLongest", QString(9, u'a'), 9, Qt::Key_B, "b", true},
        TKeyLimitCase{"TypePastTheLongest", QString(10, u'a'), 10, Qt::Key_B, "b", false},
        TKeyLimitCase{"TypeInAShortLine", QString(10, u'a') + "\nb", 12, Qt::Key_B, "b", true},
        TKeyLimitCase{"EnterUpToTheMost", "a\nb", 3, Qt::Key_Return, "\r", true},
        TKeyLimitCase{"EnterPastTheMost", "a\nb\nc", 4, Qt::Key_Return, "\r", false},
        // A last empty line is no line of the box.
        TKeyLimitCase{"EnterAtTheEnd", "a\nb\nc", 5, Qt::Key_Return, "\r", true},
        TKeyLimitCase{"DeleteJoinsShortLines", "aaaaa\nbbbbb", 5, Qt::Key_Delete, "", true},
        TKeyLimitCase{"DeleteJoinsTooLong", "aaaaa\nbbbbbb", 5, Qt::Key_Delete, "", false},
        TKeyLimitCase{"BackspaceJoinsTooLong", "aaaaa\nbbbbbb", 6, Qt::Key_Backspace, "",
                      false},
        TKeyLimitCase{"BackspaceInALine", QString(10, u'a'), 10, Qt::Key_Backspace, "", true},
        // Loaded before the limits were set: shortening is always taken.
        TKeyLimitCase{"ShortenTooLong", QString(12, u'a'), 12, Qt::Key_Backspace, "", true},
        TKeyLimitCase{"EmojiUpToTheLongest", QString(8, u'a'), 8, Qt::Key_unknown, Emoji, true},
        TKeyLimitCase{"EmojiPastTheLongest", QString(9, u'a'), 9, Qt::Key_unknown, Emoji, false},
        TKeyLimitCase{"FormatCharacterPastTheLongest", QString(10, u'a'), 10, Qt::Key_unknown,
                      ZeroWidthSpace, false},
        TKeyLimitCase{"NoBreakSpacePastTheLongest", QString(10, u'a'), 10, Qt::Key_unknown,
                      QString(QChar(0x00A0)), false},
        // Typing over a selected line break joins the lines around it.
        TKeyLimitCase{"EmojiOverALineBreakJoinsTooLong", "aaaaa\naaaa", 5, Qt::Key_unknown,
                      Emoji, false, 1},
        TKeyLimitCase{"LetterOverALineBreakJoins", "aaaaa\naaaa", 5, Qt::Key_Z, "z", true, 1},
        TKeyLimitCase{"LetterUpToTheBytes", "aaaaaaa\naaaaaaa", 15, Qt::Key_Z, "z", true},
        TKeyLimitCase{"LetterPastTheBytes", "aaaaaaaa\naaaaaaa", 16, Qt::Key_Z, "z", false},
        TKeyLimitCase{"EmojiPastTheBytes", "aaaaaa\naaaaaa", 13, Qt::Key_unknown, Emoji, false},
        // Typing over a selection counts what it replaces.
        TKeyLimitCase{"LetterOverALetterAtTheBytes", "aaaaaaaa\naaaaaaa", 15, Qt::Key_Z, "z",
                      true, 1},
        // Control with a key types nothing, on the keypad too.
        TKeyLimitCase{"ControlKeypadPlusTypesNothing", "a", 1, Qt::Key_Plus, "+", false, 0,
                      Qt::ControlModifier | Qt::KeypadModifier},
        TKeyLimitCase{"KeypadPlusTypes", "a", 1, Qt::Key_Plus, "+", true, 0,
                      Qt::KeypadModifier}),
    ByName());

// An input method's commit counts as typing: whatever its characters, one
// that would make a line too long is dropped, and the composition goes on.
TEST(KeyLimitTest, DropsAnInputMethodCommitPastTheLimits) {
    struct TCase {
        QString Text, Commit;
        bool Taken;
    };
    for (const TCase& c : {TCase{QString(8, u'a'), Emoji, true},
                           TCase{QString(9, u'a'), Emoji, false},
                           TCase{QString(10, u'a'), ZeroWidthSpace, false},
                           TCase{QString(10, u'a'), QString(QChar(0x3000)), false}}) {
        const auto memo = ProgramBox();
        memo->LimitLines(3, 10);
        memo->SetText(c.Text);
        memo->moveCursor(QTextCursor::End);
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(c.Commit);
        QCoreApplication::sendEvent(memo.get(), &commit);
        EXPECT_EQ(memo->Text() != c.Text, c.Taken) << memo->Text().size();
    }
}

// A paste that would give the tape box more rows than a tape can hold is
// refused whole; up to the limit it is taken.
TEST(RowLimitTest, RefusesAPasteOfMoreRowsThanTheLimit) {
    const auto memo = TapeBox();
    memo->LimitRows(5, QStringLiteral("too many rows"));
    TModalScript script;
    struct TCase {
        QString Pasted;
        bool Taken;
    };
    for (const TCase& c : {TCase{"1\n2\n3\n4\n5\n", true}, TCase{"1\n2\n3\n4\n5\n6", false},
                           // One line that wraps into many rows.
                           TCase{QString(1000, u'x'), false},
                           TCase{QString(50 * 1024 * 1024, u'x'), false}}) {
        memo->Clear();
        auto* data = new QMimeData;
        data->setText(c.Pasted);
        QApplication::clipboard()->setMimeData(data);
        memo->paste();
        EXPECT_EQ(!memo->Text().isEmpty(), c.Taken) << c.Pasted.left(20).toStdString();
    }
    ASSERT_EQ(script.Shown.size(), 3u);
    EXPECT_TRUE(script.Shown[0].Text.contains(QStringLiteral("too many rows")));
    QApplication::clipboard()->clear();
}
