#pragma once
// A drawing canvas over a 32-bit image, giving exactly the pixels the tape
// picture is drawn with: rectangles that fill up to but not including their
// right and bottom edges and outline the pixels just inside them, lines that
// leave out their end point, and text on an opaque box of the brush colour.
//
// The canvas is laid out in logical pixels and drawn at a device pixel
// ratio: its surface holds the device pixels, lines and text made at that
// resolution (see TDeviceScale). At ratio 1 the two are the same.
//
// A composed picture drawn over the one drawn before it is redrawn only
// where the two differ, and a copy of a whole surface onto a canvas that
// already holds its previous picture moves only what changed since: a
// running machine changes a few cells of a picture of hundreds.
#include "machine/AnsiString.h"
#include "raster/AreaList.h"
#include "raster/DeviceScale.h"
#include "raster/KeptPicture.h"
#include "view/CanvasOps.h"
#include "view/TapeGeometry.h"

#include <QImage>
#include <cstdint>
#include <functional>

class TCanvas {
public:
    // A white surface of Width x Height logical pixels (none when either is
    // 0 or less), drawn at the device pixel ratio given.
    TCanvas(int Width, int Height, double Ratio = 1.0);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush Brush;

    void Rectangle(int X1, int Y1, int X2, int Y2);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    // Text in the code page's bytes, converted for drawing here and nowhere else.
    void TextOut(int X, int Y, const AnsiString& Text);
    // Copies Source's pixels in SourceRect into Dest, scaled when the two
    // differ in size (in device pixels). Parts of SourceRect outside
    // Source's surface read as white.
    void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);
    // The whole surface, in logical pixels.
    TRect ClipRect() const;

    // Carries out a composed picture, marking the canvas changed once. The
    // pixels are those of carrying out its operations one after the other.
    void Draw(const TCanvasOps& Ops);

    TPoint PenPos() const { return FPenPos; }
    // The device pixels.
    const QImage& Surface() const { return FSurface; }
    const TDeviceScale& Scale() const { return FScale; }
    // Starts over at another device pixel ratio: a white surface of the same
    // logical size, to be drawn again. False (and nothing changes) when the
    // ratio is the one the canvas has.
    bool SetScale(double Ratio);
    // Starts over as a new canvas of the same size and ratio would: a white
    // surface, the pen and brush at their first, and nothing drawn or copied
    // remembered. The surface's memory is kept, which for a whole tape at a
    // high ratio is tens of megabytes.
    void Clear();
    // Grows the surface to at least Width x Height, keeping its pixels and
    // filling the new part white; it never shrinks.
    void Enlarge(int Width, int Height);
    // Called after every change of the pixels (once per Draw or CopyRect).
    void SetOnChange(std::function<void()> OnChange) { FOnChange = std::move(OnChange); }
    // The areas that the latest change touched, in logical pixels; no device
    // pixel outside theirs changed.
    const TAreaList& LastChange() const { return FLastChange; }

    // The pixel height of a line of text in the canvas's font.
    static int TextHeight();
    // The advance of a text in the canvas's font.
    static int TextWidth(const AnsiString& Text);

private:
    void DrawWhole();
    void DrawChanges();
    void DrawItem(const TPixels& Pixels, int I, const TRect& DeviceClip);
    QImage BlankSurface(int Width, int Height) const;
    void Changed();
    void ChangedWhole();
    void ChangedIn(const TRect& Area);

    TDeviceScale FScale;
    int FWidth = 0, FHeight = 0; // logical
    QImage FSurface;
    TPoint FPenPos;
    std::function<void()> FOnChange;
    TAreaList FLastChange;

    // Counts changes of the pixels; a kept picture or mirror is valid only
    // for the count it was made at.
    std::uint64_t FVersion = 0;
    const std::uint64_t FId;

    // What the surface shows, valid while nothing else has drawn on it
    // (the version is still the one it was drawn at; none before the first
    // picture) and the stamps it holds are still kept.
    TKeptPicture FKept;
    std::uint64_t FKeptVersion = ~std::uint64_t{0}, FKeptGeneration = 0;

    // This surface as a copy of another's, made by CopyRect.
    struct TMirror {
        std::uint64_t SourceId = 0, SourceVersion = 0, OwnVersion = 0;
    } FMirror;
};
