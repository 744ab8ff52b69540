#pragma once
// A drawing canvas over a 32-bit image, giving exactly the pixels the tape
// picture is drawn with: rectangles that fill up to but not including their
// right and bottom edges and outline the pixels just inside them, lines that
// leave out their end point, and text on an opaque box of the brush colour.
#include "machine/AnsiString.h"
#include "view/CanvasOps.h"
#include "view/TapeGeometry.h"

#include <QImage>
#include <functional>

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TCanvas {
public:
    // A white surface of Width x Height (none when either is 0 or less).
    TCanvas(int Width, int Height);

    TBrush Brush;

    void Rectangle(int X1, int Y1, int X2, int Y2);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    // Text in the code page's bytes, converted for drawing here and nowhere else.
    void TextOut(int X, int Y, const AnsiString& Text);
    // Copies Source's pixels in SourceRect into Dest, scaled when the two
    // differ in size. Parts of SourceRect outside Source's surface read as white.
    void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);
    // The whole surface.
    TRect ClipRect() const;

    // Carries out a composed picture, marking the canvas changed once.
    void Draw(const TCanvasOps& Ops);

    TPoint PenPos() const { return FPenPos; }
    const QImage& Surface() const { return FSurface; }
    // Grows the surface to at least Width x Height, keeping its pixels and
    // filling the new part white; it never shrinks.
    void Enlarge(int Width, int Height);
    // Called after every change of the pixels (once per Draw).
    void SetOnChange(std::function<void()> OnChange) { FOnChange = std::move(OnChange); }

    // The pixel height of a line of text in the canvas's font.
    static int TextHeight();
    // The advance of a text in the canvas's font.
    static int TextWidth(const AnsiString& Text);

private:
    void Changed();

    QImage FSurface;
    TPoint FPenPos;
    std::function<void()> FOnChange;
};
