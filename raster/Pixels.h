#pragma once
// Direct access to the pixels of a 32-bit surface inside a clipping
// rectangle: every write is clipped to it and to the surface.
#include "view/TapeGeometry.h"

#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstring>

class TPixels {
public:
    TPixels(QImage& Surface, const TRect& Clip)
        : FLeft(std::max(Clip.Left, 0)), FTop(std::max(Clip.Top, 0)),
          FRight(std::min(Clip.Right, Surface.width())),
          FBottom(std::min(Clip.Bottom, Surface.height())), FWidth(Surface.width()),
          FStride(Surface.isNull() ? 0 : Surface.bytesPerLine() / 4),
          FBits(Surface.isNull() ? nullptr : reinterpret_cast<QRgb*>(Surface.bits())) {}
    TPixels() = default;
    explicit TPixels(QImage& Surface)
        : TPixels(Surface, TRect{0, 0, Surface.width(), Surface.height()}) {}

    // Whether the area lies wholly within the clip.
    bool Holds(int X1, int Y1, int X2, int Y2) const {
        return X1 >= FLeft && Y1 >= FTop && X2 <= FRight && Y2 <= FBottom;
    }
    int Top() const { return FTop; }
    int Bottom() const { return FBottom; }
    QRgb* Line(int Y) const { return FBits + static_cast<std::ptrdiff_t>(Y) * FStride; }

    void Plot(int X, int Y, QRgb Color) const {
        if (X >= FLeft && X < FRight && Y >= FTop && Y < FBottom)
            Line(Y)[X] = Color;
    }
    // Pixels X1 <= x < X2 of row Y.
    void Span(int X1, int X2, int Y, QRgb Color) const {
        if (Y < FTop || Y >= FBottom)
            return;
        X1 = std::max(X1, FLeft);
        X2 = std::min(X2, FRight);
        if (X1 < X2)
            std::fill(Line(Y) + X1, Line(Y) + X2, Color);
    }
    void Fill(int X1, int Y1, int X2, int Y2, QRgb Color) const {
        X1 = std::max(X1, FLeft);
        X2 = std::min(X2, FRight);
        Y1 = std::max(Y1, FTop);
        Y2 = std::min(Y2, FBottom);
        if (X1 >= X2 || Y1 >= Y2)
            return;
        if (X1 == 0 && X2 == FWidth && FStride == FWidth) {
            // Whole rows of a gapless surface: one block, which the library
            // fills fastest when every byte of the colour is the same (white).
            const std::size_t count = static_cast<std::size_t>(Y2 - Y1) * FWidth;
            if ((Color & 0xFF) * 0x01010101u == Color)
                std::memset(Line(Y1), static_cast<int>(Color & 0xFF), count * sizeof(QRgb));
            else
                std::fill_n(Line(Y1), count, Color);
            return;
        }
        for (int y = Y1; y < Y2; ++y)
            std::fill(Line(y) + X1, Line(y) + X2, Color);
    }

private:
    int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0, FWidth = 0;
    std::ptrdiff_t FStride = 0;
    QRgb* FBits = nullptr;
};
