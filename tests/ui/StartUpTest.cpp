/*
 * Looks at the main window as the fixture leaves it after start-up: which windows show, the first
 * values, the dialogs' folders, the first paint, the layout, the focus order and the menus. Many
 * tests just read this state; others resize the window, press Tab or choose Exit and check what
 * follows. The start-up code asks whether the program's folder can be written to, so the fixture
 * that replaces this check has to do so before the base SetUp runs.
 */
#include "UiTestSupport.h"

#include "platform/Folders.h"
#include "tests/support/StandInFonts.h"
#include "raster/Canvas.h"
#include "view/TapePicture.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QMenuBar>
#include <QScreen>

namespace {

using StartUpTest = MainWindowTest;

TEST_F(StartUpTest, OnlyTheMainWindowShowsCaptionedQuintape) {
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Quintape"));

    const QRect screen = Form1->screen()->availableGeometry();
    // The tolerance of one pixel is for rounding: QRect::center() gives whole numbers, and a side
    // of even length has no middle pixel.
    EXPECT_NEAR(Form1->frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(Form1->frameGeometry().center().y(), screen.center().y(), 1);
}

TEST_F(StartUpTest, StateBeforeTheUserDoesAnything) {
    EXPECT_TRUE(Form1->Memo1->Text().isEmpty());
    EXPECT_FALSE(Form1->Memo1->Modified());
    EXPECT_TRUE(Form1->Memo1->hasFocus());
    EXPECT_TRUE(Form1->StatusBar1->SimpleText().isEmpty());
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 200u);
    EXPECT_EQ(TForm1Probe::FileName(*Form1), NewProgramName);
    EXPECT_EQ(Machine().CommandCount(), 0);
    EXPECT_EQ(Machine().TapeLength(), 0);
    EXPECT_EQ(Machine().HeadPos(), 0);
    EXPECT_TRUE(Machine().State().empty());
    // The timer window's box has to agree with the interval of 200 checked above.
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("200"));

    // absolutePath() ends without a slash, while the dialogs' folders are kept with one.
    const QString exeDir = QFileInfo(Application->ExeName()).absolutePath() + u'/';
    EXPECT_EQ(Form1->OpenDialog1->InitialDir, exeDir);
    EXPECT_EQ(Form1->SaveDialog1->InitialDir, exeDir);
}

// Installed, the program's folder is the system's: Save As first opens among
// the user's documents, Load still where the examples are.
class StartUpInReadOnlyFolderTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Asked is static and outlives a test, so the entries of an earlier one must go.
        Asked.clear();
        // Installed before the windows are made, since the question is put during start-up. It
        // answers no for any folder and notes which one was asked about.
        Previous = SetFolderWritableCheck([](const QString& Folder) {
            Asked << Folder;
            return false;
        });
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // Put back last, so that later tests get the check that was there before.
        SetFolderWritableCheck(Previous);
    }

    static inline QStringList Asked;
    TFolderWritableCheck Previous = nullptr;
};

TEST_F(StartUpInReadOnlyFolderTest, SaveAsFirstOpensAmongTheUsersDocuments) {
    const QString exeDir = QFileInfo(Application->ExeName()).absolutePath() + u'/';
    // One entry means that the folder was asked about once, and that no other folder was.
    EXPECT_EQ(Asked, QStringList{exeDir});
    EXPECT_EQ(Form1->OpenDialog1->InitialDir, exeDir);
    EXPECT_EQ(Form1->SaveDialog1->InitialDir, UserDocumentsFolder());
    // Without this, a documents folder equal to the program's own would let the test pass whatever
    // the answer was.
    EXPECT_NE(Form1->SaveDialog1->InitialDir, exeDir);
}

TEST_F(StartUpTest, FirstPaintDrawsTheEmptyGridOnce) {
    EXPECT_FALSE(TForm1Probe::RedrawTape(*Form1));
    ASSERT_TRUE(Form1->Image1->HasSurface());

    TCanvas expected(389, 3000);
    // A new TMachine has an empty tape, like the form's at start-up, so its full paint is the
    // expected grid.
    expected.Draw(ComposeFullPaint(TMachine(), 389, 3000).Ops);
    EXPECT_EQ(Form1->Image1->Canvas().Surface(), expected.Surface());

    // Right after it, the step picture is drawn whole, off screen, for the
    // first step of a run to start from.
    TModalScript::Dwell(20);
    ASSERT_TRUE(Form1->Image2->HasSurface());
    TCanvas step(389, 3000);
    // The step display is composed by a different function from the full paint, so Image2 needs an
    // expected picture of its own.
    step.Draw(ComposeStepDisplay(TMachine(), 389, 3000));
    EXPECT_EQ(Form1->Image2->Canvas().Surface(), step.Surface());
}

TEST_F(StartUpTest, ControlsStandWhereTheLayoutPutsThem) {
    // The client area is what the status bar leaves: 405 less 19 gives a height of 386.
    EXPECT_EQ(Form1->Client()->size(), QSize(591, 405 - 19));
    EXPECT_EQ(Form1->Label1->pos(), QPoint(24, 8));
    EXPECT_EQ(Form1->Memo1->geometry(), QRect(16, 32, 137, 257));
    EXPECT_EQ(Form1->Button1->geometry(), QRect(32, 304, 75, 25));
    EXPECT_EQ(Form1->Button2->geometry(), QRect(32, 344, 75, 25));
    EXPECT_EQ(Form1->ScrollBox1->geometry(), QRect(176, 0, 409, 369));
    EXPECT_EQ(Form1->Image1->geometry(), QRect(8, -8, 389, 3000));
    // Image2 has the same place and size as Image1 but stays hidden, so a picture made on it fits
    // the visible one pixel for pixel.
    EXPECT_EQ(Form1->Image2->geometry(), QRect(8, -8, 389, 3000));
    EXPECT_FALSE(Form1->Image2->isVisible());
    EXPECT_EQ(Form1->StatusBar1->height(), 19);
    // QRect::bottom() is the last row inside the rectangle, hence the height less one.
    EXPECT_EQ(Form1->StatusBar1->geometry().bottom(), Form1->height() - 1);
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("Program"));
    EXPECT_EQ(Form1->Button1->text(), QStringLiteral("Start"));
    EXPECT_EQ(Form1->Button2->text(), QStringLiteral("Stop"));
    // QFontInfo reports the font in use and not the one asked for, so a silent substitution would
    // fail here.
    EXPECT_EQ(QFontInfo(Form1->Memo1->font()).family(), MonospaceFamily());
    EXPECT_EQ(QFontInfo(Form1->Button1->font()).family(), GothicFamily());
}

TEST_F(StartUpTest, ResizingMovesOnlyTheStatusBar) {
    const QRect memo = Form1->Memo1->geometry(), box = Form1->ScrollBox1->geometry();
    Form1->resize(Form1->width() + 120, Form1->height() + 80);
    // Lets pending resize and layout events arrive before the positions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->Memo1->geometry(), memo);
    EXPECT_EQ(Form1->ScrollBox1->geometry(), box);
    EXPECT_EQ(Form1->StatusBar1->width(), Form1->width());
    EXPECT_EQ(Form1->StatusBar1->geometry().bottom(), Form1->height() - 1);
}

// The tape picture comes last, so that screen reader users can read it.
TEST_F(StartUpTest, TabRunsProgramBoxStartStopTape) {
    ASSERT_TRUE(Form1->Memo1->hasFocus());
    // The focus starts in Memo1, and Memo1 is also last here, which checks that the order closes
    // into a ring.
    QWidget* order[] = {Form1->Button1, Form1->Button2, Form1->Image1, Form1->Memo1};
    for (QWidget* next : order) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Sent to whichever control has the focus at that moment. In the program box, too, Tab
        // must move on and not type a tab.
        QCoreApplication::sendEvent(QApplication::focusWidget(), &tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(StartUpTest, MenuBarHasTheTenItemsWithoutShortcuts) {
    const QList<QAction*> menus = Form1->MainMenu1->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Set"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Help"));

    QStringList captions;
    for (QMenu* menu : {Form1->File1, Form1->Set1, Form1->Help1})
        for (QAction* item : menu->actions()) {
            // Separators go into the list as "-", so one comparison covers the captions, their
            // order and the place of the dividing line.
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
            EXPECT_TRUE(item->shortcut().isEmpty());
            EXPECT_FALSE(item->isCheckable());
            EXPECT_TRUE(item->isEnabled());
        }
    // The extra parentheses keep the macro from taking the commas in the braces as separators of
    // its arguments.
    EXPECT_EQ(captions, (QStringList{"New", "Load", "Save", "Save As", "-", "Exit", "Table",
                                     "Timer", "Usage", "Version"}));
    EXPECT_TRUE(Form1->N1->isSeparator());
}

TEST_F(StartUpTest, ExitClosesTheMainWindow) {
    // trigger() runs the menu item's handler at once, so the window is already hidden when the
    // next line looks.
    Form1->Exit1->trigger();
    EXPECT_FALSE(Form1->isVisible());
}

} // namespace
