/*
 * Presents a widget that has a TPictureTable to assistive technology as a table of read-only
 * cells. Qt hands an object to the factory, which looks it up with TPictureTable::Of and builds
 * the table interface; that interface makes a cell the first time its index is asked for. Neither
 * class copies the content: calls go back through TPictureTable to the rows, cursor and mark of
 * the moment. Cells are registered with Qt under ids, and the table interface deletes them when it
 * goes.
 */
#include "access/AccessiblePicture.h"

#include "access/PictureTable.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {

// Keeps just a guarded widget pointer and a position, so a cell can outlast its table or the row
// it was made for. Methods that read the content therefore check isValid() first.
class TAccessibleCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TAccessibleCell(QWidget* Picture, TTableCell Cell) : FPicture(Picture), FCell(Cell) {}

    // Only the upper bounds need a test, as child() makes cells from indices that are not
    // negative. When 3 rows shrink to 2, a cell at row 2 turns invalid but is not deleted.
    bool isValid() const override {
        const TPictureTable* table = Table();
        return table != nullptr && FCell.Row < table->Content().Rows() &&
               FCell.Column < table->Content().Columns();
    }
    QObject* object() const override { return nullptr; }
    // Null until the top-level window has its native window.
    QWindow* window() const override {
        return FPicture ? FPicture->window()->windowHandle() : nullptr;
    }
    // Qt keeps one interface for each object, so this is the same pointer as the table interface;
    // indexOfChild() relies on that when it compares.
    QAccessibleInterface* parent() const override {
        return FPicture ? QAccessible::queryAccessibleInterface(FPicture) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text Kind) const override {
        if (!isValid())
            return {};
        // Goes through the table rather than straight to the content, because the table may still
        // hold the words of a recent jump for this cell.
        if (Kind == QAccessible::Name || Kind == QAccessible::Description)
            return Table()->CellText(FCell, Kind);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect area = Table()->Content().CellArea(FCell);
        // CellArea is in the picture's coordinates while Qt expects the screen's. Only the corner
        // needs mapping; the size carries over.
        return {FPicture->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.selectable = true;
        state.focusable = true;
        // Leaves before the lines below use the picture and its table, either of which may be null
        // for an invalid cell.
        if (!isValid())
            return state;
        state.selected = isSelected();
        // The widget holds the real focus; a cell counts as focused when the reading cursor is on
        // it meanwhile.
        state.focused = FPicture->hasFocus() && Table()->Cursor() == FCell;
        // Follows the widget alone, so a cell scrolled out of view is not reported as invisible.
        state.invisible = !FPicture->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        // The cast has to come before the conversion to void*: the second base lies at another
        // address than the object's first, and a bare this would point to the wrong one.
        if (Type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && Table()->Content().Marked() == FCell; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return FCell.Column; }
    int rowIndex() const override { return FCell.Row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Looked up at each call, so a table that has been destroyed gives null rather than a stale
    // pointer.
    TPictureTable* Table() const { return FPicture ? TPictureTable::Of(FPicture) : nullptr; }

    QPointer<QWidget> FPicture;
    TTableCell FCell;
};

class TAccessiblePicture : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TAccessiblePicture(QWidget* Picture)
        : QAccessibleWidget(Picture, QAccessible::Table) {}
    // Registered interfaces stay in Qt's cache until deleted by id, so without this loop the cells
    // would outlive their table.
    ~TAccessiblePicture() override {
        for (QAccessible::Id id : FCells)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    // The guard for the uses of Table() below: once the table is gone, the row and column counts
    // fall to 0 and cellAt() gives null.
    bool isValid() const override { return QAccessibleWidget::isValid() && Table() != nullptr; }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    // Replaces the widget's own count, so child widgets lying on the picture, such as a focus
    // overlay, do not appear among the cells.
    int childCount() const override { return rowCount() * columnCount(); }
    // Indices run along the rows: with 5 columns, index 13 is row 13 / 5 = 2, column 13 % 5 = 3. A
    // second request for an index returns the interface registered by the first.
    QAccessibleInterface* child(int Index) const override {
        const int cols = columnCount();
        if (Index < 0 || Index >= childCount() || cols == 0)
            return nullptr;
        // Grows only to the highest index asked for; 0 in a new slot means that no cell has been
        // made there.
        if (static_cast<int>(FCells.size()) <= Index)
            FCells.resize(Index + 1, 0);
        if (FCells[Index] == 0)
            FCells[Index] = QAccessible::registerAccessibleInterface(
                new TAccessibleCell(widget(), {Index / cols, Index % cols}));
        return QAccessible::accessibleInterface(FCells[Index]);
    }
    // The inverse of child(): row 2, column 3 of 5 columns gives 2 * 5 + 3 = 13. Comparing the
    // parent keeps out cells of another picture.
    int indexOfChild(const QAccessibleInterface* Child) const override {
        if (Child == nullptr || Child->role() != QAccessible::Cell || Child->parent() != this)
            return -1;
        auto* cell = const_cast<QAccessibleInterface*>(Child)->tableCellInterface();
        return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }
    // Takes screen coordinates, as the cells' rect() gives. The walk makes an interface for each
    // cell up to the one that is hit.
    QAccessibleInterface* childAt(int X, int Y) const override {
        const int n = childCount();
        for (int i = 0; i < n; ++i)
            if (QAccessibleInterface* cell = child(i); cell && cell->rect().contains(X, Y))
                return cell;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!isValid() || !widget()->hasFocus())
            return nullptr;
        const TTableCell cursor = Table()->Cursor();
        return cellAt(cursor.Row, cursor.Column);
    }
    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Description && isValid())
            return Table()->Content().Description();
        return QAccessibleWidget::text(Kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Read afresh here, because the event from BusyMayHaveChanged() says that the flag
        // changed, not what it is now.
        state.busy = isValid() && Table()->Content().Busy();
        return state;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return isValid() ? Table()->Content().Columns() : 0; }
    int rowCount() const override { return isValid() ? Table()->Content().Rows() : 0; }
    QAccessibleInterface* cellAt(int Row, int Column) const override {
        // The column needs its own test: in a grid of 5 columns, row 0 with column 5 would give
        // index 5, which is the first cell of row 1.
        if (Row < 0 || Column < 0 || Row >= rowCount() || Column >= columnCount())
            return nullptr;
        return child(Row * columnCount() + Column);
    }
    int selectedCellCount() const override { return isValid() ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        if (!isValid())
            return {};
        const TTableCell marked = Table()->Content().Marked();
        QAccessibleInterface* cell = cellAt(marked.Row, marked.Column);
        // A mark outside the grid gives an empty list, never a list holding null.
        return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // What is marked is the picture's to say, not the reader's.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    TPictureTable* Table() const { return TPictureTable::Of(object()); }

    // Cell ids by child index; mutable because child() is const and fills it on demand.
    mutable std::vector<QAccessible::Id> FCells;
};

// Decides by the registry and ignores the class name. Null leaves the object to Qt's other
// factories.
QAccessibleInterface* PictureFactory(const QString&, QObject* Object) {
    if (TPictureTable* table = TPictureTable::Of(Object))
        return new TAccessiblePicture(table->Picture());
    return nullptr;
}

} // namespace

// Runs for each TPictureTable constructed; the flag lets only the first call reach Qt.
void InstallAccessiblePictureFactory() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(PictureFactory);
        installed = true;
    }
}
