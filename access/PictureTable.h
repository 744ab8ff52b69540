#pragma once
// A picture that assistive technology (screen readers, through Qt's
// accessibility) reads as a table of cells with texts, while the picture
// itself stays a bitmap. The picture takes the keyboard focus by Tab; the
// arrow keys then move a reading cursor from cell to cell and scroll the
// cursor's cell into view, without changing what the picture shows. The
// reading cursor is the user's: only a new picture (Changed) and the key H
// put it on the marked cell.
#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QAccessibleEvent;
class TFocusOverlay;
class QWidget;

struct TTableCell {
    int Row = 0, Column = 0;
    friend bool operator==(const TTableCell&, const TTableCell&) = default;
};

// What the picture shows, as the table tells it.
class TPictureTableContent {
public:
    virtual ~TPictureTableContent() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual QString CellText(TTableCell Cell) const = 0;
    // What a reader says after the text: where the cell is, what it is.
    virtual QString CellDescription(TTableCell Cell) const = 0;
    // The cell the picture marks (selected, and where the cursor starts).
    virtual TTableCell Marked() const = 0;
    virtual QString Description() const = 0;
    // True while what the picture shows keeps changing by itself.
    virtual bool Busy() const = 0;
    // Where the cell stands on the picture.
    virtual QRect CellArea(TTableCell Cell) const = 0;
    // The cell and whatever belongs to it (a marker below it): what the view
    // brings into sight when the reading cursor comes to the cell.
    virtual QRect CellReach(TTableCell Cell) const { return CellArea(Cell); }
};

class TPictureTable : public QObject {
public:
    // Content must outlive Picture.
    TPictureTable(QWidget* Picture, const TPictureTableContent& Content);
    ~TPictureTable() override;

    // The picture is a new one: readers hear of it at once, and the reading
    // cursor starts again on the marked cell.
    void Changed();
    // The picture has been drawn again from what readers were told (a paint
    // after Changed): they hear of it, the reading cursor stays.
    void Redrawn() { TellChanges(); }
    // The picture has changed again while it is busy: readers hear of it no
    // more often than every PaceMs, so that a fast run does not flood them
    // nor slow the run. Costs a clock read when a reader listens, nothing
    // otherwise.
    void ChangedAgain() {
        if (Listened() && FLastTold.elapsed() >= PaceMs)
            TellChanges();
    }
    // Tells readers when Busy() has changed since they were last told.
    void BusyMayHaveChanged();
    // The picture has stopped changing by itself: readers that were told it
    // was busy hear of its last changes, however fast they came, and that it
    // is idle.
    void Settled() {
        if (FToldBusy)
            TellChanges();
        BusyMayHaveChanged();
    }

    static constexpr int PaceMs = 250;

    // Sees every event the pictures tell, and makes them tell as if a reader
    // listened: for platforms without an accessibility bridge (offscreen),
    // where Qt passes no event on. nullptr ends the watch.
    using TWatcher = void (*)(QAccessibleEvent* Event);
    static void Watch(TWatcher Watcher);

    const TPictureTableContent& Content() const { return FContent; }
    // What readers hear of Cell (Name or Description). Where H brought the
    // reading cursor, the cell as it was when H was pressed, for HeardMs or
    // until the cursor moves on: during a run the head moves on before a
    // reader asks.
    QString CellText(TTableCell Cell, QAccessible::Text Kind) const;
    static constexpr int HeardMs = 2000;
    // H on the cell the cursor is already on moves no focus, and readers say
    // nothing of a focus that stays: the cell is then told through Speak.
    void SpeakAgainBy(std::function<void(const QString&)> Speak) { FSpeak = std::move(Speak); }
    QWidget* Picture() const { return FPicture; }
    TTableCell Cursor() const { return FCursor; }
    // The table of Picture, or nullptr.
    static TPictureTable* Of(const QObject* Picture);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    static bool Listened();
    static void Tell(QAccessibleEvent& Event);
    // The reading cursor stays where it is, and so does the readers' focus.
    void TellChanges();
    void MoveCursor(TTableCell To);
    void TellFocus();

    void ShowCursor();

    QWidget* FPicture;
    TFocusOverlay* FOverlay;
    const TPictureTableContent& FContent;
    TTableCell FCursor;
    bool FToldBusy = false;
    QElapsedTimer FLastTold;
    QString FHeardName, FHeardDescription; // of FCursor when H was pressed
    QElapsedTimer FHeardAt;
    std::function<void(const QString&)> FSpeak;
};
