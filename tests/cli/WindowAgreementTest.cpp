// The command says what the window would show: the program box's rows go
// to the parser, and the picture at the end of a run is the window's tape
// picture, pixel for pixel.
#include "cli/ProgramReading.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/UiTestSupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

class RowsLikeTheBoxTest : public MainWindowTest, public testing::WithParamInterface<QString> {};

TEST_P(RowsLikeTheBoxTest, TheCommandReadsTheRowsTheWindowsBoxShows) {
    Form1->Memo1->SetText(GetParam());
    const std::vector<QString> shown = Form1->Memo1->Lines(TMachine::MaxCommands);
    std::vector<AnsiString> expected;
    for (const QString& row : shown)
        expected.push_back(UnicodeToAnsi(row.toStdU16String()));

    TProgramFile file;
    TProgramReader().SplitRows(GetParam(), file);
    EXPECT_EQ(file.Rows, expected);
    ASSERT_EQ(file.RowLines.size(), file.Rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RowsLikeTheBoxTest,
    testing::Values(QString(), QStringLiteral("\n"), QStringLiteral("q0 1 X q1 R\n"),
                    QStringLiteral("q0 1 X q1 R\n\n"), QStringLiteral("a\n\nb"),
                    QStringLiteral("* a comment far too wide for the box\nq0 1 X q1 R"),
                    QStringLiteral("q0 1 X q1 R and then some words that wrap"),
                    QStringLiteral("q0\t1\tX\tq1\tR\tand\ttabs\tthat\twrap\ttoo"),
                    QString::fromUtf8("* 日本語のコメントがとても長くて折り返します\nq0 1 X q1 R"),
                    QString::fromUtf8("q0 ⊔ ␣ q1 R with symbols the box's font lacks"),
                    QString(3000, u'x') + QStringLiteral("\nq0 1 X q1 R"), QString(700, u'\n')));

// A tape set with Set > Table and a run started with Start, to its end.
struct TPictureCase {
    const char* Name;
    std::vector<std::string> Program;
    const char* State;
    QStringList Cells;
    int Status; // the command's
};

class PictureLikeTheWindowTest : public MainWindowTest,
                                 public testing::WithParamInterface<TPictureCase> {};

TEST_P(PictureLikeTheWindowTest, ThePngIsTheWindowsTapePicture) {
    const TPictureCase& run = GetParam();
    TTestFolder folder;
    std::string text;
    QStringList program;
    for (const std::string& line : run.Program) {
        text += line + "\n";
        program << QString::fromStdString(line);
    }
    ASSERT_NO_FATAL_FAILURE(WriteBytes(folder.PathOf("program.txt"), text));
    const QString png = folder.PathOf("end.png");
    const TCommandRun command =
        RunQuintapeRun({"--state", run.State, "--cells", run.Cells.join(u','), "--picture", png,
                        folder.PathOf("program.txt")});
    EXPECT_EQ(command.Status, run.Status) << command.Out << command.Err;

    TModalScript script;
    script.Press(mrOk); // "Table Overflow!!"
    SetTape(run.State, run.Cells);
    TypeProgram(program);
    Form1->Timer1->SetInterval(1);
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());

    QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    const QImage& window = Form1->Image1->Canvas().Surface();
    ASSERT_EQ(picture.width(), window.width());
    ASSERT_LE(picture.height(), window.height());
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
              window.copy(0, 0, picture.width(), picture.height()));
    // Below the cut the window shows no symbol and no marker.
    EXPECT_GE(picture.height(),
              RowPitch * (Machine().HeadPos() / GridColumns(window.width())) + 65);
}

const std::vector<std::string> AppendsOne{"a 1 1 a R", "a B 1 h L"};

INSTANTIATE_TEST_SUITE_P(
    Runs, PictureLikeTheWindowTest,
    testing::Values(
        // The picture of the last step that went on.
        TPictureCase{"HaltAfterSteps", AppendsOne, "a", {"1", "1"}, 0},
        // No step went on: the picture Set > Table drew.
        TPictureCase{"HaltAtOnce", AppendsOne, "z", {"1", "1"}, 0},
        // The overflowing step is not drawn: the picture of the step before.
        TPictureCase{"Overflow", {"q0 1 X q1 R", "q1 B Y q2 L", "q2 X Z q3 L"}, "q0", {"1"}, 1},
        // Over several rows of the picture, with symbols of any length.
        TPictureCase{"AcrossRows",
                     {"a 1 ab a R", "a B cde h R"},
                     "a",
                     QStringList{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
                                 "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"},
                     0}),
    [](const testing::TestParamInfo<TPictureCase>& info) { return info.param.Name; });

} // namespace
