/*
 * Turns a machine's tape, head and state into a list of canvas operations, and works out how the
 * scroll box follows the head. Both ways of composing write a background first and then share one
 * routine for grid, symbols, marker and state, so the order in the list is the order of drawing.
 * The full paint may raise the height to fit the tape, while the step display keeps the size it is
 * given.
 */
#include "view/TapePicture.h"

namespace {

// Writes a picture over the operations a list already holds, so that a
// picture recomposed after every step reuses their storage, texts included.
// Each operation comes out equal to the one its factory makes.
class TOpWriter {
public:
    explicit TOpWriter(TCanvasOps& Ops) : FOps(Ops) {}
    // Cuts off operations left over from a longer earlier picture. The list has its right length
    // only once the writer is gone.
    ~TOpWriter() { FOps.resize(FCount); }

    void SetBrush(TColor Color, TBrushStyle Style) {
        TCanvasOp& op = Next(TCanvasOpKind::SetBrush, 0, 0);
        op.Color = Color;
        op.Style = Style;
    }
    void Rectangle(int X1, int Y1, int X2, int Y2) {
        TCanvasOp& op = Next(TCanvasOpKind::Rectangle, X1, Y1);
        op.X2 = X2;
        op.Y2 = Y2;
    }
    void MoveTo(int X, int Y) { Next(TCanvasOpKind::MoveTo, X, Y); }
    void LineTo(int X, int Y) { Next(TCanvasOpKind::LineTo, X, Y); }
    void TextOut(int X, int Y, const AnsiString& Text) {
        Next(TCanvasOpKind::TextOut, X, Y).Text.assign(Text);
    }

private:
    // Resets every field, since a reused slot still holds its old operation. The reference is good
    // only until the next call, which may grow the list and move its elements.
    TCanvasOp& Next(TCanvasOpKind Kind, int X1, int Y1) {
        if (FCount == FOps.size())
            FOps.emplace_back();
        TCanvasOp& op = FOps[FCount++];
        op.Kind = Kind;
        op.X1 = X1;
        op.Y1 = Y1;
        op.X2 = op.Y2 = 0;
        op.Color = clWhite;
        op.Style = bsSolid;
        op.Text.clear();
        return op;
    }

    TCanvasOps& FOps;
    std::size_t FCount = 0;
};

// Grid, symbols, marker and state, shared by both pictures.
void ComposeTape(const TMachine& Machine, int Cols, int Rows, TOpWriter& Ops) {
    // CellPlace divides by Cols.
    if (Cols < 1)
        return;
    for (int col = 0; col < Cols; ++col) {
        for (int row = 0; row < Rows; ++row) {
            const TRect r = CellRect({col, row});
            Ops.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        }
    }
    for (int i = 0; i < Machine.TapeLength(); ++i) {
        const TPoint p = SymbolPos(CellPlace(i, Cols));
        Ops.TextOut(p.X, p.Y, Machine.Tape(i));
    }
    const TCellPlace head = CellPlace(Machine.HeadPos(), Cols);
    const auto outline = MarkerOutline(head);
    Ops.MoveTo(outline[0].X, outline[0].Y);
    for (size_t k = 1; k < outline.size(); ++k)
        Ops.LineTo(outline[k].X, outline[k].Y);
    const TPoint state = StateTextPos(head);
    Ops.TextOut(state.X, state.Y, Machine.State());
}

} // namespace

TFullPaint ComposeFullPaint(const TMachine& Machine, int Width, int Height) {
    TFullPaint paint;
    paint.Height = Height;
    const int cols = GridColumns(Width);
    int rows = GridRows(Height);
    if (cols >= 1 && cols * rows < Machine.TapeLength()) {
        // Rounds up to whole rows: 25 cells in 10 columns give (25 + 9) / 10 = 3 rows, so a height
        // of 180.
        paint.Height = (Machine.TapeLength() + cols - 1) / cols * RowPitch;
        rows = GridRows(paint.Height);
    }
    {
        // The enclosing block ends the writer before the return, so paint.Ops is already trimmed
        // by then.
        TOpWriter ops(paint.Ops);
        // Reaches past the right and bottom edges, so only its top and left
        // outline lines land on the surface.
        ops.Rectangle(0, 0, Width + 10, paint.Height + 10);
        ComposeTape(Machine, cols, rows, ops);
    }
    return paint;
}

void ComposeStepDisplay(const TMachine& Machine, int Width, int Height, TCanvasOps& Ops) {
    TOpWriter ops(Ops);
    ops.SetBrush(clWhite, bsSolid);
    ops.Rectangle(0, 0, Width, Height);
    ComposeTape(Machine, GridColumns(Width), GridRows(Height), ops);
}

TCanvasOps ComposeStepDisplay(const TMachine& Machine, int Width, int Height) {
    TCanvasOps ops;
    ComposeStepDisplay(Machine, Width, Height, ops);
    return ops;
}

int FollowHeadScroll(int HeadPos, bool MovedRight, int Cols, int ScrollBoxHeight, int Position) {
    // With 10 columns and a box 200 high this is (3 - 1) * 10 = 20: heads 0 to 19 scroll to the
    // top, and a move right onto 20 adds 60.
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
