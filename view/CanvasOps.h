#pragma once
// A picture as the list of canvas calls that draw it, so that what is drawn
// can be composed and checked without a window system.
#include "machine/AnsiString.h"

#include <cstdint>
#include <vector>

// 0x00BBGGRR, blue in the high byte.
enum TColor : std::uint32_t { clBlack = 0x000000, clWhite = 0xFFFFFF };

inline TColor ColorFromRgb(int R, int G, int B) {
    return static_cast<TColor>((B & 0xFF) << 16 | (G & 0xFF) << 8 | (R & 0xFF));
}

enum TBrushStyle { bsSolid, bsClear };

enum class TCanvasOpKind { SetBrush, Rectangle, MoveTo, LineTo, TextOut };

// One canvas call. Rectangle uses X1..Y2; MoveTo, LineTo and TextOut use X1, Y1;
// SetBrush uses Color and Style; TextOut's Text stays in the code page's bytes
// until the canvas draws it.
struct TCanvasOp {
    TCanvasOpKind Kind = TCanvasOpKind::MoveTo;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    AnsiString Text;

    static TCanvasOp SetBrush(TColor Color, TBrushStyle Style) {
        TCanvasOp op;
        op.Kind = TCanvasOpKind::SetBrush;
        op.Color = Color;
        op.Style = Style;
        return op;
    }
    static TCanvasOp Rectangle(int X1, int Y1, int X2, int Y2) {
        TCanvasOp op;
        op.Kind = TCanvasOpKind::Rectangle;
        op.X1 = X1;
        op.Y1 = Y1;
        op.X2 = X2;
        op.Y2 = Y2;
        return op;
    }
    static TCanvasOp MoveTo(int X, int Y) { return Point(TCanvasOpKind::MoveTo, X, Y); }
    static TCanvasOp LineTo(int X, int Y) { return Point(TCanvasOpKind::LineTo, X, Y); }
    static TCanvasOp TextOut(int X, int Y, const AnsiString& Text) {
        TCanvasOp op = Point(TCanvasOpKind::TextOut, X, Y);
        op.Text = Text;
        return op;
    }

    friend bool operator==(const TCanvasOp&, const TCanvasOp&) = default;

private:
    static TCanvasOp Point(TCanvasOpKind Kind, int X, int Y) {
        TCanvasOp op;
        op.Kind = Kind;
        op.X1 = X;
        op.Y1 = Y;
        return op;
    }
};

using TCanvasOps = std::vector<TCanvasOp>;
