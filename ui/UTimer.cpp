#include "ui/UTimer.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    setWindowTitle(QStringLiteral("Timer Interval Set"));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 16));
    // The layout gives the outer size, 259 x 127; the frame takes 4 pixels
    // at each side and the caption 19 more at the top.
    SetClientSize(251, 100);

    Label1 = new TLabel(QStringLiteral("Timer Interval"), this);
    Label1->setGeometry(16, 24, 94, 16);
    Label1->adjustSize();

    Edit1 = new TEdit(QStringLiteral("200"), this);
    Edit1->setGeometry(128, 16, 89, 25);
    Label1->setBuddy(Edit1); // names the box for screen readers
    LimitLength(Edit1, MaxEditLength,
                QStringLiteral("The text cannot be inserted: the interval box holds at most %1 "
                               "characters")
                    .arg(MaxEditLength));

    BitBtn1 = new TBitBtn(bkOK, this);
    BitBtn1->setGeometry(16, 56, 89, 25);

    BitBtn2 = new TBitBtn(bkCancel, this);
    BitBtn2->setGeometry(128, 56, 97, 25);

    QWidget::setTabOrder(Edit1, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    SetFocusOnShow(Edit1);
}
