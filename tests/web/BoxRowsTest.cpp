// The web page's rows of the program box against the window's own box (the
// command's reader lays lines out in a box of the window's size and font):
// whatever rows the page tells, the window has the same; a line it cannot
// tell it refuses rather than read otherwise.
#include "cli/ProgramReading.h"
#include "web/core/BoxRows.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#ifndef QUINTAPE_PEER_CASES_DIR
#error "QUINTAPE_PEER_CASES_DIR must name the reference runs' folder"
#endif

namespace {

std::vector<AnsiString> WindowRows(const TProgramReader& Reader, const std::string& Text) {
    TProgramFile file;
    Reader.SplitRows(QString::fromStdString(Text), file);
    return file.Rows;
}

// Lines as programs and their comments have them: words of letters, digits
// and the signs whose breaks the page follows, runs of spaces, and words
// longer than a row.
std::string RandomLine(std::mt19937& Random) {
    static const std::string letters = "abcxyzABCQ0123456789*#&@_=<>^`~'\"";
    std::uniform_int_distribution<int> words(1, 8), wordLength(1, 18), spaces(1, 3),
        letter(0, static_cast<int>(letters.size()) - 1), coin(0, 5);
    std::string line;
    const int count = words(Random);
    for (int w = 0; w < count; ++w) {
        if (w > 0 || coin(Random) == 0)
            line.append(static_cast<std::size_t>(spaces(Random)), ' ');
        const int length = wordLength(Random);
        for (int i = 0; i < length; ++i)
            line += letters[static_cast<std::size_t>(letter(Random))];
    }
    if (coin(Random) == 0)
        line.append(static_cast<std::size_t>(spaces(Random)), ' ');
    return line;
}

TEST(WebBoxRowsTest, AsciiLinesWrapAsInTheWindow) {
    const TProgramReader reader;
    std::mt19937 random(20261218);
    std::vector<std::string> lines = {
        "", " ", "q0 1 1 q0 R", std::string(15, 'x'), std::string(16, 'x'),
        std::string(31, 'x'),
        "aaaaaaa bbbbbbb c", "aaaaaaaaaaaaaaa b", std::string(20, ' ') + "x",
        "x" + std::string(20, ' '), "q0 1 1 q0 R                 q1",
        "* result '11' of \"1 and 1\""};
    for (int i = 0; i < 3000; ++i)
        lines.push_back(RandomLine(random));
    for (const std::string& line : lines) {
        const TBoxRows web = ProgramBoxRows(line, 600);
        ASSERT_EQ(web.UnsureLine, 0) << line;
        EXPECT_EQ(web.Rows, WindowRows(reader, line)) << '"' << line << '"';
    }
}

// Japanese within the widest row seen to fit stays one row, as in the
// window; a wider line, and a line with characters of other fonts (or a
// tab), is refused, and no row after it is told.
TEST(WebBoxRowsTest, OtherLinesAreOneRowOrRefused) {
    const TProgramReader reader;
    struct TCase {
        std::string Line;
        bool Told;
    };
    for (const TCase& c : {TCase{"*テテテテテテテテx", true}, TCase{"* テープの並びの", true},
                           TCase{"q0 あ い q0 R", true}, TCase{"*テテテテテテテテxx", false},
                           TCase{"*テテテテテテテテテ", false}, TCase{"* é", false},
                           TCase{"q0\t1 1 q0 R", false}, TCase{"* \U0001F600", false},
                           TCase{"* (a long comment)", false}, TCase{"q0 1 1 q0 R!", true},
                           TCase{"3 B' B' HALT-done L", false}, TCase{"* bb2.txt, converted", false}}) {
        const std::string line = c.Line;
        const TBoxRows web = ProgramBoxRows("q0 1 1 q0 R\n" + line + "\nq1 1 1 q1 L", 600);
        if (c.Told) {
            EXPECT_EQ(web.UnsureLine, 0) << line;
            EXPECT_EQ(web.Rows, WindowRows(reader, "q0 1 1 q0 R\n" + line + "\nq1 1 1 q1 L"))
                << line;
        } else {
            EXPECT_EQ(web.UnsureLine, 2) << line;
            EXPECT_EQ(web.Rows, std::vector<AnsiString>{"q0 1 1 q0 R"}) << line;
            EXPECT_NE(web.Refusal.find("Line 2 may be wider than the program box"),
                      std::string::npos);
        }
    }
}

// Every program the project and the reference runs hold: where the page
// tells the rows without measuring, they are the window's.
TEST(WebBoxRowsTest, ProgramFilesGiveTheWindowsRows) {
    const TProgramReader reader;
    QStringList paths;
    for (const QString& name : QDir(QStringLiteral(QUINTAPE_EXAMPLES_DIR)).entryList({"*.txt"}))
        paths << QStringLiteral(QUINTAPE_EXAMPLES_DIR "/") + name;
    const QDir peers(QStringLiteral(QUINTAPE_PEER_CASES_DIR));
    for (const QString& name : peers.entryList({"*.prog"}))
        paths << peers.filePath(name);
    int told = 0;
    for (const QString& path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const std::string text = QString::fromUtf8(file.readAll()).remove(u'\r').toStdString();
        const TBoxRows web = ProgramBoxRows(text, 600);
        if (web.UnsureLine != 0)
            continue;
        ++told;
        EXPECT_EQ(web.Rows, WindowRows(reader, text)) << path.toStdString();
    }
    EXPECT_GT(told, 0);
}

} // namespace
