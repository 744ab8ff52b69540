#include "raster/Primitives.h"

#include "files/AnsiCodec.h"
#include "raster/LineRaster.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr QRgb PenColor = 0xFF000000;
constexpr QRgb TextColor = 0xFF000000;

} // namespace

TFill MakeFill(TColor Color, TBrushStyle Style) {
    const std::uint32_t c = Color;
    return {qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), Style == bsSolid};
}

namespace {

// The outline LineWidth() device pixels thick on every side, within the
// rectangle's device pixels.
void DrawScaledRectangle(const TPixels& Pixels, int X1, int Y1, int X2, int Y2, TFill Fill,
                         const TDeviceScale& Scale) {
    const int left = Scale(X1), top = Scale(Y1), right = Scale(X2), bottom = Scale(Y2);
    const int w = Scale.LineWidth();
    if (Fill.Solid)
        Pixels.Fill(left, top, right, bottom, Fill.Color);
    Pixels.Fill(left, top, right, std::min(top + w, bottom), PenColor);
    Pixels.Fill(left, std::max(bottom - w, top), right, bottom, PenColor);
    Pixels.Fill(left, top, std::min(left + w, right), bottom, PenColor);
    Pixels.Fill(std::max(right - w, left), top, right, bottom, PenColor);
}

// The device line between the device points, thickened across its run: a
// line that runs more across than down grows downwards, a steeper one to
// the right, so that a level or upright line is exactly as thick as the
// rectangles' outlines and ends where its end point's pixels begin. Its
// first point is a whole square, which fills the corner where one line of a
// pen walk meets the next.
void DrawScaledLine(const TPixels& Pixels, TPoint From, TPoint To, const TDeviceScale& Scale) {
    const int x0 = Scale(From.X), y0 = Scale(From.Y), x1 = Scale(To.X), y1 = Scale(To.Y);
    const int w = Scale.LineWidth();
    if (From == To)
        return;
    Pixels.Fill(x0, y0, x0 + w, y0 + w, PenColor);
    if (std::abs(y1 - y0) > std::abs(x1 - x0))
        ForEachLinePixel(x0, y0, x1, y1, [&](int X, int Y) { Pixels.Span(X, X + w, Y, PenColor); });
    else
        ForEachLinePixel(x0, y0, x1, y1,
                         [&](int X, int Y) { Pixels.Fill(X, Y, X + 1, Y + w, PenColor); });
}

} // namespace

void DrawRectangle(const TPixels& Pixels, int X1, int Y1, int X2, int Y2, TFill Fill,
                   const TDeviceScale& Scale) {
    if (X2 <= X1 || Y2 <= Y1)
        return;
    if (!Scale.Unit()) {
        DrawScaledRectangle(Pixels, X1, Y1, X2, Y2, Fill, Scale);
        return;
    }
    if (Fill.Solid && X2 - X1 >= 2 && Pixels.Holds(X1, Y1, X2, Y2)) {
        // The grid's cells: each row written once.
        std::fill(Pixels.Line(Y1) + X1, Pixels.Line(Y1) + X2, PenColor);
        for (int y = Y1 + 1; y < Y2 - 1; ++y) {
            QRgb* line = Pixels.Line(y);
            line[X1] = PenColor;
            std::fill(line + X1 + 1, line + X2 - 1, Fill.Color);
            line[X2 - 1] = PenColor;
        }
        std::fill(Pixels.Line(Y2 - 1) + X1, Pixels.Line(Y2 - 1) + X2, PenColor);
        return;
    }
    // Filling under the outline as well lets a rectangle that covers whole
    // rows be filled in one block; the outline then goes over it.
    if (Fill.Solid)
        Pixels.Fill(X1, Y1, X2, Y2, Fill.Color);
    Pixels.Span(X1, X2, Y1, PenColor);
    Pixels.Span(X1, X2, Y2 - 1, PenColor);
    for (int y = std::max(Y1, Pixels.Top()); y < std::min(Y2, Pixels.Bottom()); ++y) {
        Pixels.Plot(X1, y, PenColor);
        Pixels.Plot(X2 - 1, y, PenColor);
    }
}

void DrawLine(const TPixels& Pixels, TPoint From, TPoint To, const TDeviceScale& Scale) {
    if (!Scale.Unit()) {
        DrawScaledLine(Pixels, From, To, Scale);
        return;
    }
    ForEachLinePixel(From.X, From.Y, To.X, To.Y,
                     [&](int X, int Y) { Pixels.Plot(X, Y, PenColor); });
}

void DrawStamp(const TPixels& Pixels, int X, int Y, const TTextStamp& Stamp, TFill Fill,
               const TDeviceScale& Scale) {
    if (!Scale.Unit()) {
        const int left = Scale(X), top = Scale(Y);
        if (Fill.Solid)
            Pixels.Fill(left, top, Scale(X + Stamp.Width), Scale(Y + Stamp.Height), Fill.Color);
        for (const TInkRun& run : Stamp.Ink)
            Pixels.Span(left + run.Dx, left + run.Dx + run.Length, top + run.Dy, TextColor);
        return;
    }
    if (Pixels.Holds(X + Stamp.Left, Y + Stamp.Top, X + Stamp.Right, Y + Stamp.Bottom)) {
        if (Fill.Solid) {
            for (int y = Y; y < Y + Stamp.Height; ++y)
                std::fill_n(Pixels.Line(y) + X, Stamp.Width, Fill.Color);
        }
        for (const TInkRun& run : Stamp.Ink)
            std::fill_n(Pixels.Line(Y + run.Dy) + X + run.Dx, run.Length, TextColor);
        return;
    }
    if (Fill.Solid)
        Pixels.Fill(X, Y, X + Stamp.Width, Y + Stamp.Height, Fill.Color);
    for (const TInkRun& run : Stamp.Ink)
        Pixels.Span(X + run.Dx, X + run.Dx + run.Length, Y + run.Dy, TextColor);
}

void PaintText(QImage& Surface, const TRect& DeviceClip, int X, int Y, const AnsiString& Text,
               TFill Fill, const TDeviceScale& Scale) {
    if (Surface.isNull())
        return;
    const QString text = QString::fromStdU16String(AnsiToUnicode(Text));
    const QFontMetrics metrics(CanvasFont());
    QPainter painter(&Surface);
    painter.setClipRect(DeviceClip.Left, DeviceClip.Top, DeviceClip.Width(), DeviceClip.Height());
    if (Fill.Solid) {
        const int left = Scale(X), top = Scale(Y);
        painter.fillRect(left, top, Scale(X + metrics.horizontalAdvance(text)) - left,
                         Scale(Y + metrics.height()) - top, QColor(Fill.Color));
    }
    DrawTextAt(painter, Scale(X), Scale(Y), text, Scale);
}

int PaintedTextWidth(const AnsiString& Text) {
    return QFontMetrics(CanvasFont())
        .horizontalAdvance(QString::fromStdU16String(AnsiToUnicode(Text)));
}
