#include "ui/TapeTable.h"

#include "platform/AnsiText.h"
#include "view/TapeGeometry.h"

#include <algorithm>

int TTapeTable::Rows() const {
    return GridRows(FPicture.Height());
}

int TTapeTable::Columns() const {
    return GridColumns(FPicture.Width());
}

QString TTapeTable::CellText(TTableCell Cell) const {
    const int index = Cell.Row * Columns() + Cell.Column;
    if (index < 0 || index >= std::min(FShown.Length(), TMachine::MaxCells))
        return {};
    return FromAnsi(FShown.Cell(index));
}

// Counted as the picture's description counts: "cell 7, head".
QString TTapeTable::CellDescription(TTableCell Cell) const {
    const int index = Cell.Row * Columns() + Cell.Column;
    QString said = QStringLiteral("cell %1").arg(index + 1);
    if (index == FShown.Head())
        said += QStringLiteral(", head, state %1").arg(FromAnsi(FShown.State()));
    if (CellText(Cell).isEmpty())
        said += QStringLiteral(", blank");
    return said;
}

TTableCell TTapeTable::Marked() const {
    const int cols = Columns();
    if (cols <= 0)
        return {};
    const TCellPlace place = CellPlace(FShown.Head(), cols);
    return {place.Row, place.Col};
}

// Cells are counted from 1, as a person counts them; the head's own cell is
// on the tape even before anything has been written there.
QString TTapeTable::Description() const {
    const int head = FShown.Head() + 1;
    return QStringLiteral("State %1, head on cell %2 of %3")
        .arg(FromAnsi(FShown.State()))
        .arg(head)
        .arg(std::max(FShown.Length(), head));
}

bool TTapeTable::Busy() const {
    return FRun.Enabled();
}

QRect TTapeTable::CellArea(TTableCell Cell) const {
    const TRect r = CellRect({Cell.Column, Cell.Row});
    return {r.Left, r.Top, r.Width(), r.Height()};
}

// Down to the floor of the marker that stands under the head's cell, and its
// line.
QRect TTapeTable::CellReach(TTableCell Cell) const {
    const QRect cell = CellArea(Cell);
    const int floor = MarkerOutline({Cell.Column, Cell.Row})[0].Y;
    return {cell.left(), cell.top(), cell.width(), floor - cell.top() + 2};
}
