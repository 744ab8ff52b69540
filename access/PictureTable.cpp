/*
 * Gives a picture a reading cursor moved by keys, and tells screen readers what changes. Keys
 * arrive through an event filter, become an index along the rows, are held within the grid and end
 * in MoveCursor(), which moves the outline, scrolls and reports the focus. Changed() puts the
 * cursor back on the marked cell and reports the new content. A registry from widget to table lets
 * the accessible interfaces find their table through Of().
 */
#include "access/PictureTable.h"

#include "access/AccessiblePicture.h"
#include "access/FocusOverlay.h"
#include "access/ReaderEvents.h"

#include <QAccessible>
#include <QHash>
#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace {

QHash<const QObject*, TPictureTable*>& Tables() {
    static QHash<const QObject*, TPictureTable*> tables;
    return tables;
}

// The same numbering as the child indices of the accessible table, so an event's child number
// names the right cell: row 2, column 3 of 5 columns is 13.
int CellIndex(TTableCell Cell, int Columns) {
    return Cell.Row * Columns + Cell.Column;
}

} // namespace

TPictureTable::TPictureTable(QWidget* Picture, const TPictureTableContent& Content)
    : QObject(Picture), FPicture(Picture), FOverlay(new TFocusOverlay(Picture)), FContent(Content) {
    InstallAccessiblePictureFactory();
    // Has to come before the query below, which may build an interface: the factory knows only
    // registered pictures.
    Tables().insert(Picture, this);
    // Qt keeps the first interface made for a widget; one made while the
    // picture was being built knows nothing of the table.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(Picture);
    if (known != nullptr && known->tableInterface() == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    // Tab reaches the picture, but a click does not take the focus to it.
    FPicture->setFocusPolicy(Qt::TabFocus);
    FPicture->installEventFilter(this);
    ShowCursor();
    FLastTold.start();
}

TPictureTable::~TPictureTable() {
    // The picture is the parent and may be partly destroyed by now; its address serves only as a
    // key.
    Tables().remove(FPicture);
}

TPictureTable* TPictureTable::Of(const QObject* Picture) {
    return Tables().value(Picture, nullptr);
}

void TPictureTable::Watch(TWatcher W) {
    WatchReaderEvents(W);
}

bool TPictureTable::Listened() {
    return ReadersListen();
}

void TPictureTable::Tell(QAccessibleEvent& Event) {
    TellReaders(Event);
}

// The remembered words and the cursor are brought up to date before any event goes out, so a
// reader that asks in response gets the new state. The focus is told last.
void TPictureTable::Changed() {
    FHeardAt.invalidate();
    FCursor = FContent.Marked();
    ShowCursor();
    TellChanges();
    if (FPicture->hasFocus())
        TellFocus();
}

void TPictureTable::TellChanges() {
    FLastTold.restart();
    if (!Listened())
        return;
    QAccessibleEvent description(FPicture, QAccessible::DescriptionChanged);
    Tell(description);
    QAccessibleEvent data(FPicture, QAccessible::VisibleDataChanged);
    Tell(data);
    const TTableCell marked = FContent.Marked();
    QAccessibleEvent selection(FPicture, QAccessible::Selection);
    selection.setChild(CellIndex(marked, FContent.Columns()));
    Tell(selection);
}

void TPictureTable::BusyMayHaveChanged() {
    const bool busy = FContent.Busy();
    if (busy == FToldBusy)
        return;
    // Noted even when nobody listens, so a reader that starts later is not sent an old change.
    FToldBusy = busy;
    if (!Listened())
        return;
    QAccessible::State changed;
    // Marks which state changed, not its value; readers get that from the interface's state().
    changed.busy = true;
    QAccessibleStateChangeEvent event(FPicture, changed);
    Tell(event);
}

void TPictureTable::ShowCursor() {
    FOverlay->SetOutline(FContent.CellArea(FCursor));
}

void TPictureTable::TellFocus() {
    if (!Listened())
        return;
    QAccessibleEvent focus(FPicture, QAccessible::Focus);
    focus.setChild(CellIndex(FCursor, FContent.Columns()));
    Tell(focus);
}

QString TPictureTable::CellText(TTableCell Cell, QAccessible::Text Kind) const {
    // For HeardMs after a jump with H, the cursor's cell keeps the words read at the jump, even if
    // the content has changed since. Changed() and MoveCursor() end this early.
    if (FHeardAt.isValid() && Cell == FCursor && FHeardAt.elapsed() < HeardMs)
        return Kind == QAccessible::Name ? FHeardName : FHeardDescription;
    return Kind == QAccessible::Name ? FContent.CellText(Cell) : FContent.CellDescription(Cell);
}

// Expects a cell inside the grid; the key handling has already limited it.
void TPictureTable::MoveCursor(TTableCell To) {
    FHeardAt.invalidate();
    FCursor = To;
    ShowCursor();
    for (QWidget* w = FPicture->parentWidget(); w != nullptr; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area == nullptr || area->widget() == nullptr)
            continue;
        // The cell with what belongs to it, such as a marker below, and a
        // little room around.
        const QRect reach = FContent.CellReach(To);
        const QPoint centre = FPicture->mapTo(area->widget(), reach.center());
        // The margins count from the centre, so a reach 40 high keeps 40 / 2 + 5 = 25 pixels in
        // view above and below it.
        area->ensureVisible(centre.x(), centre.y(), reach.width(), reach.height() / 2 + 5);
        break;
    }
    TellFocus();
}

// Reading order runs along the rows, as the cells follow one another.
bool TPictureTable::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != FPicture)
        return false;
    // Coming back, the reader finds the cursor where it was left.
    if (Event->type() == QEvent::FocusIn) {
        TellFocus();
        // Not consumed, so the picture still handles gaining the focus itself.
        return false;
    }
    if (Event->type() != QEvent::KeyPress)
        return false;
    const int cols = FContent.Columns(), rows = FContent.Rows();
    // An empty grid has no cell to go to, and the divisions by cols below would fail.
    if (cols <= 0 || rows <= 0)
        return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    const int last = cols * rows - 1;
    const int at = CellIndex(FCursor, cols);
    const int rowStart = FCursor.Row * cols;
    // Whole rows in view times the columns: 300 visible pixels with rows 40 apart make 7 rows, or
    // 35 cells at 5 columns. The inner max keeps the divisor above zero; the outer one moves at
    // least one row.
    const int page = std::max(1, FPicture->visibleRegion().boundingRect().height() /
                                     std::max(1, FContent.CellArea({1, 0}).top() -
                                                     FContent.CellArea({0, 0}).top())) *
                     cols;
    const bool control = key->modifiers() & Qt::ControlModifier;
    int to = at;
    switch (key->key()) {
    case Qt::Key_Left:
        // Crosses row ends: with 5 columns, Left from index 10 goes to 9, the last cell of the row
        // above.
        to = at - 1;
        break;
    case Qt::Key_Right:
        to = at + 1;
        break;
    case Qt::Key_Up:
        to = at - cols;
        break;
    case Qt::Key_Down:
        to = at + cols;
        break;
    case Qt::Key_PageUp:
        to = at - page;
        break;
    case Qt::Key_PageDown:
        to = at + page;
        break;
    case Qt::Key_Home:
        to = control ? 0 : rowStart;
        break;
    case Qt::Key_End:
        to = control ? last : rowStart + cols - 1;
        break;
    case Qt::Key_H:
        // H with Ctrl, Alt or Meta is left for others to handle.
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
        to = CellIndex(FContent.Marked(), cols);
        break;
    default:
        return false;
    }
    // Up and Down stay in their column at the ends; the others stop there.
    if (to < 0)
        to = key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp ? FCursor.Column : 0;
    // In 3 rows of 5, Down from row 2, column 3 gives 13 + 5 = 18, past the last index 14, and
    // comes back to 2 * 5 + 3 = 13. Right from 14 stays at 14.
    if (to > last)
        to = key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown
                 ? (rows - 1) * cols + FCursor.Column
                 : last;
    if (key->key() == Qt::Key_H) {
        const TTableCell head{to / cols, to % cols};
        FHeardName = FContent.CellText(head);
        FHeardDescription = FContent.CellDescription(head);
        // Worked out before MoveCursor() sets the cursor to head, after which the comparison would
        // always hold.
        const bool stays = head == FCursor && FPicture->hasFocus();
        MoveCursor(head);
        // Started after the move, because MoveCursor() clears it.
        FHeardAt.start();
        // The focus event names the same cell as before when the cursor stays, so the words are
        // also handed to FSpeak if one is set.
        if (stays && FSpeak)
            FSpeak(FHeardName.isEmpty() ? FHeardDescription
                                        : FHeardName + QStringLiteral(", ") + FHeardDescription);
        return true;
    }
    MoveCursor({to / cols, to % cols});
    return true;
}
