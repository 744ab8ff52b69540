// The grading formats read back as their readers read them: Gradescope's
// results.json against its documented fields, the CSV gradebook by a CSV
// parser, TAP 14 by its grammar.
#include "cli/GradeFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds a fixed set of grading results to three report writers and reads the text back to check
// its structure and its numbers. Written drives a writer in the order it needs, Begin, then File
// for each input file, then End and Finish, and returns what reached a temporary file. Gradescope
// text goes through Qt's JSON parser and ExpectGradescopeSchema, CSV through ParseCsv, and TAP is
// walked line by line. The expected totals follow from the points and verdicts in Student, so
// changing that data changes the numbers in several tests.
TTapeReport Report(const char* File, const char* Name, TVerdict Verdict, double Points,
                   THidden Hidden = THidden::No) {
    TTapeReport report;
    report.File = QString::fromUtf8(File);
    report.Name = QString::fromUtf8(Name);
    report.HasTape = true;
    report.Tape = QStringLiteral("1+1");
    report.Verdict = Verdict;
    report.Points = Points;
    report.Hidden = Hidden;
    report.FromTestsFile = true;
    report.Steps = 4;
    // Three cells and four steps are what the expected messages show as "got 111 (4 steps)".
    report.Final = {"1", "1", "1"};
    if (Verdict == TVerdict::Wrong)
        report.Message = QStringLiteral("expected 11");
    return report;
}

// A student's file: two tests passed, one failed, one hidden; names that
// need quoting and escaping in every format.
std::vector<TTapeReport> Student(const char* File) {
    // The two passes earn 2 + 0.5 = 2.5 of 5 points; the wrong and the looping test earn nothing.
    return {Report(File, "one, \"and\" one", TVerdict::Pass, 2),
            Report(File, "carry # 2", TVerdict::Wrong, 1.5),
            Report(File, "secret", TVerdict::Pass, 0.5, THidden::Yes),
            Report(File, "later", TVerdict::Loops, 1, THidden::AfterPublished)};
}

// Make is the writer's factory, so one path serves the three formats. Each inner list must hold a
// report, because its front names the file.
std::string Written(std::unique_ptr<TReportWriter> (*Make)(TReportStream&),
                    const std::vector<std::vector<TTapeReport>>& Files) {
    std::FILE* out = std::tmpfile();
    {
        // The writer is declared after the stream it is made from, so it is destroyed first. The
        // FILE outlives both and is closed further down.
        TReportStream stream(out, QStringLiteral("standard output"));
        const auto writer = Make(stream);
        writer->Begin();
        for (const auto& reports : Files)
            writer->File(TFileReport{reports.front().File, reports, {}});
        // The counts are default ones, so the totals the tests expect can only come from the
        // reports given to File.
        writer->End(TBatchCounts{});
        EXPECT_TRUE(stream.Finish());
    }
    // Writing leaves the position at the end; without going back the read loop would get nothing.
    std::rewind(out);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, got);
    std::fclose(out);
    return text;
}

// The fields Gradescope documents for results.json and the values it
// takes; anything else is a fault.
void ExpectGradescopeSchema(const QJsonObject& Results) {
    const QSet<QString> top{"score", "execution_time", "output", "output_format",
                            "test_output_format", "test_name_format", "visibility",
                            "stdout_visibility", "extra_data", "tests", "leaderboard"};
    // Keys are only checked for membership, so optional fields may be absent.
    for (const QString& key : Results.keys())
        EXPECT_TRUE(top.contains(key)) << key.toStdString();
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(Results["score"].isDouble());
    ASSERT_TRUE(Results["tests"].isArray());
    const QSet<QString> fields{"score", "max_score", "status", "name", "name_format", "number",
                               "output", "output_format", "tags", "visibility", "extra_data"};
    for (const QJsonValue& value : Results["tests"].toArray()) {
        ASSERT_TRUE(value.isObject());
        const QJsonObject test = value.toObject();
        for (const QString& key : test.keys())
            EXPECT_TRUE(fields.contains(key)) << key.toStdString();
        EXPECT_TRUE(test["score"].isDouble());
        EXPECT_TRUE(test["max_score"].isDouble());
        EXPECT_LE(test["score"].toDouble(), test["max_score"].toDouble());
        EXPECT_TRUE(test["name"].isString());
        EXPECT_TRUE(test["output"].isString());
        // A missing or non-text status reads as an empty string, which is not in the set and so
        // fails.
        EXPECT_TRUE(QSet<QString>({"passed", "failed"}).contains(test["status"].toString()));
        EXPECT_TRUE(QSet<QString>({"hidden", "after_due_date", "after_published", "visible"})
                        .contains(test["visibility"].toString()));
    }
}

TEST(GradeFormats, GradescopeResultsOfOneSubmission) {
    const std::string text = Written(MakeGradescopeWriter, {Student("hw3.txt")});
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text;
    ExpectGradescopeSchema(document.object());
    const QJsonObject results = document.object();
    // The hidden test's 0.5 counts towards the score although its visibility is hidden.
    EXPECT_EQ(results["score"].toDouble(), 2.5);
    const QJsonArray tests = results["tests"].toArray();
    ASSERT_EQ(tests.size(), 4);
    EXPECT_EQ(tests[0].toObject()["name"].toString(), "one, \"and\" one");
    EXPECT_EQ(tests[0].toObject()["status"].toString(), "passed");
    EXPECT_EQ(tests[0].toObject()["visibility"].toString(), "visible");
    EXPECT_EQ(tests[1].toObject()["score"].toDouble(), 0);
    EXPECT_EQ(tests[1].toObject()["max_score"].toDouble(), 1.5);
    EXPECT_EQ(tests[1].toObject()["status"].toString(), "failed");
    // The text is put together from the tape, the verdict, the final cells and the steps, with the
    // report's own message after the semicolon.
    EXPECT_EQ(tests[1].toObject()["output"].toString(), "tape 1+1: wrong result: got 111 (4 steps); expected 11");
    EXPECT_EQ(tests[2].toObject()["visibility"].toString(), "hidden");
    EXPECT_EQ(tests[3].toObject()["visibility"].toString(), "after_published");
}

TEST(GradeFormats, GradescopeNamesTheFileWhenThereAreSeveral) {
    const std::string text = Written(MakeGradescopeWriter, {Student("a.txt"), Student("b.txt")});
    const QJsonObject results = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    ExpectGradescopeSchema(results);
    EXPECT_EQ(results["score"].toDouble(), 5);
    // The first file fills indexes 0 to 3, so index 4 is the second file's first test.
    EXPECT_EQ(results["tests"].toArray()[4].toObject()["name"].toString(), "b.txt: one, \"and\" one");
}

// RFC 4180 as a spreadsheet reads it.
std::vector<std::vector<std::string>> ParseCsv(const std::string& Text) {
    // Starting with one row of one empty field keeps rows.back().back() valid from the first
    // character.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so ""and"" reads as "and"; the index
            // skips the second.
            if (c == '"' && i + 1 < Text.size() && Text[i + 1] == '"')
                rows.back().back() += Text[++i];
            else if (c == '"')
                quoted = false;
            else
                rows.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') {
            // Only CR LF outside quotes ends a row. A lone line feed stays in the field, so a
            // writer using bare line feeds fails the row checks.
            ++i;
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    EXPECT_FALSE(quoted);
    // The closing CR LF has opened one more row with a single empty field; it is checked and then
    // dropped.
    EXPECT_EQ(rows.back(), std::vector<std::string>(1)); // the last line ends
    rows.pop_back();
    return rows;
}

TEST(GradeFormats, CsvGradebookHasARowAStudent) {
    // The second student lacks "later" and has "own test" instead, so the columns must be the
    // union of both files' names.
    std::vector<TTapeReport> other = Student("b, \"quoted\".txt");
    other.pop_back();
    other.push_back(Report("b, \"quoted\".txt", "own test", TVerdict::Pass, 1));
    const auto rows = ParseCsv(Written(MakeCsvWriter, {Student("a.txt"), other}));
    ASSERT_EQ(rows.size(), 3u);
    using Row = std::vector<std::string>;
    EXPECT_EQ(rows[0], (Row{"file", "one, \"and\" one", "carry # 2", "secret", "later", "own test",
                            "total"}));
    // A failed test is 0, while a test the file does not have is an empty field.
    EXPECT_EQ(rows[1], (Row{"a.txt", "2", "0", "0.5", "0", "", "2.5"}));
    EXPECT_EQ(rows[2], (Row{"b, \"quoted\".txt", "2", "0", "0.5", "", "1", "3.5"}));
}

TEST(GradeFormats, TapFollowsItsGrammar) {
    const std::string text = Written(MakeTapWriter, {Student("a.txt"), Student("b.txt")});
    const QStringList lines = QString::fromStdString(text).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front(), "TAP version 14");
    EXPECT_EQ(lines.back(), ""); // ends with a line break
    // The plan comes last and counts both files: 2 times 4 tests.
    EXPECT_EQ(lines[lines.size() - 2], "1..8");
    // A # in the description must follow a backslash, since a bare one would start a TAP
    // directive.
    const QRegularExpression point(QStringLiteral("^(not )?ok (\\d+) - ([^#]|\\\\#)*$"));
    int number = 0, failed = 0;
    bool inBlock = false;
    for (int i = 1; i < lines.size() - 2; ++i) {
        const QString& line = lines[i];
        // Inside a YAML block the lines are checked as indented "key: value" pairs until "  ..."
        // closes it.
        if (inBlock) {
            if (line == "  ...")
                inBlock = false;
            else
                EXPECT_TRUE(line.startsWith("  ") && line.contains(": ")) << line.toStdString();
            continue;
        }
        if (line == "  ---") {
            inBlock = true;
            continue;
        }
        if (line.startsWith("# "))
            continue;
        const auto match = point.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        // Numbers run on from one file to the next instead of starting again at 1.
        EXPECT_EQ(match.captured(2).toInt(), ++number);
        // The first group is empty for a plain "ok", so only "not ok" lines add one.
        failed += match.capturedLength(1) > 0;
    }
    EXPECT_FALSE(inBlock);
    EXPECT_EQ(number, 8);
    // Each of the two files has a wrong and a looping test.
    EXPECT_EQ(failed, 4);
    EXPECT_NE(text.find("ok 2 - a.txt: carry \\# 2\n"), std::string::npos) << text;
    // The message itself contains ": ", which would break an unquoted YAML value, hence the double
    // quotes.
    EXPECT_NE(text.find("  message: \"tape 1+1: wrong result: got 111 (4 steps); expected 11\"\n"),
              std::string::npos)
        << text;
}

} // namespace
