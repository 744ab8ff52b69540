#include "ui/UUsage.h"

#include <QFile>

TForm5* Form5 = nullptr;

namespace {

QString UsageText() {
    QFile file(QStringLiteral(":/usage.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

TForm5::TForm5() {
    setWindowTitle(QStringLiteral("Usage for Quintape"));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    SetClientSize(401, 443);
    setFixedSize(size());
    SetDesignedPosition(196, 72);

    Memo1 = new TMemo(this);
    Memo1->setGeometry(0, 0, 401, 390);
    Memo1->setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 13));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setReadOnly(true);
    // A caret that the keyboard moves, so that screen readers read the text
    // line by line as it goes; the text itself cannot be changed.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->SetText(UsageText());
    Memo1->setAccessibleName(windowTitle()); // it has no label of its own

    Panel1 = new TPanel(this);
    Panel1->setGeometry(0, 390, 401, 53);

    BitBtn1 = new TBitBtn(bkOK, this);
    BitBtn1->setParent(Panel1);
    BitBtn1->setGeometry(160, 16, 75, 25);

    QWidget::setTabOrder(Memo1, BitBtn1);
    Memo1->setFocus();
}
