// Where the typing goes when Set > Table or Set > Timer opens again after its
// OK or Cancel button was clicked: into the edit box, replacing its text, and
// Enter then accepts what was typed. In the real modal dialogs.
#include "UiTestSupport.h"

#include "tests/support/CaseNames.h"

#include <QKeyEvent>
#include <functional>
#include <string>

namespace {

struct TFocusCase {
    const char* Name;
    bool Table;       // else the timer dialog
    bool ClickedOk;   // else Cancel, the first time
    QString Proposed; // the edit box's text at the second opening
};

void PrintTo(const TFocusCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

void Type(QWidget* Target, const QString& Text) {
    for (QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Target, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Target, &enter);
}

class DialogFocusTest : public MainWindowTest, public ::testing::WithParamInterface<TFocusCase> {
protected:
    TForm* Dialog() const { return GetParam().Table ? static_cast<TForm*>(Form2) : Form3; }
    TEdit* Edit() const { return GetParam().Table ? Form2->Edit1 : Form3->Edit1; }
    TBitBtn* Button(bool Ok) const {
        if (GetParam().Table)
            return Ok ? Form2->BitBtn1 : Form2->BitBtn2;
        return Ok ? Form3->BitBtn1 : Form3->BitBtn2;
    }
    void Open() const { (GetParam().Table ? Form1->Table1 : Form1->Timer2)->trigger(); }
};

TEST_P(DialogFocusTest, ReopenedDialogHasItsEditBoxFocusedWithTheTextSelected) {
    const TFocusCase& c = GetParam();
    // A click moves the focus onto the button it presses, and there it stays
    // while the dialog is hidden. (On the offscreen platform the dialog's late
    // activation may move it on after the click, so it is put back.)
    WhenModalShows<QDialog>([&](QDialog*) {
        Button(c.ClickedOk)->setFocus(Qt::MouseFocusReason);
        Button(c.ClickedOk)->click();
    });
    Open();
    ASSERT_FALSE(Dialog()->isVisible());
    Button(c.ClickedOk)->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(Dialog()->focusWidget(), Button(c.ClickedOk));

    QWidget* focused = nullptr;
    QString selected;
    WhenModalShows<QDialog>([&](QDialog* Shown) {
        focused = Shown->focusWidget();
        selected = Edit()->selectedText();
        Type(focused, QStringLiteral("12"));
        if (Shown->isVisible()) // the typing did not reach the box
            Shown->reject();
    });
    Open();

    EXPECT_EQ(focused, Edit());
    EXPECT_EQ(selected.toStdString(), c.Proposed.toStdString());
    EXPECT_EQ(Edit()->text().toStdString(), "12");
    if (c.Table)
        EXPECT_EQ(Machine().State(), "12");
    else
        EXPECT_EQ(Form1->Timer1->Interval(), 12u);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFocusTest,
    ::testing::Values(TFocusCase{"TableAfterOk", true, true, QStringLiteral("0")},
                      TFocusCase{"TableAfterCancel", true, false, QStringLiteral("0")},
                      TFocusCase{"TimerAfterOk", false, true, QStringLiteral("200")},
                      TFocusCase{"TimerAfterCancel", false, false, QStringLiteral("200")}),
    ByName());

} // namespace
