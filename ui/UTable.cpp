#include "ui/UTable.h"

#include "files/ProgramFile.h"
#include "machine/Machine.h"
#include "machine/UnusualCharacters.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
    setWindowTitle(QStringLiteral("Table"));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    SetClientSize(128, 368);

    Label1 = new TLabel(QStringLiteral("Initial State"), this);
    Label1->setGeometry(16, 8, 59, 12);
    Label1->adjustSize(); // a label sizes itself to its caption in the substitute font

    Edit1 = new TEdit(this);
    Edit1->setGeometry(16, 24, 73, 20);

    Label2 = new TLabel(QStringLiteral("Initial Table"), this);
    Label2->setGeometry(16, 48, 60, 12);
    Label2->adjustSize();

    BitBtn1 = new TBitBtn(bkOK, this);
    BitBtn1->setGeometry(16, 312, 73, 25);

    BitBtn2 = new TBitBtn(bkCancel, this);
    BitBtn2->setGeometry(16, 344, 75, 25);

    // Only a few characters fit on a row of the tape box, and each row is a
    // cell of its own; a scroll bar would narrow the rows further.
    Memo1 = new TMemo(this);
    Memo1->setGeometry(34, 80, 57, 217);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A paste that no tape could ever hold would only freeze the box.
    Memo1->LimitRows(TMachine::MaxTapeCells,
                     QStringLiteral("the tape box would then have more than %1 lines, and a "
                                    "tape holds at most %1 cells")
                         .arg(TMachine::MaxTapeCells));
    Memo1->LimitLines(MaxProgramLines, MaxProgramLineLength);
    // Each row is a cell: a plain space in it is part of the symbol, and the
    // tape picture does not show it either.
    Memo1->MarkCharacters([](char32_t Code) { return Code == U' ' || IsUnusualCharacter(Code); });
    // A state is an instruction's field, which is shorter than a row of the
    // program box: a longer one could never match.
    LimitLength(Edit1, MaxEditLength,
                QStringLiteral("The text cannot be inserted: the state box holds at most %1 "
                               "characters, and no instruction has a longer state")
                    .arg(MaxEditLength));

    // The labels name their boxes for screen readers.
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Memo1);

    QWidget::setTabOrder(Edit1, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, Memo1);
    SetFocusOnShow(Edit1);
}
