#pragma once
// The picture a canvas holds, kept as its operations with what each draws
// with and where it can draw, so that the next picture can be compared
// with it operation by operation and only the differences redrawn.
#include "raster/AreaList.h"
#include "raster/Primitives.h"
#include "view/CanvasOps.h"

#include <cstdint>
#include <vector>

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

// One operation with the state it is carried out in. SetBrush and MoveTo
// draw nothing and have empty bounds.
struct TPictureItem {
    TCanvasOpKind Kind = TCanvasOpKind::MoveTo;
    TPoint From, To; // Rectangle: corners; LineTo: the line; TextOut: From
    TFill Fill{};
    const TTextStamp* Stamp = nullptr; // TextOut; null when painted
    TPoint PenAfter;
    TBrush BrushAfter;
    bool Painted() const { return Kind == TCanvasOpKind::TextOut && Stamp == nullptr; }
};

class TKeptPicture {
public:
    // Takes Ops as the whole picture, drawn from the pen and brush given,
    // with texts stamped at Scale's ratio.
    void Rebuild(const TCanvasOps& Ops, TPoint Pen, TBrush Brush, const TDeviceScale& Scale);
    // Takes Ops as the next picture when it starts from the same pen and
    // brush as the kept one and differs from it in a few operations; Changes
    // then holds every area where the two pictures may differ. False when a
    // whole drawing is due; the kept picture is then not to be used until
    // the next Rebuild.
    bool Update(const TCanvasOps& Ops, TPoint Pen, TBrush Brush, TAreaList& Changes,
                const TRect& Surface);

    int Count() const { return static_cast<int>(FItems.size()); }
    const TPictureItem& Item(int I) const { return FItems[I]; }
    const TRect& Bounds(int I) const { return FBounds[I]; }
    const AnsiString& Text(int I) const { return FOps[I].Text; }
    bool HasPainted() const { return FPainted > 0; }
    TPoint PenAfter() const { return FItems.empty() ? FStartPen : FItems.back().PenAfter; }
    TBrush BrushAfter() const { return FItems.empty() ? FStartBrush : FItems.back().BrushAfter; }

private:
    // The item for Op carried out after Before (or from the start).
    TPictureItem Make(const TCanvasOp& Op, const TPictureItem* Before) const;
    void Set(int I, const TCanvasOp& Op, const TPictureItem& Item);

    TCanvasOps FOps;
    std::vector<TPictureItem> FItems;
    std::vector<TRect> FBounds; // apart, so that looking for overlaps reads little
    TPoint FStartPen;
    TBrush FStartBrush;
    TDeviceScale FScale;
    int FPainted = 0;
};
