/*
 * Opens the usage and version windows and checks that a run goes on behind them, that they close
 * and open again, how they are laid out, how the usage text is read by caret, and that the main
 * window owns the dialogs. The tests for both windows take a HelpWindow, which fetches the menu
 * item, the form and its OK button; the layout tests use the forms directly. Triggering a menu
 * item returns only after its window has closed, so whatever closes the window must be set up
 * first. Layout tests that show a form hide it again themselves.
 */
#include "UiTestSupport.h"

#include "tests/support/CaseNames.h"
#include "tests/support/StandInFonts.h"

#include "raster/Canvas.h"
#include "view/TapePicture.h"

#include <QAccessible>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

QString UsageResource() {
    QFile file(QStringLiteral(":/usage.txt"));
    // If the resource cannot be opened, the test fails here but goes on with an empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

struct HelpWindow {
    const char* Name;
    // Functions instead of pointers: the constants below are made before a fixture has run, so the
    // forms are looked up only when a test calls these.
    std::function<QAction*()> Item;
    std::function<TForm*()> Form;
    std::function<QPushButton*()> Ok;
};

void PrintTo(const HelpWindow& Window, std::ostream* Os) {
    *Os << Window.Name;
}

const HelpWindow Usage{"Usage", [] { return Form1->Usage1; }, [] { return Form5; },
                       [] { return Form5->BitBtn1; }};
const HelpWindow Version{"Version", [] { return Form1->Version1; }, [] { return Form4; },
                         [] { return Form4->BitBtn1; }};

class HelpWindowTest : public MainWindowTest, public ::testing::WithParamInterface<HelpWindow> {};

TEST_P(HelpWindowTest, RunGoesOnBehindTheWindowAndAfterIt) {
    Form1->Timer1->SetInterval(5);
    SetTape("q0", {});
    // In q0 on a blank the rule writes 1, stays in q0 and moves right, so on an empty tape the run
    // never ends. With the head at cell n, cells 0 to n - 1 hold 1.
    TypeProgram({"q0 B 1 q0 R"});
    Form1->Button1->click();
    // The run has to be under way before the window opens, or the steps counted later would not
    // show that it went on.
    ASSERT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= 1; }));
    const int headBefore = Machine().HeadPos();

    TModalScript script;
    script.Press(mrOk, 300); // about sixty ticks' time
    GetParam().Item()->trigger();

    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Form, GetParam().Form());
    // Timer ticks need the event loop, and none runs from here until WaitUntil. The head, the tape
    // and the picture therefore belong to the same step.
    const int headAfter = Machine().HeadPos();
    // Far below the sixty possible steps, so that a slow machine passes too.
    EXPECT_GE(headAfter, headBefore + 3);
    for (int i = 0; i < headAfter; ++i)
        EXPECT_EQ(Machine().Tape(i), "1") << "cell " << i;
    // The picture behind the window followed the tape.
    TCanvas expected(389, 3000);
    // Composes the picture anew from the machine's present state, at the size the main window's
    // image is expected to have.
    expected.Draw(ComposeStepDisplay(Machine(), 389, 3000));
    EXPECT_EQ(Form1->Image1->Canvas().Surface(), expected.Surface());

    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= headAfter + 2; }));
    Form1->Button2->click();
}

TEST_P(HelpWindowTest, OkAndTheCloseBoxBothCloseItAndItShowsTheSameAgain) {
    for (const bool closeBox : {false, true}) {
        // Fires only in the event loop that the opened window runs, so it can be set before the
        // window is there. The second round also shows that the window opens again after OK.
        QTimer::singleShot(0, GetParam().Form(), [&] {
            if (closeBox)
                GetParam().Form()->close();
            else
                GetParam().Ok()->click();
        });
        QTimer::singleShot(10000, GetParam().Form(), &QDialog::reject); // never hang
        GetParam().Item()->trigger();
        EXPECT_FALSE(GetParam().Form()->isVisible()) << "close box " << closeBox;
        // Opening and closing the window must not start a run.
        EXPECT_FALSE(Form1->Timer1->Enabled());
    }
    EXPECT_EQ(Form5->Memo1->Text(), UsageResource());
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpWindowTest, ::testing::Values(Usage, Version), ByName());

using HelpLayoutTest = MainWindowTest;

TEST_F(HelpLayoutTest, UsageWindow) {
    EXPECT_EQ(Form5->windowTitle(), QStringLiteral("Usage for Quintape"));
    EXPECT_EQ(Form5->size(), QSize(401, 443));
    EXPECT_EQ(Form5->minimumSize(), Form5->maximumSize()); // fixed size
    EXPECT_EQ(Form5->Memo1->geometry(), QRect(0, 0, 401, 390));
    // The text box and the panel fill the height together: 390 + 53 = 443.
    EXPECT_EQ(Form5->Panel1->geometry(), QRect(0, 390, 401, 53));
    EXPECT_EQ(Form5->BitBtn1->parentWidget(), Form5->Panel1);
    // Relative to Panel1, the button's parent, so in the window its top is at 390 + 16 = 406.
    EXPECT_EQ(Form5->BitBtn1->geometry(), QRect(160, 16, 75, 25));
    EXPECT_EQ(Form5->BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(Form5->Memo1->font().pixelSize(), 13);
    EXPECT_EQ(QFontInfo(Form5->Memo1->font()).family(), GothicFamily());
    EXPECT_EQ(Form5->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Form5->Memo1->Text(), UsageResource());
    // Needed beside the comparison above, which two empty texts would pass.
    EXPECT_FALSE(Form5->Memo1->Text().isEmpty());

    Form5->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form5->pos(), QPoint(196, 72));
    // Read-only: typing changes nothing.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Sent straight to the box, so the result does not depend on which widget has the focus.
    QApplication::sendEvent(Form5->Memo1, &key);
    EXPECT_EQ(Form5->Memo1->Text(), UsageResource());
    Form5->hide();
}

// Screen readers read the usage text by a caret that the keyboard moves, line
// by line, as in an editor.
TEST_F(HelpLayoutTest, UsageTextIsReadLineByLineByTheCaret) {
    Form5->show();
    Form5->Memo1->setFocus();
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(Form5->Memo1);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->textInterface(), nullptr);
    EXPECT_TRUE(text->state().readOnly);
    EXPECT_EQ(text->textInterface()->cursorPosition(), 0);
    const QString lines = UsageResource();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(Form5->Memo1, &down);
    // The next line as the box shows it (the long ones wrap).
    const int next = text->textInterface()->cursorPosition();
    EXPECT_GT(next, 0);
    int start = -1, end = -1;
    const QString read =
        text->textInterface()->textAtOffset(next, QAccessible::LineBoundary, &start, &end);
    // The caret must stand at the very start of the line that is read out, not somewhere within
    // it.
    EXPECT_EQ(start, next);
    EXPECT_FALSE(read.trimmed().isEmpty());
    // The caret's position serves as an index into the resource text, so both must count
    // characters alike, line breaks included. trimmed() drops the break or blank at the line's
    // end.
    EXPECT_TRUE(lines.mid(next).startsWith(read.trimmed())) << read.toStdString();
    EXPECT_EQ(Form5->Memo1->Text(), lines);
    Form5->hide();
}

// The dialogs' windows are owned by the main window, so that the window
// system keeps them above it and gives it the focus back when they close.
TEST_F(HelpLayoutTest, TheDialogsAreOwnedByTheMainWindow) {
    // The casts give the list one common type; without them the four form classes would not make
    // one list.
    for (TForm* form : {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3),
                        static_cast<TForm*>(Form4), static_cast<TForm*>(Form5)}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        EXPECT_EQ(form->parentWidget(), Form1);
        EXPECT_TRUE(form->isWindow());
        form->show();
        QCoreApplication::processEvents();
        // A widget has no window handle until its native window exists, hence the show() before
        // it.
        ASSERT_NE(form->windowHandle(), nullptr);
        EXPECT_EQ(form->windowHandle()->transientParent(), Form1->windowHandle());
        form->hide();
    }
}

TEST_F(HelpLayoutTest, VersionWindow) {
    EXPECT_EQ(Form4->windowTitle(), QStringLiteral("Quintape Version 1.0"));
    EXPECT_EQ(Form4->size(), QSize(360, 144));
    EXPECT_EQ(Form4->minimumSize(), Form4->maximumSize());
    EXPECT_EQ(Form4->BitBtn1->geometry(), QRect(128, 104, 75, 25));
    EXPECT_EQ(Form4->Panel1->geometry(), QRect(8, 8, 345, 89));
    EXPECT_EQ(Form4->Panel1->frameShadow(), QFrame::Raised);
    EXPECT_EQ(Form4->Label1->text(), QStringLiteral("Quintape Version 1.0"));
    EXPECT_EQ(Form4->Label1->font().pixelSize(), 24);
    EXPECT_EQ(Form4->Label1->parentWidget(), Form4->Panel1);
    EXPECT_EQ(Form4->Label2->text(), QStringLiteral("The Quintape developers"));
    EXPECT_EQ(Form4->Label2->font().pixelSize(), 16);
    EXPECT_EQ(Form4->Image1->parentWidget(), Form4->Panel1);
    EXPECT_EQ(Form4->Image1->geometry(), QRect(16, 16, 32, 32));
    const QImage icon(QStringLiteral(":/quintape.xpm"));
    // Both images are brought to RGB32 first, so that a difference in pixel format or alpha alone
    // does not fail the comparison.
    EXPECT_EQ(Form4->Image1->Picture().convertToFormat(QImage::Format_RGB32),
              icon.convertToFormat(QImage::Format_RGB32));

    Form4->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form4->pos(), QPoint(192, 107));
    Form4->hide();
}

} // namespace
