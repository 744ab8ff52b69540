/*
 * Clicks the Start and Stop buttons of a live main window and checks what the machine, the message
 * boxes and the two pictures hold afterwards. A test sets the tape and types a program, clicks
 * Button1, which parses the text and switches Timer1 on, then waits while the ticks step the
 * machine. The waits let events run, so between them nothing moves. A test that expects a message
 * has to queue its answer on a TModalScript before the click, because the click does not return
 * until the message is closed.
 */
#include "UiTestSupport.h"

#include "platform/AnsiText.h"
#include "raster/Canvas.h"
#include "tests/support/CaseNames.h"
#include "view/TapePicture.h"

namespace {

class RunControlTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The form starts with an interval of 200; at 1 even the run of 201 ticks further down is
        // over quickly. The base SetUp goes first because Form1 is used here.
        Form1->Timer1->SetInterval(1);
    }

    // A program that never halts by itself on a blank tape: it writes 1s
    // while walking right.
    void StartEndlessWriter(uint32_t Interval) {
        // Callers pass a longer interval than the fixture's 1, which leaves them time to act
        // between two steps.
        Form1->Timer1->SetInterval(Interval);
        SetTape("q0", {});
        TypeProgram({"q0 B 1 q0 R"});
        Form1->Button1->click();
        // A failed ASSERT leaves just this helper; the calling test carries on and fails at its
        // own wait.
        ASSERT_TRUE(Form1->Timer1->Enabled());
    }

    // The expected picture is drawn whole on a new canvas with the size of Image1, so a match
    // shows that stepwise redrawing left nothing stale behind.
    QImage StepPictureOf(const TMachine& M) {
        TCanvas canvas(389, 3000);
        canvas.Draw(ComposeStepDisplay(M, 389, 3000));
        return canvas.Surface();
    }
};

TEST_F(RunControlTest, StartWithEmptyBoxHaltsAtTheFirstTickSilently) {
    TModalScript script;
    // Has to come before the two copies below: Image2 is drawn a moment after the first paint, and
    // that would later look like a redraw made by the run.
    TModalScript::Dwell(20); // the window's first paint and what follows it
    const QImage shown = Form1->Image1->Canvas().Surface();
    const QImage step = Form1->Image2->Canvas().Surface();
    Form1->Button1->click();
    EXPECT_TRUE(Form1->Timer1->Enabled());
    // With no commands there is nothing to carry out, so the run ends without a step and without a
    // message.
    ASSERT_TRUE(WaitForHalt());
    EXPECT_TRUE(script.Shown.empty());
    // Nothing was redrawn.
    EXPECT_EQ(Form1->Image1->Canvas().Surface(), shown);
    EXPECT_EQ(Form1->Image2->Canvas().Surface(), step);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 0);
}

TEST_F(RunControlTest, FaultyProgramShowsItsMessageAndStartsNothing) {
    TModalScript script;
    script.Press(mrOk);
    TypeProgram({"q0 1 X q1 R", "q0 1 X q1"});
    Form1->Button1->click();
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("Error in Line 2"));
    EXPECT_EQ(script.Shown[0].Caption, Application->Title());
    EXPECT_EQ(script.Shown[0].Icon, TMsgIcon::None);
    EXPECT_FALSE(Form1->Timer1->Enabled());
}

TEST_F(RunControlTest, WrappedProgramLineCountsAsTwoLines) {
    TModalScript script;
    script.Press(mrOk);
    // The long word does not fit behind the instruction, so it wraps onto a
    // row of its own, which the parser then reads as line 2.
    TypeProgram({"q0 1 X q1 R " + QString(12, u'c')});
    // Makes sure the text did wrap: 12 characters of instruction and 12 of c make 24, and a row
    // holds about 17. In a font where they fitted, the click would prove nothing.
    ASSERT_EQ(Form1->Memo1->Lines().size(), 2u);
    Form1->Button1->click();
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("Error in Line 2"));
}

// Rows count as lines, wrapped or not, and 600 of them are too many however
// much text follows them.
struct LengthCase {
    const char* Name;
    QStringList Lines;
    bool Accepted;
};

// googletest finds this by the type's namespace and prints the name in place of the whole program,
// which can be 40000 characters long.
void PrintTo(const LengthCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

QStringList Times(int Count, const QString& Line) {
    QStringList lines;
    for (int i = 0; i < Count; ++i)
        lines << Line;
    return lines;
}

class ProgramLengthTest : public RunControlTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(ProgramLengthTest, SixHundredRowsAreTooLarge) {
    AnsiString message;
    // Leaves one known command in the table, so that a refused program can be told from one that
    // replaced it.
    ASSERT_TRUE(Machine().ParseProgram({"q9 1 1 q9 R"}, message)); // the table before
    TModalScript script;
    script.Press(mrOk);
    TypeProgram(GetParam().Lines);
    Form1->Button1->click();
    // Stops an accepted program straight away; no tick comes between the two clicks, and the
    // checks below see the table as parsed.
    Form1->Button2->click();
    if (GetParam().Accepted) {
        EXPECT_TRUE(script.Shown.empty());
        // Comment rows take up a place in the table as well: 599 rows of "* note" count as 599
        // commands.
        EXPECT_EQ(Machine().CommandCount(), 599);
    } else {
        ASSERT_EQ(script.Shown.size(), 1u);
        EXPECT_EQ(script.Shown[0].Text, QStringLiteral("Gragram Length Too Large!!"));
        // Refusal leaves the earlier table whole, with its single command.
        EXPECT_EQ(Machine().CommandCount(), 1);
    }
}

// About 17 characters fit on a row of the program box.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramLengthTest,
    testing::Values(LengthCase{"FiveHundredNinetyNineLines", Times(599, "* note"), true},
                    LengthCase{"SixHundredLines", Times(600, "* note"), false},
                    LengthCase{"ThreeHundredLinesOfTwoRows", Times(300, "* a comment of two rows"),
                               false},
                    LengthCase{"TwentyThousandLines", Times(20000, "* note"), false},
                    LengthCase{"OneLineOfThousandsOfRows", {"* " + QString(40000, u'x')}, false}),
    ByName());

// ⊔ and ␣, the blank symbols of common textbooks, are two symbols through
// parse, run and drawing: the program swaps them, and each cell shows its own.
TEST_F(RunControlTest, SymbolsBeyondCp932StayApart) {
    const QString cup = QStringLiteral("\u2294"), blank = QStringLiteral("\u2423");
    TModalScript script;
    SetTape("q0", {cup, blank, cup});
    // Were both symbols turned into the same one, the first rule would match all three cells. Kept
    // apart, the tape goes from ⊔␣⊔ to ␣⊔␣, and the run halts on the blank cell 3.
    TypeProgram({QStringLiteral("q0 %1 %2 q0 R").arg(cup, blank),
                 QStringLiteral("q0 %1 %2 q0 R").arg(blank, cup)});
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    EXPECT_TRUE(script.Shown.empty());
    ASSERT_EQ(Machine().CommandCount(), 2);
    EXPECT_EQ(Machine().Tape(0), ToAnsi(blank));
    EXPECT_EQ(Machine().Tape(1), ToAnsi(cup));
    EXPECT_EQ(Machine().Tape(2), ToAnsi(blank));
    EXPECT_EQ(Form1->Image1->Canvas().Surface(), StepPictureOf(Machine()));

    // The platform's fallback font draws both, and differently.
    const QImage picture = Form1->Image1->Canvas().Surface();
    // Cells are 30 pixels wide from x = 10, and the copy leaves out the border line: column 1
    // gives x 41 to 68 and y 11 to 38.
    const auto cell = [&](int Column) { return picture.copy(10 + 30 * Column + 1, 11, 28, 28); };
    // Counts the pixels darker than middle grey, to tell a drawn symbol from an empty cell.
    const auto ink = [](const QImage& Cell) {
        int dark = 0;
        for (int y = 0; y < Cell.height(); ++y)
            for (int x = 0; x < Cell.width(); ++x)
                dark += qGray(Cell.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(ink(cell(0)), 3);
    EXPECT_GT(ink(cell(1)), 3);
    EXPECT_NE(cell(0), cell(1));
    // Cells 0 and 2 both hold ␣ now, so equal images show that the difference from cell 1 comes
    // from the symbol and not from its place.
    EXPECT_EQ(cell(0), cell(2));
}

TEST_F(RunControlTest, ProgramLinesReachTheParserInUtf8) {
    TypeProgram({"状態 1 Ｘ 状態 R"});
    Form1->Button1->click();
    // Can be read without waiting, since parsing happens inside the click and not at the first
    // tick.
    ASSERT_EQ(Machine().CommandCount(), 1);
    EXPECT_EQ(Machine().Command(0).CurrentState, UnicodeToAnsi(u"状態"));
    EXPECT_EQ(Machine().Command(0).WriteColor, UnicodeToAnsi(u"Ｘ"));
    Form1->Button2->click();
}

TEST_F(RunControlTest, GoodProgramRunsToAHaltThroughTimerTicks) {
    TModalScript script;
    SetTape("q0", {"1", "1", "1"});
    TypeProgram({"* mark the 1s", "q0 1 X q0 R"});
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());

    EXPECT_TRUE(script.Shown.empty());
    // Three steps turn 111 into XXX and move the head to cell 3. No rule matches the blank there,
    // so the fourth tick halts with the state still q0.
    EXPECT_EQ(Machine().HeadPos(), 3);
    EXPECT_EQ(Machine().State(), "q0");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Machine().Tape(i), "X");
    EXPECT_EQ(Form1->Image1->Canvas().Surface(), StepPictureOf(Machine()));
    EXPECT_EQ(Form1->Image2->Canvas().Surface(), StepPictureOf(Machine()));

    // Start again without changing anything: the next tick halts at once.
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    EXPECT_EQ(Machine().HeadPos(), 3);
    EXPECT_TRUE(script.Shown.empty());
}

TEST_F(RunControlTest, StartDuringARunWithAFaultyProgramKeepsTheRunGoing) {
    StartEndlessWriter(5);
    ASSERT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= 2; }));
    // A copy, because the click below parses another program while this one runs.
    const TCommand before = Machine().Command(0);

    TModalScript script;
    int headWhenShown = -1, headWhenClosed = -1;
    // Runs while the message is open. WaitUntil lets timer events through, so the head can advance
    // three cells before the answer closes the message.
    script.Answer([&](const TModalRequest&) {
        headWhenShown = Machine().HeadPos();
        WaitUntil([&] { return Machine().HeadPos() >= headWhenShown + 3; });
        headWhenClosed = Machine().HeadPos();
        return TModalAnswer{mrOk, {}};
    });
    TypeProgram({"q0 B 1 q0 R", "broken"});
    Form1->Button1->click();

    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("Error in Line 2"));
    EXPECT_GE(headWhenClosed, headWhenShown + 3); // stepped behind the message
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= headWhenClosed + 2; }));
    // The faulty text has two lines; a count of 1 shows that none of it reached the running
    // machine.
    EXPECT_EQ(Machine().CommandCount(), 1);
    EXPECT_EQ(Machine().Command(0).Direction, before.Direction);
    EXPECT_EQ(Machine().Command(0).WriteColor, before.WriteColor);
    Form1->Button2->click();
}

TEST_F(RunControlTest, StopThenStartContinuesOnTheSameCell) {
    StartEndlessWriter(5);
    ASSERT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= 3; }));
    Form1->Button2->click();
    EXPECT_FALSE(Form1->Timer1->Enabled());
    const int head = Machine().HeadPos();
    // Ten intervals of 5, enough for a timer still running to move the head.
    TModalScript::Dwell(50);
    EXPECT_EQ(Machine().HeadPos(), head);

    Form1->Button1->click();
    ASSERT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= head + 1; }));
    Form1->Button2->click();
    // Going on from another cell, or skipping one, would leave a blank among the cells behind the
    // head.
    for (int i = 0; i < Machine().HeadPos(); ++i)
        EXPECT_EQ(Machine().Tape(i), "1") << "cell " << i; // the tape was not reset
    EXPECT_EQ(Machine().State(), "q0");
}

TEST_F(RunControlTest, OverflowIsShownOnceAndThePictureStaysAtTheStepBefore) {
    TModalScript script;
    script.Press(mrOk);
    SetTape("q0", {"1"});
    // Step 1 writes X on cell 0 and moves right, step 2 writes Y on cell 1 and moves back, step 3
    // writes Z on cell 0 and moves left off the tape.
    const QStringList program{"q0 1 X q1 R", "q1 B Y q2 L", "q2 X Z q3 L"};
    TypeProgram(program);
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());

    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("Table Overflow!!"));
    EXPECT_EQ(script.Shown[0].Caption, Application->Title());
    // The overflowing step has been made...
    EXPECT_EQ(Machine().Tape(0), "Z");
    EXPECT_EQ(Machine().State(), "q3");

    // ...but the picture is that of the machine after two steps.
    TMachine before;
    AnsiString message;
    std::vector<AnsiString> lines;
    for (const QString& line : program)
        lines.push_back(line.toStdString());
    // A second machine replays the same program by hand, stopping one step short of the overflow.
    ASSERT_TRUE(before.ParseProgram(lines, message));
    before.ResetTape("q0", {"1"});
    before.Step();
    before.Step();
    EXPECT_EQ(Form1->Image1->Canvas().Surface(), StepPictureOf(before));
    EXPECT_FALSE(Form1->Timer1->Enabled());
}

TEST_F(RunControlTest, ScrollFollowsAHeadWalkingRightAcrossTheRows) {
    QStringList tape;
    for (int i = 0; i < 200; ++i)
        tape << QStringLiteral("1");
    SetTape("q0", tape);
    TypeProgram({"q0 1 1 q0 R"});

    std::vector<std::pair<int, int>> seen; // head, scroll position after each tick
    const TNotifyEvent tick = Form1->Timer1->OnTimer;
    // The form's own handler is called first, so each pair holds the head and the scroll position
    // that this tick left.
    Form1->Timer1->OnTimer = [&](TObject* Sender) {
        tick(Sender);
        seen.emplace_back(Machine().HeadPos(), Form1->ScrollBox1->VertPosition());
    };
    Form1->ScrollBox1->SetVertPosition(500); // the user scrolled; the first step brings it back
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());

    ASSERT_EQ(seen.size(), 201u); // 200 steps and the halting tick
    for (const auto& [head, position] : seen) {
        // A row has 12 cells and is 60 pixels high. Heads 0 to 59 are in rows 0 to 4 and need no
        // scrolling; head 60 opens row 5 and gives 60.
        const int row = head / 12;
        EXPECT_EQ(position, row < 5 ? 0 : 60 * (row - 4)) << "head " << head;
    }
    // Head 200 is in row 16, so the box ends at 60 * 12 = 720.
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 60 * (200 / 12 - 4));
}

} // namespace
