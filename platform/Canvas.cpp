/*
 * Draws rectangles, lines, text and copied areas straight into the 32-bit pixels of a QImage. A
 * drawing method wraps the surface in a TPixels, which clips writes to a range of rows, passes it
 * to one of the Draw functions, moves the pen where the operation calls for it, and then reports
 * through Changed. Draw takes a whole list instead: it first resolves brush and pen into
 * self-contained items, then draws these over bands of rows. Text is drawn from the stamp
 * TextStampOf returns, or by QPainter when it returns none.
 */
#include "platform/Canvas.h"

#include "machine/AnsiCodec.h"
#include "platform/LineRaster.h"
#include "platform/TextStamp.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb PenColor = 0xFF000000;
constexpr QRgb TextColor = 0xFF000000;

// Rows drawn together when a whole picture is drawn: small enough that a band
// of the widest surface stays in the processor's cache while every operation
// that reaches into it is carried out.
constexpr int BandHeight = 64;

// TColor keeps red in its lowest byte, QRgb keeps blue there, so the bytes are swapped: 0x0000FF
// becomes 0xFFFF0000. Anything above the low 24 bits is dropped, and qRgb sets the alpha byte to
// 0xFF.
QRgb PixelOf(TColor Color) {
    const std::uint32_t c = Color;
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Direct access to the rows Top <= y < Bottom of a surface; every write is
// clipped to them and to the surface's width.
class TPixels {
public:
    // The stride is counted in pixels, not bytes, to suit QRgb pointers. bits() detaches a surface
    // that shares its pixels, so a TPixels is made anew for each operation and must not outlive a
    // change of the image. A null surface has width and height 0, so the clipped writes never
    // reach the null pointer.
    TPixels(QImage& Surface, int Top, int Bottom)
        : FWidth(Surface.width()), FTop(std::max(Top, 0)),
          FBottom(std::min(Bottom, Surface.height())),
          FStride(Surface.isNull() ? 0 : Surface.bytesPerLine() / 4),
          FBits(Surface.isNull() ? nullptr : reinterpret_cast<QRgb*>(Surface.bits())) {}
    explicit TPixels(QImage& Surface) : TPixels(Surface, 0, Surface.height()) {}

    // Whether the area lies wholly within the rows and the width.
    bool Holds(int X1, int Y1, int X2, int Y2) const {
        // X2 and Y2 are exclusive, so an area that ends exactly at the edge still fits.
        return X1 >= 0 && Y1 >= FTop && X2 <= FWidth && Y2 <= FBottom;
    }
    int Top() const { return FTop; }
    int Bottom() const { return FBottom; }
    // Y counts from the top of the surface, not of the band. Nothing is checked here: a caller
    // clips first or asks Holds.
    QRgb* Line(int Y) const { return FBits + static_cast<std::ptrdiff_t>(Y) * FStride; }

    void Plot(int X, int Y, QRgb Color) const {
        if (X >= 0 && X < FWidth && Y >= FTop && Y < FBottom)
            Line(Y)[X] = Color;
    }
    // Pixels X1 <= x < X2 of row Y.
    void Span(int X1, int X2, int Y, QRgb Color) const {
        if (Y < FTop || Y >= FBottom)
            return;
        X1 = std::max(X1, 0);
        X2 = std::min(X2, FWidth);
        if (X1 < X2)
            std::fill(Line(Y) + X1, Line(Y) + X2, Color);
    }
    void Fill(int X1, int Y1, int X2, int Y2, QRgb Color) const {
        X1 = std::max(X1, 0);
        X2 = std::min(X2, FWidth);
        Y1 = std::max(Y1, FTop);
        Y2 = std::min(Y2, FBottom);
        if (X1 >= X2 || Y1 >= Y2)
            return;
        if (X1 == 0 && X2 == FWidth && FStride == FWidth) {
            // Whole rows of a gapless surface: one block, which the library
            // fills fastest when every byte of the colour is the same (white).
            const size_t count = static_cast<size_t>(Y2 - Y1) * FWidth;
            // Multiplying the low byte by 0x01010101 repeats it four times. White, 0xFFFFFFFF,
            // equals the result and can go through memset; black, 0xFF000000, gives 0 and takes
            // the other branch.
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
    int FWidth, FTop, FBottom;
    std::ptrdiff_t FStride;
    QRgb* FBits;
};

struct TFill {
    QRgb Color;
    bool Solid;
};

TFill FillOf(const TBrush& Brush) {
    return {PixelOf(Brush.Color), Brush.Style == bsSolid};
}

// X2 and Y2 are exclusive: corners (0, 0) and (4, 3) outline columns 0 and 3 and rows 0 and 2, and
// fill pixels 1 and 2 of row 1. Corners in reverse order are not swapped; nothing is drawn.
void DrawRectangle(const TPixels& Pixels, int X1, int Y1, int X2, int Y2, TFill Fill) {
    if (X2 <= X1 || Y2 <= Y1)
        return;
    // At a width of 1 the inner fill would start beyond its end, so such a rectangle takes the
    // clipped path below. A height of 1 is harmless: the loop is empty and the same row is written
    // twice.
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
    // The loop is cut to the band, so a tall rectangle costs each band no more than its own rows.
    for (int y = std::max(Y1, Pixels.Top()); y < std::min(Y2, Pixels.Bottom()); ++y) {
        Pixels.Plot(X1, y, PenColor);
        Pixels.Plot(X2 - 1, y, PenColor);
    }
}

// The line is walked from its true ends in every band, and Plot drops the pixels outside. Cutting
// the ends to the band first could shift the pixels between them.
void DrawLine(const TPixels& Pixels, TPoint From, TPoint To) {
    ForEachLinePixel(From.X, From.Y, To.X, To.Y,
                     [&](int X, int Y) { Pixels.Plot(X, Y, PenColor); });
}

// The stamp's Left, Top, Right and Bottom are offsets from the text's position. They must enclose
// both the box and all ink runs, because the first path writes without clipping once Holds has
// accepted them. The box goes down before the ink, which it would otherwise cover.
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

// Texts too wide to keep a stamp of: the painter draws and clips them.
void PaintText(QImage& Surface, int X, int Y, const AnsiString& Text, TFill Fill) {
    if (Surface.isNull())
        return;
    const QString text = QString::fromStdU16String(AnsiToUnicode(Text));
    const QFontMetrics metrics(CanvasFont());
    QPainter painter(&Surface);
    if (Fill.Solid)
        painter.fillRect(X, Y, metrics.horizontalAdvance(text), metrics.height(),
                         QColor(Fill.Color));
    painter.setFont(CanvasFont());
    painter.setPen(QColor(TextColor));
    // drawText takes the baseline, while Y is the top of the line: with an ascent of 12, text at Y
    // = 5 is drawn at 17.
    painter.drawText(X, Y + metrics.ascent(), text);
}

// One drawing operation of a picture with the brush and pen it is drawn
// with, and the rows it can touch.
struct TDrawItem {
    TCanvasOpKind Kind;
    TPoint From, To; // Rectangle: corners; LineTo: the line; TextOut: From
    TFill Fill;
    // Set for TextOut and null otherwise. The stamp is not owned, and must stay valid until the
    // last band is drawn, through later calls of TextStampOf.
    const TTextStamp* Stamp;
    // Bottom is exclusive. Both may lie outside the surface; Draw clips them when it assigns the
    // bands.
    int Top, Bottom;
};

void DrawItem(const TPixels& Pixels, const TDrawItem& Item) {
    switch (Item.Kind) {
    case TCanvasOpKind::Rectangle:
        DrawRectangle(Pixels, Item.From.X, Item.From.Y, Item.To.X, Item.To.Y, Item.Fill);
        break;
    case TCanvasOpKind::LineTo:
        DrawLine(Pixels, Item.From, Item.To);
        break;
    case TCanvasOpKind::TextOut:
        DrawStamp(Pixels, Item.From.X, Item.From.Y, *Item.Stamp, Item.Fill);
        break;
    // SetBrush and MoveTo never get here: Draw has already worked them into the items that follow
    // them.
    default:
        break;
    }
}

} // namespace

// Without a surface the drawing methods still work: clipping discards the pixels, while the pen
// keeps moving.
TCanvas::TCanvas(int Width, int Height) {
    if (Width > 0 && Height > 0) {
        FSurface = QImage(Width, Height, QImage::Format_RGB32);
        FSurface.fill(White);
    }
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    DrawRectangle(TPixels(FSurface), X1, Y1, X2, Y2, FillOf(Brush));
    Changed();
}

void TCanvas::MoveTo(int X, int Y) {
    FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
    DrawLine(TPixels(FSurface), FPenPos, {X, Y});
    // The end point was left out of the line, so a following LineTo starts on it: (0, 0) to (3, 0)
    // draws columns 0 to 2, and the next line begins at column 3.
    FPenPos = {X, Y};
    Changed();
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
    const TTextStamp* stamp = TextStampOf(Text);
    if (stamp != nullptr)
        DrawStamp(TPixels(FSurface), X, Y, *stamp, FillOf(Brush));
    else
        PaintText(FSurface, X, Y, Text, FillOf(Brush));
    // The pen moves right by the text's advance and stays at the top of the line, whichever way
    // the text was drawn.
    FPenPos = {X + (stamp != nullptr ? stamp->Width : TextWidth(Text)), Y};
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || SourceRect.Width() <= 0 ||
        SourceRect.Height() <= 0)
        return;
    const bool sameSize =
        Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height();
    const TRect all = ClipRect();
    // memcpy needs two distinct surfaces, and rows of the same length in bytes so that each lands
    // in its place.
    if (Dest == all && SourceRect == all && Source.ClipRect() == all && &Source != this &&
        FSurface.bytesPerLine() == Source.FSurface.bytesPerLine()) {
        // A surface onto one of the same size: one block.
        std::memcpy(FSurface.bits(), Source.FSurface.constBits(), FSurface.sizeInBytes());
    } else if (sameSize && &Source != this) {
        const TPixels to(FSurface);
        const QImage& from = Source.FSurface;
        for (int y = std::max(Dest.Top, 0); y < std::min(Dest.Bottom, FSurface.height()); ++y) {
            const int x1 = std::max(Dest.Left, 0), x2 = std::min(Dest.Right, FSurface.width());
            if (x1 >= x2)
                break;
            const int sy = y - Dest.Top + SourceRect.Top;
            // Destination column x reads source column x + shift. With Dest.Left 10,
            // SourceRect.Left -2 and a source 5 wide, shift is -12: columns 10 and 11 are white,
            // 12 to 16 are copied, and the rest from 17 on is white again.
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
            // Column 0 of the patch stands for SourceRect.Left, so source column x1 lands at x1 -
            // SourceRect.Left. What lies outside the source keeps the white fill.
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
    // Gather what each operation draws with, then draw band by band, each
    // band's operations in their order: the same pixels as one after the
    // other, with far fewer trips to memory.
    static std::vector<TDrawItem> items;
    // Both lists are static so that their memory is reused from one picture to the next. All
    // canvases share them, so two threads must not be in Draw at once. They are no longer read
    // when Changed runs, so its handler may draw again.
    static std::vector<std::vector<int>> bands;
    items.clear();
    // The gathering loop below changes brush and pen as it goes; the fallback needs their starting
    // values to replay the list.
    const TBrush brushBefore = Brush;
    const TPoint penBefore = FPenPos;
    bool banded = true;
    for (const TCanvasOp& op : Ops) {
        // The brush is copied as it is now, so a later SetBrush does not reach back to this item.
        TDrawItem item{op.Kind, {op.X1, op.Y1}, {op.X2, op.Y2}, FillOf(Brush), nullptr, 0, 0};
        switch (op.Kind) {
        case TCanvasOpKind::SetBrush:
            Brush.Color = op.Color;
            Brush.Style = op.Style;
            continue;
        case TCanvasOpKind::MoveTo:
            FPenPos = {op.X1, op.Y1};
            continue;
        case TCanvasOpKind::Rectangle:
            item.Top = op.Y1;
            item.Bottom = op.Y2;
            break;
        case TCanvasOpKind::LineTo:
            item.From = FPenPos;
            item.To = {op.X1, op.Y1};
            item.Top = std::min(op.Y1, FPenPos.Y);
            // One is added because Bottom is exclusive: a level line at y = 5 covers rows 5 to 6,
            // not an empty range.
            item.Bottom = std::max(op.Y1, FPenPos.Y) + 1;
            FPenPos = item.To;
            break;
        case TCanvasOpKind::TextOut:
            item.Stamp = TextStampOf(op.Text);
            if (item.Stamp == nullptr) {
                // This break leaves the switch alone, so the item is still added with a null
                // stamp. It is never drawn, since the fallback ignores the items.
                banded = false;
                break;
            }
            // The rows come from the stamp's bounds rather than its Height, so that ink beyond the
            // box still reaches its band.
            item.Top = op.Y1 + item.Stamp->Top;
            item.Bottom = op.Y1 + item.Stamp->Bottom;
            FPenPos = {op.X1 + item.Stamp->Width, op.Y1};
            break;
        }
        items.push_back(item);
    }
    if (!banded) {
        // A text too wide for a stamp is painted; keep to the plain order.
        Brush = brushBefore;
        FPenPos = penBefore;
        // The drawing functions are called directly, not through the public methods, which would
        // report a change for every operation.
        for (const TCanvasOp& op : Ops) {
            switch (op.Kind) {
            case TCanvasOpKind::SetBrush:
                Brush.Color = op.Color;
                Brush.Style = op.Style;
                break;
            case TCanvasOpKind::Rectangle:
                DrawRectangle(TPixels(FSurface), op.X1, op.Y1, op.X2, op.Y2, FillOf(Brush));
                break;
            case TCanvasOpKind::MoveTo:
                FPenPos = {op.X1, op.Y1};
                break;
            case TCanvasOpKind::LineTo:
                DrawLine(TPixels(FSurface), FPenPos, {op.X1, op.Y1});
                FPenPos = {op.X1, op.Y1};
                break;
            case TCanvasOpKind::TextOut:
                if (const TTextStamp* stamp = TextStampOf(op.Text))
                    DrawStamp(TPixels(FSurface), op.X1, op.Y1, *stamp, FillOf(Brush));
                else
                    PaintText(FSurface, op.X1, op.Y1, op.Text, FillOf(Brush));
                FPenPos = {op.X1 + TextWidth(op.Text), op.Y1};
                break;
            }
        }
        Changed();
        return;
    }
    const int height = FSurface.height();
    // Rounded up so that a partial last band counts: a height of 130 gives 193 / 64 = 3 bands.
    const int bandCount = (height + BandHeight - 1) / BandHeight;
    // The list never shrinks; bands left from a taller surface are simply not read. Clearing a
    // band keeps its memory.
    if (static_cast<int>(bands.size()) < bandCount)
        bands.resize(bandCount);
    for (int b = 0; b < bandCount; ++b)
        bands[b].clear();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const int top = std::max(items[i].Top, 0), bottom = std::min(items[i].Bottom, height);
        // An item is entered in every band it touches: rows 60 to 130, the last exclusive, go to
        // bands 0, 1 and 2. One wholly above or below the surface has top >= bottom and goes to
        // none. Indices are added in rising order, which keeps later operations on top within a
        // band.
        for (int b = top / BandHeight; top < bottom && b <= (bottom - 1) / BandHeight; ++b)
            bands[b].push_back(i);
    }
    for (int b = 0; b < bandCount; ++b) {
        // The band clips to its own rows, so an item entered in several bands draws a different
        // part of itself in each.
        const TPixels band(FSurface, b * BandHeight, (b + 1) * BandHeight);
        for (const int i : bands[b])
            DrawItem(band, items[i]);
    }
    Changed();
}

void TCanvas::Enlarge(int Width, int Height) {
    // Each side is taken by itself: a 100 x 50 surface enlarged to 80 x 70 becomes 100 x 70.
    Width = std::max(Width, FSurface.width());
    Height = std::max(Height, FSurface.height());
    if (Width == FSurface.width() && Height == FSurface.height())
        return;
    QImage larger(Width, Height, QImage::Format_RGB32);
    larger.fill(White);
    // Copied row by row because the two images differ in row length when the width grows.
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
