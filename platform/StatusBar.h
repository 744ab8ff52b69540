#pragma once
// A status bar that shows one text across its width, with a size grip.
#include <QStatusBar>

class QLabel;

class TStatusBar : public QStatusBar {
public:
    explicit TStatusBar(QWidget* Parent = nullptr);

    QString SimpleText() const;
    // What the bar shows of it, cut to its width.
    QString ShownText() const;
    // Text and Note after it; too long for the bar, Text is cut in its
    // middle, and Note only when it alone is too long.
    void SetSimpleText(const QString& Text, const QString& Note = QString());

private:
    QLabel* FText;
};
