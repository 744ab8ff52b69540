/*
 * Writes a machine's tape as text, either from cell 0 to the last cell that is not blank, which
 * LastNonBlank finds and Joined writes out, or as a window around the head.
 */
#include "cli/Runs.h"

#include "cli/Interrupt.h"
#include "platform/AnsiText.h"

#include <QList>
#include <algorithm>

namespace {

// Gives -1 for a tape of blanks, so that loops up to it do nothing. A blank in between does not
// end the search: #, 1, B, 1, B gives 3.
int LastNonBlank(const TMachine& Machine) {
    int last = -1;
    for (int i = 0; i < Machine.TapeLength(); ++i)
        if (ReadSymbol(Machine.Tape(i)) != "B")
            last = i;
    return last;
}

QString Joined(const TMachine& Machine, bool Commas) {
    const int last = LastNonBlank(Machine);
    QString text;
    for (int i = 0; i <= last; ++i) {
        if (Commas && i > 0)
            text += u',';
        text += FromAnsi(ReadSymbol(Machine.Tape(i)));
    }
    return text;
}

} // namespace

QString TapeText(const TMachine& Machine) {
    const int last = LastNonBlank(Machine);
    bool single = true;
    for (int i = 0; i <= last && single; ++i)
        single = FromAnsi(ReadSymbol(Machine.Tape(i))).toUcs4().size() == 1;
    return Joined(Machine, !single);
}

QString ResultText(const TMachine& Machine) {
    return Joined(Machine, false);
}

QString TapeAround(const TMachine& Machine, int Radius) {
    const int head = Machine.HeadPos();
    const int from = std::max(0, head - Radius);
    // The head may stand past the counted cells: with a TapeLength of 3 and the head at 3, the end
    // is cell 3, and the head's cell is still shown.
    const int to = std::min(std::max(Machine.TapeLength(), head + 1) - 1, head + Radius);
    QString text;
    if (from > 0)
        text += QStringLiteral("... ");
    for (int i = from; i <= to; ++i) {
        const QString symbol = FromAnsi(ReadSymbol(Machine.Tape(i)));
        text += i == head ? u'[' + symbol + u']' : symbol;
        if (i < to)
            text += u' ';
    }
    if (to < Machine.TapeLength() - 1)
        text += QStringLiteral(" ...");
    return text;
}
