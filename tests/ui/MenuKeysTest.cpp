// The menus by keyboard, and Alt with a letter never typing into a box.
#include "UiTestSupport.h"

#include "access/ReaderEvents.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <utility>
#include <vector>

namespace {

class MenuKeysTest : public MainWindowTest {
protected:
    void TearDown() override {
        CloseMenus();
        MainWindowTest::TearDown();
    }

    static void Press(QWidget* To, Qt::Key Key, Qt::KeyboardModifiers Mods,
                      const QString& Text = {}) {
        QKeyEvent press(QEvent::KeyPress, Key, Mods, Text);
        QCoreApplication::sendEvent(To, &press);
        QKeyEvent release(QEvent::KeyRelease, Key, Mods, Text);
        QCoreApplication::sendEvent(To, &release);
        QCoreApplication::processEvents();
    }
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    static void CloseMenus() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

struct TAltCase {
    Qt::Key Key;
    const char* Letter;
    QMenu* TForm1::*Menu;
};

TEST_F(MenuKeysTest, AltWithAMenusFirstLetterOpensItAndTypesNothing) {
    const TAltCase cases[] = {{Qt::Key_F, "f", &TForm1::File1},
                              {Qt::Key_S, "s", &TForm1::Set1},
                              {Qt::Key_H, "h", &TForm1::Help1}};
    for (const TAltCase& c : cases) {
        Form1->Memo1->setFocus();
        Press(Form1->Memo1, c.Key, Qt::AltModifier, QString::fromLatin1(c.Letter));
        EXPECT_EQ(OpenMenu(), Form1->*c.Menu) << c.Letter;
        EXPECT_TRUE(Form1->Memo1->Text().isEmpty()) << c.Letter;
        EXPECT_FALSE(Form1->Memo1->Modified()) << c.Letter;
        CloseMenus();
    }
}

TEST_F(MenuKeysTest, AltWithAnyOtherLetterTypesNothingInAnyBox) {
    Press(Form1->Memo1, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(Form1->Memo1->Text().isEmpty());
    EXPECT_FALSE(Form1->Memo1->Modified());
    Form2->Edit1->setText(QString());
    Press(Form2->Edit1, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    Press(Form2->Memo1, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    EXPECT_TRUE(Form2->Edit1->text().isEmpty());
    EXPECT_TRUE(Form2->Memo1->Text().isEmpty());
    // Plain letters still type.
    Press(Form1->Memo1, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    EXPECT_EQ(Form1->Memo1->Text(), QStringLiteral("q"));
}

TEST_F(MenuKeysTest, F10OpensTheFirstMenu) {
    Press(Form1->Memo1, Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(OpenMenu(), Form1->File1);
}

TEST_F(MenuKeysTest, AltAloneFocusesTheMenuBarAndALetterOpensAMenu) {
    // As the window system delivers Alt: a shortcut check, then the keys.
    QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(Form1, &check);
    Press(Form1->Memo1, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(Form1->MainMenu1->hasFocus());
    EXPECT_EQ(Form1->MainMenu1->activeAction(), Form1->File1->menuAction());
    EXPECT_EQ(OpenMenu(), nullptr);
    Press(Form1->MainMenu1, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    EXPECT_EQ(OpenMenu(), Form1->Help1);
    EXPECT_TRUE(Form1->Memo1->Text().isEmpty());
}

// The title that has the focus on the bar is highlighted, after Alt alone as
// after Esc out of a menu; with the focus elsewhere no title is.
TEST_F(MenuKeysTest, TheFocusedTitleIsHighlighted) {
    QMenuBar* bar = Form1->MainMenu1;
    const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
    auto highlighted = [&](QMenu* Menu) {
        const QImage shot = bar->grab().toImage();
        const QRect title = bar->actionGeometry(Menu->menuAction());
        int n = 0;
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                n += shot.pixelColor(x, y) == highlight;
        return n > title.width() * title.height() / 2;
    };
    EXPECT_FALSE(highlighted(Form1->File1));

    QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(Form1, &check);
    Press(Form1->Memo1, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_TRUE(highlighted(Form1->File1));
    EXPECT_FALSE(highlighted(Form1->Set1));
    Press(bar, Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(highlighted(Form1->Set1));
    EXPECT_FALSE(highlighted(Form1->File1));

    Press(bar, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(bar->hasFocus());
    EXPECT_FALSE(highlighted(Form1->Set1));

    Press(Form1->Memo1, Qt::Key_F10, Qt::NoModifier);
    ASSERT_EQ(OpenMenu(), Form1->File1);
    Press(OpenMenu(), Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(highlighted(Form1->File1));
}

// A letter that only one item begins with runs it; one that several begin
// with takes the highlight from one to the next.
TEST_F(MenuKeysTest, LettersInAnOpenMenuChooseItems) {
    TModalScript script;
    script.Press(mrCancel);
    Press(Form1->Memo1, Qt::Key_H, Qt::AltModifier, QStringLiteral("h"));
    ASSERT_EQ(OpenMenu(), Form1->Help1);
    Press(Form1->Help1, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"));
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Caption, Form4->windowTitle());
    EXPECT_EQ(OpenMenu(), nullptr);

    Press(Form1->Memo1, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    ASSERT_EQ(OpenMenu(), Form1->File1);
    Press(Form1->File1, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    EXPECT_EQ(Form1->File1->activeAction(), Form1->Save1);
    Press(Form1->File1, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    EXPECT_EQ(Form1->File1->activeAction(), Form1->SaveAs1);
    Press(Form1->File1, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    EXPECT_EQ(Form1->File1->activeAction(), Form1->Save1);
    EXPECT_EQ(script.Shown.size(), 1u); // nothing ran
    Press(Form1->File1, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    EXPECT_EQ(OpenMenu(), Form1->File1);
}

// Where the program tells readers the focus is: (object, child index).
using TFocus = std::pair<QObject*, int>;
std::vector<TFocus> Told;

void RecordFocus(QAccessibleEvent* Event) {
    if (Event->type() == QAccessible::Focus)
        Told.emplace_back(Event->object(), Event->child());
}

class MenuReaderTest : public MenuKeysTest {
protected:
    void SetUp() override {
        MenuKeysTest::SetUp();
        Told.clear();
        WatchReaderEvents(&RecordFocus);
    }
    void TearDown() override {
        WatchReaderEvents(nullptr);
        MenuKeysTest::TearDown();
    }
    // Presses Key in the open menu and lets everything it sets off settle.
    static void PressInMenu(Qt::Key Key) {
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        Press(menu, Key, Qt::NoModifier);
        QCoreApplication::processEvents();
    }
};

// As in any Qt window: Left and Right in an open menu open the neighbouring
// menu with its first item highlighted, and readers are told last of that
// item, not of the control under the menus; Esc leaves the title highlighted
// and says so.
TEST_F(MenuReaderTest, LeftAndRightReachTheNeighbouringMenusFirstItemAndEscIsTold) {
    struct TStep {
        Qt::Key Key;
        QMenu* TForm1::*Menu;
        QAction* TForm1::*Item;
    };
    const TStep steps[] = {{Qt::Key_Right, &TForm1::Set1, &TForm1::Table1},
                           {Qt::Key_Right, &TForm1::Help1, &TForm1::Usage1},
                           {Qt::Key_Right, &TForm1::File1, &TForm1::New1},
                           {Qt::Key_Left, &TForm1::Help1, &TForm1::Usage1},
                           {Qt::Key_Left, &TForm1::Set1, &TForm1::Table1}};
    Press(Form1->Memo1, Qt::Key_F10, Qt::NoModifier);
    ASSERT_EQ(OpenMenu(), Form1->File1);
    for (const TStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << (Form1->*step.Menu)->title().toStdString());
        PressInMenu(step.Key);
        QMenu* menu = Form1->*step.Menu;
        ASSERT_EQ(OpenMenu(), menu);
        EXPECT_EQ(menu->activeAction(), Form1->*step.Item);
        ASSERT_FALSE(Told.empty());
        EXPECT_EQ(Told.back(), TFocus(menu, 0));
    }

    PressInMenu(Qt::Key_Escape);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(Form1->MainMenu1->activeAction(), Form1->Set1->menuAction());
    ASSERT_FALSE(Told.empty());
    EXPECT_EQ(Told.back(), TFocus(Form1->MainMenu1, 1));
    EXPECT_TRUE(Form1->Memo1->Text().isEmpty());
}

} // namespace
