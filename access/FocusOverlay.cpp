/*
 * Draws the focus marks on a see-through child of the picture's view. Event filters on the
 * picture, the view and the widgets between them lead to Follow(), which fits, raises and shows
 * the overlay or hides it; painting maps the outline from the picture's coordinates.
 */
#include "access/FocusOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>

namespace {

// Called once, while the overlay is constructed, so the picture must already be inside its scroll
// area for the viewport to be found.
QWidget* ViewOf(QWidget* Picture) {
    for (QWidget* w = Picture->parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() != nullptr)
            return area->viewport();
    return Picture;
}

constexpr int PenWidth = 2;

} // namespace

TFocusOverlay::TFocusOverlay(QWidget* Picture)
    : QWidget(ViewOf(Picture)), FPicture(Picture), FView(parentWidget()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // The picture gains and loses the focus; it and what holds it move as
    // the view scrolls; the view changes size.
    for (QWidget* w = FPicture; w != nullptr && w != FView; w = w->parentWidget())
        w->installEventFilter(this);
    FView->installEventFilter(this);
}

void TFocusOverlay::SetOutline(const QRect& InPicture) {
    if (InPicture == FOutline)
        return;
    FOutline = InPicture;
    if (isVisible())
        update();
}

void TFocusOverlay::Follow() {
    if (!FPicture->hasFocus()) {
        hide();
        return;
    }
    // The overlay is a child of FView, so it takes rect(), which starts at 0, 0, and not
    // geometry().
    setGeometry(FView == FPicture ? FPicture->rect() : FView->rect());
    raise();
    show();
    update();
}

bool TFocusOverlay::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (Watched == FPicture)
            Follow();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible())
            Follow();
        break;
    default:
        break;
    }
    return false;
}

void TFocusOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), PenWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Lines of an even width centred on whole pixels stay sharp.
    const int half = PenWidth / 2;
    // With a width of 100 the upright lines run at 1 and 99 and cover 0 to 2 and 98 to 100, so
    // nothing is clipped.
    painter.drawRect(rect().adjusted(half, half, -half, -half));
    if (!FOutline.isEmpty()) {
        const QRect cell(FPicture->mapTo(FView, FOutline.topLeft()) - pos(), FOutline.size());
        // Moved outwards by half the pen, the outline runs around the cell and covers none of its
        // pixels.
        painter.drawRect(cell.adjusted(-half, -half, half, half));
    }
}
