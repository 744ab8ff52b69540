// The tape picture of a sample machine drawn the way the main window draws
// it, saved as PNG files next to the test program for a look by eye.
#include "files/AnsiCodec.h"
#include "platform/Image.h"
#include "tests/raster/CanvasTestSupport.h"
#include "view/TapePicture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF;

// 40 cells of digits, words, blanks and Japanese, the head walking right.
TMachine SampleMachine(int Head) {
    const std::u16string texts[] = {u"1",  u"0",      u"",       u"B", u"\u8d64", u"\u9752",
                                    u"ab", u"\u30c6", u"10",     u"x", u"\u9ed2", u"1",
                                    u"",   u"11",     u"\u767d", u"0", u"q",      u"\u3042",
                                    u"1",  u"01",     u"",       u"Z", u"7",      u"\u7dd1",
                                    u"1",  u"0",      u"1",      u"B", u"\u4e00", u"\u30c6\u30fc",
                                    u"ok", u"0",      u"1",      u"",  u"\u8d64", u"9",
                                    u"wW", u"1",      u"\u9752", u"0"};
    std::vector<AnsiString> tape;
    std::set<AnsiString> symbols{"B"};
    for (const auto& text : texts) {
        tape.push_back(UnicodeToAnsi(text));
        if (!tape.back().empty())
            symbols.insert(tape.back());
    }
    const AnsiString state = UnicodeToAnsi(u"\u72b6\u614b1");
    std::vector<AnsiString> program;
    for (const AnsiString& s : symbols)
        program.push_back(state + " " + s + " " + s + " " + state + " R");
    TMachine machine;
    AnsiString message;
    EXPECT_TRUE(machine.ParseProgram(program, message)) << message;
    EXPECT_TRUE(machine.ResetTape(state, tape));
    for (int i = 0; i < Head; ++i)
        EXPECT_EQ(machine.Step().Outcome, soContinue);
    return machine;
}

void Save(const QImage& Image, const QString& Name) {
    const QString path = QDir::current().filePath(Name);
    EXPECT_TRUE(Image.save(path)) << path.toStdString();
}

class TapeRenderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_F(TapeRenderTest, FullPaintThenStepDisplay) {
    TImage image1, image2;
    image1.SetBounds(8, -8, 389, 3000);
    image2.SetBounds(8, -8, 389, 3000);

    TMachine machine = SampleMachine(27);
    ASSERT_EQ(machine.HeadPos(), 27); // column 3 of row 2
    const TFullPaint paint = ComposeFullPaint(machine, image1.Width(), image1.Height());
    ASSERT_EQ(paint.Height, 3000);
    image1.Canvas().Draw(paint.Ops);
    const QImage full = image1.Canvas().Surface();
    Save(full.copy(0, 0, 389, 300), "tape_full_paint.png");

    const TStepResult step = machine.Step();
    ASSERT_EQ(step.Outcome, soContinue);
    ASSERT_TRUE(step.MovedRight);
    image2.Canvas().Draw(ComposeStepDisplay(machine, image2.Width(), image2.Height()));
    const TRect rs = image1.Canvas().ClipRect(), rd = image1.Canvas().ClipRect();
    image1.Canvas().CopyRect(rd, image2.Canvas(), rs);
    const QImage shown = image1.Canvas().Surface();
    Save(shown.copy(0, 0, 389, 300), "tape_step_display.png");
    Save(shown.copy(0, 2700, 389, 300), "tape_step_display_bottom.png");

    EXPECT_TRUE(shown == image2.Canvas().Surface());
    // The marker has moved from cell 27 to cell 28: its apex under each.
    EXPECT_EQ(full.pixel(115, 155), Black);
    EXPECT_EQ(full.pixel(145, 155), White);
    EXPECT_EQ(shown.pixel(115, 155), White);
    EXPECT_EQ(shown.pixel(145, 155), Black);
    // Borders: top and left in both, right and bottom only after the step.
    EXPECT_EQ(full.pixel(388, 100), White);
    EXPECT_EQ(full.pixel(100, 2999), White);
    EXPECT_EQ(shown.pixel(388, 100), Black);
    EXPECT_EQ(shown.pixel(100, 2999), Black);
    // Japanese symbols leave ink in their cells: cell 4 holds a kanji.
    int ink = 0;
    for (int y = 11; y < 29; ++y)
        for (int x = 131; x < 159; ++x)
            ink += full.pixel(x, y) == Black;
    EXPECT_GT(ink, 20);
}

} // namespace
