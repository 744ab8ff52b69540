#include "view/TapePicture.h"

namespace {

// Grid, symbols, marker and state, shared by both pictures.
void ComposeTape(const TMachine& Machine, int Cols, int Rows, TCanvasOps& Ops) {
    if (Cols < 1)
        return;
    for (int col = 0; col < Cols; ++col) {
        for (int row = 0; row < Rows; ++row) {
            const TRect r = CellRect({col, row});
            Ops.push_back(TCanvasOp::Rectangle(r.Left, r.Top, r.Right, r.Bottom));
        }
    }
    for (int i = 0; i < Machine.TapeLength(); ++i) {
        const TPoint p = SymbolPos(CellPlace(i, Cols));
        Ops.push_back(TCanvasOp::TextOut(p.X, p.Y, Machine.Tape(i)));
    }
    const TCellPlace head = CellPlace(Machine.HeadPos(), Cols);
    const auto outline = MarkerOutline(head);
    Ops.push_back(TCanvasOp::MoveTo(outline[0].X, outline[0].Y));
    for (size_t k = 1; k < outline.size(); ++k)
        Ops.push_back(TCanvasOp::LineTo(outline[k].X, outline[k].Y));
    const TPoint state = StateTextPos(head);
    Ops.push_back(TCanvasOp::TextOut(state.X, state.Y, Machine.State()));
}

} // namespace

TFullPaint ComposeFullPaint(const TMachine& Machine, int Width, int Height) {
    TFullPaint paint;
    paint.Height = Height;
    const int cols = GridColumns(Width);
    int rows = GridRows(Height);
    if (cols >= 1 && cols * rows < Machine.TapeLength()) {
        paint.Height = (Machine.TapeLength() + cols - 1) / cols * RowPitch;
        rows = GridRows(paint.Height);
    }
    // Reaches past the right and bottom edges, so only its top and left
    // outline lines land on the surface.
    paint.Ops.push_back(TCanvasOp::Rectangle(0, 0, Width + 10, paint.Height + 10));
    ComposeTape(Machine, cols, rows, paint.Ops);
    return paint;
}

void ComposeStepDisplay(const TMachine& Machine, int Width, int Height, TCanvasOps& Ops) {
    Ops.clear();
    Ops.push_back(TCanvasOp::SetBrush(clWhite, bsSolid));
    Ops.push_back(TCanvasOp::Rectangle(0, 0, Width, Height));
    ComposeTape(Machine, GridColumns(Width), GridRows(Height), Ops);
}

TCanvasOps ComposeStepDisplay(const TMachine& Machine, int Width, int Height) {
    TCanvasOps ops;
    ComposeStepDisplay(Machine, Width, Height, ops);
    return ops;
}

int FollowHeadScroll(int HeadPos, bool MovedRight, int Cols, int ScrollBoxHeight, int Position) {
    const int firstFollowed = (ScrollBoxHeight / RowPitch - 1) * Cols;
    if (HeadPos < firstFollowed)
        return 0;
    if (Cols < 1)
        return Position;
    const int col = HeadPos % Cols;
    if (MovedRight && col == 0)
        return Position + RowPitch;
    if (!MovedRight && col == Cols - 1)
        return Position - RowPitch;
    return Position;
}
