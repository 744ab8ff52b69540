#pragma once
// A teacher's tests file: the tapes every student file is run on, what each
// run must give, and what each test is worth. Plain text, "key: value" lines:
//
//   # unary addition          (a comment; blank lines are ignored)
//   state: q0                 (settings above the first test apply to all)
//   points: 1
//   test: one and one         (a test begins; its name is unique)
//   tape: 1+1                 (one symbol a character, B a blank)
//   result: 11
//   test: blanks inside
//   cells: 1,B,1              (symbols of any length separated by commas)
//   result-cells: 1,,1        (B or nothing is a blank)
//   compare: trimmed          (exact, the default, or trimmed)
//   halt-state: done          (the run must halt in this state)
//   head: 0                   (with the head on this cell)
//   max-steps: 5000
//   points: 2
//   hidden: yes               (not shown to students: yes, after-published or no)
//
// The man page describes each key.
#include "machine/AnsiString.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

enum class TCompare {
    Exact,   // cell by cell from cell 0; blanks after the last symbol do not count
    Trimmed, // blanks at both ends are dropped from both tapes first
};

// Whether students see a test in their feedback: always, never, or once
// the grades are published.
enum class THidden { No, Yes, AfterPublished };

struct TTestCase {
    int Line = 0; // of the test: line, from 1
    QString Name;
    QString State;
    std::vector<AnsiString> Cells; // a blank as an empty cell
    QString Tape;                  // as the file gives it
    bool HasResult = false;
    std::vector<AnsiString> Result; // a blank as an empty cell
    QString ResultText;             // as the file gives it
    TCompare Compare = TCompare::Exact;
    std::optional<QString> HaltState;
    std::optional<int> Head;
    double Points = 1;
    std::optional<std::int64_t> MaxSteps;
    THidden Hidden = THidden::No;
};

struct TTestsFile {
    QString Path;
    std::vector<TTestCase> Tests;
    // The symbols of random tapes: the alphabet: line's, or else every
    // symbol of the tests' tapes but the blank, in order of appearance.
    std::vector<AnsiString> Alphabet;
    // The settings above the first test (state, compare, points, ...).
    TTestCase Defaults;
};

// Reads the tests; on a fault Error is "PATH:LINE: what is wrong" (or
// "PATH: ..." for the file as a whole) and the result is false.
bool ParseTestsFile(const QByteArray& Text, const QString& Path, TTestsFile& Tests, QString& Error);
bool ReadTestsFile(const QString& Path, TTestsFile& Tests, QString& Error);

// The cells of a tape as a tests file or the command line writes it: one
// symbol a character, or with Commas symbols separated by commas. B and an
// empty symbol are blanks, held as empty cells.
std::vector<AnsiString> TapeFromText(const QString& Text, bool Commas);

// Whether a halted tape (the machine's cells, blanks empty or B) is the
// expected one under Compare.
bool TapesMatch(std::vector<AnsiString> Got, std::vector<AnsiString> Expected, TCompare Compare);

// A tape for reports: run together when every symbol is one character, else
// separated by commas; a blank as B; blanks at the end left out.
QString TapeForReport(const std::vector<AnsiString>& Cells);
