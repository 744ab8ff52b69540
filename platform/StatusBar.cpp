#include "platform/StatusBar.h"

#include <QLabel>
#include <QPainter>

namespace {

// The window has a fixed client size: a long text (a deep folder's path) is
// cut to the bar's width in its middle, keeping the folder's start and the
// file's name, instead of widening the window. The whole text stays the
// label's text, for the tooltip and for screen readers.
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

} // namespace

TStatusBar::TStatusBar(QWidget* Parent) : QStatusBar(Parent), FText(new TElidedLabel(this)) {
    setSizeGripEnabled(true);
    addWidget(FText, 1);
}

QString TStatusBar::SimpleText() const {
    return FText->text();
}

void TStatusBar::SetSimpleText(const QString& Text) {
    FText->setText(Text);
    FText->setToolTip(Text);
}
