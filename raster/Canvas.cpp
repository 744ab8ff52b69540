#include "raster/Canvas.h"

#include "raster/TextStamp.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr QRgb White = 0xFFFFFFFF;

// Rows drawn together when a whole picture is drawn: small enough that a band
// of the widest surface stays in the processor's cache while every operation
// that reaches into it is carried out.
constexpr int BandHeight = 64;

// A picture that differs from the one under it in more operations than this,
// or over more than a quarter of the surface, is drawn whole: finding what
// overlaps the changes would then cost more than it saves.
constexpr int MaxChangedItems = 64;

std::uint64_t NewCanvasId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

TRect RectangleBounds(int X1, int Y1, int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1)
        return {};
    return {X1, Y1, X2, Y2};
}

TRect LineBounds(TPoint From, TPoint To) {
    return {std::min(From.X, To.X), std::min(From.Y, To.Y), std::max(From.X, To.X) + 1,
            std::max(From.Y, To.Y) + 1};
}

TRect StampBounds(int X, int Y, const TTextStamp& Stamp) {
    return {X + Stamp.Left, Y + Stamp.Top, X + Stamp.Right, Y + Stamp.Bottom};
}

void DrawItem(const TPixels& Pixels, const TCanvas::TItem& Item) {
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
    default:
        break;
    }
}

bool SameItem(const TCanvas::TItem& A, const AnsiString* TextA, const TCanvas::TItem& B,
              const AnsiString& TextB) {
    if (A.Kind != B.Kind || A.From != B.From || A.Fill != B.Fill)
        return false;
    if (A.Kind == TCanvasOpKind::TextOut)
        return *TextA == TextB;
    return A.To == B.To;
}

} // namespace

TCanvas::TCanvas(int Width, int Height) : FId(NewCanvasId()) {
    if (Width > 0 && Height > 0) {
        FSurface = QImage(Width, Height, QImage::Format_RGB32);
        FSurface.fill(White);
    }
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    DrawRectangle(TPixels(FSurface), X1, Y1, X2, Y2, MakeFill(Brush.Color, Brush.Style));
    ChangedIn(RectangleBounds(X1, Y1, X2, Y2));
}

void TCanvas::MoveTo(int X, int Y) {
    FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
    DrawLine(TPixels(FSurface), FPenPos, {X, Y});
    const TRect bounds = LineBounds(FPenPos, {X, Y});
    FPenPos = {X, Y};
    ChangedIn(bounds);
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
    ReserveTextStamps(1);
    const TFill fill = MakeFill(Brush.Color, Brush.Style);
    if (const TTextStamp* stamp = TextStampOf(Text)) {
        DrawStamp(TPixels(FSurface), X, Y, *stamp, fill);
        FPenPos = {X + stamp->Width, Y};
        ChangedIn(StampBounds(X, Y, *stamp));
    } else {
        PaintText(FSurface, ClipRect(), X, Y, Text, fill);
        FPenPos = {X + PaintedTextWidth(Text), Y};
        ChangedWhole();
    }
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
        // A surface onto one of the same size. When this one still holds the
        // source's picture before its latest change, only that change moves.
        const bool mirrors = FMirror.SourceId == Source.FId && FMirror.OwnVersion == FVersion;
        if (mirrors && FMirror.SourceVersion == Source.FVersion)
            return; // the same picture: nothing to move
        if (mirrors && FMirror.SourceVersion + 1 == Source.FVersion) {
            for (const TRect& r : Source.FLastChange) {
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
    ChangedIn(Dest);
}

TRect TCanvas::ClipRect() const {
    return {0, 0, FSurface.width(), FSurface.height()};
}

void TCanvas::Draw(const TCanvasOps& Ops) {
    std::size_t texts = 0;
    for (const TCanvasOp& op : Ops)
        texts += op.Kind == TCanvasOpKind::TextOut;
    // Room is made before the first look-up, so that every stamp this
    // picture looks up stays valid until it has been drawn.
    ReserveTextStamps(texts);
    const bool canCompare = FKeptValid && FKeptVersion == FVersion &&
                            FKeptGeneration == TextStampGeneration();
    if (!canCompare)
        FKeptValid = false;
    const bool allStamped = Gather(Ops);
    if (allStamped && FKeptValid && FindChanges()) {
        DrawChanges();
        Changed();
        Keep(false);
        return;
    }
    DrawWhole();
    ChangedWhole();
    if (allStamped)
        Keep(true);
    else
        FKeptValid = false; // a painted text has no bounds to compare by
}

// Turns the operations into items with the pen and brush they are drawn
// with, leaving the pen and brush as carrying them out would. Texts that
// the picture under this one has at the same place keep their stamp.
// False when some text has no stamp.
bool TCanvas::Gather(const TCanvasOps& Ops) {
    FItems.clear();
    FTexts.clear();
    bool allStamped = true;
    for (const TCanvasOp& op : Ops) {
        TItem item;
        item.Kind = op.Kind;
        item.Fill = MakeFill(Brush.Color, Brush.Style);
        const AnsiString* text = nullptr;
        switch (op.Kind) {
        case TCanvasOpKind::SetBrush:
            Brush.Color = op.Color;
            Brush.Style = op.Style;
            continue;
        case TCanvasOpKind::MoveTo:
            FPenPos = {op.X1, op.Y1};
            continue;
        case TCanvasOpKind::Rectangle:
            item.From = {op.X1, op.Y1};
            item.To = {op.X2, op.Y2};
            item.Bounds = RectangleBounds(op.X1, op.Y1, op.X2, op.Y2);
            break;
        case TCanvasOpKind::LineTo:
            item.From = FPenPos;
            item.To = {op.X1, op.Y1};
            item.Bounds = LineBounds(item.From, item.To);
            FPenPos = item.To;
            break;
        case TCanvasOpKind::TextOut: {
            item.From = {op.X1, op.Y1};
            text = &op.Text;
            const std::size_t i = FItems.size();
            if (FKeptValid && i < FKept.size() &&
                FKept[i].Item.Kind == TCanvasOpKind::TextOut && FKept[i].Text == op.Text)
                item.Stamp = FKept[i].Item.Stamp;
            else
                item.Stamp = TextStampOf(op.Text);
            if (item.Stamp != nullptr) {
                item.Bounds = StampBounds(op.X1, op.Y1, *item.Stamp);
                FPenPos = {op.X1 + item.Stamp->Width, op.Y1};
            } else {
                allStamped = false;
                FPenPos = {op.X1 + PaintedTextWidth(op.Text), op.Y1};
            }
            break;
        }
        }
        FItems.push_back(item);
        FTexts.push_back(text);
    }
    return allStamped;
}

// Lists the items that differ from the kept picture's and the areas they
// cover, old and new. False when the changes are too many to be worth it.
bool TCanvas::FindChanges() {
    const int count = static_cast<int>(FItems.size());
    const int kept = static_cast<int>(FKept.size());
    const TRect all = ClipRect();
    FDiffering.clear();
    FLastChange.Clear();
    for (int i = 0; i < std::max(count, kept); ++i) {
        if (i < count && i < kept && SameItem(FItems[i], FTexts[i], FKept[i].Item, FKept[i].Text))
            continue;
        if (static_cast<int>(FDiffering.size()) == MaxChangedItems)
            return false;
        FDiffering.push_back(i);
        if (i < kept && !FLastChange.Add(FKept[i].Item.Bounds, all))
            return false;
        if (i < count && !FLastChange.Add(FItems[i].Bounds, all))
            return false;
    }
    const long long surface = static_cast<long long>(all.Width()) * all.Height();
    return FLastChange.Area() * 4 <= surface;
}

// Every item that reaches into a changed area, in the picture's order and
// clipped to the area: the pixels there come out as a whole drawing gives.
void TCanvas::DrawChanges() {
    for (const TRect& area : FLastChange) {
        const TPixels pixels(FSurface, area);
        for (const TItem& item : FItems) {
            if (Overlap(item.Bounds, area))
                DrawItem(pixels, item);
        }
    }
}

void TCanvas::DrawWhole() {
    const TRect all = ClipRect();
    if (std::any_of(FItems.begin(), FItems.end(), [](const TItem& item) {
            return item.Kind == TCanvasOpKind::TextOut && item.Stamp == nullptr;
        })) {
        // A text too wide for a stamp is painted; keep to the plain order.
        const TPixels pixels(FSurface);
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            const TItem& item = FItems[i];
            if (item.Kind == TCanvasOpKind::TextOut && item.Stamp == nullptr)
                PaintText(FSurface, all, item.From.X, item.From.Y, *FTexts[i], item.Fill);
            else
                DrawItem(pixels, item);
        }
        return;
    }
    // Band by band, each band's items in their order: the same pixels as
    // one after the other, with far fewer trips to memory.
    const int height = FSurface.height();
    for (int top = 0; top < height; top += BandHeight) {
        const TRect band{0, top, all.Right, std::min(top + BandHeight, height)};
        const TPixels pixels(FSurface, band);
        for (const TItem& item : FItems) {
            if (item.Bounds.Top < band.Bottom && band.Top < item.Bounds.Bottom)
                DrawItem(pixels, item);
        }
    }
}

// Remembers the picture now on the surface, for the next Draw to compare
// with: all of it, or only the items that changed.
void TCanvas::Keep(bool Whole) {
    const std::size_t count = FItems.size();
    FKept.resize(count);
    auto keep = [&](std::size_t i) {
        FKept[i].Item = FItems[i];
        if (FTexts[i] != nullptr)
            FKept[i].Text = *FTexts[i];
        else
            FKept[i].Text.clear();
    };
    if (Whole || !FKeptValid) {
        for (std::size_t i = 0; i < count; ++i)
            keep(i);
    } else {
        for (const int i : FDiffering) {
            if (static_cast<std::size_t>(i) < count)
                keep(i);
        }
    }
    FKeptValid = true;
    FKeptVersion = FVersion;
    FKeptGeneration = TextStampGeneration();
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
