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

void DrawRectangle(const TPixels& Pixels, int X1, int Y1, int X2, int Y2, TFill Fill) {
    if (X2 <= X1 || Y2 <= Y1)
        return;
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

void DrawLine(const TPixels& Pixels, TPoint From, TPoint To) {
    ForEachLinePixel(From.X, From.Y, To.X, To.Y,
                     [&](int X, int Y) { Pixels.Plot(X, Y, PenColor); });
}

void DrawStamp(const TPixels& Pixels, int X, int Y, const TTextStamp& Stamp, TFill Fill) {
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

void PaintText(QImage& Surface, const TRect& Clip, int X, int Y, const AnsiString& Text,
               TFill Fill) {
    if (Surface.isNull())
        return;
    const QString text = QString::fromStdU16String(AnsiToUnicode(Text));
    const QFontMetrics metrics(CanvasFont());
    QPainter painter(&Surface);
    painter.setClipRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height());
    if (Fill.Solid)
        painter.fillRect(X, Y, metrics.horizontalAdvance(text), metrics.height(),
                         QColor(Fill.Color));
    painter.setFont(CanvasFont());
    painter.setPen(QColor(TextColor));
    painter.drawText(X, Y + metrics.ascent(), text);
}

int PaintedTextWidth(const AnsiString& Text) {
    return QFontMetrics(CanvasFont())
        .horizontalAdvance(QString::fromStdU16String(AnsiToUnicode(Text)));
}
