#include "platform/ScrollBox.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>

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
    const bool recent = FBarShown.isValid() && FBarShown.elapsed() < BarPaceMs;
    if (recent && !FBarCatchUp.isActive()) {
        bar->setUpdatesEnabled(false);
        FBarCatchUp.start(static_cast<int>(BarPaceMs - FBarShown.elapsed()));
    }
    bar->setValue(Value);
    if (!recent)
        FBarShown.start();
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
        if (child == nullptr || child->isHidden())
            continue;
        right = std::max(right, child->geometry().right() + 1);
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    FContent->resize(right, bottom);
}
