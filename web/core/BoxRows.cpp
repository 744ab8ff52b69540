#include "web/core/BoxRows.h"

#include "files/AnsiCodec.h"
#include "machine/UnusualCharacters.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

// Widths in units of 1/2048 of the boxes' font size (12 pixels): the
// fixed-pitch font's advance, and the most any CP932 character takes.
constexpr long AsciiAdvance = 1229;
constexpr long WideAdvance = 2048;
constexpr int ProgramRowChars = 15;
// "*", eight Japanese characters and one more ASCII character were seen to fit
// a row of the program box (and 15 ASCII characters, which are narrower).
constexpr long ProgramRowWidth = 2 * AsciiAdvance + 8 * WideAdvance;
constexpr std::size_t TapeRowChars = 3;

bool IsPrintableAscii(char16_t C) {
    return C >= 0x20 && C <= 0x7E;
}

// Where the window's box may end a row inside a line of printable ASCII:
// Unicode's line-breaking classes (UAX #14) of these characters and its
// table of pairs, as Qt 6.4 reads them.
enum TBreakClass : unsigned char { OP, CL, CP, QU, EX, SY, IS, PR, PO, NU, AL, HY, BA, SP };

TBreakClass BreakClass(char C) {
    if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'))
        return AL;
    if (C >= '0' && C <= '9')
        return NU;
    switch (C) {
    case ' ': return SP;
    case '!': case '?': return EX;
    case '"': case '\'': return QU;
    case '$': case '+': case '\\': return PR;
    case '%': return PO;
    case '(': case '[': case '{': return OP;
    case ')': case ']': return CP;
    case '}': return CL;
    case ',': case '.': case ':': case ';': return IS;
    case '-': return HY;
    case '/': return SY;
    case '|': return BA;
    default: return AL; // # & * < = > @ ^ _ ` ~
    }
}

// Between two characters, the first a row, the second a column: never a
// break (X), always one (B), or one only where spaces come between (S).
enum TPairBreak : unsigned char { X, B, S };
constexpr TPairBreak PairBreaks[13][13] = {
    //         OP CL CP QU EX SY IS PR PO NU AL HY BA
    /* OP */ {X, X, X, X, X, X, X, X, X, X, X, X, X},
    /* CL */ {B, X, X, S, X, X, X, B, B, B, B, S, S},
    /* CP */ {B, X, X, S, X, X, X, B, B, S, S, S, S},
    /* QU */ {X, X, X, S, X, X, X, S, S, S, S, S, S},
    /* EX */ {B, X, X, S, X, X, X, B, B, B, B, S, S},
    /* SY */ {B, X, X, S, X, X, X, B, B, B, B, S, S},
    /* IS */ {B, X, X, S, X, X, X, B, B, B, S, S, S},
    /* PR */ {B, X, X, S, X, X, X, B, B, S, S, S, S},
    /* PO */ {B, X, X, S, X, X, X, B, B, S, S, S, S},
    /* NU */ {S, X, X, S, X, X, X, S, S, S, S, S, S},
    /* AL */ {S, X, X, S, X, X, X, S, S, S, S, S, S},
    /* HY */ {B, X, X, S, X, X, X, B, B, S, B, S, S},
    /* BA */ {B, X, X, S, X, X, X, B, B, B, B, S, S},
};

// Qt keeps a number whole with its signs, (PR|PO)? (OP|HY)? NU (NU|SY|IS)*
// (CL|CP)? (PR|PO)?, counting the mathematical signs among SY and IS and
// reading on across spaces; the line's first character never begins one.
enum TNumberClass : unsigned char { NotNumber, Affix, Opening, Digit, Inner, Closing };
enum TNumberStep : unsigned char { Leave, Begin, Extend, End };
constexpr TNumberStep NumberSteps[6][6] = {
    //           NotNumber Affix  Opening Digit   Inner   Closing
    /* NotNumber */ {Leave, Begin, Begin, Begin, Leave, Leave},
    /* Affix */     {Leave, Begin, Extend, Extend, Leave, Leave},
    /* Opening */   {Leave, Begin, Begin, Extend, Leave, Leave},
    /* Digit */     {End, End, End, Extend, Extend, Extend},
    /* Inner */     {End, End, End, Extend, Extend, Extend},
    /* Closing */   {End, Extend, End, End, End, End},
};

TNumberClass NumberClass(char C, TBreakClass Class) {
    switch (Class) {
    case PR: case PO: return Affix;
    case OP: case HY: return Opening;
    case NU: return Digit;
    case SY: case IS: return Inner;
    case CL: case CP: return Closing;
    default: return std::string_view("<=>~").find(C) != std::string_view::npos ? Inner : NotNumber;
    }
}

} // namespace

std::vector<bool> ProgramBoxBreaks(std::string_view Line) {
    std::vector<bool> breaks(Line.size() + 1, false);
    if (Line.empty())
        return breaks;
    // Leading spaces stand for a letter, and spaces after it.
    TBreakClass before = Line[0] == ' ' ? AL : BreakClass(Line[0]);
    bool afterSpace = Line[0] == ' ';
    std::size_t numberStart = 0;
    TNumberClass number = NotNumber;
    for (std::size_t i = 1; i < Line.size(); ++i) {
        const TBreakClass cls = BreakClass(Line[i]);
        if (cls == SP) {
            afterSpace = true;
            continue;
        }
        const TNumberClass next = NumberClass(Line[i], cls);
        switch (NumberSteps[number][next]) {
        case End:
            std::fill(breaks.begin() + static_cast<std::ptrdiff_t>(numberStart) + 1,
                      breaks.begin() + static_cast<std::ptrdiff_t>(i), false);
            number = NotNumber;
            break;
        case Leave:
            number = NotNumber;
            break;
        case Begin:
            numberStart = i;
            number = next;
            break;
        case Extend:
            number = next;
            break;
        }
        const TPairBreak pair = PairBreaks[before][cls];
        breaks[i] = pair == B || (pair == S && afterSpace);
        before = cls;
        afterSpace = false;
    }
    if (NumberSteps[number][NotNumber] == End)
        std::fill(breaks.begin() + static_cast<std::ptrdiff_t>(numberStart) + 1, breaks.end() - 1,
                  false);
    return breaks;
}

namespace {

bool InCp932(char16_t C) {
    const std::u16string one(1, C);
    return EncodeExactly(one, TTextEncoding::Cp932).has_value();
}

// The line's width when every character is printable ASCII or of CP932 (at
// most); nothing otherwise. Ascii: every character is printable ASCII.
std::optional<long> WidthBound(std::u16string_view Line, bool& Ascii) {
    long width = 0;
    Ascii = true;
    for (char16_t c : Line) {
        if (IsPrintableAscii(c)) {
            width += AsciiAdvance;
        } else if (c > 0x7F && InCp932(c)) {
            width += WideAdvance;
            Ascii = false;
        } else {
            return std::nullopt;
        }
    }
    return width;
}

// Trailing spaces hang past the row's end and stay on it; a row breaks after
// a run of spaces or where the rules above allow, and a word longer than a
// row is cut where the row is full.
void AppendAsciiRows(std::string_view Line, std::vector<AnsiString>& Rows) {
    const std::size_t n = ProgramRowChars;
    const std::vector<bool> breaks = ProgramBoxBreaks(Line);
    std::size_t pos = 0;
    while (pos < Line.size()) {
        const std::size_t end = Line.find_last_not_of(' ');
        if (end == std::string_view::npos || end + 1 - pos <= n) {
            Rows.emplace_back(Line.substr(pos));
            return;
        }
        // The furthest break whose row, without its trailing spaces, fits.
        std::size_t best = 0;
        for (std::size_t b = pos + 1; b < Line.size(); ++b) {
            // Ink past the row's end: no later break fits either.
            if (Line[b - 1] != ' ' && b - pos > n)
                break;
            if (Line[b] == ' ' || (Line[b - 1] != ' ' && !breaks[b]))
                continue;
            std::size_t ink = b;
            while (ink > pos && Line[ink - 1] == ' ')
                --ink;
            if (ink - pos > n)
                break;
            // Spaces alone make a row only when more of them than a row
            // holds lead the line; else the word after them is cut.
            if (ink > pos || b - pos > n)
                best = b;
        }
        const std::size_t next = best != 0 ? best : pos + n;
        Rows.emplace_back(Line.substr(pos, next - pos));
        pos = next;
    }
}

template <typename TLineRows>
TBoxRows SplitRows(std::string_view Text, std::size_t Limit, TLineRows LineRows) {
    TBoxRows result;
    std::size_t start = 0;
    for (int line = 1; result.Rows.size() < Limit; ++line) {
        std::size_t end = Text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = Text.size();
        const std::string_view text = Text.substr(start, end - start);
        if (last && text.empty())
            break;
        std::vector<AnsiString> rows;
        if (!LineRows(text, rows)) {
            result.UnsureLine = line;
            return result;
        }
        for (std::size_t i = 0; i < rows.size() && result.Rows.size() < Limit; ++i)
            result.Rows.push_back(std::move(rows[i]));
        if (last)
            break;
        start = end + 1;
    }
    return result;
}

// Line Number (from 1) of Text, lines separated by "\n".
std::string_view LineOf(std::string_view Text, int Number) {
    for (int line = 1; line < Number; ++line) {
        const std::size_t next = Text.find('\n');
        if (next == std::string_view::npos)
            return {};
        Text.remove_prefix(next + 1);
    }
    return Text.substr(0, Text.find('\n'));
}

} // namespace

TBoxRows ProgramBoxRows(std::string_view Text, std::size_t Limit) {
    TBoxRows result = SplitRows(Text, Limit, [](std::string_view Line, std::vector<AnsiString>& Rows) {
        bool known = true;
        const std::optional<long> width = WidthBound(AnsiToUnicode(Line), known);
        if (!width)
            return false;
        if (*width <= ProgramRowWidth)
            Rows.emplace_back(Line);
        else if (known)
            AppendAsciiRows(Line, Rows);
        else
            return false;
        return true;
    });
    if (result.UnsureLine != 0) {
        result.Refusal = "Line " + std::to_string(result.UnsureLine) +
                         " may be wider than the program box, which would wrap it into rows of "
                         "its own: break it into shorter lines, or leave out characters other "
                         "than Japanese and ASCII";
        // A tab or a space of another kind is mostly a slip, and looks like
        // a plain space: say which character it is, as the window does.
        const AnsiString unusual = DescribeUnusual(LineOf(Text, result.UnsureLine));
        if (!unusual.empty())
            result.Refusal += "; it reads " + unusual;
    }
    return result;
}

TBoxRows TapeBoxRows(std::string_view Text, std::size_t Limit) {
    TBoxRows result = SplitRows(Text, Limit, [](std::string_view Line, std::vector<AnsiString>& Rows) {
        bool known = true;
        const std::u16string line = AnsiToUnicode(Line);
        if (line.size() > TapeRowChars || !WidthBound(line, known))
            return false;
        Rows.emplace_back(Line);
        return true;
    });
    if (result.UnsureLine != 0)
        result.Refusal = "Line " + std::to_string(result.UnsureLine) +
                         " may be wider than the tape box, which would wrap it into cells of its "
                         "own: a cell holds at most " +
                         std::to_string(TapeRowChars) + " characters here";
    return result;
}
