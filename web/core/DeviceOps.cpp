#include "web/core/DeviceOps.h"

#include "raster/LineRaster.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t Black = 0x000000;

std::int32_t Rgb(TColor Color) {
    const std::uint32_t c = Color;
    return static_cast<std::int32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
}

class TRecordWriter {
public:
    TRecordWriter(std::vector<std::int32_t>& Records, std::string& Texts)
        : FRecords(Records), FTexts(Texts) {
        FRecords.clear();
        FTexts.clear();
    }

    void Fill(int Left, int Top, int Right, int Bottom, std::int32_t Color) {
        if (Right <= Left || Bottom <= Top)
            return;
        FRecords.insert(FRecords.end(), {DeviceFill, Left, Top, Right, Bottom, Color, 0, 0});
    }
    void Text(int X, int Y, bool Solid, std::int32_t Color, const AnsiString& Text) {
        FRecords.insert(FRecords.end(), {DeviceText, X, Y, Solid ? 1 : 0, Color,
                                         static_cast<std::int32_t>(FTexts.size()),
                                         static_cast<std::int32_t>(Text.size()), 0});
        FTexts += Text;
    }

private:
    std::vector<std::int32_t>& FRecords;
    std::string& FTexts;
};

// Fills X1 <= x < X2, Y1 <= y < Y2 and outlines the device pixels just
// inside, LineWidth() thick.
void Rectangle(TRecordWriter& Out, const TDeviceScale& Scale, const TCanvasOp& Op, bool Solid,
               std::int32_t Color) {
    if (Op.X2 <= Op.X1 || Op.Y2 <= Op.Y1)
        return;
    const int left = Scale(Op.X1), top = Scale(Op.Y1), right = Scale(Op.X2),
              bottom = Scale(Op.Y2);
    const int w = Scale.LineWidth();
    if (Solid)
        Out.Fill(left, top, right, bottom, Color);
    Out.Fill(left, top, right, std::min(top + w, bottom), Black);
    Out.Fill(left, std::max(bottom - w, top), right, bottom, Black);
    Out.Fill(left, top, std::min(left + w, right), bottom, Black);
    Out.Fill(std::max(right - w, left), top, right, bottom, Black);
}

// The device line thickened across its run: a line that runs more across
// than down grows downwards, a steeper one to the right; its first point is
// a whole square, which fills the corner where one line meets the next. At
// ratio 1 that is the plain line of single pixels.
void Line(TRecordWriter& Out, const TDeviceScale& Scale, TPoint From, TPoint To) {
    if (From == To)
        return;
    const int x0 = Scale(From.X), y0 = Scale(From.Y), x1 = Scale(To.X), y1 = Scale(To.Y);
    const int w = Scale.LineWidth();
    Out.Fill(x0, y0, x0 + w, y0 + w, Black);
    if (std::abs(y1 - y0) > std::abs(x1 - x0))
        ForEachLinePixel(x0, y0, x1, y1, [&](int X, int Y) { Out.Fill(X, Y, X + w, Y + 1, Black); });
    else
        ForEachLinePixel(x0, y0, x1, y1, [&](int X, int Y) { Out.Fill(X, Y, X + 1, Y + w, Black); });
}

} // namespace

void ToDeviceRecords(const TCanvasOps& Ops, const TDeviceScale& Scale,
                     std::vector<std::int32_t>& Records, std::string& Texts) {
    TRecordWriter out(Records, Texts);
    bool solid = true;
    std::int32_t color = 0xFFFFFF;
    TPoint pen;
    for (const TCanvasOp& op : Ops) {
        switch (op.Kind) {
        case TCanvasOpKind::SetBrush:
            solid = op.Style == bsSolid;
            color = Rgb(op.Color);
            break;
        case TCanvasOpKind::Rectangle:
            Rectangle(out, Scale, op, solid, color);
            break;
        case TCanvasOpKind::MoveTo:
            pen = {op.X1, op.Y1};
            break;
        case TCanvasOpKind::LineTo:
            Line(out, Scale, pen, {op.X1, op.Y1});
            pen = {op.X1, op.Y1};
            break;
        case TCanvasOpKind::TextOut:
            out.Text(op.X1, op.Y1, solid, color, op.Text);
            break;
        }
    }
}
