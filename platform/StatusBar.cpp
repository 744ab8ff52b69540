#include "platform/StatusBar.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* Parent) : QStatusBar(Parent), FText(new QLabel(this)) {
    setSizeGripEnabled(true);
    addWidget(FText, 1);
}

QString TStatusBar::SimpleText() const {
    return FText->text();
}

void TStatusBar::SetSimpleText(const QString& Text) {
    FText->setText(Text);
}
