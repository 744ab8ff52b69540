#include "platform/Image.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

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
    if (!FCanvas)
        return;
    QPainter painter(this);
    const QRect area = Event->rect() & FCanvas->Surface().rect();
    if (!area.isEmpty())
        painter.drawImage(area.topLeft(), FCanvas->Surface(), area);
}

void TImage::FollowSize() {
    if (FCanvas)
        FCanvas->Enlarge(width(), height());
}
