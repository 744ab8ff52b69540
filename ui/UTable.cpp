#include "ui/UTable.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
    setWindowTitle(QStringLiteral("Table"));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    SetClientSize(128, 368);
}
