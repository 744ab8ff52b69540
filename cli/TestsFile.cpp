/*
 * Turns the text of a tests file into a list of tests, and compares and prints tapes.
 * ParseTestsFile splits the text into rows and hands each key and value to Take, which fills
 * either the defaults or the last test in the list; Finish checks a test once its last line has
 * been read. TReading carries what must be remembered from row to row. A rule that is broken
 * anywhere below throws TFault, and ParseTestsFile turns it into the error text and a false
 * result. TapeFromText, TapesMatch and TapeForReport share one convention: a blank cell is empty
 * or "B".
 */
#include "cli/TestsFile.h"

#include "machine/Machine.h"
#include "platform/AnsiText.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <map>

namespace {

// Take has a branch for each of these keys. A key added here without a branch there would be
// accepted and have no effect. The list is also printed, in this order, when a key is unknown.
const QStringList TestKeys{QStringLiteral("test"),       QStringLiteral("state"),
                           QStringLiteral("tape"),       QStringLiteral("cells"),
                           QStringLiteral("result"),     QStringLiteral("result-cells"),
                           QStringLiteral("compare"),    QStringLiteral("halt-state"),
                           QStringLiteral("head"),       QStringLiteral("points"),
                           QStringLiteral("max-steps"),  QStringLiteral("hidden"),
                           QStringLiteral("alphabet")};

// Holds only what is wrong. ParseTestsFile, the one place that catches it, adds the path and line,
// so the code that throws need not know them.
class TFault {
public:
    explicit TFault(QString Message) : Text(std::move(Message)) {}
    QString Text;
};

// Accepts both forms of a blank, since a tape may reach TapeForReport with "B" still written out.
bool IsBlank(const AnsiString& Cell) {
    return Cell.empty() || Cell == "B";
}

double Points(const QString& Value) {
    bool ok = false;
    const double points = Value.toDouble(&ok);
    if (!ok || !(points >= 0) || points > 1e9)
        throw TFault(QStringLiteral("points is a number of at least 0, not '%1'").arg(Value));
    return points;
}

std::int64_t WholeNumber(const QString& Key, const QString& Value, std::int64_t Least) {
    bool ok = false;
    const qlonglong n = Value.toLongLong(&ok);
    // A number too large for 64 bits also leaves ok false, so it is reported and does not wrap.
    if (!ok || n < Least)
        throw TFault(
            QStringLiteral("%1 is a whole number of at least %2, not '%3'").arg(Key).arg(Least).arg(Value));
    return n;
}

std::vector<AnsiString> Tape(const QString& Key, const QString& Value, bool Commas) {
    // The value comes in trimmed, so this finds spaces inside it, such as "1, 1" in a cells: line.
    if (Value.contains(u' ') || Value.contains(u'\t'))
        throw TFault(QStringLiteral("%1: a symbol holds no space").arg(Key));
    std::vector<AnsiString> cells = TapeFromText(Value, Commas);
    // Counts cells, not characters of the value: "ab,c" with Commas is two cells.
    if (cells.size() > static_cast<std::size_t>(TMachine::MaxTapeCells))
        throw TFault(QStringLiteral("%1: the tape has %2 cells; the machine takes at most %3")
                         .arg(Key)
                         .arg(cells.size())
                         .arg(TMachine::MaxTapeCells));
    return cells;
}

// The settings above the first test, and where each test's own came from.
struct TReading {
    // Changes only while Started is false; each test begins as a copy of it.
    TTestCase Defaults;
    // Set by the first test: line and not reset, so no later line can reach Defaults.
    bool Started = false;
    // Filed under the slot name that Take works out, so a cells: line is found under "tape".
    // Defaults are not entered here, which is what lets a test override them.
    std::map<QString, int> Given; // key of the current test: its line
    std::map<QString, int> Names; // test name: its line
};

// Checks the last test in the list. It runs when the next test: line arrives and once more at the
// end of the file, because a test has no closing line of its own.
void Finish(TTestsFile& Tests, const TReading& Reading) {
    if (!Reading.Started)
        return;
    const TTestCase& test = Tests.Tests.back();
    // Asks whether the line was given, not whether Cells is empty: "tape:" with no value is a
    // valid empty tape.
    if (!Reading.Given.count(QStringLiteral("tape")))
        throw TFault(QStringLiteral("test '%1' (line %2) has no tape: or cells: line")
                         .arg(test.Name)
                         .arg(test.Line));
    // Here the value itself is tested, since the state may have come from the defaults. Take
    // refuses an empty state, so empty means that no line set it.
    if (test.State.isEmpty())
        throw TFault(QStringLiteral("test '%1' (line %2) has no initial state: give state: in "
                                    "the test or above the first test")
                         .arg(test.Name)
                         .arg(test.Line));
}

// Applies one line. The checks on where a key may stand and whether it was given before come
// first, so a refused line changes no setting.
void Take(TTestsFile& Tests, TReading& Reading, const QString& Key, const QString& Value,
          int Line) {
    if (Key == QStringLiteral("test")) {
        // Must run before the new test is added, as it looks at the last one. A fault here is
        // reported at the new test: line, so the message names the line of the incomplete test as
        // well.
        Finish(Tests, Reading);
        if (Value.isEmpty())
            throw TFault(QStringLiteral("a test needs a name"));
        if (const auto first = Reading.Names.find(Value); first != Reading.Names.end())
            throw TFault(QStringLiteral("a second test named '%1' (the first is on line %2)")
                             .arg(Value)
                             .arg(first->second));
        Reading.Names[Value] = Line;
        Reading.Started = true;
        Reading.Given.clear();
        // The copy carries over state, points, compare and whatever else stood above the first
        // test; the lines that follow overwrite single fields of it.
        TTestCase test = Reading.Defaults;
        test.Line = Line;
        test.Name = Value;
        Tests.Tests.push_back(test);
        return;
    }
    const bool tapeKey = Key == QStringLiteral("tape") || Key == QStringLiteral("cells");
    const bool resultKey = Key == QStringLiteral("result") || Key == QStringLiteral("result-cells");
    // These differ from test to test and so have no default.
    if (!Reading.Started && (tapeKey || resultKey || Key == QStringLiteral("head")))
        throw TFault(QStringLiteral("%1 belongs to a test: put a test: line above it").arg(Key));
    // The alphabet belongs to the file as a whole, not to a test.
    if (Reading.Started && Key == QStringLiteral("alphabet"))
        throw TFault(QStringLiteral("alphabet belongs above the first test"));
    // tape and cells give the same thing, and so do the two results.
    const QString slot = tapeKey     ? QStringLiteral("tape")
                         : resultKey ? QStringLiteral("result")
                                     : Key;
    if (Reading.Started) {
        if (const auto earlier = Reading.Given.find(slot); earlier != Reading.Given.end())
            throw TFault(QStringLiteral("the test has its %1 already (line %2)")
                             .arg(slot)
                             .arg(earlier->second));
        Reading.Given[slot] = Line;
    }
    // The reference stays valid to the end of the call, since nothing below adds a test.
    TTestCase& test = Reading.Started ? Tests.Tests.back() : Reading.Defaults;
    if (Key == QStringLiteral("state")) {
        if (Value.isEmpty() || Value.contains(u' '))
            throw TFault(QStringLiteral("state is one field with no spaces, not '%1'").arg(Value));
        test.State = Value;
    } else if (tapeKey) {
        test.Cells = Tape(Key, Value, Key == QStringLiteral("cells"));
        test.Tape = Value;
    } else if (resultKey) {
        test.Result = Tape(Key, Value, Key == QStringLiteral("result-cells"));
        test.ResultText = Value;
        // Kept apart from Result because an empty expected tape is a real expectation, different
        // from having no result: line.
        test.HasResult = true;
    } else if (Key == QStringLiteral("compare")) {
        if (Value == QStringLiteral("exact"))
            test.Compare = TCompare::Exact;
        else if (Value == QStringLiteral("trimmed"))
            test.Compare = TCompare::Trimmed;
        else
            throw TFault(QStringLiteral("compare is exact or trimmed, not '%1'").arg(Value));
    } else if (Key == QStringLiteral("halt-state")) {
        if (Value.isEmpty() || Value.contains(u' '))
            throw TFault(QStringLiteral("halt-state is one field with no spaces, not '%1'").arg(Value));
        test.HaltState = Value;
    } else if (Key == QStringLiteral("head")) {
        // Limited while still 64 bits wide, so a huge number becomes MaxCells and is not cut to
        // some other int.
        test.Head = static_cast<int>(
            std::min<std::int64_t>(WholeNumber(Key, Value, 0), TMachine::MaxCells));
    } else if (Key == QStringLiteral("points")) {
        test.Points = Points(Value);
    } else if (Key == QStringLiteral("max-steps")) {
        test.MaxSteps = WholeNumber(Key, Value, 1);
    } else if (Key == QStringLiteral("hidden")) {
        if (Value == QStringLiteral("yes"))
            test.Hidden = THidden::Yes;
        else if (Value == QStringLiteral("after-published"))
            test.Hidden = THidden::AfterPublished;
        else if (Value == QStringLiteral("no"))
            test.Hidden = THidden::No;
        else
            throw TFault(
                QStringLiteral("hidden is yes, after-published or no, not '%1'").arg(Value));
    } else if (Key == QStringLiteral("alphabet")) {
        Tests.Alphabet.clear();
        // One comma anywhere switches to the comma form: "abc" names a, b and c, while "ab,c"
        // names ab and c.
        for (AnsiString& symbol : Tape(Key, Value, Value.contains(u',')))
            if (!IsBlank(symbol))
                Tests.Alphabet.push_back(std::move(symbol));
        // Refused here because an empty Alphabet makes ParseTestsFile gather symbols from the
        // tapes, as if the line had not been written.
        if (Tests.Alphabet.empty())
            throw TFault(QStringLiteral("alphabet names no symbol but the blank"));
    }
}

} // namespace

std::vector<AnsiString> TapeFromText(const QString& Text, bool Commas) {
    std::vector<AnsiString> cells;
    if (Commas) {
        // Splitting an empty text gives one empty part, which would be a tape of one blank cell.
        // The test keeps it a tape of no cells. Otherwise empty parts count: "1,,1" has three
        // cells.
        if (!Text.isEmpty())
            for (const QString& cell : Text.split(u','))
                cells.push_back(ToAnsi(cell));
    } else {
        for (qsizetype i = 0; i < Text.size(); ++i) {
            // A character beyond U+FFFF takes two UTF-16 units, which must stay in one cell; the
            // step below then skips the second unit.
            const qsizetype length = Text[i].isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
            cells.push_back(ToAnsi(Text.mid(i, length)));
            i += length - 1;
        }
    }
    for (AnsiString& cell : cells)
        if (cell == "B")
            cell.clear();
    return cells;
}

bool ParseTestsFile(const QByteArray& Text, const QString& Path, TTestsFile& Tests, QString& Error) {
    // Clears what an earlier call left. After a fault Tests still holds the tests read so far, so
    // use it only when the result is true.
    Tests = TTestsFile{};
    Tests.Path = Path;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(Text);
    if (decoder.hasError()) {
        Error = QStringLiteral("%1: the file is not UTF-8 text").arg(Path);
        return false;
    }
    TReading reading;
    int line = 0;
    try {
        for (QString row : text.split(u'\n')) {
            ++line;
            // A byte-order mark left on the first row would become part of its key or hide its #.
            if (line == 1 && row.startsWith(QChar(0xFEFF)))
                row.remove(0, 1);
            // Also takes off the carriage return of Windows line ends.
            row = row.trimmed();
            // A # starts a comment only at the beginning of a row, so a tape may contain one.
            if (row.isEmpty() || row.startsWith(u'#'))
                continue;
            // The first colon ends the key; later ones belong to the value.
            const qsizetype colon = row.indexOf(u':');
            if (colon < 0)
                throw TFault(QStringLiteral("expected 'key: value', not '%1'").arg(row));
            const QString key = row.left(colon).trimmed();
            if (!TestKeys.contains(key))
                throw TFault(QStringLiteral("unknown key '%1' (%2)").arg(key, TestKeys.join(u' ')));
            Take(Tests, reading, key, row.mid(colon + 1).trimmed(), line);
        }
        // What is found from here on concerns no single row, so the error is given without a line
        // number.
        line = 0;
        Finish(Tests, reading);
        if (Tests.Tests.empty())
            throw TFault(QStringLiteral("no test: lines"));
    } catch (const TFault& fault) {
        Error = line > 0 ? QStringLiteral("%1:%2: %3").arg(Path).arg(line).arg(fault.Text)
                         : QStringLiteral("%1: %2").arg(Path, fault.Text);
        return false;
    }
    Tests.Defaults = reading.Defaults;
    // The search keeps each symbol once, in order of appearance. Only starting tapes are used, not
    // results; if they are all blank the alphabet stays empty.
    if (Tests.Alphabet.empty())
        for (const TTestCase& test : Tests.Tests)
            for (const AnsiString& cell : test.Cells)
                if (!IsBlank(cell) &&
                    std::find(Tests.Alphabet.begin(), Tests.Alphabet.end(), cell) ==
                        Tests.Alphabet.end())
                    Tests.Alphabet.push_back(cell);
    return true;
}

bool ReadTestsFile(const QString& Path, TTestsFile& Tests, QString& Error) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("%1: %2").arg(Path, file.errorString());
        return false;
    }
    return ParseTestsFile(file.readAll(), Path, Tests, Error);
}

// Takes both tapes by value because it rewrites them into one form before comparing. The cells
// blank, 1 match 1, blank under Trimmed; under Exact they do not, because the leading blank
// counts.
bool TapesMatch(std::vector<AnsiString> Got, std::vector<AnsiString> Expected, TCompare Compare) {
    for (auto* tape : {&Got, &Expected}) {
        for (AnsiString& cell : *tape)
            if (cell == "B")
                cell.clear();
        // Must follow the loop that empties "B", or a "B" at the end would stay.
        while (!tape->empty() && tape->back().empty())
            tape->pop_back();
        if (Compare == TCompare::Trimmed) {
            const auto first = std::find_if(tape->begin(), tape->end(),
                                            [](const AnsiString& Cell) { return !Cell.empty(); });
            tape->erase(tape->begin(), first);
        }
    }
    return Got == Expected;
}

// Blanks at the start are kept, so positions still count from cell 0. The cells 1, blank, 1 give
// "1B1"; ab, blank, 1 give "ab,B,1"; a tape of blanks gives an empty text.
QString TapeForReport(const std::vector<AnsiString>& Cells) {
    std::size_t end = Cells.size();
    while (end > 0 && IsBlank(Cells[end - 1]))
        --end;
    QStringList symbols;
    bool single = true;
    for (std::size_t i = 0; i < end; ++i) {
        symbols << (IsBlank(Cells[i]) ? QStringLiteral("B") : FromAnsi(Cells[i]));
        // Counts code points, so a character held as a surrogate pair is still one.
        single = single && symbols.back().toUcs4().size() == 1;
    }
    return symbols.join(single ? QString() : QStringLiteral(","));
}
