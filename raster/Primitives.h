#pragma once
// The canvas's operations as pixels: each draws through a clipped view of
// the surface, so the same routine draws a whole picture or redraws one
// small area of it. Coordinates are logical; the scale says how they fall
// on the surface's device pixels.
#include "machine/AnsiString.h"
#include "raster/DeviceScale.h"
#include "raster/Pixels.h"
#include "raster/TextStamp.h"
#include "view/CanvasOps.h"

struct TFill {
    QRgb Color;
    bool Solid;
    friend bool operator==(const TFill&, const TFill&) = default;
};

TFill MakeFill(TColor Color, TBrushStyle Style);

// Where each primitive can put pixels, in logical pixels, so that a redraw
// knows what it reaches; empty when it draws nothing. At any scale nothing
// is drawn outside the device pixels of these areas.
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
void DrawRectangle(const TPixels& Pixels, int X1, int Y1, int X2, int Y2, TFill Fill,
                   const TDeviceScale& Scale = {});
// From From up to but not including To.
void DrawLine(const TPixels& Pixels, TPoint From, TPoint To, const TDeviceScale& Scale = {});
// A stamp made at Scale's ratio.
void DrawStamp(const TPixels& Pixels, int X, int Y, const TTextStamp& Stamp, TFill Fill,
               const TDeviceScale& Scale = {});
// Texts too wide to keep a stamp of: the painter draws them, clipped to
// DeviceClip (in the surface's pixels).
void PaintText(QImage& Surface, const TRect& DeviceClip, int X, int Y, const AnsiString& Text,
               TFill Fill, const TDeviceScale& Scale = {});
// The advance of a text that has no stamp.
int PaintedTextWidth(const AnsiString& Text);
