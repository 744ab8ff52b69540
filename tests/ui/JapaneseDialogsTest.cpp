// The platform's own texts in the real windows: the save question's buttons,
// the Cancel button of the dialogs and the file dialogs read as the Japanese
// platform gives them, beside the program's own texts.
#include "UiTestSupport.h"

#include "tests/support/CaseNames.h"

#include <QDialogButtonBox>
#include "tests/support/QtFileDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

using JapaneseDialogsTest = MainWindowTest;

// Text is inserted through the cursor, as an edit, so the document counts as modified; the assert
// makes sure of that before New is triggered.
TEST_F(JapaneseDialogsTest, SaveQuestionButtonsAreHaiIieKyanseru) {
    Form1->Memo1->textCursor().insertText(QStringLiteral("q0 1 1 q0 R"));
    ASSERT_TRUE(Form1->Memo1->Modified());
    QString text, caption;
    QStringList yesNoCancel;
    bool defaultIsYes = false;
    // Registered before the trigger because trigger() does not return until the modal box has
    // closed. The handler copies what it needs into locals, and the checks run afterwards.
    WhenModalShows<QMessageBox>([&](QMessageBox* Box) {
        text = Box->text();
        caption = Box->windowTitle();
        // The order is fixed here, not taken from the screen, where the style may arrange buttons
        // differently. A missing button adds an empty string, so without No the joined text would
        // read "はい(&Y)||キャンセル".
        for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            yesNoCancel << (Box->button(button) ? Box->button(button)->text() : QString());
        defaultIsYes = Box->defaultButton() == Box->button(QMessageBox::Yes);
        Box->button(QMessageBox::Cancel)->click();
    });
    Form1->New1->trigger();

    EXPECT_EQ(text.toStdString(), "プログラムが保存されていません。\n保存しますか？");
    EXPECT_EQ(caption, Application->Title());
    EXPECT_EQ(yesNoCancel.join(u'|').toStdString(), "はい(&Y)|いいえ(&N)|キャンセル");
    EXPECT_TRUE(defaultIsYes);
    EXPECT_EQ(Form1->Memo1->Text(), QStringLiteral("q0 1 1 q0 R")); // Cancel kept it
}

// The fields are functions because googletest builds the parameter list before any fixture is set
// up; the Form pointers are read only when the test calls them.
struct TCancelCase {
    const char* Name;
    std::function<TForm*()> Dialog;
    std::function<TBitBtn*()> Cancel;
    std::function<QAction*()> Command;
};

// Found by googletest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const TCancelCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class DialogCancelTest : public MainWindowTest,
                         public ::testing::WithParamInterface<TCancelCase> {};

TEST_P(DialogCancelTest, CancelButtonReadsKyanseruAndCancels) {
    const TCancelCase& c = GetParam();
    QString shownCaption;
    WhenModalShows<QDialog>([&](QDialog* Dialog) {
        // If some other dialog came up, the caption would stay empty and the comparison after the
        // trigger would fail.
        if (Dialog == c.Dialog())
            shownCaption = c.Cancel()->text();
        c.Cancel()->click();
    });
    c.Command()->trigger();
    EXPECT_EQ(shownCaption.toStdString(), "キャンセル");
    EXPECT_FALSE(c.Dialog()->isVisible());
}

// Timer2 is the action that opens Form3, not a timer like Form1->Timer1.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogCancelTest,
    ::testing::Values(TCancelCase{"Table", [] { return Form2; }, [] { return Form2->BitBtn2; },
                                  [] { return Form1->Table1; }},
                      TCancelCase{"Timer", [] { return Form3; }, [] { return Form3->BitBtn2; },
                                  [] { return Form1->Timer2; }}),
    ByName());

struct TFileDialogCase {
    const char* Name;
    std::function<QAction*()> Command;
    std::string Title;
    std::string AcceptButton;
};

void PrintTo(const TFileDialogCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class FileDialogTextsTest : public MainWindowTest,
                            public ::testing::WithParamInterface<TFileDialogCase> {};

TEST_P(FileDialogTextsTest, ReadInJapanese) {
    SKIP_WITHOUT_QT_FILE_DIALOG();
    const TFileDialogCase& c = GetParam();
    QString title, accept, cancel;
    QStringList labels;
    // The texts are read from child widgets, which a native file dialog does not have.
    WhenModalShows<QFileDialog>([&](QFileDialog* Dialog) {
        title = Dialog->windowTitle();
        if (auto* box = Dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                // Looked up by role, since the accepting button differs between the cases:
                // "開く(&O)" for Load, "保存(&S)" for SaveAs.
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    accept = button->text();
                else if (box->buttonRole(button) == QDialogButtonBox::RejectRole)
                    cancel = button->text();
            }
        }
        // The search is recursive and collects every label in the dialog, so the test asks only
        // that the file name label is among them.
        for (QLabel* label : Dialog->findChildren<QLabel*>())
            labels << label->text();
        // Ends the modal loop with no file chosen, which lets trigger() return.
        Dialog->reject();
    });
    c.Command()->trigger();
    EXPECT_EQ(title.toStdString(), c.Title);
    EXPECT_EQ(accept.toStdString(), c.AcceptButton);
    EXPECT_EQ(cancel.toStdString(), "キャンセル");
    EXPECT_TRUE(labels.contains(QStringLiteral("ファイル名(&N):")))
        << labels.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, FileDialogTextsTest,
                         ::testing::Values(TFileDialogCase{"Load", [] { return Form1->Load1; },
                                                           "開く", "開く(&O)"},
                                           TFileDialogCase{"SaveAs", [] { return Form1->SaveAs1; },
                                                           "名前を付けて保存", "保存(&S)"}),
                         ByName());

} // namespace
