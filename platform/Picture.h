#pragma once
// An image that shows a fixed picture, such as an icon, at its own size
// (the control sizes itself to the picture).
#include <QImage>
#include <QLabel>
#include <QPixmap>

class TPictureImage : public QLabel {
public:
    explicit TPictureImage(QWidget* Parent = nullptr) : QLabel(Parent) {}

    void SetPicture(const QImage& Picture) {
        setPixmap(QPixmap::fromImage(Picture));
        resize(Picture.size());
    }
    QImage Picture() const { return pixmap().toImage(); }
};
