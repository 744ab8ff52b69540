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
        FCanvas = std::make_unique<TCanvas>(width(), height(), devicePixelRatioF());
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

void TImage::FollowRatio(double Ratio) {
    if (FCanvas && FCanvas->SetScale(Ratio) && FOnRatioChange)
        FOnRatioChange();
}

void TImage::paintEvent(QPaintEvent* Event) {
    FollowRatio(devicePixelRatioF());
    QPainter painter(this);
    const QRect surface = FCanvas ? FCanvas->Surface().rect() : QRect();
    if (!FCanvas || FCanvas->Scale().Unit()) {
        // Where there is no surface (yet), what would show through instead.
        for (const QRect& rest : Event->region().subtracted(surface))
            painter.fillRect(rest, palette().window());
        const QRect area = Event->rect() & surface;
        if (!area.isEmpty())
            painter.drawImage(area.topLeft(), FCanvas->Surface(), area);
        return;
    }
    // In device pixels, so that the surface goes to the screen pixel for
    // pixel instead of being resampled.
    const TDeviceScale& scale = FCanvas->Scale();
    const QRect logical = Event->rect();
    const QRect covered(0, 0, scale.LogicalFloor(surface.width()),
                        scale.LogicalFloor(surface.height()));
    for (const QRect& rest : Event->region().subtracted(covered))
        painter.fillRect(rest, palette().window());
    const QRect device = QRect(QPoint(scale(logical.left()) - 1, scale(logical.top()) - 1),
                               QPoint(scale(logical.right() + 1), scale(logical.bottom() + 1))) &
                         surface;
    painter.scale(1 / scale.Ratio(), 1 / scale.Ratio());
    if (!device.isEmpty())
        painter.drawImage(device.topLeft(), FCanvas->Surface(), device);
}

void TImage::FollowSize() {
    if (FCanvas)
        FCanvas->Enlarge(width(), height());
}
