// Characters that look like a space or like nothing: the program box shows
// a mark where each stands, Start says on the status bar what it found, and
// the machine runs the program as it stands, byte for byte.
#include "UiTestSupport.h"

#include "machine/UnusualCharacters.h"
#include "platform/AnsiText.h"
#include "tests/support/CaseNames.h"

#include <QImage>

namespace {

struct TCharacterCase {
    const char* Name;
    char32_t Code;
    const char* Said; // by the status bar after "R followed by "
};

void PrintTo(const TCharacterCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class UnusualCharacterTest : public MainWindowTest,
                             public testing::WithParamInterface<TCharacterCase> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Form1->Timer1->SetInterval(1);
    }

    // The program box as it shows Text, without the caret.
    QImage BoxShowing(const QString& Text) {
        TypeProgram({Text});
        Form1->Memo1->moveCursor(QTextCursor::Start);
        Form1->Memo1->clearFocus();
        QCoreApplication::processEvents();
        return Form1->Memo1->viewport()->grab().toImage();
    }
    // With and without the marks.
    std::pair<QImage, QImage> BoxWithAndWithoutMarks(const QString& Text) {
        const QImage marked = BoxShowing(Text);
        Form1->Memo1->MarkCharacters(nullptr);
        const QImage plain = BoxShowing(Text);
        Form1->Memo1->MarkCharacters(IsUnusualCharacter);
        return {marked, plain};
    }
};

TEST_P(UnusualCharacterTest, IsMarkedNamedAtStartAndRunAsItStands) {
    const TCharacterCase& c = GetParam();
    const QString unusual = QString::fromUcs4(&c.Code, 1);
    const QString line = QStringLiteral("q0 B 1 q0 R") + unusual;

    const auto [marked, plain] = BoxWithAndWithoutMarks(line);
    EXPECT_NE(marked, plain) << "no mark shown";

    SetTape("q0", {});
    TModalScript script;
    script.Press(mrOk); // the overflow
    Form1->Button1->click();
    EXPECT_EQ(Form1->StatusBar1->SimpleText(),
              QStringLiteral("line 1: the direction is R followed by %1; it moves left")
                  .arg(QLatin1String(c.Said)));
    ASSERT_TRUE(WaitForHalt());
    // A direction other than R moves left: off the tape at the first step.
    EXPECT_EQ(Machine().Command(0).Direction, ToAnsi(QStringLiteral("R") + unusual));
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("Table Overflow!!"));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, UnusualCharacterTest,
    testing::Values(TCharacterCase{"ZeroWidthSpace", 0x200B, "U+200B ZERO WIDTH SPACE"},
                    TCharacterCase{"Tab", 0x09, "U+0009 CHARACTER TABULATION"},
                    TCharacterCase{"NoBreakSpace", 0xA0, "U+00A0 NO-BREAK SPACE"},
                    TCharacterCase{"IdeographicSpace", 0x3000, "U+3000 IDEOGRAPHIC SPACE"},
                    TCharacterCase{"SoftHyphen", 0xAD, "U+00AD SOFT HYPHEN"},
                    TCharacterCase{"FormFeed", 0x0C, "U+000C FORM FEED"},
                    TCharacterCase{"LeftToRightMark", 0x200E, "U+200E LEFT-TO-RIGHT MARK"},
                    TCharacterCase{"WordJoiner", 0x2060, "U+2060 WORD JOINER"},
                    TCharacterCase{"CombiningGraphemeJoiner", 0x034F,
                                   "U+034F COMBINING GRAPHEME JOINER"},
                    TCharacterCase{"MongolianVowelSeparator", 0x180E,
                                   "U+180E MONGOLIAN VOWEL SEPARATOR"},
                    TCharacterCase{"RightToLeftOverride", 0x202E,
                                   "U+202E RIGHT-TO-LEFT OVERRIDE"}),
    ByName());

// Plain spaces and Japanese text look as they always did, and Start has
// nothing to say of them; a warning of an earlier Start goes.
TEST_F(UnusualCharacterTest, OrdinaryTextIsShownAsItIsAndStartSaysNothing) {
    SetTape("q0", {});
    TypeProgram({QStringLiteral("q0 B 1 q0 R\u200B")});
    TModalScript script;
    script.Press(mrOk);
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    ASSERT_FALSE(Form1->StatusBar1->SimpleText().isEmpty());

    for (const QString& line :
         {QStringLiteral("q0 B 1 q0 R"), QStringLiteral("* \u30C6\u30B9\u30C8 \u72B6\u614B"),
          QStringLiteral("\u72B6\u614B B \u00E9 \u72B6\u614B L")}) {
        const auto [marked, plain] = BoxWithAndWithoutMarks(line);
        EXPECT_EQ(marked, plain) << line.toStdString();
    }
    SetTape("q0", {});
    TypeProgram({QStringLiteral("q0 B 1 q1 R")});
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), QString());
}

// What Set > Table gave the machine is named at Start too: a state or a
// cell that the picture draws like another.
TEST_F(UnusualCharacterTest, StartNamesAStateOrCellOfTheTable) {
    struct TCase {
        const char* State;
        QStringList Cells;
        QString Said;
    };
    for (const TCase& c :
         {TCase{"q0\u200B", {"1"}, "the state is q0 followed by U+200B ZERO WIDTH SPACE"},
          TCase{"q0", {"1", "1 "}, "cell 2 holds 1 followed by U+0020 SPACE"},
          TCase{"q0", {" 1"}, "cell 1 holds U+0020 SPACE followed by 1"}}) {
        SetTape(c.State, c.Cells);
        TypeProgram({QStringLiteral("q0 1 1 q1 R")});
        Form1->Button1->click();
        ASSERT_TRUE(WaitForHalt());
        EXPECT_EQ(Form1->StatusBar1->SimpleText(), c.Said);
    }
}

// The line that does not parse is the one explained, and the count of all
// the warnings follows.
TEST_F(UnusualCharacterTest, AFaultyLineIsExplainedFirst) {
    TModalScript script;
    script.Press(mrOk);
    TypeProgram({QStringLiteral("q0 B 1 q0 R\u200B"), QStringLiteral("q1\u00A0B 1 q0 R")});
    Form1->Button1->click();
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("Error in Line 2"));
    EXPECT_EQ(Form1->StatusBar1->SimpleText(),
              QStringLiteral("line 2: the state is q1 followed by U+00A0 NO-BREAK SPACE "
                             "followed by B; only a plain space separates fields (1 of 2 "
                             "warnings)"));
}

} // namespace
