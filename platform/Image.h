#pragma once
// An image control: a widget that shows its drawing surface unscaled from its
// top-left corner. The surface is created the first time the canvas is used,
// with the image's size at that moment, and follows later enlargements of the
// image (never shrinking), so an image made taller can be drawn on in full.
//
// The surface has the screen's own pixels: it is drawn at the widget's device
// pixel ratio and shown pixel for pixel. When the ratio changes (the window
// moved to another screen, or the screen's scale changed) the canvas starts
// over at the new one and OnRatioChange is told, once, to draw it again.
#include "raster/Canvas.h"

#include <QWidget>
#include <functional>
#include <memory>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* Parent = nullptr);
    ~TImage() override;

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetWidth(int Value);
    void SetHeight(int Value);
    void SetBounds(int Left, int Top, int Width, int Height);

    TCanvas& Canvas();
    bool HasSurface() const { return FCanvas != nullptr; }

    void SetOnRatioChange(std::function<void()> OnRatioChange) {
        FOnRatioChange = std::move(OnRatioChange);
    }
    // Brings the canvas to Ratio, telling OnRatioChange when that changed it.
    // Painting calls it with the widget's ratio.
    void FollowRatio(double Ratio);

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FollowSize();

    std::unique_ptr<TCanvas> FCanvas;
    std::function<void()> FOnRatioChange;
};
