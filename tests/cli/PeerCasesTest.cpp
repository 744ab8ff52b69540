// The reference runs of an independent simulator, read from their folder
// at test time (skipped where it is absent): the command's runs end as they
// say, and as the window's tick loop ends them; and given the program file,
// the command reads it as the window's program box does.
#include "cli/Check.h"
#include "cli/ProgramReading.h"
#include "cli/Runs.h"
#include "files/ProgramFile.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/ui/UiTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#ifndef QUINTAPE_PEER_CASES_DIR
#error "QUINTAPE_PEER_CASES_DIR must name the reference runs' folder"
#endif

namespace {

QString CasesDir() {
    const QString given = qEnvironmentVariable("QUINTAPE_PEER_CASES");
    return given.isEmpty() ? QStringLiteral(QUINTAPE_PEER_CASES_DIR) : given;
}

// The lines of a text file, without their breaks; a last empty one is none.
QStringList TextLines(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct TExpected {
    QString Outcome, State, Tape;
    qint64 Steps = -1;
    int Head = -1, Length = -1, First = -1;
};

TExpected ReadExpected(const QString& Path) {
    TExpected expected;
    for (const QString& line : TextLines(Path)) {
        if (line.startsWith(u'#'))
            continue;
        const QString key = line.section(u' ', 0, 0), value = line.section(u' ', 1);
        if (key == "outcome")
            expected.Outcome = value;
        else if (key == "steps")
            expected.Steps = value.toLongLong();
        else if (key == "state")
            expected.State = value;
        else if (key == "head")
            expected.Head = value.toInt();
        else if (key == "length")
            expected.Length = value.toInt();
        else if (key == "first")
            expected.First = value.toInt();
        else if (key == "tape")
            expected.Tape = value;
    }
    return expected;
}

// The counted cells from the first that is not blank to the last, a blank
// as B, separated by spaces, as the reference gives them.
QString CellsFromFirst(const TMachine& Machine, int& First) {
    int first = -1, last = -1;
    for (int i = 0; i < Machine.TapeLength(); ++i)
        if (ReadSymbol(Machine.Tape(i)) != "B") {
            first = first < 0 ? i : first;
            last = i;
        }
    First = std::max(first, 0);
    QStringList cells;
    for (int i = first; first >= 0 && i <= last; ++i)
        cells << QString::fromStdString(ReadSymbol(Machine.Tape(i)));
    return cells.join(u' ');
}

class PeerCasesTest : public MainWindowTest {};

TEST_F(PeerCasesTest, TheCommandAgreesWithTheReferenceAndTheWindow) {
    const QDir dir(CasesDir());
    const QStringList names = dir.entryList({QStringLiteral("*.expect")}, QDir::Files, QDir::Name);
    if (!dir.exists() || names.isEmpty())
        GTEST_SKIP() << "no reference runs in " << CasesDir().toStdString();

    for (const QString& expectName : names) {
        const QString name = expectName.chopped(7);
#ifdef _WIN32
        // A name that Windows cannot hold reaches the program as a short
        // name of Wine's making, whose companion files do not exist.
        if (name.contains(QRegularExpression(QStringLiteral("[<>:\"|?*]"))))
            continue;
#endif
        SCOPED_TRACE(name.toStdString());
        const QString program = dir.filePath(name + ".prog");
        const TExpected expected = ReadExpected(dir.filePath(expectName));
        const QStringList stateLines = TextLines(dir.filePath(name + ".state"));
        const QString state = stateLines.isEmpty() ? QString() : stateLines.front();
        std::vector<AnsiString> cells;
        for (const QString& cell : TextLines(dir.filePath(name + ".tape")))
            cells.push_back(cell.toStdString());

        // The program's lines straight to the parser, as the reference's
        // conversion means them, run by the command's own run.
        TProgramFile lines;
        lines.Readable = true;
        const QStringList programLines = TextLines(program);
        for (const QString& line : programLines) {
            lines.Rows.push_back(line.toStdString());
            lines.RowLines.push_back(static_cast<int>(lines.RowLines.size()) + 1);
        }
        auto machine = std::make_unique<TMachine>();
        QString message;
        int faultyLine = 0;
        ASSERT_TRUE(ParseFile(lines, *machine, message, faultyLine)) << message.toStdString();
        ASSERT_TRUE(machine->ResetTape(state.toStdString(), cells));
        auto window = std::make_unique<TMachine>(*machine);
        const TRunResult run = RunMachine(*machine, 10'000'000);

        EXPECT_EQ(run.End == TRunEnd::Halt       ? "halt"
                  : run.End == TRunEnd::Overflow ? "overflow"
                                                 : "loops",
                  expected.Outcome.toStdString());
        EXPECT_EQ(run.Steps, expected.Steps);
        EXPECT_EQ(machine->State(), expected.State.toStdString());
        EXPECT_EQ(machine->HeadPos(), expected.Head);
        EXPECT_EQ(machine->TapeLength(), expected.Length);
        int first = 0;
        EXPECT_EQ(CellsFromFirst(*machine, first), expected.Tape);
        EXPECT_EQ(first, expected.First);

        // The window's tick loop: a step a tick until one does not go on.
        qint64 ticks = 0;
        TStepOutcome outcome = soContinue;
        while (outcome == soContinue) {
            outcome = window->Step().Outcome;
            ticks += outcome != soHalt;
        }
        EXPECT_EQ(ticks, run.Steps);
        EXPECT_EQ(outcome == soOverflow, run.End == TRunEnd::Overflow);
        for (int i = 0; i < TMachine::MaxCells; ++i)
            ASSERT_EQ(window->Tape(i), machine->Tape(i)) << "cell " << i;

        // The file itself, as the window loads it into its program box and
        // Start parses it: the command reads the same rows, so it fails
        // where the window fails (a wrapped row) and runs where it runs.
        Form1->Memo1->SetText(LoadProgramFile(program).Text);
        std::vector<AnsiString> rows;
        for (const QString& row : Form1->Memo1->Lines(TMachine::MaxCommands))
            rows.push_back(UnicodeToAnsi(row.toStdU16String()));
        auto boxMachine = std::make_unique<TMachine>();
        AnsiString windowMessage;
        const bool windowParses = boxMachine->ParseProgram(rows, windowMessage);
        QStringList cellTexts;
        for (const AnsiString& cell : cells)
            cellTexts << QString::fromStdString(cell);
        const TCommandRun command = RunQuintapeRun(
            {"--format", "json", "--state", state, "--cells", cellTexts.join(u','), program});
        const QJsonArray reports =
            QJsonDocument::fromJson(QByteArray::fromStdString(command.Out)).array();
        ASSERT_EQ(reports.size(), 1) << command.Out;
        const QJsonObject report = reports[0].toObject();
        if (!windowParses) {
            EXPECT_EQ(report["verdict"].toString(), "parse-error");
            EXPECT_TRUE(
                report["message"].toString().startsWith(QString::fromStdString(windowMessage)))
                << report["message"].toString().toStdString() << " / " << windowMessage;
        } else if (!cellTexts.join(QString()).contains(u',')) {
            EXPECT_EQ(report["steps"].toInteger(), run.Steps);
            QStringList finalCells;
            for (const QJsonValue& cell : report["final"].toArray())
                finalCells << cell.toString();
            EXPECT_EQ(finalCells.join(QString()), ResultText(*machine));
        }
    }
}

} // namespace
