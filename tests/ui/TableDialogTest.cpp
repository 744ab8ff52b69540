/*
 * Exercises the dialog behind Form1's Table1 action: what it does to the machine, the painted
 * picture, the timer and the scroll position, and how it looks and takes keys. Most tests queue
 * answers in a TModalScript, open the dialog, then compare Machine() and the live picture with
 * expected values. The answers have to be queued before the dialog opens, because they are played
 * while it is up. Form2 outlives each opening, so text typed in Memo1 carries over to the next one
 * within a test. The key tests go without a script and call ShowModal themselves, steering it with
 * timers.
 */
#include "UiTestSupport.h"

#include "platform/AnsiText.h"
#include "raster/Canvas.h"
#include "view/TapePicture.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace {

// Breaks go between the lines and not after the last, so Repeat("c", 600) holds 599 breaks and
// gives exactly 600 lines.
QString Repeat(const QString& Line, int Count) {
    QStringList lines;
    for (int i = 0; i < Count; ++i)
        lines << Line;
    return lines.join(u'\n');
}

// Paints the machine on a fresh canvas, as the reference for the live picture. Nothing old can be
// left on it, so a cell the live picture failed to clear shows up as a difference. The height of
// 3000 is 50 rows of 60 pixels, which at 12 cells a row is 600 cells.
QImage FullPaintOf(const TMachine& M) {
    TCanvas canvas(389, 3000);
    canvas.Draw(ComposeFullPaint(M, 389, 3000).Ops);
    return canvas.Surface();
}

// Whether every pixel strictly inside the cell's outline is white.
bool CellIsBlank(const QImage& Picture, int Cell) {
    // Cells run 12 to a row, 30 pixels apart across and 60 down. Cell 14 is column 2 of row 1, so
    // its corner is at x = 70, y = 70.
    const int x = 30 * (Cell % 12) + 10, y = 60 * (Cell / 12) + 10;
    for (int py = y + 1; py < y + 19; ++py)
        for (int px = x + 1; px < x + 29; ++px)
            if (Picture.pixel(px, py) != 0xFFFFFFFFu)
                return false;
    return true;
}

class TableDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Short enough that a run gets several steps done within a brief wait, yet the tests that
        // expect a stopped timer would see it tick.
        Form1->Timer1->SetInterval(5);
    }

    // Set > Table with the state and the tape box typed in, then Result.
    void SetTable(TModalScript& Script, const QString& State, const QString& Text,
                  TModalResult Result = mrOk) {
        SetTableInDialog(Script, State, Text, Result);
        QCoreApplication::processEvents(); // the paint it asked for
    }

    // Reads only up to TapeLength(), so comparing the result checks the length of the tape as well
    // as its symbols.
    std::vector<AnsiString> Cells() {
        std::vector<AnsiString> cells;
        for (int i = 0; i < Machine().TapeLength(); ++i)
            cells.push_back(Machine().Tape(i));
        return cells;
    }

    // A reference to the live surface, so it follows later paints. Keep a QImage by value to
    // remember how the picture looked.
    const QImage& Picture() { return Form1->Image1->Canvas().Surface(); }
};

struct TableCase {
    const char* Name;
    QString State;
    QString Text;
    std::vector<QString> Cells;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TableCase. Failures then print the name of the case.
void PrintTo(const TableCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

std::vector<QString> Filled(const QString& Cell, int Count) {
    return std::vector<QString>(Count, Cell);
}

class TableCaseTest : public TableDialogTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableCaseTest, TakesTheStateAndTheRowsAndPaintsThem) {
    const TableCase& c = GetParam();
    TModalScript script;
    SetTable(script, c.State, c.Text);

    // An assertion that ends the test, since the next line indexes Shown.
    ASSERT_EQ(script.Shown.size(), 1u); // the dialog, and no message after it
    EXPECT_EQ(script.Shown[0].Form, Form2);
    EXPECT_EQ(Machine().State(), ToAnsi(c.State));
    EXPECT_EQ(Machine().HeadPos(), 0);
    std::vector<AnsiString> expected;
    for (const QString& cell : c.Cells)
        expected.push_back(ToAnsi(cell));
    EXPECT_EQ(Cells(), expected);

    EXPECT_FALSE(TForm1Probe::RedrawTape(*Form1)); // painted once
    // The live canvas may have been painted over earlier content, yet it must match a paint from
    // nothing pixel for pixel.
    EXPECT_EQ(Picture(), FullPaintOf(Machine()));
    EXPECT_FALSE(Form1->Timer1->Enabled());
}

// One break at the end adds no cell, so "1\n2\n" gives two, while a second break adds an empty
// third. Spaces and tabs are kept as symbols. The case of 599 lines is the longest tape accepted,
// one short of the refusal tested below.
INSTANTIATE_TEST_SUITE_P(
    Tapes, TableCaseTest,
    ::testing::Values(TableCase{"ThreeOnes", "q0", "1\n1\n1", {"1", "1", "1"}},
                      TableCase{"EmptyBox", "0", "", {}},
                      TableCase{"EndingWithOneBreak", "q0", "1\n2\n", {"1", "2"}},
                      TableCase{"EndingWithTwoBreaks", "q0", "1\n2\n\n", {"1", "2", ""}},
                      TableCase{"BlankEmptyAndSpaced", "q0", "B\n\n 1", {"B", "", " 1"}},
                      TableCase{"NothingTrimmed", " q 0 ", " 1 \n\t", {" 1 ", "\t"}},
                      TableCase{"EmptyState", "", "1", {"1"}},
                      TableCase{"CodePageTexts", "状態", "Ｘ\n記", {"Ｘ", "記"}},
                      TableCase{"FiveHundredNinetyNineLines", "q0", Repeat("1", 599),
                                Filled("1", 599)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TableDialogTest, SixHundredLinesAreRefusedAndNothingIsRepainted) {
    TModalScript script;
    SetTable(script, "q0", "a\nb");
    // A copy, not a reference: a reference would end up being compared with itself.
    const QImage before = Picture();

    // Both answers are queued before the trigger, the dialog's first and then the message's. State
    // and symbols differ from those already set, so anything taken by mistake would show.
    script.Do(
        [] {
            Form2->Edit1->setText(QStringLiteral("q9"));
            Form2->Memo1->setPlainText(Repeat("c", 600));
        },
        mrOk);
    script.Press(mrOk); // the message
    Form1->Table1->trigger();
    QCoreApplication::processEvents();

    // The dialog from SetTable, the dialog opened here and the message, which is therefore
    // Shown[2].
    ASSERT_EQ(script.Shown.size(), 3u);
    EXPECT_EQ(script.Shown[2].Kind, TModalKind::MessageBox);
    EXPECT_EQ(script.Shown[2].Text, QStringLiteral("Table Overflow!!"));
    EXPECT_EQ(script.Shown[2].Caption, Application->Title());
    EXPECT_EQ(script.Shown[2].Buttons, std::vector<TModalResult>{mrOk});
    // The machine refuses without taking even the state.
    EXPECT_EQ(Machine().State(), "q0");
    EXPECT_EQ(Cells(), (std::vector<AnsiString>{"a", "b"}));
    EXPECT_FALSE(TForm1Probe::RedrawTape(*Form1));
    // Forces a paint although none is pending, so a change that was merely not yet drawn would
    // come out here.
    Form1->repaint();
    EXPECT_EQ(Picture(), before);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form2->Memo1->LineCount(), 600); // kept, to be shortened next time
}

// Lines() returns rows as the box wraps them, not as typed. Where the breaks fall depends on the
// font, so the test takes the rows from the box, checks that each fits and that together they give
// back the text, and expects one cell for each.
TEST_F(TableDialogTest, LineTooWideForTheBoxBecomesOneCellPerRow) {
    const QString wide = QStringLiteral("1234567890abcdefghij");
    TModalScript script;
    SetTable(script, "q0", wide);

    const std::vector<QString> rows = Form2->Memo1->Lines();
    ASSERT_GE(rows.size(), 2u);
    QString joined;
    std::vector<AnsiString> expected;
    const QFontMetrics metrics(Form2->Memo1->font());
    for (const QString& row : rows) {
        EXPECT_LE(metrics.horizontalAdvance(row), Form2->Memo1->viewport()->width())
            << row.toStdString();
        joined += row;
        expected.push_back(ToAnsi(row));
    }
    EXPECT_EQ(joined, wide);
    EXPECT_EQ(Cells(), expected);
}

TEST_F(TableDialogTest, CancelDuringARunStopsItAndChangesNothing) {
    SetTape("q0", {});
    TypeProgram({"q0 B 1 q0 R"});
    Form1->Button1->click();
    // Makes sure the run is really under way before the dialog interrupts it.
    ASSERT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= 2; }));

    TModalScript script;
    int headWhenShown = -1, headWhenClosed = -1;
    // The head is read twice with a wait between, while the dialog is open. Equal values show that
    // the run stopped before the dialog came up and not when it closed. The boxes are then filled
    // with new values, so that Cancel has something to throw away.
    script.Answer([&](const TModalRequest&) {
        headWhenShown = Machine().HeadPos();
        TModalScript::Dwell(60); // a dozen ticks, if the timer were on
        headWhenClosed = Machine().HeadPos();
        Form2->Edit1->setText(QStringLiteral("q5"));
        Form2->Memo1->setPlainText(QStringLiteral("X\nX"));
        return TModalAnswer{mrCancel, {}};
    });
    Form1->Table1->trigger();

    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(headWhenClosed, headWhenShown);
    EXPECT_EQ(Machine().HeadPos(), headWhenShown);
    EXPECT_EQ(Machine().State(), "q0");
    // The rule writes a 1 and moves right, so with the head on cell n, cells 0 to n - 1 must hold
    // "1".
    for (int i = 0; i < headWhenShown; ++i)
        EXPECT_EQ(Machine().Tape(i), "1") << "cell " << i;

    Form1->Button1->click(); // goes on from where it stopped
    ASSERT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= headWhenShown + 2; }));
    Form1->Button2->click();
    for (int i = 0; i < Machine().HeadPos(); ++i)
        EXPECT_EQ(Machine().Tape(i), "1") << "cell " << i;
}

// The two boxes behave differently: the state box goes back to "0" even though the machine is in
// q7, while the tape box keeps its last text, even text that was cancelled.
TEST_F(TableDialogTest, EachOpeningProposesStateZeroAndTheLastTypedLines) {
    TModalScript script;
    SetTable(script, "q7", "a\nb");

    QString stateShown, textShown;
    script.Answer([&](const TModalRequest&) {
        stateShown = Form2->Edit1->text();
        textShown = Form2->Memo1->Text();
        Form2->Memo1->setPlainText(QStringLiteral("typed, then cancelled"));
        return TModalAnswer{mrCancel, {}};
    });
    Form1->Table1->trigger();
    EXPECT_EQ(stateShown, QStringLiteral("0"));
    EXPECT_EQ(textShown, QStringLiteral("a\nb"));

    script.Do([&] { textShown = Form2->Memo1->Text(); }, mrCancel);
    Form1->Table1->trigger();
    EXPECT_EQ(textShown, QStringLiteral("typed, then cancelled"));
    EXPECT_EQ(Machine().State(), "q7");
    EXPECT_EQ(Cells(), (std::vector<AnsiString>{"a", "b"}));
}

TEST_F(TableDialogTest, ShorterTapeEmptiesTheCellsBeyondItAndDrawsThemEmpty) {
    TModalScript script;
    SetTable(script, "q0", Repeat("X", 10));
    // Shows that CellIsBlank does notice an X here, without which the blank checks below would
    // prove nothing.
    ASSERT_FALSE(CellIsBlank(Picture(), 5));
    Form1->ScrollBox1->SetVertPosition(120);

    SetTable(script, "q1", "1\n1\n1");
    EXPECT_EQ(Machine().TapeLength(), 3);
    // Cells 3 to 9 held an X from the longer tape, so both the machine and the picture have to
    // drop them.
    for (int i = 3; i < 10; ++i) {
        EXPECT_TRUE(Machine().Tape(i).empty()) << "cell " << i;
        EXPECT_TRUE(CellIsBlank(Picture(), i)) << "cell " << i;
    }
    EXPECT_FALSE(CellIsBlank(Picture(), 2));
    EXPECT_EQ(Picture(), FullPaintOf(Machine()));
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 120); // the view stays where it was
}

TEST_F(TableDialogTest, LayoutOfTheDialog) {
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Table"));
    EXPECT_EQ(Form2->size(), QSize(128, 368));
    EXPECT_EQ(Form2->Label1->text(), QStringLiteral("Initial State"));
    EXPECT_EQ(Form2->Label1->pos(), QPoint(16, 8));
    EXPECT_EQ(Form2->Label2->text(), QStringLiteral("Initial Table"));
    EXPECT_EQ(Form2->Label2->pos(), QPoint(16, 48));
    EXPECT_EQ(Form2->Edit1->geometry(), QRect(16, 24, 73, 20));
    EXPECT_EQ(Form2->BitBtn1->geometry(), QRect(16, 312, 73, 25));
    EXPECT_EQ(Form2->BitBtn2->geometry(), QRect(16, 344, 75, 25));
    EXPECT_EQ(Form2->Memo1->geometry(), QRect(34, 80, 57, 217));
    EXPECT_EQ(Form2->BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(Form2->BitBtn2->text(), QStringLiteral("キャンセル"));
    EXPECT_FALSE(Form2->BitBtn1->icon().isNull());
    EXPECT_FALSE(Form2->BitBtn2->icon().isNull());
    EXPECT_TRUE(Form2->BitBtn1->isDefault());
    EXPECT_EQ(Form2->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Form2->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(Form2->Memo1->isReadOnly());
    EXPECT_EQ(Form2->Memo1->font().pixelSize(), 12);
    // The tab order is a ring: state box, OK, Cancel, tape box and back to the state box.
    EXPECT_EQ(NextByTab(Form2->Edit1), Form2->BitBtn1);
    EXPECT_EQ(NextByTab(Form2->BitBtn1), Form2->BitBtn2);
    EXPECT_EQ(NextByTab(Form2->BitBtn2), Form2->Memo1);
    EXPECT_EQ(NextByTab(Form2->Memo1), Form2->Edit1);
}

TEST_F(TableDialogTest, CentredTheFirstTimeThenWhereItWasLeft) {
    Form2->show();
    QCoreApplication::processEvents();
    const QRect screen = Form2->screen()->availableGeometry();
    // One pixel of slack, since halving sizes to find the centre rounds.
    EXPECT_NEAR(Form2->frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(Form2->frameGeometry().center().y(), screen.center().y(), 1);
    Form2->move(40, 30);
    Form2->hide();
    Form2->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form2->pos(), QPoint(40, 30));
    Form2->hide();
}

// The keys, in the real modal dialog.
struct KeyCase {
    const char* Name;
    bool InTapeBox; // else in the state box
    Qt::Key Key;
    TModalResult Result;
    QString TextAfter; // the tape box's, after "ab" was in it
};

void PrintTo(const KeyCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

class TableKeyTest : public TableDialogTest, public ::testing::WithParamInterface<KeyCase> {};

// ShowModal blocks until the dialog closes, so the key is sent from a zero timer that fires inside
// its event loop. A second zero timer then clicks OK if the dialog is still open. The captures by
// reference hold because ShowModal returns before this scope ends.
TEST_P(TableKeyTest, KeyClosesTheDialogOrStartsANewLine) {
    const KeyCase& c = GetParam();
    Form2->Memo1->setPlainText(QStringLiteral("ab"));
    QTimer::singleShot(0, Form2, [&] {
        QWidget* target = c.InTapeBox ? static_cast<QWidget*>(Form2->Memo1) : Form2->Edit1;
        target->setFocus();
        // With the cursor at the end, Enter turns "ab" into "ab\n"; at the start it would give
        // "\nab".
        if (c.InTapeBox)
            Form2->Memo1->moveCursor(QTextCursor::End);
        QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // A key that does not close it leaves the dialog to OK.
        QTimer::singleShot(0, Form2, [] {
            if (Form2->isVisible())
                Form2->BitBtn1->click();
        });
    });
    QTimer::singleShot(10000, Form2, &QDialog::reject); // never hang
    EXPECT_EQ(Form2->ShowModal(), c.Result);
    EXPECT_EQ(Form2->Memo1->Text(), c.TextAfter);
    EXPECT_FALSE(Form2->isVisible());
}

// Enter gives mrOk from both boxes, but in the tape box that comes from the later click on OK. The
// added break in TextAfter is what tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Keys, TableKeyTest,
    ::testing::Values(KeyCase{"EnterInStateBoxPressesOk", false, Qt::Key_Return, mrOk, "ab"},
                      KeyCase{"EscCancels", false, Qt::Key_Escape, mrCancel, "ab"},
                      KeyCase{"EnterInTapeBoxStartsANewLine", true, Qt::Key_Return, mrOk, "ab\n"},
                      KeyCase{"EscInTapeBoxCancels", true, Qt::Key_Escape, mrCancel, "ab"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
