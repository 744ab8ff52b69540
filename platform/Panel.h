#pragma once
// A panel: a plain area with a one-pixel raised bevel that holds other
// controls.
#include <QFrame>

class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* Parent = nullptr) : QFrame(Parent) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
    }
};
