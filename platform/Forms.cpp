/*
 * Gives the main window, the dialogs and their buttons fixed sizes and positions on top of Qt's
 * layout. Sizes asked for before a window is visible are provisional: the first show event fits
 * the main window again and places either kind of window, and FPlaced keeps later shows from
 * undoing what the user moved. Handlers for painting and closing run inside Dispatch, so an
 * Exception ends in the error box instead of passing through Qt.
 */
#include "platform/Forms.h"

#include "platform/Application.h"
#include "platform/StatusBar.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>

QFont LayoutFont(const QString& Name, int PixelHeight) {
    QFont font(Name);
    // Set in pixels rather than points, so the size does not follow the screen's resolution
    // setting.
    font.setPixelSize(PixelHeight);
    return font;
}

void CentreOnScreen(QWidget* Window) {
    QScreen* screen = Window->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The frame counts too, so title bar and borders are centred with the contents. The area's own
    // origin is added because it need not be (0, 0), as on a second screen.
    const QSize size = Window->frameGeometry().size();
    Window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

namespace {

// The client area: paints of the window arrive here.
class TClientArea : public QWidget {
public:
    explicit TClientArea(TMainForm* Form) : QWidget(Form), FForm(Form) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (FForm->OnPaint)
            Dispatch([this] { FForm->OnPaint(FForm); });
    }

private:
    TMainForm* FForm;
};

} // namespace

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent), FClient(new TClientArea(this)) {
    setCentralWidget(FClient);
}

void TMainForm::SetStatusBar(TStatusBar* Bar, int Height) {
    // The fixed height is what FitClientSize counts on for the bar.
    Bar->setFixedHeight(Height);
    setStatusBar(Bar);
    FStatusBar = Bar;
}

void TMainForm::SetClientSize(int Width, int Height) {
    FClientSize = QSize(Width, Height);
    FitClientSize();
}

// The menu bar's height is known for sure only once the window's layout has
// run with its fonts, so this runs again when the window first shows.
void TMainForm::FitClientSize() {
    if (FClientSize.isEmpty())
        return;
    ensurePolished();
    resize(FClientSize);
    layout()->activate();
    const int bar = FStatusBar ? FStatusBar->height() : 0;
    // The client size includes the status bar but not the menu bar. For 400 rows with a menu of 22
    // and a bar of 20, the first resize leaves the client area 358, so the height becomes 400 +
    // 400 - (358 + 20) = 422.
    resize(width(), height() + FClientSize.height() - (FClient->height() + bar));
    layout()->activate();
}

void TMainForm::Invalidate() {
    FClient->update();
}

void TMainForm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (!FPlaced) {
        FPlaced = true;
        FitClientSize();
        CentreOnScreen(this);
    }
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    bool canClose = true;
    // Starts as true and is cleared after the query returns, so an Exception on the way leaves it
    // set, whatever canClose holds by then.
    bool failed = true;
    if (OnCloseQuery) {
        // A close query that fails keeps the window open.
        Dispatch([&] {
            OnCloseQuery(this, canClose);
            failed = false;
        });
    } else {
        failed = false;
    }
    if (canClose && !failed)
        Event->accept();
    else
        Event->ignore();
}

TForm::TForm(QWidget* Parent) : QDialog(Parent) {
    // No "?" button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TModalResult TForm::ShowModal() {
    TModalRequest request;
    request.Kind = TModalKind::Form;
    request.Form = this;
    request.Caption = windowTitle();
    return RunModal(request).Result;
}

void TForm::SetClientSize(int Width, int Height) {
    resize(Width, Height);
}

void TForm::SetDesignedPosition(int Left, int Top) {
    FDesignedPosition = QPoint(Left, Top);
}

void TForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (FFocusOnShow != nullptr) {
        FFocusOnShow->setFocus();
        // With the text selected, typing replaces it at once.
        if (auto* edit = qobject_cast<QLineEdit*>(FFocusOnShow))
            edit->selectAll();
    }
    if (!FPlaced) {
        FPlaced = true;
        if (FDesignedPosition)
            move(*FDesignedPosition);
        else
            CentreOnScreen(this);
    }
}

namespace {

// The caption the platform gives its own button of this kind, in the
// language of the platform's texts.
QString StandardCaption(QDialogButtonBox::StandardButton Button) {
    // The box owns the button and destroys it on return; the caption is copied out before that.
    QDialogButtonBox box;
    return box.addButton(Button)->text();
}

} // namespace

TBitBtn::TBitBtn(TBitBtnKind Kind, TForm* Form) : QPushButton(Form) {
    if (Kind == bkOK) {
        setText(StandardCaption(QDialogButtonBox::Ok));
        setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        setDefault(true);
        connect(this, &QPushButton::clicked, Form, &QDialog::accept);
    } else {
        setText(StandardCaption(QDialogButtonBox::Cancel));
        setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
        connect(this, &QPushButton::clicked, Form, &QDialog::reject);
    }
}

bool TBitBtn::event(QEvent* Event) {
    // The base class goes first, so that the button has taken in the new font or style before its
    // size is measured.
    const bool done = QPushButton::event(Event);
    switch (Event->type()) {
    case QEvent::Show:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        FitCaption();
        break;
    default:
        break;
    }
    return done;
}

void TBitBtn::FitCaption() {
    const int needed = sizeHint().width();
    if (needed <= width())
        return;
    // Widens evenly to both sides: at x = 100, going from 75 to 95 wide moves the left edge to 90.
    // A button already wide enough is left alone, never narrowed.
    QRect fitted(x() - (needed - width()) / 2, y(), needed, height());
    if (const QWidget* parent = parentWidget()) {
        // right() is the last column inside the rectangle, hence the - 1. The left edge is checked
        // last, so a caption wider than its parent shows its beginning.
        if (fitted.right() >= parent->width())
            fitted.moveRight(parent->width() - 1);
        if (fitted.left() < 0)
            fitted.moveLeft(0);
    }
    setGeometry(fitted);
}
