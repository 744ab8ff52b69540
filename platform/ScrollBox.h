#pragma once
// A framed box that scrolls the controls placed on its Content(). The range
// reaches to the lowest and rightmost edge of those controls; controls may
// stand partly above or left of the content's origin and are then cut off.
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTimer>

class TScrollBox : public QScrollArea {
public:
    explicit TScrollBox(QWidget* Parent = nullptr);

    // The parent for the controls that scroll.
    QWidget* Content() const { return FContent; }

    // The vertical scroll position in pixels. Values outside the range are
    // clamped to it. The contents move at once; the scroll bar shows a new
    // position at most BarPaceMs after the last one it showed, so that a
    // program scrolling a thousand times a second is not held up painting a
    // bar that no screen could show that often.
    static constexpr int BarPaceMs = 40;
    int VertPosition() const;
    void SetVertPosition(int Value);
    int VertRange() const; // the largest position

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // Tab into or out of a control on the box leaves the box where it is:
    // what it shows is the program's to choose (a picture larger than the box
    // would otherwise be scrolled to its middle).
    bool focusNextPrevChild(bool Next) override { return QWidget::focusNextPrevChild(Next); }

private:
    void FitContent();
    void ShowBar();
    void SplitExposed(int Delta);

    QWidget* FContent;
    QElapsedTimer FBarShown;
    QTimer FBarCatchUp;
};
