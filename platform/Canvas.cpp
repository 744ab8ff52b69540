#include "platform/Canvas.h"

#include "machine/AnsiCodec.h"
#include "platform/LineRaster.h"
#include "platform/TextStamp.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb PenColor = 0xFF000000;
constexpr QRgb TextColor = 0xFF000000;

QRgb PixelOf(TColor Color) {
    const std::uint32_t c = Color;
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Direct access to the surface's pixels; every write is clipped to it.
class TPixels {
public:
    explicit TPixels(QImage& Surface)
        : FWidth(Surface.width()), FHeight(Surface.height()),
          FStride(Surface.isNull() ? 0 : Surface.bytesPerLine() / 4),
          FBits(Surface.isNull() ? nullptr : reinterpret_cast<QRgb*>(Surface.bits())) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    QRgb* Line(int Y) const { return FBits + static_cast<std::ptrdiff_t>(Y) * FStride; }

    void Plot(int X, int Y, QRgb Color) const {
        if (X >= 0 && X < FWidth && Y >= 0 && Y < FHeight)
            Line(Y)[X] = Color;
    }
    // Pixels X1 <= x < X2 of row Y.
    void Span(int X1, int X2, int Y, QRgb Color) const {
        if (Y < 0 || Y >= FHeight)
            return;
        X1 = std::max(X1, 0);
        X2 = std::min(X2, FWidth);
        if (X1 < X2)
            std::fill(Line(Y) + X1, Line(Y) + X2, Color);
    }
    void Fill(int X1, int Y1, int X2, int Y2, QRgb Color) const {
        X1 = std::max(X1, 0);
        X2 = std::min(X2, FWidth);
        Y1 = std::max(Y1, 0);
        Y2 = std::min(Y2, FHeight);
        if (X1 >= X2 || Y1 >= Y2)
            return;
        if (X1 == 0 && X2 == FWidth && FStride == FWidth) {
            // Whole rows of a gapless surface: one block, which the library
            // fills fastest when every byte of the colour is the same (white).
            const size_t count = static_cast<size_t>(Y2 - Y1) * FWidth;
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
    int FWidth, FHeight;
    std::ptrdiff_t FStride;
    QRgb* FBits;
};

} // namespace

TCanvas::TCanvas(int Width, int Height) {
    if (Width > 0 && Height > 0) {
        FSurface = QImage(Width, Height, QImage::Format_RGB32);
        FSurface.fill(White);
    }
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    DoRectangle(X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::MoveTo(int X, int Y) {
    FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
    DoLineTo(X, Y);
    Changed();
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
    DoTextOut(X, Y, Text);
    Changed();
}

void TCanvas::DoRectangle(int X1, int Y1, int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1)
        return;
    const TPixels pixels(FSurface);
    const bool onSurface = X1 >= 0 && Y1 >= 0 && X2 <= pixels.Width() && Y2 <= pixels.Height();
    if (onSurface && Brush.Style == bsSolid && X2 - X1 >= 2 && X2 - X1 < pixels.Width()) {
        // The grid's cells: each row written once.
        const QRgb fill = PixelOf(Brush.Color);
        std::fill(pixels.Line(Y1) + X1, pixels.Line(Y1) + X2, PenColor);
        for (int y = Y1 + 1; y < Y2 - 1; ++y) {
            QRgb* line = pixels.Line(y);
            line[X1] = PenColor;
            std::fill(line + X1 + 1, line + X2 - 1, fill);
            line[X2 - 1] = PenColor;
        }
        std::fill(pixels.Line(Y2 - 1) + X1, pixels.Line(Y2 - 1) + X2, PenColor);
        return;
    }
    // Filling under the outline as well lets a rectangle that covers whole
    // rows be filled in one block; the outline then goes over it.
    if (Brush.Style == bsSolid)
        pixels.Fill(X1, Y1, X2, Y2, PixelOf(Brush.Color));
    pixels.Span(X1, X2, Y1, PenColor);
    pixels.Span(X1, X2, Y2 - 1, PenColor);
    for (int y = std::max(Y1, 0); y < std::min(Y2, pixels.Height()); ++y) {
        pixels.Plot(X1, y, PenColor);
        pixels.Plot(X2 - 1, y, PenColor);
    }
}

void TCanvas::DoLineTo(int X, int Y) {
    const TPixels pixels(FSurface);
    ForEachLinePixel(FPenPos.X, FPenPos.Y, X, Y,
                     [&](int PX, int PY) { pixels.Plot(PX, PY, PenColor); });
    FPenPos = {X, Y};
}

void TCanvas::DoTextOut(int X, int Y, const AnsiString& Text) {
    const TTextStamp* stamp = TextStampOf(Text);
    if (stamp == nullptr) {
        if (FSurface.isNull())
            return;
        // Too wide to keep: let the painter draw and clip it.
        const QString text = QString::fromStdU16String(AnsiToUnicode(Text));
        const QFontMetrics metrics(CanvasFont());
        QPainter painter(&FSurface);
        if (Brush.Style == bsSolid)
            painter.fillRect(X, Y, metrics.horizontalAdvance(text), metrics.height(),
                             QColor(PixelOf(Brush.Color)));
        painter.setFont(CanvasFont());
        painter.setPen(QColor(TextColor));
        painter.drawText(X, Y + metrics.ascent(), text);
    } else {
        const TPixels pixels(FSurface);
        const bool onSurface = X + stamp->Left >= 0 && Y + stamp->Top >= 0 &&
                               X + stamp->Right <= pixels.Width() &&
                               Y + stamp->Bottom <= pixels.Height();
        if (!onSurface) {
            if (Brush.Style == bsSolid)
                pixels.Fill(X, Y, X + stamp->Width, Y + stamp->Height, PixelOf(Brush.Color));
            for (const TInkRun& run : stamp->Ink)
                pixels.Span(X + run.Dx, X + run.Dx + run.Length, Y + run.Dy, TextColor);
        } else {
            if (Brush.Style == bsSolid) {
                const QRgb fill = PixelOf(Brush.Color);
                for (int y = Y; y < Y + stamp->Height; ++y)
                    std::fill_n(pixels.Line(y) + X, stamp->Width, fill);
            }
            for (const TInkRun& run : stamp->Ink)
                std::fill_n(pixels.Line(Y + run.Dy) + X + run.Dx, run.Length, TextColor);
        }
    }
    FPenPos = {X + TextWidth(Text), Y};
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || SourceRect.Width() <= 0 ||
        SourceRect.Height() <= 0)
        return;
    const bool sameSize =
        Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height();
    const TRect all = ClipRect();
    if (Dest == all && SourceRect == all && Source.ClipRect() == all && &Source != this &&
        FSurface.bytesPerLine() == Source.FSurface.bytesPerLine()) {
        // A surface onto one of the same size: one block.
        std::memcpy(FSurface.bits(), Source.FSurface.constBits(), FSurface.sizeInBytes());
    } else if (sameSize && &Source != this) {
        const TPixels to(FSurface);
        const QImage& from = Source.FSurface;
        for (int y = std::max(Dest.Top, 0); y < std::min(Dest.Bottom, to.Height()); ++y) {
            const int x1 = std::max(Dest.Left, 0), x2 = std::min(Dest.Right, to.Width());
            if (x1 >= x2)
                break;
            const int sy = y - Dest.Top + SourceRect.Top;
            const int shift = SourceRect.Left - Dest.Left;
            // The part of the row that has a source pixel; the rest reads as white.
            const int c1 = std::clamp(-shift, x1, x2);
            const int c2 = std::clamp(from.width() - shift, c1, x2);
            QRgb* line = to.Line(y);
            if (sy < 0 || sy >= from.height()) {
                std::fill(line + x1, line + x2, White);
                continue;
            }
            const auto* source = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
            std::fill(line + x1, line + c1, White);
            std::memcpy(line + c1, source + c1 + shift, sizeof(QRgb) * (c2 - c1));
            std::fill(line + c2, line + x2, White);
        }
    } else {
        // Take the source rectangle out first: it may overlap the destination
        // or need scaling.
        QImage patch(SourceRect.Width(), SourceRect.Height(), QImage::Format_RGB32);
        patch.fill(White);
        const QImage& from = Source.FSurface;
        const int x1 = std::max(SourceRect.Left, 0), x2 = std::min(SourceRect.Right, from.width());
        for (int sy = std::max(SourceRect.Top, 0); sy < std::min(SourceRect.Bottom, from.height());
             ++sy) {
            if (x1 >= x2)
                break;
            std::memcpy(reinterpret_cast<QRgb*>(patch.scanLine(sy - SourceRect.Top)) + x1 -
                            SourceRect.Left,
                        reinterpret_cast<const QRgb*>(from.constScanLine(sy)) + x1,
                        sizeof(QRgb) * (x2 - x1));
        }
        if (FSurface.isNull())
            return;
        QPainter painter(&FSurface);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(Dest.Left, Dest.Top, Dest.Width(), Dest.Height()), patch);
    }
    Changed();
}

TRect TCanvas::ClipRect() const {
    return {0, 0, FSurface.width(), FSurface.height()};
}

void TCanvas::Draw(const TCanvasOps& Ops) {
    for (const TCanvasOp& op : Ops) {
        switch (op.Kind) {
        case TCanvasOpKind::SetBrush:
            Brush.Color = op.Color;
            Brush.Style = op.Style;
            break;
        case TCanvasOpKind::Rectangle:
            DoRectangle(op.X1, op.Y1, op.X2, op.Y2);
            break;
        case TCanvasOpKind::MoveTo:
            FPenPos = {op.X1, op.Y1};
            break;
        case TCanvasOpKind::LineTo:
            DoLineTo(op.X1, op.Y1);
            break;
        case TCanvasOpKind::TextOut:
            DoTextOut(op.X1, op.Y1, op.Text);
            break;
        }
    }
    Changed();
}

void TCanvas::Enlarge(int Width, int Height) {
    Width = std::max(Width, FSurface.width());
    Height = std::max(Height, FSurface.height());
    if (Width == FSurface.width() && Height == FSurface.height())
        return;
    QImage larger(Width, Height, QImage::Format_RGB32);
    larger.fill(White);
    for (int y = 0; y < FSurface.height(); ++y)
        std::memcpy(larger.scanLine(y), FSurface.constScanLine(y), sizeof(QRgb) * FSurface.width());
    FSurface = std::move(larger);
    Changed();
}

int TCanvas::TextHeight() {
    return QFontMetrics(CanvasFont()).height();
}

int TCanvas::TextWidth(const AnsiString& Text) {
    if (const TTextStamp* stamp = TextStampOf(Text))
        return stamp->Width;
    return QFontMetrics(CanvasFont())
        .horizontalAdvance(QString::fromStdU16String(AnsiToUnicode(Text)));
}

void TCanvas::Changed() {
    if (FOnChange)
        FOnChange();
}
