#pragma once
// Shows where the keyboard is on a picture that has the focus: a frame around
// the part of it in view, and an outline around one area of it (a reading
// cursor's cell). Both are drawn on a see-through widget above the picture,
// so that the picture's own pixels never change; it shows only while the
// picture has the focus, and costs nothing otherwise.
#include <QRect>
#include <QWidget>

class TFocusOverlay : public QWidget {
public:
    // Lies over the view of the scroll area that shows Picture, or over
    // Picture itself when none does.
    explicit TFocusOverlay(QWidget* Picture);

    // The area to outline, in the picture's own coordinates.
    void SetOutline(const QRect& InPicture);

protected:
    void paintEvent(QPaintEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Follow();

    QWidget* FPicture;
    QWidget* FView;
    QRect FOutline;
};
