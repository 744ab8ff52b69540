#pragma once
// Text as the canvas draws it: rasterised once per distinct text and device
// pixel ratio, then stamped wherever it is written. The font is not
// smoothed, so a glyph pixel is either ink or untouched and a stamp gives
// the same pixels on any background as drawing the text there would.
#include "machine/AnsiString.h"
#include "raster/DeviceScale.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TInkRun {
    int Dx, Dy, Length; // device pixels from the top-left corner of the text's box
};

struct TTextStamp {
    int Width = 0;  // the text's advance, in logical pixels
    int Height = 0; // the font's height, in logical pixels
    std::vector<TInkRun> Ink;
    // Where ink and box together may lie, in logical pixels from the box's
    // top-left corner (exact at ratio 1, a pixel to spare otherwise).
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The canvas font: IPAPGothic at 11 pixels, unsmoothed.
const QFont& CanvasFont();
// Texts wider than this are drawn straight onto the surface instead.
constexpr int MaxStampWidth = 2048;
// The stamp of Text (code page bytes) at a device pixel ratio, rendered on
// first use and kept; null when the text is too wide to keep. A stamp stays
// valid until the cache starts over, which only ReserveTextStamps does.
const TTextStamp* TextStampOf(const AnsiString& Text, const TDeviceScale& Scale = {});
// Draws Text with its box's top-left corner at device pixel (X, Y) of a
// painter that draws in device pixels, as a stamp of it at that ratio shows it.
void DrawTextAt(QPainter& Painter, int X, int Y, const QString& Text, const TDeviceScale& Scale);

// The cache is bounded: a long run may write any number of distinct texts.
// Called before a picture's look-ups begin, with at most how many texts it
// will look up; starts the cache over when they might take it past its
// bound. A drawing never calls it while it holds stamps, so no stamp it
// holds is ever freed under it.
void ReserveTextStamps(std::size_t Count);
// Counts the times the cache has started over: stamps looked up while it
// had one value are valid for as long as it keeps it.
std::uint64_t TextStampGeneration();
// The number of stamps kept now, at every ratio together.
std::size_t TextStampCount();
