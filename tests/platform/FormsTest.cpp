/*
 * Opens dialogs and a main window on Qt's event loop and checks the modal results, the layout and
 * the handling of a close request. ShowModal blocks until the dialog ends, so the tests with a
 * real window queue their click, key or close beforehand. The others create a TModalScript first,
 * which answers modal windows with the queued results and records them in Shown.
 */
#include "platform/Forms.h"
#include "platform/ModalScript.h"
#include "platform/StatusBar.h"

#include "files/Exception.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TOkCancelForm : public TForm {
public:
    TOkCancelForm() : Ok(new TBitBtn(bkOK, this)), Cancel(new TBitBtn(bkCancel, this)) {
        setWindowTitle(QStringLiteral("Some Dialog"));
    }
    TBitBtn* Ok;
    TBitBtn* Cancel;
};

// These show the real window: no script is installed.
TEST(FormTest, ShowModalReturnsOkForTheOkButton) {
    TOkCancelForm form;
    // A zero timer fires only once an event loop runs, so the click arrives inside ShowModal;
    // queued after that call, it would never be reached.
    QTimer::singleShot(0, form.Ok, &QPushButton::click);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.isVisible());
}

TEST(FormTest, ShowModalReturnsCancelForCancelEscAndCloseBox) {
    TOkCancelForm form;
    QTimer::singleShot(0, form.Cancel, &QPushButton::click);
    EXPECT_EQ(form.ShowModal(), mrCancel);

    QTimer::singleShot(0, &form, [&] {
        // The event may live on the stack because sendEvent delivers it before returning.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &esc);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);

    QTimer::singleShot(0, &form, &QWidget::close);
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(FormTest, OkIsTheDefaultButtonCancelHasTheJapaneseCaption) {
    TOkCancelForm form;
    EXPECT_TRUE(form.Ok->isDefault());
    EXPECT_EQ(form.Ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.Cancel->text(), QStringLiteral("キャンセル"));
    EXPECT_FALSE(form.Ok->icon().isNull());
    EXPECT_FALSE(form.Cancel->icon().isNull());
}

TEST(FormTest, ShowModalGoesThroughTheSeam) {
    TModalScript script;
    script.Press(mrOk);
    TOkCancelForm form;
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Kind, TModalKind::Form);
    EXPECT_EQ(script.Shown[0].Form, &form);
    EXPECT_EQ(script.Shown[0].Caption, QStringLiteral("Some Dialog"));
}

TEST(MainFormTest, ClientAreaAndStatusBarGluedToTheBottom) {
    TMainForm form;
    form.menuBar()->addMenu(QStringLiteral("File"));
    auto* bar = new TStatusBar(&form);
    form.SetStatusBar(bar, 19);
    form.SetClientSize(591, 405);
    form.show();
    EXPECT_EQ(form.Client()->width(), 591);
    // The 405 covers the client and the status bar but not the menu bar: with a bar of 19, the
    // client is 386 high.
    EXPECT_EQ(form.Client()->height() + bar->height(), 405);
    EXPECT_EQ(bar->height(), 19);

    form.resize(form.width() + 100, form.height() + 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->width(), form.width());
    // QRect's bottom() is top + height - 1, so a bar touching the lower edge ends at height - 1.
    EXPECT_EQ(bar->geometry().bottom(), form.height() - 1);
    EXPECT_EQ(form.Client()->pos(), QPoint(0, form.menuBar()->height()));

    bar->SetSimpleText(QStringLiteral("a.txt"));
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("a.txt"));
    EXPECT_TRUE(bar->isSizeGripEnabled());
}

TEST(MainFormTest, CloseQueryRunsAndAFailingQueryKeepsTheWindowOpen) {
    TModalScript script;
    script.Press(mrOk);
    TMainForm form;
    int queries = 0;
    bool fail = true;
    // The bool is left as it came, so only the exception can hold the window open here.
    form.OnCloseQuery = [&](TObject*, bool&) {
        ++queries;
        if (fail)
            throw EFCreateError(QStringLiteral("cannot create"));
    };
    form.show();
    form.Close();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Icon, TMsgIcon::Error);

    // The handler captured this flag by reference, so the second close runs the same query without
    // the exception.
    fail = false;
    form.Close();
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
