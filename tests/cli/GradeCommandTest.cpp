// quintape-run grading a class: the teacher's tests file, a reference with
// random tapes, the usage errors of the grading options, and the same
// output with any number of jobs.
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TestFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <regex>
#include <string>

#ifndef QUINTAPE_EXAMPLES_DIR
#error "QUINTAPE_EXAMPLES_DIR must name the examples folder"
#endif

namespace {

// Grades programs by handing argument lists to RunQuintapeRun and matching the exit status and the
// two captured streams. The shipped example is graded first, as text and as JSON. The other tests
// share a fixture that builds a fresh folder for each of them: a reference machine, a tests file
// and a class of forty small machines whose behaviour is known by hand. The usage cases reuse that
// folder, adding faulty inputs beside it.
const QString ExampleTests = QStringLiteral(QUINTAPE_EXAMPLES_DIR "/grading/unary_addition.tests");
const QString ExampleProgram = QStringLiteral(QUINTAPE_EXAMPLES_DIR "/unary_addition.txt");

// Positions and points below follow the order of the tests in the example file, so reordering it
// there breaks this test.
TEST(GradeCommand, TheExampleTestsFileGradesTheExample) {
    const TCommandRun text = RunQuintapeRun({"--tests", ExampleTests, ExampleProgram});
    EXPECT_EQ(text.Status, ExitPassed) << text.Out << text.Err;
    EXPECT_NE(text.Out.find("unary_addition.txt      twenty symbols  pass: "),
              std::string::npos)
        << text.Out;

    const TCommandRun json =
        RunQuintapeRun({"--tests", ExampleTests, "--format", "gradescope", ExampleProgram});
    EXPECT_EQ(json.Status, ExitPassed) << json.Err;
    // Output that is not a JSON object gives an empty one here, so the score reads as 0 and the
    // next check fails.
    const QJsonObject results = QJsonDocument::fromJson(QByteArray::fromStdString(json.Out)).object();
    EXPECT_EQ(results["score"].toDouble(), 5) << json.Out;
    const QJsonArray tests = results["tests"].toArray();
    ASSERT_EQ(tests.size(), 4) << json.Out;
    EXPECT_EQ(tests[2].toObject()["name"].toString(), "twenty symbols");
    EXPECT_EQ(tests[2].toObject()["max_score"].toDouble(), 2);
    EXPECT_EQ(tests[3].toObject()["visibility"].toString(), "hidden");
}

// Binary + 1, lowest digit first, and the same with the carry lost after
// the second digit.
const std::string Increment = "*state: f\nf 1 0 c R\nf 0 1 h R\nf B 1 h R\n"
                              "c 1 0 c R\nc 0 1 h R\nc B 1 h R\n";
// On tape 11 the reference writes 0, 0 and then 1 on the blank, giving 001 in 3 steps; this one
// stops at the second 1, giving 01 in 2 steps. The two differ only on tapes that begin with 11.
const std::string OffByOne = "*state: f\nf 1 0 c R\nf 0 1 h R\nf B 1 h R\n"
                             "c 1 1 h R\nc 0 1 h R\nc B 1 h R\n";
// Steps right over digits and back left from the blank without changing a cell. It has no *state:
// line, so the tests that use it take the start state from a tests file.
const std::string Looping = "f 1 1 f R\nf B B f L\nf 0 0 f R\n";

// The reports less the time each run took, which no two runs share.
std::string WithoutTimes(const std::string& Report) {
    // Only the digits go: time="0.004" becomes time="-", and the JSON key is kept the same way, so
    // a missing time field still shows as a difference.
    static const std::regex times(R"(("time": |time=")[0-9.]+)");
    return std::regex_replace(Report, times, "$1-");
}

class ClassFolderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WriteBytes(Folder.PathOf("teacher.txt"), Increment));
        ASSERT_NO_FATAL_FAILURE(
            WriteBytes(Folder.PathOf("hw.tests"), "state: f\ntest: zero\ntape: 0\nresult: 1\n"
                                                  "test: carry\ntape: 11\nresult: 001\npoints: 2\n"
                                                  "test: hidden\ntape: 1\nresult: 01\nhidden: yes\n"));
        // The students get a folder of their own, so that grading it does not take in teacher.txt
        // or the files a test adds beside it.
        QDir(Folder.Dir.path()).mkdir("class");
        // Students of every kind, more of them than jobs.
        const std::string kinds[] = {Increment, OffByOne, Looping, "f 1 0\n", "\xFF\xFE\x00"};
        // The kind is the number modulo 5, which the tests rely on: s01 is OffByOne and s02 is
        // Looping. Two-digit names make name order and number order agree.
        for (int i = 0; i < 40; ++i)
            ASSERT_NO_FATAL_FAILURE(WriteBytes(
                Folder.PathOf(QStringLiteral("class/s%1.txt").arg(i, 2, 10, QLatin1Char('0'))),
                kinds[i % 5]));
    }
    QString Path(const char* Name) const { return Folder.PathOf(QString::fromUtf8(Name)); }
    TTestFolder Folder;
};

TEST_F(ClassFolderTest, AReferenceWithRandomTapesFindsThePlantedOffByOne) {
    const TCommandRun run =
        RunQuintapeRun({"--tests", Path("hw.tests"), "--reference", Path("teacher.txt"),
                        "--random", "200", "--seed", "7", Path("class/s01.txt")});
    // The carry test on tape 11 fails this student by itself, so the status says nothing about the
    // random tapes; the two texts below do.
    EXPECT_EQ(run.Status, ExitFailed) << run.Err;
    EXPECT_NE(run.Out.find("200 random tapes (seed 7)"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("the shortest first: tape 11: the reference halts after 3 steps with "
                           "001, this machine halts after 2 steps with 01; tape 110: "),
              std::string::npos)
        << run.Out;
}

TEST_F(ClassFolderTest, ALoopIsReportedWithItsCycle) {
    // On the first test's tape, 0, the machine steps right to the blank and back left, so step 2
    // repeats step 0.
    const TCommandRun run = RunQuintapeRun({"--tests", Path("hw.tests"), Path("class/s02.txt")});
    EXPECT_NE(run.Out.find("loops forever: the configuration of step 0 comes back at step 2"),
              std::string::npos)
        << run.Out;
}

TEST_F(ClassFolderTest, AnyNumberOfJobsGivesTheSameOutput) {
    for (const char* format : {"text", "json", "junit", "gradescope", "csv", "tap"}) {
        // The round with tests gives no --seed, so it also needs every run to draw the same random
        // tapes.
        for (const bool tests : {false, true}) {
            SCOPED_TRACE(std::string(format) + (tests ? " with tests" : ""));
            QStringList arguments{"--format", format, Path("class")};
            if (tests)
                arguments << "--tests" << Path("hw.tests") << "--reference" << Path("teacher.txt")
                          << "--random" << "20";
            const TCommandRun one = RunQuintapeRun(QStringList{"-j", "1"} + arguments);
            EXPECT_EQ(one.Status, ExitFailed) << one.Err;
            // Without this, runs that print nothing would compare equal.
            EXPECT_NE(one.Out, "");
            for (const char* jobs : {"2", "5"}) {
                const TCommandRun many = RunQuintapeRun(QStringList{"-j", jobs} + arguments);
                EXPECT_EQ(many.Status, one.Status);
                EXPECT_EQ(WithoutTimes(many.Out), WithoutTimes(one.Out)) << "-j " << jobs;
                EXPECT_EQ(many.Err, one.Err);
            }
        }
    }
}

struct TUsageCase {
    const char* Name;
    QStringList Arguments; // "%" stands for a file of the class folder's test
    const char* Err;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TUsageCase; otherwise a case is printed as raw bytes.
void PrintTo(const TUsageCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class GradeUsageTest : public ClassFolderTest, public testing::WithParamInterface<TUsageCase> {};

TEST_P(GradeUsageTest, IsAUsageError) {
    ASSERT_NO_FATAL_FAILURE(WriteBytes(Path("faulty.tests"), "state: f\ntest: a\nexpect: 1\n"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(Path("noresult.tests"), "state: f\ntest: a\ntape: 1\n"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(Path("loops.txt"), Looping));
    QStringList arguments;
    for (QString argument : GetParam().Arguments)
        arguments << (argument.startsWith(u'%') ? Folder.PathOf(argument.mid(1)) : argument);
    const TCommandRun run = RunQuintapeRun(arguments);
    EXPECT_EQ(run.Status, ExitUsage) << run.Out;
    EXPECT_NE(run.Err.find(GetParam().Err), std::string::npos) << run.Err;
    // Even a fault found by running the reference must come before any of the report is written.
    EXPECT_EQ(run.Out, "");
}

// Each expected text is a part of the message starting at the file's name at the earliest, so the
// temporary folder's path does not matter. Case names become test names: keep them unique, of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradeUsageTest,
    testing::Values(
        TUsageCase{"FaultyTestsFile", {"--tests", "%faulty.tests", "%class"},
                   "faulty.tests:3: unknown key 'expect'"},
        TUsageCase{"MissingTestsFile", {"--tests", "%none.tests", "%class"}, "none.tests"},
        TUsageCase{"NoResultNoReference", {"--tests", "%noresult.tests", "%class"},
                   "noresult.tests:2: test 'a' has no result: line, and no --reference gives one"},
        TUsageCase{"ReferenceLoops",
                   {"--tests", "%noresult.tests", "--reference", "%loops.txt", "%class"},
                   "loops.txt: the reference on test 'a' (line 2) loops forever"},
        TUsageCase{"RandomWithoutReference", {"--random", "10", "%class"},
                   "--random needs --reference"},
        TUsageCase{"RandomWithoutAlphabet",
                   {"--reference", "%teacher.txt", "--random", "10", "%class"},
                   "--random needs the symbols of its tapes"},
        TUsageCase{"NoJobs", {"-j", "0", "%class"}, "-j wants a whole number of at least 1"},
        TUsageCase{"TestsOfARun", {"--tests", "%hw.tests", "--state", "f", "%teacher.txt"},
                   "--tests, --reference and --random grade files"},
        TUsageCase{"UnknownFormat", {"--format", "xlsx", "%class"}, "unknown format 'xlsx'"}),
    [](const testing::TestParamInfo<TUsageCase>& Info) { return Info.param.Name; });

} // namespace
