#include "raster/Canvas.h"

#include "raster/TextStamp.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace {

constexpr QRgb White = 0xFFFFFFFF;

// Rows drawn together when a whole picture is drawn: small enough that a band
// of the widest surface stays in the processor's cache while every operation
// that reaches into it is carried out.
constexpr int BandHeight = 64;

std::uint64_t NewCanvasId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

TCanvas::TCanvas(int Width, int Height, double Ratio) : FScale(Ratio), FId(NewCanvasId()) {
    if (Width > 0 && Height > 0) {
        FWidth = Width;
        FHeight = Height;
        FSurface = BlankSurface(Width, Height);
    }
}

QImage TCanvas::BlankSurface(int Width, int Height) const {
    QImage surface(FScale(Width), FScale(Height), QImage::Format_RGB32);
    surface.fill(White);
    return surface;
}

bool TCanvas::SetScale(double Ratio) {
    const TDeviceScale scale(Ratio);
    if (scale == FScale)
        return false;
    FScale = scale;
    if (!FSurface.isNull())
        FSurface = BlankSurface(FWidth, FHeight);
    // Neither what was drawn nor what was copied is on the surface now.
    FKeptVersion = ~std::uint64_t{0};
    FMirror = {};
    ChangedWhole();
    return true;
}

void TCanvas::Clear() {
    FSurface.fill(White);
    FPenPos = {};
    Brush = {};
    // A change of the whole surface: nothing kept or mirrored before it is
    // valid after it.
    ChangedWhole();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    DrawRectangle(TPixels(FSurface), X1, Y1, X2, Y2, MakeFill(Brush.Color, Brush.Style), FScale);
    ChangedIn(RectangleBounds(X1, Y1, X2, Y2));
}

void TCanvas::MoveTo(int X, int Y) {
    FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
    DrawLine(TPixels(FSurface), FPenPos, {X, Y}, FScale);
    const TRect bounds = LineBounds(FPenPos, {X, Y});
    FPenPos = {X, Y};
    ChangedIn(bounds);
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
    ReserveTextStamps(1);
    const TFill fill = MakeFill(Brush.Color, Brush.Style);
    if (const TTextStamp* stamp = TextStampOf(Text, FScale)) {
        DrawStamp(TPixels(FSurface), X, Y, *stamp, fill, FScale);
        FPenPos = {X + stamp->Width, Y};
        ChangedIn(StampBounds(X, Y, *stamp));
    } else {
        PaintText(FSurface, FScale(ClipRect()), X, Y, Text, fill, FScale);
        FPenPos = {X + PaintedTextWidth(Text), Y};
        ChangedWhole();
    }
}

void TCanvas::CopyRect(const TRect& LogicalDest, const TCanvas& Source,
                       const TRect& LogicalSourceRect) {
    if (LogicalDest.Width() <= 0 || LogicalDest.Height() <= 0 ||
        LogicalSourceRect.Width() <= 0 || LogicalSourceRect.Height() <= 0)
        return;
    const TRect all = ClipRect();
    if (LogicalDest == all && LogicalSourceRect == all && Source.ClipRect() == all &&
        &Source != this && Source.FScale == FScale &&
        FSurface.bytesPerLine() == Source.FSurface.bytesPerLine()) {
        // A surface onto one of the same size. When this one still holds the
        // source's picture before its latest change, only that change moves.
        const bool mirrors = FMirror.SourceId == Source.FId && FMirror.OwnVersion == FVersion;
        if (mirrors && FMirror.SourceVersion == Source.FVersion)
            return; // the same picture: nothing to move
        if (mirrors && FMirror.SourceVersion + 1 == Source.FVersion) {
            const TRect surface{0, 0, FSurface.width(), FSurface.height()};
            for (const TRect& change : Source.FLastChange) {
                const TRect r = Intersection(FScale(change), surface);
                for (int y = r.Top; y < r.Bottom; ++y)
                    std::memcpy(FSurface.scanLine(y) + r.Left * 4,
                                Source.FSurface.constScanLine(y) + r.Left * 4,
                                static_cast<std::size_t>(r.Width()) * 4);
            }
            FLastChange = Source.FLastChange;
            Changed();
        } else {
            std::memcpy(FSurface.bits(), Source.FSurface.constBits(), FSurface.sizeInBytes());
            ChangedWhole();
        }
        FMirror = {Source.FId, Source.FVersion, FVersion};
        return;
    }
    // The rest is done in device pixels.
    const TRect Dest = FScale(LogicalDest), SourceRect = Source.FScale(LogicalSourceRect);
    const bool sameSize =
        Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height();
    if (sameSize && &Source != this) {
        const TPixels to(FSurface);
        const QImage& from = Source.FSurface;
        for (int y = std::max(Dest.Top, 0); y < std::min(Dest.Bottom, FSurface.height()); ++y) {
            const int x1 = std::max(Dest.Left, 0), x2 = std::min(Dest.Right, FSurface.width());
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
    ChangedIn(LogicalDest);
}

TRect TCanvas::ClipRect() const {
    return {0, 0, FWidth, FHeight};
}

void TCanvas::Draw(const TCanvasOps& Ops) {
    std::size_t texts = 0;
    for (const TCanvasOp& op : Ops)
        texts += op.Kind == TCanvasOpKind::TextOut;
    // Room is made before the first look-up, so that every stamp this
    // picture looks up stays valid until it has been drawn.
    ReserveTextStamps(texts);
    const bool partial = FKeptVersion == FVersion &&
                         FKeptGeneration == TextStampGeneration() &&
                         FKept.Update(Ops, FPenPos, Brush, FLastChange, ClipRect());
    if (partial) {
        DrawChanges();
    } else {
        FKept.Rebuild(Ops, FPenPos, Brush, FScale);
        DrawWhole();
        FLastChange.Assign(ClipRect());
    }
    FPenPos = FKept.PenAfter();
    Brush = FKept.BrushAfter();
    Changed();
    FKeptVersion = FVersion;
    FKeptGeneration = TextStampGeneration();
}

void TCanvas::DrawItem(const TPixels& Pixels, int I, const TRect& DeviceClip) {
    const TPictureItem& item = FKept.Item(I);
    switch (item.Kind) {
    case TCanvasOpKind::Rectangle:
        DrawRectangle(Pixels, item.From.X, item.From.Y, item.To.X, item.To.Y, item.Fill, FScale);
        break;
    case TCanvasOpKind::LineTo:
        DrawLine(Pixels, item.From, item.To, FScale);
        break;
    case TCanvasOpKind::TextOut:
        if (item.Stamp != nullptr)
            DrawStamp(Pixels, item.From.X, item.From.Y, *item.Stamp, item.Fill, FScale);
        else
            PaintText(FSurface, DeviceClip, item.From.X, item.From.Y, FKept.Text(I), item.Fill,
                      FScale);
        break;
    default:
        break;
    }
}

// Every item that reaches into a changed area, in the picture's order and
// clipped to the area: the pixels there come out as a whole drawing gives.
// The areas do not overlap, so one pass over the items serves them all.
// Items and areas are compared in logical pixels: an item draws only within
// the device pixels of its logical bounds.
void TCanvas::DrawChanges() {
    if (FLastChange.Empty())
        return;
    TRect around = *FLastChange.begin();
    for (const TRect& area : FLastChange)
        around = Union(around, area);
    std::array<TPixels, TAreaList::Capacity> pixels{};
    std::array<TRect, TAreaList::Capacity> clips{};
    int k = 0;
    for (const TRect& area : FLastChange) {
        clips[k] = FScale(area);
        pixels[k] = TPixels(FSurface, clips[k]);
        ++k;
    }
    const int count = FKept.Count();
    for (int i = 0; i < count; ++i) {
        const TRect& bounds = FKept.Bounds(i);
        if (!Overlap(bounds, around))
            continue;
        k = 0;
        for (const TRect& area : FLastChange) {
            if (Overlap(bounds, area))
                DrawItem(pixels[k], i, clips[k]);
            ++k;
        }
    }
}

void TCanvas::DrawWhole() {
    const TRect all = ClipRect();
    const int count = FKept.Count();
    if (FKept.HasPainted()) {
        // A text too wide for a stamp is painted; keep to the plain order.
        const TPixels pixels(FSurface);
        for (int i = 0; i < count; ++i)
            DrawItem(pixels, i, FScale(all));
        return;
    }
    // Band by band, each band's items in their order: the same pixels as
    // one after the other, with far fewer trips to memory.
    const int height = all.Bottom;
    for (int top = 0; top < height; top += BandHeight) {
        const TRect band{0, top, all.Right, std::min(top + BandHeight, height)};
        const TRect deviceBand = FScale(band);
        const TPixels pixels(FSurface, deviceBand);
        for (int i = 0; i < count; ++i) {
            const TRect& bounds = FKept.Bounds(i);
            if (bounds.Top < band.Bottom && band.Top < bounds.Bottom)
                DrawItem(pixels, i, deviceBand);
        }
    }
}

void TCanvas::Enlarge(int Width, int Height) {
    Width = std::max(Width, FWidth);
    Height = std::max(Height, FHeight);
    if ((Width == FWidth && Height == FHeight) || Width <= 0 || Height <= 0)
        return;
    FWidth = Width;
    FHeight = Height;
    QImage larger = BlankSurface(Width, Height);
    for (int y = 0; y < FSurface.height(); ++y)
        std::memcpy(larger.scanLine(y), FSurface.constScanLine(y), sizeof(QRgb) * FSurface.width());
    FSurface = std::move(larger);
    ChangedWhole();
}

int TCanvas::TextHeight() {
    return QFontMetrics(CanvasFont()).height();
}

int TCanvas::TextWidth(const AnsiString& Text) {
    ReserveTextStamps(1);
    if (const TTextStamp* stamp = TextStampOf(Text))
        return stamp->Width;
    return PaintedTextWidth(Text);
}

void TCanvas::Changed() {
    ++FVersion;
    if (FOnChange)
        FOnChange();
}

void TCanvas::ChangedWhole() {
    FLastChange.Assign(ClipRect());
    Changed();
}

void TCanvas::ChangedIn(const TRect& Area) {
    FLastChange.Assign(Intersection(Area, ClipRect()));
    Changed();
}
