#include "raster/KeptPicture.h"

#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// A picture that differs from the one under it in more operations than this,
// or over more than a quarter of the surface, is drawn whole: finding what
// overlaps the changes would then cost more than it saves.
constexpr int MaxChangedItems = 64;

constexpr int Far = std::numeric_limits<int>::max() / 4;

TRect BoundsOf(const TPictureItem& Item) {
    switch (Item.Kind) {
    case TCanvasOpKind::Rectangle:
        return RectangleBounds(Item.From.X, Item.From.Y, Item.To.X, Item.To.Y);
    case TCanvasOpKind::LineTo:
        return LineBounds(Item.From, Item.To);
    case TCanvasOpKind::TextOut:
        if (Item.Stamp == nullptr) // painted: where its glyphs reach is not known
            return {-Far, -Far, Far, Far};
        return StampBounds(Item.From.X, Item.From.Y, *Item.Stamp);
    default:
        return {};
    }
}

// The same call, the cheap fields first; most texts are a symbol of one
// or two bytes, compared here without a call.
inline bool SameOp(const TCanvasOp& A, const TCanvasOp& B) {
    if (A.X1 != B.X1 || A.Y1 != B.Y1 || A.Kind != B.Kind || A.X2 != B.X2 || A.Y2 != B.Y2 ||
        A.Color != B.Color || A.Style != B.Style)
        return false;
    const std::size_t size = A.Text.size();
    if (size != B.Text.size())
        return false;
    const char* a = A.Text.data();
    const char* b = B.Text.data();
    switch (size) {
    case 0:
        return true;
    case 1:
        return a[0] == b[0];
    case 2:
        return a[0] == b[0] && a[1] == b[1];
    default:
        return std::memcmp(a, b, size) == 0;
    }
}

bool DrawsTheSame(const TPictureItem& A, const TPictureItem& B) {
    return A.Kind == B.Kind && A.From == B.From && A.To == B.To && A.Fill == B.Fill;
}

} // namespace

TPictureItem TKeptPicture::Make(const TCanvasOp& Op, const TPictureItem* Before) const {
    TPictureItem item;
    item.Kind = Op.Kind;
    item.PenAfter = Before ? Before->PenAfter : FStartPen;
    item.BrushAfter = Before ? Before->BrushAfter : FStartBrush;
    item.Fill = MakeFill(item.BrushAfter.Color, item.BrushAfter.Style);
    switch (Op.Kind) {
    case TCanvasOpKind::SetBrush:
        item.BrushAfter = {Op.Color, Op.Style};
        break;
    case TCanvasOpKind::MoveTo:
        item.PenAfter = {Op.X1, Op.Y1};
        break;
    case TCanvasOpKind::Rectangle:
        item.From = {Op.X1, Op.Y1};
        item.To = {Op.X2, Op.Y2};
        break;
    case TCanvasOpKind::LineTo:
        item.From = item.PenAfter;
        item.To = {Op.X1, Op.Y1};
        item.PenAfter = item.To;
        break;
    case TCanvasOpKind::TextOut:
        item.From = {Op.X1, Op.Y1};
        item.Stamp = TextStampOf(Op.Text, FScale);
        item.PenAfter = {Op.X1 + (item.Stamp ? item.Stamp->Width : PaintedTextWidth(Op.Text)),
                         Op.Y1};
        break;
    }
    return item;
}

void TKeptPicture::Set(int I, const TCanvasOp& Op, const TPictureItem& Item) {
    FPainted += static_cast<int>(Item.Painted()) - static_cast<int>(FItems[I].Painted());
    FOps[I] = Op;
    FItems[I] = Item;
    FBounds[I] = BoundsOf(Item);
}

void TKeptPicture::Rebuild(const TCanvasOps& Ops, TPoint Pen, TBrush Brush,
                           const TDeviceScale& Scale) {
    FScale = Scale;
    FStartPen = Pen;
    FStartBrush = Brush;
    FOps = Ops;
    FItems.resize(Ops.size());
    FBounds.resize(Ops.size());
    FPainted = 0;
    for (std::size_t i = 0; i < Ops.size(); ++i) {
        FItems[i] = Make(Ops[i], i > 0 ? &FItems[i - 1] : nullptr);
        FBounds[i] = BoundsOf(FItems[i]);
        FPainted += FItems[i].Painted();
    }
}

// Walks both lists side by side. An operation equal to the kept one draws
// the same unless it depends on a pen or brush that an earlier change (or
// a different start) has left otherwise; such items are made anew and
// compared by what they draw, until pen and brush agree again.
bool TKeptPicture::Update(const TCanvasOps& Ops, TPoint Pen, TBrush Brush, TAreaList& Changes,
                          const TRect& Surface) {
    Changes.Clear();
    bool penDiffers = Pen != FStartPen, brushDiffers = Brush != FStartBrush;
    FStartPen = Pen;
    FStartBrush = Brush;
    const int count = static_cast<int>(Ops.size()), kept = Count();
    int changed = 0;
    const auto changeAt = [&](const TRect& Old, const TRect& New) {
        return ++changed <= MaxChangedItems && Changes.Add(Old, Surface) &&
               Changes.Add(New, Surface);
    };
    const int common = std::min(count, kept);
    for (int i = 0; i < common; ++i) {
        const TCanvasOp& op = Ops[i];
        if (SameOp(op, FOps[i])) {
            if (!penDiffers && !brushDiffers)
                continue;
            const bool usesPen = op.Kind == TCanvasOpKind::LineTo;
            const bool usesBrush =
                op.Kind == TCanvasOpKind::Rectangle || op.Kind == TCanvasOpKind::TextOut;
            if (!(usesPen && penDiffers) && !(usesBrush && brushDiffers)) {
                // Draws the same; only the pen or brush it hands on differ.
                TPictureItem& item = FItems[i];
                const TPictureItem* before = i > 0 ? &FItems[i - 1] : nullptr;
                if (penDiffers) {
                    if (op.Kind == TCanvasOpKind::MoveTo || op.Kind == TCanvasOpKind::TextOut)
                        penDiffers = false;
                    else
                        item.PenAfter = before ? before->PenAfter : FStartPen;
                }
                if (brushDiffers) {
                    if (op.Kind == TCanvasOpKind::SetBrush)
                        brushDiffers = false;
                    else
                        item.BrushAfter = before ? before->BrushAfter : FStartBrush;
                }
                continue;
            }
        }
        const TPictureItem item = Make(op, i > 0 ? &FItems[i - 1] : nullptr);
        const TPictureItem& old = FItems[i];
        penDiffers = item.PenAfter != old.PenAfter;
        brushDiffers = item.BrushAfter != old.BrushAfter;
        if (DrawsTheSame(item, old) && op.Text == FOps[i].Text && item.Stamp == old.Stamp) {
            FItems[i].PenAfter = item.PenAfter;
            FItems[i].BrushAfter = item.BrushAfter;
            FOps[i] = op;
            continue;
        }
        const TRect before = FBounds[i];
        Set(i, op, item);
        if (!changeAt(before, FBounds[i]))
            return false;
    }
    for (int i = common; i < kept; ++i) {
        if (!changeAt(FBounds[i], {}))
            return false;
        FPainted -= FItems[i].Painted();
    }
    FOps.resize(count);
    FItems.resize(count);
    FBounds.resize(count);
    for (int i = common; i < count; ++i) {
        FItems[i] = TPictureItem{};
        Set(i, Ops[i], Make(Ops[i], i > 0 ? &FItems[i - 1] : nullptr));
        if (!changeAt({}, FBounds[i]))
            return false;
    }
    const long long area = static_cast<long long>(Surface.Width()) * Surface.Height();
    return Changes.Area() * 4 <= area;
}
