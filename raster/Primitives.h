#pragma once
// The canvas's operations as pixels: each draws through a clipped view of
// the surface, so the same routine draws a whole picture or redraws one
// small area of it.
#include "machine/AnsiString.h"
#include "raster/Pixels.h"
#include "raster/TextStamp.h"
#include "view/CanvasOps.h"

struct TFill {
    QRgb Color;
    bool Solid;
    friend bool operator==(const TFill&, const TFill&) = default;
};

TFill MakeFill(TColor Color, TBrushStyle Style);

// Where each primitive can put pixels, so that a redraw knows what it
// reaches; empty when it draws nothing.
inline TRect RectangleBounds(int X1, int Y1, int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1)
        return {};
    return {X1, Y1, X2, Y2};
}
inline TRect LineBounds(TPoint From, TPoint To) {
    return {std::min(From.X, To.X), std::min(From.Y, To.Y), std::max(From.X, To.X) + 1,
            std::max(From.Y, To.Y) + 1};
}
inline TRect StampBounds(int X, int Y, const TTextStamp& Stamp) {
    return {X + Stamp.Left, Y + Stamp.Top, X + Stamp.Right, Y + Stamp.Bottom};
}

// Fills X1 <= x < X2, Y1 <= y < Y2 and outlines the pixels just inside.
void DrawRectangle(const TPixels& Pixels, int X1, int Y1, int X2, int Y2, TFill Fill);
// From From up to but not including To.
void DrawLine(const TPixels& Pixels, TPoint From, TPoint To);
void DrawStamp(const TPixels& Pixels, int X, int Y, const TTextStamp& Stamp, TFill Fill);
// Texts too wide to keep a stamp of: the painter draws them, clipped to Clip.
void PaintText(QImage& Surface, const TRect& Clip, int X, int Y, const AnsiString& Text,
               TFill Fill);
// The advance of a text that has no stamp.
int PaintedTextWidth(const AnsiString& Text);
