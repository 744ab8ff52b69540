// A single run as the command prints it, with and without its trace, and
// its animation.
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TestFolder.h"

#include <QImageReader>
#include <gtest/gtest.h>

namespace {

class RunOutputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WriteBytes(Program, "* appends a 1\na 1 1 a R\na B 1 h L\n"));
    }
    TTestFolder Folder;
    const QString Program = Folder.PathOf("appends.txt");
};

TEST_F(RunOutputTest, TheEndOfTheRun) {
    const TCommandRun run = RunQuintapeRun({"--state", "a", "--tape", "11", Program});
    EXPECT_EQ(run.Status, ExitPassed);
    EXPECT_EQ(run.Out, "outcome: halted\n"
                       "steps:   3\n"
                       "state:   h\n"
                       "head:    cell 1\n"
                       "tape:    111\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(RunOutputTest, EveryStepTraced) {
    const TCommandRun run = RunQuintapeRun({"--trace", "--state", "a", "--tape", "11", Program});
    EXPECT_EQ(run.Status, ExitPassed);
    EXPECT_EQ(run.Out, "     0  start  state a  [1] 1\n"
                       "     1  a  cell 0  read 1  write 1  move R  -> a   1 [1]\n"
                       "     2  a  cell 1  read 1  write 1  move R  -> a   1 1 [B]\n"
                       "     3  a  cell 2  read B  write 1  move L  -> h   1 [1] 1\n"
                       "outcome: halted\n"
                       "steps:   3\n"
                       "state:   h\n"
                       "head:    cell 1\n"
                       "tape:    111\n");
}

// Symbols of several characters come as cells and go out separated.
TEST_F(RunOutputTest, CellsOfAnyLength) {
    WriteBytes(Program, "a 10 ab a R\na B B h L\n");
    const TCommandRun run = RunQuintapeRun({"--state", "a", "--cells", "10,10", Program});
    EXPECT_EQ(run.Status, ExitPassed);
    EXPECT_NE(run.Out.find("tape:    ab,ab\n"), std::string::npos) << run.Out;
}

// States and symbols are printed as they are, % signs and all.
TEST_F(RunOutputTest, PercentSignsInStatesAndSymbols) {
    WriteBytes(Program, "%3 %2 %1 b%1 R\n");
    const TCommandRun run = RunQuintapeRun({"--trace", "--state", "%3", "--cells", "%2", Program});
    EXPECT_EQ(run.Status, ExitPassed);
    EXPECT_NE(run.Out.find("     1  %3  cell 0  read %2  write %1  move R  -> b%1   %1 [B]\n"),
              std::string::npos)
        << run.Out;
}

// A trace with a step limit prints that many steps and says it stopped.
TEST_F(RunOutputTest, TraceStopsAtTheStepLimit) {
    WriteBytes(Program, "a 1 1 a R\na B 1 a R\n");
    const TCommandRun run =
        RunQuintapeRun({"--trace", "--max-steps", "4", "--state", "a", "--tape", "1", Program});
    EXPECT_EQ(run.Status, ExitFailed);
    EXPECT_NE(run.Out.find("     4  a  cell 3"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("     5  "), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("stopped: the step limit of 4 steps\n"), std::string::npos);
    EXPECT_NE(run.Out.find("outcome: did not halt within 4 steps\n"), std::string::npos);
}

// A machine that comes back to where it was is stopped there, with the
// steps of the loop, also in JSON.
TEST_F(RunOutputTest, ALoopIsToldWithItsCycle) {
    WriteBytes(Program, "a 1 1 a R\na B B a L\n");
    const TCommandRun text = RunQuintapeRun({"--state", "a", "--tape", "1", Program});
    EXPECT_EQ(text.Status, ExitFailed);
    EXPECT_NE(text.Out.find("outcome: loops forever: the configuration of step 0 comes back at "
                            "step 2\n"),
              std::string::npos)
        << text.Out;
    const TCommandRun json =
        RunQuintapeRun({"--format", "json", "--state", "a", "--tape", "1", Program});
    EXPECT_NE(json.Out.find("\"verdict\": \"loops\""), std::string::npos) << json.Out;
    EXPECT_NE(json.Out.find("\"cycle_start\": 0, \"cycle_length\": 2"), std::string::npos)
        << json.Out;
}

// The tape as set, then a frame for every step that went on, or for every
// k-th and the last; each as tall as the furthest the run reached.
TEST_F(RunOutputTest, AnimationFrames) {
    for (const auto& [every, frames] : {std::pair{"1", 4}, std::pair{"2", 3}, std::pair{"5", 2}}) {
        const QString gif = Folder.PathOf(QStringLiteral("run%1.gif").arg(every));
        const TCommandRun run = RunQuintapeRun(
            {"--state", "a", "--tape", "11", "--animation", gif, "--every", every, Program});
        ASSERT_EQ(run.Status, ExitPassed) << run.Err;
        QImageReader reader(gif);
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        EXPECT_EQ(reader.imageCount(), frames) << "every " << every;
        EXPECT_EQ(reader.size(), QSize(389, 70));
    }
}

// A run that never halts gives an animation of at most --max-frames
// frames, the last one its last step's, and says where it stopped.
TEST_F(RunOutputTest, AnimationFramesAreLimited) {
    WriteBytes(Program, "a 1 1 a R\na B B a L\n");
    const QString gif = Folder.PathOf("loop.gif");
    const TCommandRun run = RunQuintapeRun({"--state", "a", "--tape", "1", "--max-steps", "50",
                                            "--max-frames", "3", "--animation", gif, Program});
    EXPECT_EQ(run.Status, ExitFailed);
    QImageReader reader(gif);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), 3);
    EXPECT_NE(run.Err.find("loop.gif: the animation reached its limit of 3 frames at step 2"),
              std::string::npos)
        << run.Err;
}

} // namespace
