#include "platform/Image.h"

#include <QPaintEvent>
#include <QPainter>

// The image paints every pixel of what it is asked to repaint, so nothing
// beneath it is painted first: a step repaints a few small areas and no more.
TImage::TImage(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImage::~TImage() = default;

void TImage::SetLeft(int Value) {
    move(Value, y());
}

void TImage::SetTop(int Value) {
    move(x(), Value);
}

void TImage::SetWidth(int Value) {
    resize(Value, height());
    FollowSize();
}

void TImage::SetHeight(int Value) {
    resize(width(), Value);
    FollowSize();
}

void TImage::SetBounds(int Left, int Top, int Width, int Height) {
    setGeometry(Left, Top, Width, Height);
    FollowSize();
}

TCanvas& TImage::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>(width(), height());
        // Only what changed is repainted (and sent to the display); Qt
        // merges the requests that arrive before the next paint.
        FCanvas->SetOnChange([this] {
            for (const TRect& area : FCanvas->LastChange())
                update(area.Left, area.Top, area.Width(), area.Height());
        });
    }
    return *FCanvas;
}

void TImage::resizeEvent(QResizeEvent*) {
    FollowSize();
}

void TImage::paintEvent(QPaintEvent* Event) {
    QPainter painter(this);
    const QRect surface = FCanvas ? FCanvas->Surface().rect() : QRect();
    // Where there is no surface (yet), what would show through instead.
    for (const QRect& rest : Event->region().subtracted(surface))
        painter.fillRect(rest, palette().window());
    const QRect area = Event->rect() & surface;
    if (!area.isEmpty())
        painter.drawImage(area.topLeft(), FCanvas->Surface(), area);
}

void TImage::FollowSize() {
    if (FCanvas)
        FCanvas->Enlarge(width(), height());
}
