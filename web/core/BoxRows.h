#pragma once
// The rows that the window's boxes hand on, for the lines that can be told
// without the window's text layout; any other line is refused, so that a
// program never reads one way in the page and another in the window.
//
// The program box sets printable ASCII in a fixed-pitch font, 15 characters
// a row, wrapping at spaces, or anywhere in a word longer than a row: such a
// line's rows are known. Japanese and the other characters of CP932 come
// from a font of its own, none wider than the font's size: a line holding
// them is known to stay one row when it is no wider, at those widths, than
// the widest line seen to fit. Other characters come from other fonts.
//
// The tape box sets its cells in a proportional font: a cell of up to three
// characters of CP932 always fits its row.
#include "machine/AnsiString.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TBoxRows {
    std::vector<AnsiString> Rows;
    // The first line (from 1) whose rows cannot be told; 0 when none.
    int UnsureLine = 0;
    // Why, for the error box; empty when none.
    std::string Refusal;
};

// The program box's rows of Text (UTF-8, lines separated by "\n"), at most
// Limit of them: a last empty line is no line, an empty line is one row.
TBoxRows ProgramBoxRows(std::string_view Text, std::size_t Limit);

// The tape box's rows of Text, each one cell, at most Limit of them.
TBoxRows TapeBoxRows(std::string_view Text, std::size_t Limit);
