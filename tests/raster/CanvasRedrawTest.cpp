// A picture drawn over the one before it is redrawn only where the two
// differ; the result must always be the picture drawn whole on a blank
// surface, whatever the two lists are.
#include "files/AnsiCodec.h"
#include "tests/raster/CanvasTestSupport.h"
#include "tests/view/TapeMachines.h"
#include "view/TapePicture.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

constexpr int SurfaceWidth = 200, SurfaceHeight = 150;

// Random pictures: every list starts by setting the brush and the pen, so
// that it draws the same whatever was drawn before it; half of them then
// cover the whole surface first, as the step display does.
class TPictureMaker {
public:
    explicit TPictureMaker(unsigned Seed) : FRandom(Seed) {}

    TCanvasOps Picture(int Count) {
        TCanvasOps ops{TCanvasOp::SetBrush(clWhite, bsSolid), TCanvasOp::MoveTo(0, 0)};
        if (Pick(2))
            ops.push_back(TCanvasOp::Rectangle(0, 0, SurfaceWidth, SurfaceHeight));
        for (int i = 0; i < Count; ++i)
            ops.push_back(Op());
        return ops;
    }

    TCanvasOp Op() {
        switch (Pick(10)) {
        case 0:
            return TCanvasOp::SetBrush(Pick(2) ? clWhite : ColorFromRgb(Pick(256), 90, 30),
                                       Pick(4) ? bsSolid : bsClear);
        case 1:
        case 2:
        case 3: {
            const int x = Coord(SurfaceWidth), y = Coord(SurfaceHeight);
            return TCanvasOp::Rectangle(x, y, x + Pick(60) - 5, y + Pick(40) - 5);
        }
        case 4:
            return TCanvasOp::MoveTo(Coord(SurfaceWidth), Coord(SurfaceHeight));
        case 5:
        case 6:
            return TCanvasOp::LineTo(Coord(SurfaceWidth), Coord(SurfaceHeight));
        default:
            return TCanvasOp::TextOut(Coord(SurfaceWidth), Coord(SurfaceHeight), Text());
        }
    }

    // Changes, inserts or removes Count operations after the first two.
    void Mutate(TCanvasOps& Ops, int Count) {
        for (int i = 0; i < Count; ++i) {
            const int at = 2 + Pick(static_cast<int>(Ops.size()) - 2);
            switch (Pick(4)) {
            case 0:
                Ops.insert(Ops.begin() + at, Op());
                break;
            case 1:
                if (Ops.size() > 3)
                    Ops.erase(Ops.begin() + at);
                break;
            default:
                Ops[at] = Op();
                break;
            }
        }
    }

    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRandom); }

private:
    // Mostly on the surface, sometimes beyond any of its edges.
    int Coord(int Size) { return Pick(Size + 40) - 20; }
    AnsiString Text() {
        static const std::vector<AnsiString> texts = {"0",
                                                      "1",
                                                      "B",
                                                      "q1",
                                                      "WWWWWWWW",
                                                      "",
                                                      "state_with_a_long_name",
                                                      UnicodeToAnsi(u"漢字"),
                                                      UnicodeToAnsi(u"ｶﾅ"),
                                                      "x"};
        return texts[Pick(static_cast<int>(texts.size()))];
    }

    std::mt19937 FRandom;
};

// The pictures' operations carried out one call after the other on a blank
// surface: what drawing them as pictures must give.
QImage DrawnCallByCall(const std::vector<TCanvasOps>& Pictures, double Ratio = 1.0) {
    TCanvas canvas(SurfaceWidth, SurfaceHeight, Ratio);
    for (const TCanvasOps& ops : Pictures) {
        for (const TCanvasOp& op : ops) {
            switch (op.Kind) {
            case TCanvasOpKind::SetBrush:
                canvas.Brush.Color = op.Color;
                canvas.Brush.Style = op.Style;
                break;
            case TCanvasOpKind::Rectangle:
                canvas.Rectangle(op.X1, op.Y1, op.X2, op.Y2);
                break;
            case TCanvasOpKind::MoveTo:
                canvas.MoveTo(op.X1, op.Y1);
                break;
            case TCanvasOpKind::LineTo:
                canvas.LineTo(op.X1, op.Y1);
                break;
            case TCanvasOpKind::TextOut:
                canvas.TextOut(op.X1, op.Y1, op.Text);
                break;
            }
        }
    }
    return canvas.Surface();
}

struct TRedrawCase {
    const char* Name;
    int Changes; // operations changed between the two pictures; -1: unrelated
};

// At the device pixel ratios of common screens too: there a logical pixel
// is several device pixels, or a varying number of them.
class CanvasRedrawTest : public testing::TestWithParam<std::tuple<TRedrawCase, double>> {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(CanvasRedrawTest, SecondPictureEqualsItsWholeDrawing) {
    const auto& [redraw, ratio] = GetParam();
    for (unsigned seed = 1; seed <= 40; ++seed) {
        TPictureMaker maker(seed * 7919 + redraw.Changes);
        const TCanvasOps first = maker.Picture(60);
        TCanvasOps second = first;
        if (redraw.Changes < 0)
            second = maker.Picture(60);
        else
            maker.Mutate(second, redraw.Changes);

        TCanvas canvas(SurfaceWidth, SurfaceHeight, ratio);
        canvas.Draw(first);
        canvas.Draw(second);
        ASSERT_TRUE(canvas.Surface() == DrawnCallByCall({first, second}, ratio)) << "seed " << seed;
        // And once more, so that what was kept after a partial redraw is right too.
        canvas.Draw(first);
        ASSERT_TRUE(canvas.Surface() == DrawnCallByCall({first, second, first}, ratio))
            << "seed " << seed << ", back";
    }
}

INSTANTIATE_TEST_SUITE_P(RandomPairs, CanvasRedrawTest,
                         testing::Combine(testing::Values(TRedrawCase{"SamePicture", 0},
                                                          TRedrawCase{"OneOperation", 1},
                                                          TRedrawCase{"ThreeOperations", 3},
                                                          TRedrawCase{"TwelveOperations", 12},
                                                          TRedrawCase{"Unrelated", -1}),
                                          testing::Values(1.0, 1.25, 1.5, 2.0, 3.0)),
                         [](const auto& Info) {
                             const double ratio = std::get<1>(Info.param);
                             return std::string(std::get<0>(Info.param).Name) + "AtRatio" +
                                    std::to_string(static_cast<int>(ratio * 100));
                         });

class CanvasRedrawAreaTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

// A cleared canvas forgets what it drew and what it copied: the next
// picture starts from the first pen and brush and is drawn whole, and the
// next copy of a whole surface copies every pixel.
TEST_F(CanvasRedrawAreaTest, AClearedCanvasDrawsAndCopiesAsANewOne) {
    const TRect whole{0, 0, SurfaceWidth, SurfaceHeight};
    for (unsigned seed = 1; seed <= 10; ++seed) {
        TPictureMaker maker(seed);
        const TCanvasOps first = maker.Picture(60);
        TCanvasOps second = maker.Picture(60);
        second.erase(second.begin(), second.begin() + 2); // no brush or pen of its own

        TCanvas used(SurfaceWidth, SurfaceHeight, 1.5), fresh(SurfaceWidth, SurfaceHeight, 1.5);
        used.Draw(first);
        used.Clear();
        used.Draw(second);
        fresh.Draw(second);
        ASSERT_TRUE(used.Surface() == fresh.Surface()) << "seed " << seed;

        TCanvas source(SurfaceWidth, SurfaceHeight, 1.5);
        source.Draw(first);
        used.CopyRect(whole, source, whole);
        used.Clear();
        used.CopyRect(whole, source, whole);
        ASSERT_TRUE(used.Surface() == source.Surface()) << "seed " << seed << ", copy";
    }
}

// One step of a machine: the written cell, the old and the new marker with
// their state texts; nothing near the rest of the 389 x 3000 surface.
TEST_F(CanvasRedrawAreaTest, AStepRedrawsOnlyAroundTheWrittenCellAndTheMarkers) {
    TMachine machine = MachineWithHeadAt(40, 20);
    TCanvas canvas(389, 3000);
    TCanvasOps ops;
    ComposeStepDisplay(machine, 389, 3000, ops);
    canvas.Draw(ops);
    ASSERT_EQ(canvas.LastChange().Area(), 389LL * 3000);

    AnsiString message;
    ASSERT_TRUE(machine.ParseProgram({"q 20 wide_text q R"}, message));
    ASSERT_EQ(machine.Step().Outcome, soContinue);
    ComposeStepDisplay(machine, 389, 3000, ops);
    canvas.Draw(ops);
    EXPECT_LE(canvas.LastChange().Count(), 3);
    EXPECT_LT(canvas.LastChange().Area(), 3 * 60 * 60);
    for (const TRect& area : canvas.LastChange()) {
        EXPECT_GE(area.Top, 60); // row 1 only: cells 12 to 23
        EXPECT_LE(area.Bottom, 130);
    }
    TCanvas blank(389, 3000);
    blank.Draw(ops);
    EXPECT_TRUE(canvas.Surface() == blank.Surface());
}

// Whatever else draws on the surface makes the next picture a whole one:
// a partial redraw would leave the stray drawing standing.
TEST_F(CanvasRedrawAreaTest, OtherDrawingInBetweenIsPaintedOver) {
    const TCanvasOps picture =
        ComposeStepDisplay(MachineWithHeadAt(30, 5), SurfaceWidth, SurfaceHeight);
    TCanvas stranger(SurfaceWidth, SurfaceHeight);
    stranger.Brush.Color = clBlack;
    stranger.Rectangle(0, 0, SurfaceWidth, SurfaceHeight);
    const std::vector<std::pair<const char*, std::function<void(TCanvas&)>>> strays = {
        {"Rectangle", [](TCanvas& C) { C.Rectangle(100, 100, 140, 140); }},
        {"LineTo",
         [](TCanvas& C) {
             C.MoveTo(0, 149);
             C.LineTo(199, 0);
         }},
        {"TextOut", [](TCanvas& C) { C.TextOut(150, 120, "stray"); }},
        {"CopyRect",
         [&](TCanvas& C) {
             C.CopyRect({0, 0, 50, 50}, stranger, {0, 0, 50, 50});
         }},
        {"Enlarge", [](TCanvas& C) { C.Enlarge(SurfaceWidth, SurfaceHeight + 60); }},
    };
    for (const auto& [name, stray] : strays) {
        TCanvas canvas(SurfaceWidth, SurfaceHeight);
        canvas.Draw(picture);
        stray(canvas);
        canvas.Draw(picture);
        TCanvas blank(canvas.Surface().width(), canvas.Surface().height());
        blank.Draw(picture);
        EXPECT_TRUE(canvas.Surface() == blank.Surface()) << name;
    }
}

// The copy of a whole surface onto one that holds the source's previous
// picture moves only the change, and any other change on either side makes
// it a whole copy again.
TEST_F(CanvasRedrawAreaTest, CopiesFollowTheSourceAfterEveryKindOfChange) {
    for (const double ratio : {1.0, 1.5}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        TPictureMaker maker(4242);
        TCanvas hidden(SurfaceWidth, SurfaceHeight, ratio),
            visible(SurfaceWidth, SurfaceHeight, ratio), other(SurfaceWidth, SurfaceHeight, ratio);
        other.Draw(maker.Picture(40));
        TCanvasOps ops = maker.Picture(60);
        const TRect all = visible.ClipRect();
        const auto copyAndCheck = [&](const char* What) {
            visible.CopyRect(all, hidden, all);
            EXPECT_TRUE(visible.Surface() == hidden.Surface()) << What;
        };
        hidden.Draw(ops);
        copyAndCheck("first copy");
        int partial = 0;
        for (int round = 0; round < 20; ++round) {
            maker.Mutate(ops, 2);
            hidden.Draw(ops);
            copyAndCheck("after a small change");
            partial += visible.LastChange().Area() < SurfaceWidth * SurfaceHeight;
        }
        EXPECT_GT(partial, 0); // the partial copy was taken

        copyAndCheck("with nothing changed");
        maker.Mutate(ops, 1);
        hidden.Draw(ops);
        visible.Rectangle(10, 10, 190, 140);
        copyAndCheck("after drawing on the destination");
        maker.Mutate(ops, 1);
        hidden.Draw(ops);
        maker.Mutate(ops, 1);
        hidden.Draw(ops);
        copyAndCheck("after two changes of the source");
        visible.CopyRect(all, other, all);
        maker.Mutate(ops, 1);
        hidden.Draw(ops);
        copyAndCheck("after a copy from another source");
    }
}

// More distinct texts than the stamp cache keeps, over several pictures on
// two canvases, as when Set > Table gives one new tape after another: the
// cache starts over between pictures, never under one being drawn, and a
// picture kept for comparison never draws with a stamp freed since.
TEST_F(CanvasRedrawAreaTest, MoreTextsThanTheCacheKeepsAcrossPictures) {
    TCanvas hidden(389, 3000), visible(389, 3000);
    const TRect all = visible.ClipRect();
    const std::uint64_t generation = TextStampGeneration();
    for (int picture = 0; picture < 9; ++picture) {
        TMachine machine;
        std::vector<AnsiString> cells;
        for (int i = 0; i < TMachine::MaxCells - 1; ++i)
            cells.push_back("t" + std::to_string(picture) + "_" + std::to_string(i));
        ASSERT_TRUE(machine.ResetTape("s" + std::to_string(picture), cells));
        TCanvasOps ops = ComposeStepDisplay(machine, 389, 3000);
        hidden.Draw(ops);
        visible.CopyRect(all, hidden, all);
        // A small change that overlaps kept texts: the redraw stamps them again.
        ops[3] = TCanvasOp::Rectangle(10, 10, 200, 40);
        hidden.Draw(ops);
        visible.CopyRect(all, hidden, all);
        TCanvas blank(389, 3000);
        blank.Draw(ops);
        ASSERT_TRUE(visible.Surface() == blank.Surface()) << "picture " << picture;
    }
    EXPECT_GT(TextStampGeneration(), generation);
}

} // namespace
