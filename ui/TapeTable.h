#pragma once
// The tape picture as a screen reader reads it: one row per grid row, one cell
// per tape cell with its symbol, the head's cell marked, and the state and the
// head's place in the description; busy while the machine runs.
#include "platform/Image.h"
#include "access/PictureTable.h"
#include "platform/Timer.h"
#include "view/ShownTape.h"

class TTapeTable : public TPictureTableContent {
public:
    TTapeTable(const TShownTape& Shown, const TImage& Picture, const TTimer& Run)
        : FShown(Shown), FPicture(Picture), FRun(Run) {}

    int Rows() const override;
    int Columns() const override;
    QString CellText(TTableCell Cell) const override;
    QString CellDescription(TTableCell Cell) const override;
    TTableCell Marked() const override;
    QString Description() const override;
    bool Busy() const override;
    QRect CellArea(TTableCell Cell) const override;
    QRect CellReach(TTableCell Cell) const override;

private:
    const TShownTape& FShown;
    const TImage& FPicture;
    const TTimer& FRun;
};
