// What a teacher grading a class folder relies on: verdicts compared cell by
// cell, every path accounted for, the messages and warnings that say what a
// student did, reports for CI that keep their names, and write errors that
// never pass for success.
#include "cli/Check.h"
#include "cli/Output.h"
#include "cli/Reports.h"
#include "files/SystemFile.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TestFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Writes small programs into a temporary folder, grades them, and checks verdicts, messages, exit
// statuses and the text, JSON and JUnit reports. Some tests call CheckFile on what TProgramReader
// read and look at the report structure; others run the whole command through RunQuintapeRun or
// RunCommand and search its output. GradingTest supplies the folder and the Write helper, and the
// parameterised suites build on it. A program must be written before it is graded, and its line
// order matters, because expected messages quote line numbers.
bool Contains(const std::string& Text, const std::string& Part) {
    return Text.find(Part) != std::string::npos;
}

// Text that does not parse fails the test but still returns, as an empty array; callers that index
// the result check its size first.
QJsonArray JsonReports(const TCommandRun& Run) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(Run.Out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << Run.Out;
    return document.array();
}

// Keeps the cells apart, so "#","10" and "#","1","0" stay different. A value that is no array
// gives an empty list.
QStringList Strings(const QJsonValue& Value) {
    QStringList list;
    for (const QJsonValue& item : Value.toArray())
        list << item.toString();
    return list;
}

// GoogleTest makes a new fixture object for each test, so files from one test are not seen by the
// next.
class GradingTest : public testing::Test {
protected:
    QString Write(const QString& Name, const std::string& Bytes) {
        const QString path = Folder.PathOf(Name);
        WriteBytes(path, Bytes);
        return path;
    }
    TTestFolder Folder;
};

// The student writes the two-character symbol 10 into one cell: the tape
// holds # and 10, two cells, never the three of #10.
TEST_F(GradingTest, ACellOfTwoCharactersIsNoTwoCells) {
    // A row reads state, symbol read, symbol written, next state, direction. From #1 the first
    // step keeps # and moves right, the second writes 10 over the 1 and halts.
    const QString file = Write("multi.txt", "*state: a\n*tape: #1\n*result: #10\n"
                                            "a # # a R\na 1 10 h R\n");
    const TCommandRun text = RunQuintapeRun({file});
    EXPECT_EQ(text.Status, ExitFailed) << text.Out;
    // Joined without commas both sides would read #10, so the message has to separate the cells.
    EXPECT_TRUE(Contains(text.Out, "wrong result: got #,10, expected #,1,0 (2 steps)")) << text.Out;

    const QJsonArray reports = JsonReports(RunQuintapeRun({"--format", "json", file}));
    ASSERT_EQ(reports.size(), 1);
    const QJsonObject report = reports[0].toObject();
    EXPECT_EQ(report["verdict"].toString(), "wrong");
    EXPECT_EQ(Strings(report["final"]), (QStringList{"#", "10"}));
    EXPECT_EQ(Strings(report["expected"]), (QStringList{"#", "1", "0"}));
}

// Tape and Result are taken a character to a cell, so "11" means two cells.
struct TCellCase {
    const char* Name;
    const char* Program; // after *state: a, *tape: and *result:
    const char* Tape;
    const char* Result;
    TVerdict Verdict;
};

class CellComparison : public GradingTest, public testing::WithParamInterface<TCellCase> {};

TEST_P(CellComparison, Verdict) {
    const TCellCase& c = GetParam();
    const std::string text = std::string("*state: a\n*tape: ") + c.Tape + "\n*result: " + c.Result +
                             "\n" + c.Program;
    const TFileReport report = CheckFile(TProgramReader().Read(Write("t.txt", text)), 1000);
    ASSERT_EQ(report.Tapes.size(), 1u);
    // Comparing the keys as text makes a failure name both verdicts.
    EXPECT_EQ(VerdictKey(report.Tapes[0].Verdict), std::string(VerdictKey(c.Verdict)))
        << report.Tapes[0].Message.toStdString();
}

// JoinedTextAlikeButCellsDiffer writes 11 into a single cell where the result wants two cells of
// 1. BlankInsideCounts and BlankIsNoSymbol run the same program, which ends with the cells B,1: a
// blank before the last symbol counts, so "B1" passes and "1" is wrong. Blanks after the last
// symbol are dropped, so "1BB" equals "1" and a tape with only a written blank equals an empty
// result. The case names become test names, which GoogleTest wants unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellComparison,
    testing::Values(
        TCellCase{"SameCells", "a 1 1 a R\na B 1 h L\n", "11", "111", TVerdict::Pass},
        TCellCase{"JoinedTextAlikeButCellsDiffer", "a 1 11 h R\n", "1", "11", TVerdict::Wrong},
        TCellCase{"CommaCellIsOneCell", "a 1 , h R\n", "1", ",", TVerdict::Pass},
        TCellCase{"BlanksAtTheResultsEndAreNoCells", "a 1 1 h R\n", "1", "1BB", TVerdict::Pass},
        TCellCase{"BlankInsideCounts", "a 1 B a R\na B 1 h R\n", "1", "B1", TVerdict::Pass},
        TCellCase{"WrittenBlankLeavesNoCell", "a 1 B h R\n", "1", "", TVerdict::Pass},
        TCellCase{"BlankIsNoSymbol", "a 1 B a R\na B 1 h R\n", "1", "1", TVerdict::Wrong},
        TCellCase{"WideCharacterIsOneCell", "a 1 \xe3\x81\x82 h R\n", "1", "\xe3\x81\x82",
                  TVerdict::Pass}),
    [](const testing::TestParamInfo<TCellCase>& info) { return info.param.Name; });

// Every path given is in the report, in a folder's name order, its
// subfolders' files where their names come; what is missing or unreadable
// is a verdict, and the batch goes on.
TEST_F(GradingTest, EveryPathIsAccountedFor) {
    // The 1 is kept, then the blank to its right becomes 1 and the machine halts, giving the
    // expected 11.
    const std::string pass = "*state: a\n*tape: 1\n*result: 11\na 1 1 a R\na B 1 h L\n";
    // The folders are made first, for the files written into them below. The folder "empty" stays
    // without files on purpose.
    QDir(Folder.Dir.path()).mkpath("class/b_group/inner");
    QDir(Folder.Dir.path()).mkpath("only_folders/sub");
    QDir(Folder.Dir.path()).mkpath("empty");
    Write("class/a.txt", pass);
    // The extension is in capitals and the file must still be taken as a program.
    Write("class/b_group/inner/deep.TXT", pass);
    Write("class/b_group/z.txt", pass);
    Write("class/c.txt", pass);
    // A file of another type found in a folder gets no report at all, unlike a path named on the
    // command line.
    Write("class/notes.md", "not a program");
    Write("class/.hidden.txt", pass);
    Write("only_folders/sub/x.txt", pass);
#ifndef _WIN32
    // A name from a Windows zip: Shift-JIS bytes, no UTF-8.
    const std::string sjisName = PathBytes(Folder.PathOf("class")) + "/d_\x93\xfa\x96\x7b.txt";
    {
        // The name is opened by its raw bytes, since Write takes a QString.
        std::FILE* file = std::fopen(sjisName.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(pass.c_str(), file);
        std::fclose(file);
    }
    // This link points back to its own folder. Following it would list the same files again under
    // loop/, and the expected list has none of those.
    ASSERT_EQ(::symlink(".", PathBytes(Folder.PathOf("class/b_group/loop")).c_str()), 0);
    // A link to itself cannot be opened, and it must appear as unreadable instead of being
    // dropped.
    ASSERT_EQ(::symlink("e_self.txt", PathBytes(Folder.PathOf("class/e_self.txt")).c_str()), 0);
#endif
    const TCommandRun run = RunQuintapeRun({Folder.PathOf("class"), Folder.PathOf("missing.txt"),
                                            Folder.PathOf("only_folders"), Folder.PathOf("empty"),
                                            "--format", "json"});
    // The programs that can be read all pass, so the failed status comes from the paths that could
    // not be graded.
    EXPECT_EQ(run.Status, ExitFailed) << run.Err;
    const QJsonArray reports = JsonReports(run);
    QStringList seen;
    for (const QJsonValue& value : reports) {
        const QJsonObject report = value.toObject();
        // Paths are made relative to the temporary folder, whose own name differs from run to run.
        seen << QDir(Folder.Dir.path()).relativeFilePath(report["file"].toString()) + u' ' +
                    report["verdict"].toString();
    }
    // b_group sorts between a.txt and c.txt, and its subfolder inner comes before z.txt.
    QStringList expected = {"class/a.txt pass", "class/b_group/inner/deep.TXT pass",
                            "class/b_group/z.txt pass", "class/c.txt pass"};
#ifndef _WIN32
    // Bytes that are no UTF-8 are shown as \x and two capital hex digits; the last byte, 0x7b, is
    // plain ASCII and shows as {.
    expected << "class/d_\\x93\\xFA\\x96{.txt pass"
             << "class/e_self.txt unreadable";
#endif
    // Paths from the command line keep the order they were given in, and the missing one does not
    // stop those after it.
    expected << "missing.txt missing"
             << "only_folders/sub/x.txt pass"
             << "empty no-programs";
    EXPECT_EQ(seen, expected) << run.Out;
    // The hidden file is left out, and said to be.
    EXPECT_TRUE(Contains(run.Err, "left out 1 hidden file or folder")) << run.Err;
    // The note goes to the error output, so the standard output still parses as JSON.
    EXPECT_TRUE(Contains(run.Err, ".hidden.txt")) << run.Err;
}

#ifndef _WIN32
TEST(ProgramPathBytes, SurviveTheTripThroughText) {
    // Mixes invalid bytes with a valid three-byte character, so both kinds must survive side by
    // side in one name.
    const std::string bytes = "a/\x93\xfa\x96\x7b/\xe3\x81\x82\xff.txt";
    const QString path = PathFromBytes(bytes);
    // The round trip must be exact, or the file could no longer be opened by the name it was found
    // under.
    EXPECT_EQ(PathBytes(path), bytes);
    // The shown form escapes only the invalid bytes and leaves the valid character as it is.
    EXPECT_EQ(ShownPath(path), QString::fromUtf8("a/\\x93\\xFA\\x96{/\xe3\x81\x82\\xFF.txt"));
    EXPECT_EQ(PathBytes(QStringLiteral("plain/ok.txt")), "plain/ok.txt");
}
#endif

// What the teacher reads: the true cause beside the parser's message.
struct TMessageCase {
    const char* Name;
    std::string Bytes;
    const char* Message; // a part of the first report's message
};

class TeacherMessages : public GradingTest, public testing::WithParamInterface<TMessageCase> {};

TEST_P(TeacherMessages, SayWhatTheStudentDid) {
    const TFileReport report =
        CheckFile(TProgramReader().Read(Write("s.txt", GetParam().Bytes)), 1000);
    // A file that does not parse still yields a report to carry the message, so an empty list is a
    // failure here.
    ASSERT_FALSE(report.Tapes.empty());
    EXPECT_TRUE(report.Tapes[0].Message.contains(QString::fromUtf8(GetParam().Message)))
        << report.Tapes[0].Message.toStdString();
}

const std::string Checks = "*state: a\n*tape: 1\n*result: 11\n";

INSTANTIATE_TEST_SUITE_P(
    Causes, TeacherMessages,
    testing::Values(
        TMessageCase{"TabBetweenFields", Checks + "a 1 1 a R\na\tB 1 h L\n",
                     "Error in Line 5 (line 5: the state is a followed by U+0009 CHARACTER "
                     "TABULATION followed by B; only a plain space separates fields)"},
        TMessageCase{"IdeographicSpace", Checks + "a\xe3\x80\x80" "1 1 a R\n",
                     "Error in Line 4 (line 4: the state is a followed by U+3000 IDEOGRAPHIC "
                     "SPACE followed by 1"},
        TMessageCase{"NoBreakSpace", Checks + "a 1\xc2\xa0" "1 a R\n",
                     "U+00A0 NO-BREAK SPACE"},
        TMessageCase{"DoubledLineBreaks", Checks + "a 1 1 a R\r\r\na B 1 h L\r\r\n",
                     "Error in Line 5 (line 5 is empty: the file ends its lines in more than one "
                     "way"},
        TMessageCase{"EmptyLine", Checks + "a 1 1 a R\n\na B 1 h L\n",
                     "Error in Line 5 (line 5 is empty)"},
        TMessageCase{"SpaceInTapeKey", "*state: a\n* tape: 1\n*result: 11\na 1 1 a R\n",
                     "line 2 reads \"* tape: 1\": write *tape: at the very start of the line"},
        TMessageCase{"CapitalStateKey", "*State: a\n*tape: 1\n*result: 11\na 1 1 a R\n",
                     "no *state: line names the initial state; line 1 reads \"*State: a\""},
        TMessageCase{"LongTapeLineWraps", "*state: a\n*tape: 111111111111\n*result: 1\na 1 1 a R\n",
                     "Error in Line 3 (line 2 is wider than the program box and wraps: the row it "
                     "wraps into is no comment"},
        TMessageCase{"OverflowAtTheLeft", Checks + "a 1 1 a L\n",
                     "Table Overflow!! (the head moved left from cell 0, the left end of the "
                     "tape)"},
        TMessageCase{"OverflowAtTheRight", Checks + "a 1 1 a R\na B 1 a R\n",
                     "Table Overflow!! (the tape reached its 600 cells at its right end)"}),
    [](const testing::TestParamInfo<TMessageCase>& info) { return info.param.Name; });

TEST_F(GradingTest, TheLengthLimitIsExplained) {
    // The 3 lines of Checks and 700 instruction rows make the 703 lines the message reports, over
    // the limit of 599.
    std::string text = Checks;
    for (int i = 0; i < 700; ++i)
        text += "a 1 1 a R\n";
    const TFileReport report = CheckFile(TProgramReader().Read(Write("long.txt", text)), 1000);
    EXPECT_EQ(report.Tapes.at(0).Message,
              "Gragram Length Too Large!! (a program has at most 599 rows of the program box, "
              "comment lines and the rows of wrapped lines counted; this file has 703 lines)");
}

// The warnings never change a verdict, and each format carries them.
TEST_F(GradingTest, WarningsInEveryFormat) {
    const QString file = Write("warned.txt", "*state: a\n*tape: 1\n*result: 11\n*state: b\n"
                                             "a 1 1 a R extra\na B 1 h r\na B 0 h L\n");
    const TCommandRun text = RunQuintapeRun({file});
    EXPECT_EQ(text.Status, ExitPassed) << text.Out;
    for (const char* part :
         {"  warning: a second *state: line, b (line 1 has a)",
          "  warning: more than five fields; what follows the direction is ignored: extra",
          "  warning: the direction is r, not R or L; it moves left",
          "  warning: a second instruction for state a reading B; the one on line 6 comes first "
          "and wins",
          "; 4 warnings\n"})
        EXPECT_TRUE(Contains(text.Out, part)) << part << " in\n" << text.Out;

    const QJsonArray reports = JsonReports(RunQuintapeRun({"--format", "json", file}));
    ASSERT_EQ(reports.size(), 1);
    const QJsonArray warnings = reports[0].toObject()["warnings"].toArray();
    ASSERT_EQ(warnings.size(), 4);
    EXPECT_EQ(warnings[2].toObject()["line"].toInt(), 6);
    EXPECT_EQ(warnings[2].toObject()["text"].toString(),
              "the direction is r, not R or L; it moves left");

    const TCommandRun junit = RunQuintapeRun({"--format", "junit", file});
    EXPECT_TRUE(Contains(junit.Out, "<system-out>")) << junit.Out;
    EXPECT_TRUE(Contains(junit.Out, "warning: line 6: the direction is r, not R or L")) << junit.Out;
}

// CI follows a test case by its name: the same whether the program parses
// or not; Jenkins must not split the class name at ".txt"; what cannot be
// run is an error, a wrong end a failure, and both carry their tapes.
TEST_F(GradingTest, JunitCasesKeepTheirNames) {
    // The second row has no direction, so this version does not parse.
    const QString file = Write("alice.v2.txt", Checks + "a 1 1 a R\na B 1 h\n");
    const TCommandRun broken = RunQuintapeRun({"--format", "junit", file});
    // The same path is written again, so both runs must give the same test and class names. This
    // version parses but writes 0, ending in 10 where 11 is expected.
    Write("alice.v2.txt", Checks + "a 1 1 a R\na B 0 h L\n");
    const TCommandRun wrong = RunQuintapeRun({"--format", "junit", file});
    const std::string name = "name=\"tape 1\"";
    // The extension is dropped and dots become underscores through the whole path, so alice.v2
    // turns into alice_v2 and no dot is left to split at.
    const std::string classname =
        "classname=\"" +
        QDir::toNativeSeparators(Folder.PathOf("alice.v2")).replace(u'.', u'_').toStdString() + "\"";
    for (const TCommandRun* run : {&broken, &wrong}) {
        EXPECT_TRUE(Contains(run->Out, name)) << run->Out;
        EXPECT_TRUE(Contains(run->Out, classname)) << run->Out;
        EXPECT_TRUE(Contains(run->Out, " time=\"")) << run->Out;
    }
    EXPECT_TRUE(Contains(broken.Out, "<error type=\"parse-error\"")) << broken.Out;
    EXPECT_TRUE(Contains(broken.Out, "errors=\"1\"")) << broken.Out;
    EXPECT_TRUE(Contains(wrong.Out, "<failure type=\"wrong\"")) << wrong.Out;
    EXPECT_TRUE(Contains(wrong.Out, "expected: 11\ngot:      10 after 2 steps\n")) << wrong.Out;
}

TEST(ReportColumns, CountCharacterCellsNotCharacters) {
    EXPECT_EQ(DisplayWidth(QStringLiteral("abc")), 3);
    // Two wide characters take two columns each and ".txt" takes four.
    EXPECT_EQ(DisplayWidth(QString::fromUtf8("\xe5\xad\xa6\xe7\x94\x9f.txt")), 8); // 学生.txt
    EXPECT_EQ(DisplayWidth(QString::fromUtf8("e\xcc\x81")), 1); // e and a combining accent
    // The character fills two of the four columns, so only two spaces are added.
    EXPECT_EQ(PadToWidth(QString::fromUtf8("\xe5\xad\xa6"), 4), QString::fromUtf8("\xe5\xad\xa6  "));
    EXPECT_EQ(Counted(1, "step", "steps"), "1 step");
    EXPECT_EQ(Counted(0, "step", "steps"), "0 steps");
}

TEST_F(GradingTest, TextColumnsStayAlignedAfterWideNames) {
    const std::string pass = Checks + "a 1 1 a R\na B 1 h L\n";
    Write(QString::fromUtf8("\xe5\xad\xa6\xe7\x94\x9f.txt"), pass); // 学生.txt
    Write("ab.txt", pass);
    const TCommandRun run = RunQuintapeRun({Folder.Dir.path()});
    EXPECT_EQ(run.Status, ExitPassed) << run.Out;
    std::vector<int> columns;
    // The tape number between double spaces marks the start of its column. The width of the text
    // before it is measured in display columns, since counting characters would differ for the
    // wide name even when the columns line up.
    for (const QString& line : QString::fromStdString(run.Out).split(u'\n'))
        if (const qsizetype at = line.indexOf(QStringLiteral("  1  ")); at >= 0)
            columns.push_back(DisplayWidth(line.left(at)));
    // Two matching lines are needed before indexing; fewer would mean the marker no longer fits
    // the layout.
    ASSERT_EQ(columns.size(), 2u) << run.Out;
    EXPECT_EQ(columns[0], columns[1]) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "2 files, 2 tapes: 2 passed, 0 failed\n")) << run.Out;
}

#ifndef _WIN32
// A report that could not be written is an error of its own, whatever the
// format, never a success.
TEST_F(GradingTest, AReportIntoAFullDeviceFails) {
    const QString file = Write("p.txt", Checks + "a 1 1 a R\na B 1 h L\n");
    for (const char* format : {"text", "json", "junit"}) {
        // On Linux, writes to /dev/full fail with "No space left". Buffered output may show that
        // only when it is flushed, so the command has to check after its last write.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        std::FILE* err = std::tmpfile();
        // RunCommand takes the streams directly, which lets the test put the full device in place
        // of the standard output.
        const int status = RunCommand({"--format", format, file}, full, err);
        const std::string errors = ReadAll(err);
        std::fclose(full);
        std::fclose(err);
        EXPECT_EQ(status, ExitOutput) << format;
        EXPECT_TRUE(Contains(errors, "cannot write the report: standard output: No space left"))
            << errors;
    }
}

// A report file takes its name only whole; a failed one leaves what the
// name held.
TEST_F(GradingTest, AReportFileIsWholeOrNothing) {
    const QString file = Write("p.txt", Checks + "a 1 1 a R\na B 1 h L\n");
    const QString report = Folder.PathOf("grades.json");
    const TCommandRun run = RunQuintapeRun({"--format", "json", "--output", report, file});
    EXPECT_EQ(run.Status, ExitPassed) << run.Err;
    // With --output the report goes to the file alone.
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(Contains(ReadBytes(report), "\"verdict\": \"pass\""));
    // The exact listing also shows that no temporary file is left beside the report.
    EXPECT_EQ(Folder.Entries(), (QStringList{"grades.json", "p.txt"}));
}
#endif

} // namespace
