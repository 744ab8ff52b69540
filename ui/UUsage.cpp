#include "ui/UUsage.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() {
    setWindowTitle(QStringLiteral("Usage for Quintape"));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    SetClientSize(401, 443);
}
