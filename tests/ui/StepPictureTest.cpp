// After every step of a run, the visible picture is exactly the step display
// drawn whole on a blank surface, however little the canvas redrew and
// copied to get there.
#include "UiTestSupport.h"

#include "raster/Canvas.h"
#include "view/TapePicture.h"

#include <functional>
#include <memory>

namespace {

class StepPictureTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Form1->Timer1->SetInterval(1);
    }

    // Runs Program on the timer until it halts or Steps ticks have passed,
    // checking the picture after each tick; BeforeTick may interfere as a
    // user would.
    void RunChecked(const QStringList& Program, int Steps,
                    std::function<void(int Tick)> BeforeTick = {}) {
        TypeProgram(Program);
        TModalScript noQuestions; // a program that does not parse shows its message here
        int ticks = 0;
        const TNotifyEvent tick = Form1->Timer1->OnTimer;
        Form1->Timer1->OnTimer = [&](TObject* Sender) {
            if (BeforeTick)
                BeforeTick(ticks);
            tick(Sender);
            ++ticks;
            ExpectWholeDrawing(ticks);
            if (ticks == Steps)
                Form1->Timer1->SetEnabled(false);
        };
        Form1->Button1->click();
        ASSERT_TRUE(WaitUntil([] { return !Form1->Timer1->Enabled(); }, 120000));
        Form1->Timer1->OnTimer = tick;
        EXPECT_TRUE(noQuestions.Shown.empty()) << noQuestions.Shown[0].Text.toStdString();
        EXPECT_GT(ticks, 1);
    }

    void ExpectWholeDrawing(int Tick) {
        const int width = Form1->Image2->Width(), height = Form1->Image2->Height();
        ComposeStepDisplay(Machine(), width, height, FOps);
        const double ratio = Form1->Image1->devicePixelRatioF();
        // One canvas for every tick: making a whole tape's surface anew each
        // time took most of the test's time at high ratios.
        if (!FBlank || FBlank->ClipRect().Right != width || FBlank->ClipRect().Bottom != height ||
            FBlank->Scale().Ratio() != ratio)
            FBlank = std::make_unique<TCanvas>(width, height, ratio);
        else
            FBlank->Clear();
        FBlank->Draw(FOps);
        if (Form1->Image1->Canvas().Surface() != FBlank->Surface()) {
            ADD_FAILURE() << "tick " << Tick << ", head " << Machine().HeadPos();
            Form1->Timer1->SetEnabled(false);
        }
    }

    static QStringList Cells(int Count, const QString& Cell, const QString& First = {}) {
        QStringList cells;
        if (!First.isEmpty())
            cells << First;
        for (int i = 0; i < Count; ++i)
            cells << Cell;
        return cells;
    }

    // Flips every cell on the way right, walks back to "<", and again.
    const QStringList Sweep = {"0 0 1 0 R", "0 1 0 0 R", "0 B B 1 L",
                               "1 0 0 1 L", "1 1 1 1 L", "1 < < 0 R"};

private:
    TCanvasOps FOps;
    std::unique_ptr<TCanvas> FBlank;
};

TEST_F(StepPictureTest, SweepAcrossTheRowsBothWays) {
    SetTape("1", Cells(150, "0", "<"));
    int lowest = 0;
    RunChecked(Sweep, 2 * 302 + 40, [&](int) {
        lowest = std::max(lowest, Form1->ScrollBox1->VertPosition());
    });
    EXPECT_EQ(lowest, 60 * (150 / 12 - 4)); // followed down to the end of the tape
}

// Texts wider than their cell run into the next one, and a long state runs
// over the marker's wall; redrawing one of them must redraw its neighbours.
TEST_F(StepPictureTest, WideSymbolsAndLongStatesOverlapTheirNeighbours) {
    SetTape("qqqqq", Cells(30, "1", "<"));
    // Wide enough that no line wraps into two, which would not parse.
    Form1->Memo1->resize(600, Form1->Memo1->height());
    RunChecked({"qqqqq < < qqqqq R", "qqqqq 1 WWWW qqqqq R", "qqqqq B 漢字漢字 wwwww L",
                "wwwww WWWW MM wwwww L", "wwwww 漢字漢字 ｶﾅ wwwww L", "wwwww MM M wwwww L",
                "wwwww < < qqqqq R", "qqqqq M WW qqqqq R", "qqqqq ｶﾅ 漢 qqqqq R"},
               200);
}

// Row 49 is the last the surface holds; the marker's floor falls below it.
TEST_F(StepPictureTest, HeadInTheLastRow) {
    SetTape("r", Cells(597, "0", "<"));
    const QStringList program = {"r < < r R", "r 0 0 r R", "r B E l L", "l 0 1 l L",
                                 "l 1 1 l L", "l E E r R", "r 1 1 r R", "r E E l L"};
    // Straight to the last rows without checking, then every step there.
    std::vector<AnsiString> lines;
    for (const QString& line : program)
        lines.push_back(line.toStdString());
    AnsiString message;
    ASSERT_TRUE(Machine().ParseProgram(lines, message));
    while (Machine().HeadPos() < 570)
        ASSERT_EQ(Machine().Step().Outcome, soContinue);
    RunChecked(program, 150);
}

TEST_F(StepPictureTest, NewTapeInTheMiddleOfARun) {
    SetTape("1", Cells(100, "0", "<"));
    // As Set > Table and Start again leave it: the timer off, a new tape
    // painted whole, and the run going on from there.
    RunChecked(Sweep, 300, [this](int Tick) {
        if (Tick == 120 || Tick == 200) {
            Form1->Timer1->SetEnabled(false);
            SetTape("1", Cells(60, "1", "<"));
        }
    });
}

// The step picture is drawn whole right after a new tape's paint, so that
// the first tick of a run is not held up by a whole drawing.
TEST_F(StepPictureTest, FirstStepDrawsOnlyWhatItChanges) {
    SetTape("1", Cells(150, "0", "<"));
    TModalScript::Dwell(20);
    long long drawn = -1;
    RunChecked(Sweep, 2, [&](int Tick) {
        if (Tick != 1)
            return;
        drawn = 0;
        for (const TRect& area : Form1->Image2->Canvas().LastChange())
            drawn += static_cast<long long>(area.Width()) * area.Height();
    });
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 4 * 30 * 60); // a few cells, not the picture
}

TEST_F(StepPictureTest, UserScrollsDuringTheRun) {
    SetTape("1", Cells(150, "0", "<"));
    RunChecked(Sweep, 400, [](int Tick) {
        if (Tick % 50 == 25)
            Form1->ScrollBox1->SetVertPosition((Tick * 37) % 2000);
    });
}

} // namespace
