/*
 * Builds a fixed-size window with an OK button below a panel that holds two labels and an icon.
 * The constructor does all the work, creating the panel before the controls placed in it.
 */
#include "ui/UVersion.h"

TForm4* Form4 = nullptr;

// QUINTAPE_VERSION is the project's version, from the top CMakeLists.txt.
TForm4::TForm4() {
    setWindowTitle(QStringLiteral("Quintape Version " QUINTAPE_VERSION));
    setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    SetClientSize(360, 144);
    // Freezes the size that SetClientSize has just given, so it has to come after that call.
    setFixedSize(size());
    SetDesignedPosition(192, 107);

    BitBtn1 = new TBitBtn(bkOK, this);
    BitBtn1->setGeometry(128, 104, 75, 25);

    Panel1 = new TPanel(this);
    // Ends at y 97, 7 pixels above the button's top at 104.
    Panel1->setGeometry(8, 8, 345, 89);

    Label1 = new TLabel(QStringLiteral("Quintape Version " QUINTAPE_VERSION), Panel1);
    Label1->setGeometry(56, 24, 269, 24);
    Label1->setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 24));

    Label2 = new TLabel(QStringLiteral("The Quintape developers"), Panel1);
    Label2->setGeometry(32, 56, 271, 16);
    Label2->setFont(LayoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 16));

    Image1 = new TPictureImage(Panel1);
    Image1->move(16, 16);
    Image1->SetPicture(QImage(QStringLiteral(":/quintape.xpm")));

    // For screen readers: what the frame holds and what the picture is.
    Panel1->setAccessibleName(Label1->text());
    Image1->setAccessibleName(QStringLiteral("Quintape icon"));

    BitBtn1->setFocus();
}
