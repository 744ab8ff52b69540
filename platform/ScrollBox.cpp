/*
 * Scrolls a content widget that is kept just large enough for its controls, and limits how often
 * the scroll bar is repainted. The event filter watches the controls and has FitContent resize the
 * content, from which QScrollArea derives the range. SetVertPosition moves the contents at once;
 * if the bar was shown less than BarPaceMs ago, its painting is held back until FBarCatchUp calls
 * ShowBar.
 */
#include "platform/ScrollBox.h"

#include "platform/ExposedBands.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

TScrollBox::TScrollBox(QWidget* Parent) : QScrollArea(Parent), FContent(new QWidget) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setWidgetResizable(false);
    setWidget(FContent);
    FContent->installEventFilter(this);
    FitContent();
    FBarCatchUp.setSingleShot(true);
    connect(&FBarCatchUp, &QTimer::timeout, this, [this] { ShowBar(); });
}

int TScrollBox::VertPosition() const {
    return verticalScrollBar()->value();
}

void TScrollBox::SetVertPosition(int Value) {
    QScrollBar* bar = verticalScrollBar();
    if (Value == bar->value())
        return;
    // If the bar was shown 15 ms ago, the timer runs for the remaining 25. Later calls in that
    // time leave it running, since restarting it would put the repaint off.
    const bool recent = FBarShown.isValid() && FBarShown.elapsed() < BarPaceMs;
    if (recent && !FBarCatchUp.isActive()) {
        bar->setUpdatesEnabled(false);
        FBarCatchUp.start(static_cast<int>(BarPaceMs - FBarShown.elapsed()));
    }
    const int before = bar->value();
    bar->setValue(Value);
    if (!recent)
        FBarShown.start();
    // The bar clamps Value, so the real movement is measured: from 90 with a maximum of 100,
    // asking for 500 gives 10.
    SplitExposed(bar->value() - before);
}

// The strip that moving the contents by Delta exposed goes to the display in
// bands (see ExposedBands.h); the frame's slivers beside it paint as before.
void TScrollBox::SplitExposed(int Delta) {
    const QRect view = viewport()->geometry();
    const int height = std::min(std::abs(Delta), view.height());
    if (height == 0)
        return;
    // Moving down exposes the bottom edge, moving up the top. QRect's bottom() is the last row
    // inside, hence the 1: with bottom 200 and Delta 10 the strip starts at 191.
    const int top = Delta > 0 ? view.bottom() + 1 - height : view.top();
    for (const QRect& sliver :
         SliversBesideExposed(QRect(view.left(), top, view.width(), height), devicePixelRatioF()))
        update(sliver);
}

// Switching updates on again repaints the bar at the position it has now.
void TScrollBox::ShowBar() {
    verticalScrollBar()->setUpdatesEnabled(true);
    FBarShown.start();
}

int TScrollBox::VertRange() const {
    return verticalScrollBar()->maximum();
}

bool TScrollBox::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FContent && Event->type() == QEvent::ChildAdded) {
        auto* child = static_cast<QChildEvent*>(Event)->child();
        // The child may still be under construction here, so nothing beyond its being a widget is
        // relied on.
        if (child->isWidgetType())
            child->installEventFilter(this);
    } else if (Watched != FContent &&
               (Event->type() == QEvent::Move || Event->type() == QEvent::Resize ||
                Event->type() == QEvent::Show || Event->type() == QEvent::Hide)) {
        FitContent();
    }
    return QScrollArea::eventFilter(Watched, Event);
}

void TScrollBox::FitContent() {
    int right = 0, bottom = 0;
    for (QObject* object : FContent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // isHidden() is the child's own state, so shown controls still count while the box itself
        // is hidden.
        if (child == nullptr || child->isHidden())
            continue;
        right = std::max(right, child->geometry().right() + 1);
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    FContent->resize(right, bottom);
}
