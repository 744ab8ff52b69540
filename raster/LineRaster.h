#pragma once
// The integer line of the canvas: every pixel from the start up to but not
// including the end, the same in every direction, so that consecutive LineTo
// calls meet without drawing a corner twice.
#include <cstdlib>

template <typename TPlot> void ForEachLinePixel(int X0, int Y0, int X1, int Y1, TPlot Plot) {
    const int dx = std::abs(X1 - X0), dy = -std::abs(Y1 - Y0);
    const int sx = X0 < X1 ? 1 : -1, sy = Y0 < Y1 ? 1 : -1;
    int err = dx + dy;
    while (X0 != X1 || Y0 != Y1) {
        Plot(X0, Y0);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            X0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            Y0 += sy;
        }
    }
}
