#include "platform/StatusBar.h"

#include <QLabel>
#include <QPainter>

namespace {

// The window has a fixed client size: a long text (a deep folder's path) is
// cut to the bar's width in its middle, keeping the folder's start and the
// file's name, instead of widening the window. A note after it (what Load
// changed) is kept whole: the text before it is cut first. The whole text
// stays the label's text, for the tooltip and for screen readers.
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

    void SetKeptLength(qsizetype Length) { FKept = Length; }

    QString Shown() const {
        const QFontMetrics metrics = fontMetrics();
        const int width = Area().width();
        const QString kept = text().right(FKept);
        const int keptWidth = metrics.horizontalAdvance(kept);
        if (keptWidth >= width)
            return metrics.elidedText(text(), Qt::ElideMiddle, width);
        return metrics.elidedText(text().chopped(kept.size()), Qt::ElideMiddle,
                                  width - keptWidth) +
               kept;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(Area(), Qt::AlignLeft | Qt::AlignVCenter, Shown());
    }

private:
    QRect Area() const {
        return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    }

    qsizetype FKept = 0;
};

} // namespace

TStatusBar::TStatusBar(QWidget* Parent) : QStatusBar(Parent), FText(new TElidedLabel(this)) {
    setSizeGripEnabled(true);
    addWidget(FText, 1);
}

QString TStatusBar::SimpleText() const {
    return FText->text();
}

QString TStatusBar::ShownText() const {
    return static_cast<const TElidedLabel*>(FText)->Shown();
}

void TStatusBar::SetSimpleText(const QString& Text, const QString& Note) {
    static_cast<TElidedLabel*>(FText)->SetKeptLength(Note.size());
    FText->setText(Text + Note);
    FText->setToolTip(Text + Note);
}
