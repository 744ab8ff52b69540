#pragma once
// Where the tape picture puts things: cells run left to right and wrap into
// rows; under the head's cell stands a house-shaped marker with the state in it.
#include <array>

struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top inclusive, right and bottom exclusive, as Rectangle takes them.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TCellPlace {
    int Col = 0, Row = 0;
    friend bool operator==(const TCellPlace&, const TCellPlace&) = default;
};

constexpr int ColumnPitch = 30;
constexpr int RowPitch = 60;
constexpr int GridMargin = 10;

// The grid that fits a surface. A surface narrower than one pitch has no
// columns; callers draw no grid for it.
inline int GridColumns(int Width) {
    return Width / ColumnPitch;
}
inline int GridRows(int Height) {
    return Height / RowPitch;
}

// Cols must be at least 1.
inline TCellPlace CellPlace(int Index, int Cols) {
    return {Index % Cols, Index / Cols};
}

inline TRect CellRect(TCellPlace Place) {
    const int x = ColumnPitch * Place.Col + GridMargin, y = RowPitch * Place.Row + GridMargin;
    return {x, y, x + 30, y + 20};
}

inline TPoint SymbolPos(TCellPlace Place) {
    return {ColumnPitch * Place.Col + 20, RowPitch * Place.Row + 15};
}

// The marker as one pen walk: the first point is a MoveTo, the other five are
// LineTo, ending where it began so the floor closes the outline.
inline std::array<TPoint, 6> MarkerOutline(TCellPlace Place) {
    const int x0 = ColumnPitch * Place.Col + GridMargin, y0 = RowPitch * Place.Row + 65;
    return {
        {{x0, y0}, {x0, y0 - 20}, {x0 + 15, y0 - 30}, {x0 + 30, y0 - 20}, {x0 + 30, y0}, {x0, y0}}};
}

// At the marker's shoulders, inset like a symbol in its cell.
inline TPoint StateTextPos(TCellPlace Place) {
    return {ColumnPitch * Place.Col + 20, RowPitch * Place.Row + 45};
}
