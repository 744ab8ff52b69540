#pragma once
// A status bar that shows one text across its width, with a size grip.
#include <QStatusBar>

class QLabel;

class TStatusBar : public QStatusBar {
public:
    explicit TStatusBar(QWidget* Parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString& Text);

private:
    QLabel* FText;
};
