/*
 * Drives the timer interval dialog through scripted answers and checks what Timer1 is left with. A
 * test queues its answers in a TModalScript and then triggers Timer2; Form3 opens and closes
 * inside that call, so the queue has to be filled first and script.Shown is read afterwards.
 * Timer1 is stopped whatever the answer, and its interval changes just when mrOk comes with a text
 * that parses. The button size test has no fixture and makes and destroys the forms itself.
 */
#include "UiTestSupport.h"

#include "tests/support/CaseNames.h"

namespace {

struct IntervalCase {
    const char* Text;
    bool Accepted;
    uint32_t Interval; // when accepted
};

// gtest finds this through the argument's namespace, so it has to stay beside IntervalCase.
// Without it a failure would show the struct's raw bytes, not the text.
void PrintTo(const IntervalCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Text << '"';
}

class TimerDialogTest : public MainWindowTest,
                        public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TimerDialogTest, SetsTheIntervalOrShowsTheErrorBox) {
    const QString text = QString::fromUtf8(GetParam().Text);
    Form1->Timer1->SetEnabled(true);
    TModalScript script;
    script.Do([&] { Form3->Edit1->setText(text); }, mrOk);
    script.Press(mrOk); // the error box, if any
    Form1->Timer2->trigger();

    EXPECT_FALSE(Form1->Timer1->Enabled());
    // Ends the test when nothing was shown, since the next lines index Shown[0].
    ASSERT_GE(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Kind, TModalKind::Form);
    EXPECT_EQ(script.Shown[0].Form, Form3);
    if (GetParam().Accepted) {
        EXPECT_EQ(script.Shown.size(), 1u);
        EXPECT_EQ(Form1->Timer1->Interval(), GetParam().Interval);
    } else {
        ASSERT_EQ(script.Shown.size(), 2u);
        const TModalRequest& box = script.Shown[1];
        EXPECT_EQ(box.Kind, TModalKind::MessageBox);
        EXPECT_EQ(box.Text, QStringLiteral("'%1' は整数ではありません.").arg(text));
        EXPECT_EQ(box.Caption, Application->Title());
        EXPECT_EQ(box.Icon, TMsgIcon::Error);
        EXPECT_EQ(box.Buttons, std::vector<TModalResult>{mrOk});
        EXPECT_EQ(Form1->Timer1->Interval(), 200u);
    }
    EXPECT_EQ(Form3->Edit1->text(), text); // the box keeps what was typed
}

// A leading space is accepted, a trailing one is not. $1F is hexadecimal: 1 * 16 + 15 = 31. -1
// passes as a signed number and wraps to 0xFFFFFFFF in the unsigned interval, while 2147483648 is
// one past the largest signed 32-bit value and is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimerDialogTest,
    ::testing::Values(IntervalCase{"50", true, 50}, IntervalCase{" 50", true, 50},
                      IntervalCase{"50 ", false, 0}, IntervalCase{"abc", false, 0},
                      IntervalCase{"$1F", true, 31}, IntervalCase{"0x10", true, 16},
                      IntervalCase{"-1", true, 0xFFFFFFFFu}, IntervalCase{"0", true, 0},
                      IntervalCase{"2147483648", false, 0}, IntervalCase{"", false, 0}),
    [](const auto& Info) { return SpelledOut(Info.param.Text); });

using TimerDialogCancelTest = MainWindowTest;

TEST_F(TimerDialogCancelTest, CancelStopsTheRunAndKeepsTheIntervalAndTheText) {
    Form1->Timer1->SetEnabled(true);
    TModalScript script;
    script.Do([] { Form3->Edit1->setText(QStringLiteral("75")); }, mrCancel);
    Form1->Timer2->trigger();
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 200u);

    script.Press(mrOk); // reopened: shows what was left in it, not the interval
    Form1->Timer2->trigger();
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("75"));
    EXPECT_EQ(Form1->Timer1->Interval(), 75u);
}

// Were there a tick, the command would match the 1 in cell 0 and move the head to cell 1. A head
// still at 0 after the dwell, with Timer1 enabled and one command parsed, shows that interval 0
// means no ticks.
TEST_F(TimerDialogCancelTest, IntervalZeroThenStartParsesButNeverTicks) {
    TModalScript script;
    script.Do([] { Form3->Edit1->setText(QStringLiteral("0")); }, mrOk);
    Form1->Timer2->trigger();
    SetTape("q0", {"1"});
    TypeProgram({"q0 1 X q0 R"});
    Form1->Button1->click();
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Machine().CommandCount(), 1);
    TModalScript::Dwell(50);
    EXPECT_EQ(Machine().HeadPos(), 0);
}

TEST_F(TimerDialogCancelTest, DialogLayout) {
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("Timer Interval Set"));
    EXPECT_EQ(Form3->Label1->text(), QStringLiteral("Timer Interval"));
    EXPECT_EQ(Form3->Edit1->geometry(), QRect(128, 16, 89, 25));
    EXPECT_EQ(Form3->BitBtn1->geometry(), QRect(16, 56, 89, 25));
    EXPECT_EQ(Form3->BitBtn2->geometry(), QRect(128, 56, 97, 25));
    EXPECT_TRUE(Form3->BitBtn1->isDefault());
    EXPECT_EQ(NextByTab(Form3->Edit1), Form3->BitBtn1);
    EXPECT_EQ(NextByTab(Form3->BitBtn1), Form3->BitBtn2);
    EXPECT_EQ(NextByTab(Form3->BitBtn2), Form3->Edit1);
}

// A caption that does not fit the button's width in the font and style in
// use (a larger theme font, say) grows the button to fit it, about its
// middle; a button whose caption fits keeps the size it was given.
TEST(ButtonCaptionTest, AButtonGrowsToItsCaptionOnlyWhenItDoesNotFit) {
    CreateProgramForms();
    const QRect ok = Form3->BitBtn1->geometry();
    const QRect cancel = Form3->BitBtn2->geometry();
    QFont large = Form3->BitBtn2->font();
    large.setPixelSize(30);
    Form3->BitBtn2->setFont(large);
    Form3->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form3->BitBtn1->geometry(), ok);
    const QRect grown = Form3->BitBtn2->geometry();
    EXPECT_GE(grown.width(), Form3->BitBtn2->sizeHint().width());
    EXPECT_GT(grown.width(), cancel.width());
    EXPECT_EQ(grown.height(), cancel.height());
    EXPECT_EQ(grown.top(), cancel.top());
    EXPECT_GE(grown.left(), 0);
    // QRect::right() is left + width - 1, the last column inside, so "less than the width" keeps
    // the whole button in the window.
    EXPECT_LT(grown.right(), Form3->width());
    EXPECT_LE(grown.left(), cancel.left());
    Form3->hide();
    DestroyProgramForms();
}

} // namespace
