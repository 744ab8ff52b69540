#include "web/core/BoxRows.h"

#include "files/AnsiCodec.h"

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

// The characters whose breaks the rows below follow: letters, digits and
// the signs that join with them into one word (Unicode's line-breaking
// classes AL, NU and QU). Other signs (".", ",", ":", "-", the brackets,
// "!", "?", "/" and more) make breaks of their own, some only next to
// certain others.
bool BreaksKnown(char C) {
    if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9'))
        return true;
    return std::string_view(" *#&@_=<>^`~'\"").find(C) != std::string_view::npos;
}

bool InCp932(char16_t C) {
    const std::u16string one(1, C);
    return EncodeExactly(one, TTextEncoding::Cp932).has_value();
}

// The line's width when every character is printable ASCII or of CP932 (at
// most); nothing otherwise. Ascii: every character is one whose breaks the
// rows follow.
std::optional<long> WidthBound(std::u16string_view Line, bool& Ascii) {
    long width = 0;
    Ascii = true;
    for (char16_t c : Line) {
        if (IsPrintableAscii(c)) {
            width += AsciiAdvance;
            Ascii = Ascii && BreaksKnown(static_cast<char>(c));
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
// a run of spaces, and a word longer than a row is cut where the row is full.
void AppendAsciiRows(std::string_view Line, std::vector<AnsiString>& Rows) {
    const std::size_t n = ProgramRowChars;
    std::size_t pos = 0;
    while (pos < Line.size()) {
        const std::size_t end = Line.find_last_not_of(' ');
        if (end == std::string_view::npos || end + 1 - pos <= n) {
            Rows.emplace_back(Line.substr(pos));
            return;
        }
        // The furthest break (the start of a word after spaces) whose row,
        // without its trailing spaces, fits.
        std::size_t best = 0;
        for (std::size_t b = pos + 1; b < Line.size(); ++b) {
            if (Line[b - 1] != ' ' || Line[b] == ' ')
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
    if (result.UnsureLine != 0)
        result.Refusal = "Line " + std::to_string(result.UnsureLine) +
                         " may be wider than the program box, which would wrap it into rows of "
                         "its own: break it into shorter lines, or leave out characters other "
                         "than Japanese and ASCII";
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
