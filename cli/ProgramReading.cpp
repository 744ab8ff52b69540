#include "cli/ProgramReading.h"

#include "files/AnsiCodec.h"
#include "files/Exception.h"
#include "files/ProgramFile.h"
#include "machine/Machine.h"
#include "platform/AnsiText.h"
#include "platform/Memo.h"
#include "ui/MainWindowShapes.h"

#include <QStringView>

namespace {

bool StartsWith(const QString& Line, QLatin1StringView Key) {
    return Line.startsWith(Key);
}

QString ValueAfter(const QString& Line, QLatin1StringView Key) {
    return Line.mid(Key.size()).trimmed();
}

// "* tape:", "*Tape :", "＊tape：": what a hand or an input method makes of
// a check line, which the check must not take for one.
void FindLookAlike(int Line, const QString& Text, TProgramFile& File) {
    if (!Text.startsWith(u'*') && !Text.startsWith(QChar(0xFF0A)))
        return;
    QString compact;
    for (const QChar c : Text.mid(1))
        if (!c.isSpace())
            compact += c == QChar(0xFF1A) ? QChar(u':') : c.toLower();
    for (const char* key : {"tape", "state", "result"}) {
        const QString word = QString::fromLatin1(key);
        const QString exact = u'*' + word + u':';
        if (compact.startsWith(word + u':') && !Text.startsWith(exact)) {
            File.LookAlikes.push_back({Line, Text, exact});
            return;
        }
    }
}

void ReadChecks(const QStringList& Lines, TProgramFile& File) {
    const QLatin1StringView stateKey("*state:"), tapeKey("*tape:"), resultKey("*result:");
    QString state;
    bool hasState = false;
    std::size_t waitingForState = 0; // the tapes before the first *state: line
    std::size_t open = 0;            // 1 + the *tape: line still without its *result:
    for (int i = 0; i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        FindLookAlike(i + 1, line, File);
        if (StartsWith(line, stateKey)) {
            state = ValueAfter(line, stateKey);
            if (!hasState)
                for (std::size_t k = 0; k < waitingForState; ++k) {
                    File.Tapes[k].State = state;
                    File.Tapes[k].HasState = true;
                }
            hasState = true;
        } else if (StartsWith(line, tapeKey)) {
            TTapeCheck check;
            check.Line = i + 1;
            check.Tape = ValueAfter(line, tapeKey);
            check.State = state;
            check.HasState = hasState;
            File.Tapes.push_back(check);
            if (!hasState)
                waitingForState = File.Tapes.size();
            open = File.Tapes.size();
        } else if (StartsWith(line, resultKey) && open != 0) {
            File.Tapes[open - 1].Result = ValueAfter(line, resultKey);
            File.Tapes[open - 1].HasResult = true;
            open = 0;
        }
    }
}

} // namespace

TProgramReader::TProgramReader() {
    TMemo box;
    ShapeProgramBox(&box);
    box.Lines(); // lays the empty box out at its size
    FShape = box.RowShape();
}

TProgramReader::~TProgramReader() = default;

// As the box's own Lines: a last empty line is no line, an empty line is
// one row, and no more rows than the parser reads.
void TProgramReader::SplitRows(const QString& Text, TProgramFile& File) const {
    const QStringList lines = Text.split(u'\n');
    const std::size_t limit = TMachine::MaxCommands;
    std::vector<QString> rows;
    for (int i = 0; i < lines.size() && rows.size() < limit; ++i) {
        if (i == lines.size() - 1 && lines[i].isEmpty())
            break;
        const std::size_t before = rows.size();
        AppendRows(FShape, lines[i], limit - rows.size(), rows);
        File.RowLines.insert(File.RowLines.end(), rows.size() - before, i + 1);
    }
    File.Rows.reserve(rows.size());
    for (const QString& row : rows)
        File.Rows.push_back(ToAnsi(row));
    ReadChecks(lines, File);
    File.Lines = lines;
    if (!File.Lines.isEmpty() && File.Lines.back().isEmpty())
        File.Lines.removeLast();
}

TProgramFile TProgramReader::Read(const QString& Path) const {
    TProgramFile file;
    file.Path = Path;
    try {
        const TProgramText text = LoadProgramFile(Path);
        file.Readable = true;
        file.LineBreaksUnified = text.Changes.LineBreaksUnified;
        SplitRows(text.Text, file);
    } catch (const Exception& error) {
        file.Refusal = error.Message();
    }
    return file;
}

std::vector<AnsiString> TapeCells(const QString& Tape) {
    std::vector<AnsiString> cells;
    for (qsizetype i = 0; i < Tape.size(); ++i) {
        const qsizetype length = Tape[i].isHighSurrogate() && i + 1 < Tape.size() ? 2 : 1;
        cells.push_back(ToAnsi(Tape.mid(i, length)));
        i += length - 1;
    }
    return cells;
}

QString WrapNote(const TProgramFile& File, int Row) {
    const std::vector<int>& lines = File.RowLines;
    if (Row < 1 || Row > static_cast<int>(lines.size()))
        return {};
    // The faulty row's own line when it wraps, else the last line before it
    // that wraps, which moved the rows' numbers away from the file's lines.
    const int own = lines[Row - 1];
    int wrapped = 0;
    for (std::size_t r = 1; r < lines.size() && lines[r] <= own; ++r)
        if (lines[r] == lines[r - 1])
            wrapped = lines[r];
    if (wrapped == 0)
        return {};
    return QStringLiteral("line %1 is wider than the program box and wraps").arg(wrapped);
}
