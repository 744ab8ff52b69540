#pragma once
// A line for screen readers to speak that belongs to no control, such as how
// a run ended. Qt 6.4 has no announcement event; readers (Orca among them)
// speak an object with the notification role when it shows, wherever the
// focus is. The object is a pixel of the status bar that draws nothing, named
// by the line it holds.
#include <QString>
#include <QWidget>

class TAnnouncement : public QWidget {
public:
    explicit TAnnouncement(QWidget* Parent);

    // Readers speak Text once; it stays the object's name until the next.
    void Announce(const QString& Text);
    QString Text() const { return FText; }

private:
    QString FText;
};
