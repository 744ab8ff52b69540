// The web page's rows of the program box against the window's own box
// (Memo1 of the main window, at its size and font, whose rows Start hands to
// the parser): whatever rows the page tells, the window has the same; a line
// it cannot tell it refuses rather than read otherwise.
#include "tests/ui/UiTestSupport.h"
#include "web/core/BoxRows.h"

#include "files/ProgramFile.h"
#include "machine/Machine.h"
#include "platform/AnsiText.h"

#include <QDir>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifndef QUINTAPE_PEER_CASES_DIR
#error "QUINTAPE_PEER_CASES_DIR must name the reference runs' folder"
#endif

namespace {

class WebBoxRowsTest : public MainWindowTest {
protected:
    // The rows of the window's box holding Text, at most Limit of them (Start
    // reads MaxCommands).
    std::vector<AnsiString> WindowRows(const std::string& Text,
                                       std::size_t Limit = TMachine::MaxCommands) {
        Form1->Memo1->SetText(QString::fromStdString(Text));
        std::vector<AnsiString> rows;
        for (const QString& row : Form1->Memo1->Lines(Limit))
            rows.push_back(ToAnsi(row));
        return rows;
    }

    // Every line of Lines told by the page and given the window's rows.
    // All the lines go into the box at once; a difference is named by the
    // first line whose rows differ.
    void ExpectWindowsRows(const std::vector<std::string>& Lines) {
        std::string text;
        std::vector<std::vector<AnsiString>> web;
        for (const std::string& line : Lines) {
            // A line break after it: an empty line is a row, but not a last one.
            const TBoxRows rows = ProgramBoxRows(line + '\n', 1000);
            ASSERT_EQ(rows.UnsureLine, 0) << '"' << line << '"';
            web.push_back(rows.Rows);
            text += line + '\n';
        }
        const std::vector<AnsiString> window =
            WindowRows(text, std::numeric_limits<std::size_t>::max());
        std::size_t at = 0;
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const std::size_t end = std::min(window.size(), at + web[i].size());
            const std::vector<AnsiString> shown(window.begin() + static_cast<std::ptrdiff_t>(at),
                                                window.begin() + static_cast<std::ptrdiff_t>(end));
            ASSERT_EQ(web[i], shown) << "line " << i + 1 << ": \"" << Lines[i] << '"';
            at = end;
        }
        EXPECT_EQ(at, window.size());
    }
};

// Qt's own line breaking, which the box's layout follows, against the
// page's: every line of up to three printable ASCII characters, and longer
// ones of a character of each class, where a number's rule reaches further.
TEST(WebBoxBreaksTest, TheBreaksAreQtsForPrintableAscii) {
    auto expectQtsBreaks = [](const std::string& Line) {
        const std::vector<bool> web = ProgramBoxBreaks(Line);
        QTextBoundaryFinder qt(QTextBoundaryFinder::Line, QString::fromLatin1(Line));
        for (std::size_t i = 1; i < Line.size(); ++i) {
            qt.setPosition(static_cast<qsizetype>(i));
            if (web[i] != qt.isAtBoundary()) {
                ADD_FAILURE() << '"' << Line << "\" at " << i << ": Qt "
                              << (qt.isAtBoundary() ? "breaks" : "does not break");
                return false;
            }
        }
        return true;
    };
    auto everyLine = [&](const std::string& Characters, std::size_t Length) {
        std::vector<std::size_t> at(Length, 0);
        std::string line(Length, ' ');
        for (;;) {
            for (std::size_t k = 0; k < Length; ++k)
                line[k] = Characters[at[k]];
            if (!expectQtsBreaks(line))
                return;
            std::size_t k = Length;
            while (k > 0 && ++at[k - 1] == Characters.size())
                at[--k] = 0;
            if (k == 0)
                return;
        }
    };
    std::string ascii;
    for (char c = 0x20; c <= 0x7E; ++c)
        ascii += c;
    for (std::size_t length = 2; length <= 3; ++length)
        everyLine(ascii, length);
    everyLine(" a1(}).,/-|!'$%=", 5);
}

// Lines as programs and their comments have them, made of every printable
// ASCII character: words of letters, of signs, numbers with their signs and
// brackets, runs of spaces, and words longer than a row.
std::string RandomLine(std::mt19937& Random) {
    static const std::string letters = "abcxyzABCQ_@#&*^`", digits = "0123456789",
                             signs = ".,:;-/!?()[]{}%$+\\|<=>~'\"";
    std::uniform_int_distribution<int> words(1, 8), wordLength(1, 18), spaces(1, 3), coin(0, 5),
        kind(0, 9);
    auto pick = [&](const std::string& From) {
        return From[std::uniform_int_distribution<std::size_t>(0, From.size() - 1)(Random)];
    };
    std::string line;
    const int count = words(Random);
    for (int w = 0; w < count; ++w) {
        if (w > 0 || coin(Random) == 0)
            line.append(static_cast<std::size_t>(spaces(Random)), ' ');
        const int length = wordLength(Random);
        for (int i = 0; i < length; ++i) {
            const int k = kind(Random);
            line += k < 4 ? pick(letters) : k < 7 ? pick(digits) : pick(signs);
        }
    }
    if (coin(Random) == 0)
        line.append(static_cast<std::size_t>(spaces(Random)), ' ');
    return line;
}

// Each of the breaks the window's box makes, or does not make, inside a
// word: where it falls decides the rows of a line a little wider than one.
TEST_F(WebBoxRowsTest, AsciiLinesWrapAsInTheWindow) {
    std::vector<std::string> lines = {
        "", " ", "q0 1 1 q0 R", std::string(15, 'x'), std::string(16, 'x'),
        std::string(31, 'x'), "aaaaaaa bbbbbbb c", "aaaaaaaaaaaaaaa b",
        std::string(20, ' ') + "x", "x" + std::string(20, ' '), "q0 1 1 q0 R                 q1",
        "* result '11' of \"1 and 1\"", "* bb2.txt, converted for Quintape",
        "* margin 100, peer start state A", "3 B' B' HALT-done L", "* (a long comment)",
        // After a hyphen, a slash, a bar, "!" or "?", before a letter.
        "abcdefghijklm-nopq", "abcdefghijklm/nopq", "abcdefghijklm|nopq", "abcdefghijk!?xyz",
        // None before a closing bracket, a stop or a comma, nor after an opening one.
        "abcdefghijklmno)pq", "abcdefghijklmn.opq", "abcdefghijklmn,opq", "abcdefghijk(lmnop",
        "abcdefghijklmn]opq", "abcdefghijklmn}opq", "abcdefghijklmn;opq", "abcdefghijklm:opq",
        // Between a letter and a bracket only where spaces come between.
        "abcdefghijkl(mnop)", "abcdefghijkl (mnop)", "abcdefghijkl)(mnop",
        // Numbers: a stop before a digit breaks, but not within a number,
        // which reads on across spaces, signs and brackets.
        "abcdefghijkl.5678", "x 123456789012.5678", "abcdefghijkl-1234", "1234567890123-4567",
        "$(12.50)%  done and more", "a 1 2 3 4 5 6 7 8 9", "abcdefghijkl}$12", "abcdefghijkl)$12",
        "abcdefghijkl}%12", "abcdefghij a<=b>=c~d", "x 12345678901<=2", "q0 1 1 q0 R 1.5-2.5/3",
        // Quotes hold to their neighbours.
        "abcdefghijklm\"quoted\"", "abcdefghijklm'q'rs", "\"abcdefghijklmnop\"",
        // Leading spaces and signs.
        "           )abcdef", "   (abcdefghijklmnop)", "{abcdefghijklmnop}", "-abcdefghijklmnopq",
        "...............................", "- - - - - - - - - - -", "!!!!!!!!!!!!!!!!!!!",
        "%%%%%%%%%%%%%%%%%", "\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\", "a\\b\\c\\d\\e\\f\\g\\h\\i"};
    std::mt19937 random(20261218);
    for (int i = 0; i < 4000; ++i)
        lines.push_back(RandomLine(random));
    // Any printable ASCII, however it falls.
    std::uniform_int_distribution<int> length(1, 40), character(0x20, 0x7E);
    for (int i = 0; i < 4000; ++i) {
        std::string line(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : line)
            c = static_cast<char>(character(random));
        lines.push_back(line);
    }
    // Lines longer than the box lays out at once (it takes ever longer
    // beginnings of them), a number's rule reaching across the cut.
    for (const char* piece : {"1.5-2 ", "a/b.5 ", "12,3 4(5)% "}) {
        std::string line;
        while (line.size() < 2500)
            line += piece;
        lines.push_back(line);
    }
    for (int i = 0; i < 20; ++i) {
        std::string line;
        while (line.size() < 1500)
            line += RandomLine(random) + ' ';
        lines.push_back(line);
    }
    ExpectWindowsRows(lines);
}

// Japanese within the widest row seen to fit stays one row, as in the
// window; a wider line, and a line with characters of other fonts (or a
// tab), is refused, and no row after it is told.
TEST_F(WebBoxRowsTest, OtherLinesAreOneRowOrRefused) {
    struct TCase {
        std::string Line;
        bool Told;
    };
    for (const TCase& c : {TCase{"*テテテテテテテテx", true}, TCase{"* テープの並びの", true},
                           TCase{"q0 あ い q0 R", true}, TCase{"*テテテテテテテテxx", false},
                           TCase{"*テテテテテテテテテ", false}, TCase{"* é", false},
                           TCase{"q0\t1 1 q0 R", false}, TCase{"* \U0001F600", false},
                           TCase{"* テープ, the tape.", false}}) {
        const std::string text = "q0 1 1 q0 R\n" + c.Line + "\nq1 1 1 q1 L";
        const TBoxRows web = ProgramBoxRows(text, 600);
        if (c.Told) {
            EXPECT_EQ(web.UnsureLine, 0) << c.Line;
            EXPECT_EQ(web.Rows, WindowRows(text)) << c.Line;
        } else {
            EXPECT_EQ(web.UnsureLine, 2) << c.Line;
            EXPECT_EQ(web.Rows, std::vector<AnsiString>{"q0 1 1 q0 R"}) << c.Line;
            EXPECT_NE(web.Refusal.find("Line 2 may be wider than the program box"),
                      std::string::npos);
        }
    }
}

// Every program the project and the reference runs hold is told, and its
// rows are the window's.
TEST_F(WebBoxRowsTest, ProgramFilesGiveTheWindowsRows) {
    QStringList paths;
    for (const QString& name : QDir(QStringLiteral(QUINTAPE_EXAMPLES_DIR)).entryList({"*.txt"}))
        paths << QStringLiteral(QUINTAPE_EXAMPLES_DIR "/") + name;
    const QDir peers(QStringLiteral(QUINTAPE_PEER_CASES_DIR));
    for (const QString& name : peers.entryList({"*.prog"}))
        paths << peers.filePath(name);
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        // As Load puts it into the box, in the page's UTF-8.
        const std::string text = LoadProgramFile(path).Text.toStdString();
        const TBoxRows web = ProgramBoxRows(text, TMachine::MaxCommands);
        ASSERT_EQ(web.UnsureLine, 0) << path.toStdString() << ": " << web.Refusal;
        EXPECT_EQ(web.Rows, WindowRows(text)) << path.toStdString();
    }
}

} // namespace
