#include "ui/UVersion.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() {
    setWindowTitle(QStringLiteral("Quintape Version 1.0"));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    SetClientSize(360, 144);
}
