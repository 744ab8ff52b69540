// The tape picture as a screen reader reads it, through Qt's accessibility.
#include "UiTestSupport.h"

#include "access/Announcement.h"
#include "access/PictureTable.h"

#include <QAccessible>
#include <QKeyEvent>
#include <vector>

namespace {

class TapeTableTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Form1->Timer1->SetInterval(1);
    }

    QAccessibleInterface* Picture() { return QAccessible::queryAccessibleInterface(Form1->Image1); }
    QAccessibleTableInterface* Table() { return Picture()->tableInterface(); }
    QString CellText(int Row, int Column) {
        return Table()->cellAt(Row, Column)->text(QAccessible::Name);
    }
    QString Description() { return Picture()->text(QAccessible::Description); }
    static TPictureTable* TapeTable() { return TPictureTable::Of(Form1->Image1); }

    void SetTable(const QString& State, const QString& Tape) {
        TModalScript script;
        SetTableInDialog(script, State, Tape);
    }

    // The selected cell, which must be the only one, as (row, column).
    std::pair<int, int> SelectedCell() {
        const QList<QAccessibleInterface*> selected = Table()->selectedCells();
        if (selected.size() != 1)
            return {-1, -1};
        QAccessibleTableCellInterface* cell = selected[0]->tableCellInterface();
        EXPECT_TRUE(selected[0]->state().selected);
        return {cell->rowIndex(), cell->columnIndex()};
    }

    // Every cell of the table against the machine, which the picture shows
    // after every step that went on.
    void ExpectTableShowsMachine() {
        const int cols = Table()->columnCount();
        for (int i = 0; i < Table()->rowCount() * cols; ++i) {
            const QString expected =
                i < Machine().TapeLength()
                    ? QString::fromStdU16String(AnsiToUnicode(Machine().Tape(i)))
                    : QString();
            ASSERT_EQ(CellText(i / cols, i % cols), expected) << "cell " << i;
        }
        EXPECT_EQ(SelectedCell(),
                  std::make_pair(Machine().HeadPos() / cols, Machine().HeadPos() % cols));
    }
};

TEST_F(TapeTableTest, SetTableGivesTheGridTheSymbolsAndTheHeadAtOnce) {
    SetTable(QStringLiteral("q1"), QStringLiteral("1\nB\n\nX"));
    // No paint has run yet: readers need not wait for it.
    EXPECT_EQ(Picture()->role(), QAccessible::Table);
    EXPECT_EQ(Picture()->text(QAccessible::Name), QStringLiteral("Tape"));
    EXPECT_EQ(Table()->rowCount(), 50);
    EXPECT_EQ(Table()->columnCount(), 12);
    EXPECT_EQ(Picture()->childCount(), 600);
    EXPECT_EQ(CellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(CellText(0, 1), QStringLiteral("B")); // as stored, as drawn
    EXPECT_EQ(CellText(0, 2), QString());
    EXPECT_EQ(CellText(0, 3), QStringLiteral("X"));
    EXPECT_EQ(CellText(0, 4), QString());
    EXPECT_EQ(SelectedCell(), std::make_pair(0, 0));
    EXPECT_EQ(Description(), QStringLiteral("State q1, head on cell 1 of 4"));
    EXPECT_FALSE(Picture()->state().busy);

    QAccessibleInterface* cell = Table()->cellAt(1, 2);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->parent(), Picture());
    EXPECT_EQ(Picture()->indexOfChild(cell), 14);
    EXPECT_EQ(Picture()->child(14), cell);
    EXPECT_FALSE(cell->state().selected);
}

// Symbols and states beyond ASCII and beyond CP932 are read as typed.
TEST_F(TapeTableTest, SymbolsBeyondAsciiAreReadAsTyped) {
    SetTable(QStringLiteral("\u72B6\u614B\uFF11"), QStringLiteral("\u2294\n\u2423\n\u00E9"));
    EXPECT_EQ(CellText(0, 0), QStringLiteral("\u2294"));
    EXPECT_EQ(CellText(0, 1), QStringLiteral("\u2423"));
    EXPECT_EQ(CellText(0, 2), QStringLiteral("\u00E9"));
    EXPECT_EQ(Description(), QStringLiteral("State \u72B6\u614B\uFF11, head on cell 1 of 3"));
}

TEST_F(TapeTableTest, AnEmptyTapeStillHasTheHeadsCell) {
    SetTable(QString(), QString());
    EXPECT_EQ(Description(), QStringLiteral("State , head on cell 1 of 1"));
    EXPECT_EQ(SelectedCell(), std::make_pair(0, 0));
}

TEST_F(TapeTableTest, StepsThenHaltLeaveTheTableAsTheMachine) {
    SetTable(QStringLiteral("q0"), QStringLiteral("<\n1\n1"));
    // Over the ones to the first blank, one more there, then back left to the
    // start, where no rule matches "s" on "1".
    TypeProgram({"q0 < < q0 R", "q0 1 1 q0 R", "q0 B 1 q1 L", "q1 1 1 q1 L", "q1 < < s R"});
    Form1->Button1->click();
    EXPECT_TRUE(Picture()->state().busy);
    ASSERT_TRUE(WaitForHalt());
    EXPECT_FALSE(Picture()->state().busy);
    ExpectTableShowsMachine();
    EXPECT_EQ(CellText(0, 3), QStringLiteral("1"));
    EXPECT_EQ(Description(), QStringLiteral("State s, head on cell 2 of 4"));
}

TEST_F(TapeTableTest, StopLeavesTheTableAtTheLastStep) {
    SetTable(QStringLiteral("q0"), QString());
    TypeProgram({"q0 B 1 q0 R"});
    Form1->Button1->click();
    ASSERT_TRUE(WaitUntil([this] { return Machine().HeadPos() >= 30; }));
    Form1->Button2->click();
    EXPECT_FALSE(Picture()->state().busy);
    ExpectTableShowsMachine();
    const int head = Machine().HeadPos();
    EXPECT_EQ(Description(), QStringLiteral("State q0, head on cell %1 of %1").arg(head + 1));
}

// The overflowing step has moved the machine on, but the picture still shows
// the step before it, and so does the table.
TEST_F(TapeTableTest, AfterOverflowTheTableShowsThePictureNotTheMachine) {
    SetTable(QStringLiteral("q0"), QString());
    TypeProgram({"q0 B 1 q1 R", "q1 B 2 q0 R"});
    TModalScript script;
    script.Press(mrOk);
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    ASSERT_EQ(script.Shown.size(), 1u);
    ASSERT_EQ(Machine().TapeLength(), 600);
    EXPECT_EQ(SelectedCell(), std::make_pair(49, 10)); // cell 598, where the picture has it
    EXPECT_EQ(CellText(49, 9), QStringLiteral("2"));
    EXPECT_EQ(CellText(49, 10), QString()); // the machine has written 1 there
    EXPECT_EQ(Description(), QStringLiteral("State q0, head on cell 599 of 599"));
    EXPECT_FALSE(Picture()->state().busy);
}

// Reading the cells by keyboard moves a reading cursor and the view, never the
// machine.
TEST_F(TapeTableTest, ArrowKeysMoveTheReadingCursorAndScrollTheView) {
    SetTable(QStringLiteral("q0"), QStringLiteral("a\nb"));
    Form1->Image1->setFocus();
    ASSERT_TRUE(Form1->Image1->hasFocus());
    auto press = [](Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, Key, Mods);
        QCoreApplication::sendEvent(Form1->Image1, &event);
    };
    auto focused = [this] {
        QAccessibleInterface* cell = Picture()->focusChild();
        EXPECT_NE(cell, nullptr);
        if (cell == nullptr)
            return std::make_pair(-1, -1);
        EXPECT_TRUE(cell->state().focused);
        return std::make_pair(cell->tableCellInterface()->rowIndex(),
                              cell->tableCellInterface()->columnIndex());
    };
    EXPECT_EQ(focused(), std::make_pair(0, 0));
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), std::make_pair(0, 1));
    EXPECT_EQ(Picture()->focusChild()->text(QAccessible::Name), QStringLiteral("b"));
    press(Qt::Key_Left);
    press(Qt::Key_Left); // stops at the first cell
    EXPECT_EQ(focused(), std::make_pair(0, 0));
    press(Qt::Key_End);
    press(Qt::Key_Right); // on to the next row, as the tape runs
    EXPECT_EQ(focused(), std::make_pair(1, 0));
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(focused(), std::make_pair(49, 11));
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), Form1->ScrollBox1->VertRange());
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), std::make_pair(48, 11));
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(focused(), std::make_pair(0, 0));
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 0);
    press(Qt::Key_PageDown);
    EXPECT_GT(focused().first, 1);
    EXPECT_GT(Form1->ScrollBox1->VertPosition(), 0);

    EXPECT_EQ(Machine().HeadPos(), 0);
    EXPECT_EQ(SelectedCell(), std::make_pair(0, 0)); // the head stays marked
}

// The reading cursor is the user's: a run leaves it where it was put, leaving
// the picture and coming back finds it there, and H brings it to the head.
TEST_F(TapeTableTest, TheReadingCursorStaysWhereTheUserPutItAndHGoesToTheHead) {
    SetTable(QStringLiteral("q0"), QStringLiteral("a\nb\nc"));
    Form1->Image1->setFocus();
    auto press = [](Qt::Key Key) {
        QKeyEvent event(QEvent::KeyPress, Key, Qt::NoModifier);
        QCoreApplication::sendEvent(Form1->Image1, &event);
    };
    auto cursor = [this] {
        QAccessibleInterface* cell = Picture()->focusChild();
        return cell ? cell->tableCellInterface()->rowIndex() * 12 +
                          cell->tableCellInterface()->columnIndex()
                    : -1;
    };
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    ASSERT_EQ(cursor(), 2);
    EXPECT_EQ(Picture()->focusChild()->text(QAccessible::Description), QStringLiteral("cell 3"));

    TypeProgram({"q0 a a q0 R", "q0 b b q0 R", "q0 c c q0 R", "q0 B 1 q0 R"});
    Form1->Button1->click();
    bool moved = false;
    ASSERT_TRUE(WaitUntil([&] {
        moved = moved || cursor() != 2;
        return Machine().HeadPos() >= 30;
    }));
    EXPECT_FALSE(moved);
    Form1->Button2->click();
    EXPECT_EQ(cursor(), 2);

    Form1->Button2->setFocus();
    Form1->Image1->setFocus();
    EXPECT_EQ(cursor(), 2);

    const int head = Machine().HeadPos();
    press(Qt::Key_H);
    EXPECT_EQ(cursor(), head);
    QAccessibleInterface* cell = Picture()->focusChild();
    EXPECT_EQ(cell->text(QAccessible::Name), QString());
    EXPECT_EQ(cell->text(QAccessible::Description),
              QStringLiteral("cell %1, head, state q0, blank").arg(head + 1));
    // Its row is in view, as with the arrow keys.
    const int top = Form1->ScrollBox1->VertPosition();
    const QRect area = Form1->Image1->geometry();
    EXPECT_LE(top, area.top() + Table()->cellAt(head / 12, 0)->rect().height() + 60 * (head / 12));
    press(Qt::Key_Left);
    EXPECT_EQ(Picture()->focusChild()->text(QAccessible::Description),
              QStringLiteral("cell %1").arg(head));

    // A new tape starts the cursor again on the head's cell.
    SetTable(QStringLiteral("q0"), QStringLiteral("a"));
    EXPECT_EQ(cursor(), 0);
}

// Tab into and out of the picture leaves the view on the head; the focused
// picture shows a frame and the reading cursor's outline over it, while its
// own pixels stay as they were.
TEST_F(TapeTableTest, FocusIsSeenOverThePictureAndTabNeverMovesTheView) {
    SetTable(QStringLiteral("q0"), QString());
    TypeProgram({"q0 B 1 q0 R"});
    Form1->Button1->click();
    ASSERT_TRUE(WaitUntil([this] { return Machine().HeadPos() >= 12 * 20; }));
    Form1->Button2->click();
    QCoreApplication::processEvents();
    const int followed = Form1->ScrollBox1->VertPosition();
    ASSERT_GT(followed, 0);
    const QImage pixels = Form1->Image1->Canvas().Surface().copy();
    QWidget* view = Form1->ScrollBox1->viewport();
    const QImage unfocused = view->grab().toImage();
    auto press = [](Qt::Key Key) {
        QWidget* from = QApplication::focusWidget();
        QKeyEvent event(QEvent::KeyPress, Key,
                        Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier,
                        Key == Qt::Key_H ? QStringLiteral("h") : QString());
        QCoreApplication::sendEvent(from, &event);
    };

    Form1->Button2->setFocus();
    ASSERT_EQ(NextByTab(Form1->Button2), Form1->Image1);
    press(Qt::Key_Tab);
    ASSERT_TRUE(Form1->Image1->hasFocus());
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), followed);
    press(Qt::Key_H); // the reading cursor to the head's cell
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), followed);
    QCoreApplication::processEvents();
    const QImage focused = view->grab().toImage();
    // The frame runs along the view's edge, the outline round the reading
    // cursor's cell; elsewhere the view is as it was.
    const QColor frame = view->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(focused.pixelColor(0, focused.height() / 2), frame);
    EXPECT_EQ(focused.pixelColor(focused.width() / 2, 1), frame);
    const QRect head = Table()->cellAt(Machine().HeadPos() / 12, 0)->rect();
    const QPoint headInView = view->mapFromGlobal(
        Table()->cellAt(Machine().HeadPos() / 12, Machine().HeadPos() % 12)->rect().topLeft());
    EXPECT_EQ(focused.pixelColor(headInView + QPoint(head.width() / 2, -1)), frame);
    EXPECT_EQ(focused.pixelColor(focused.width() / 2, focused.height() / 2 + 1),
              unfocused.pixelColor(unfocused.width() / 2, unfocused.height() / 2 + 1));
    EXPECT_EQ(Form1->Image1->Canvas().Surface(), pixels);

    press(Qt::Key_Tab);
    EXPECT_FALSE(Form1->Image1->hasFocus());
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), followed);
    press(Qt::Key_Backtab);
    ASSERT_TRUE(Form1->Image1->hasFocus());
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button2);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), followed);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->grab().toImage(), unfocused);
}

// Counts what the picture tells readers.
class TapeEventsTest : public TapeTableTest {
protected:
    void SetUp() override {
        TapeTableTest::SetUp();
        Events().clear();
        Spoken().clear();
        TPictureTable::Watch(&Record);
    }
    void TearDown() override {
        TPictureTable::Watch(nullptr);
        TapeTableTest::TearDown();
    }

    struct TEvent {
        QAccessible::Event Type;
        QString Description; // of the picture when it was told
        bool Busy;
        qint64 AtMs;
    };
    // What the end-of-run line was told to readers, in order.
    static std::vector<QString>& Spoken() {
        static std::vector<QString> spoken;
        return spoken;
    }
    static std::vector<TEvent>& Events() {
        static std::vector<TEvent> events;
        return events;
    }
    static QElapsedTimer& Clock() {
        static QElapsedTimer clock;
        return clock;
    }
    static void Record(QAccessibleEvent* Event) {
        if (auto* line = dynamic_cast<TAnnouncement*>(Event->object())) {
            // Readers speak it when it shows, by its name and role.
            QAccessibleInterface* object = QAccessible::queryAccessibleInterface(line);
            EXPECT_EQ(object->role(), QAccessible::Notification);
            if (Event->type() == QAccessible::ObjectShow)
                Spoken().push_back(object->text(QAccessible::Name));
            return;
        }
        if (Form1 == nullptr || Event->object() != Form1->Image1)
            return;
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Form1->Image1);
        Events().push_back({Event->type(), picture->text(QAccessible::Description),
                            static_cast<bool>(picture->state().busy), Clock().elapsed()});
    }
    int Count(QAccessible::Event Type) const {
        int n = 0;
        for (const TEvent& e : Events())
            n += e.Type == Type;
        return n;
    }
};

TEST_F(TapeEventsTest, ARunAtIntervalOneIsToldAFewTimesASecondAndOnceAtItsEnd) {
    SetTable(QStringLiteral("s"), QStringLiteral("<"));
    // Right to cell 301 and back to the "<" on cell 0: 602 steps.
    QStringList program{QStringLiteral("s < < r0 R")};
    for (int i = 0; i < 300; ++i)
        program << QStringLiteral("r%1 B 1 r%2 R").arg(i).arg(i + 1);
    program << QStringLiteral("r300 B 1 l L") << QStringLiteral("l 1 1 l L");
    TypeProgram(program);
    Events().clear();
    Clock().start();
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    const qint64 runMs = Clock().elapsed();
    ASSERT_EQ(Machine().HeadPos(), 0);

    // Busy at the start, idle at the end, nothing between.
    ASSERT_EQ(Count(QAccessible::StateChanged), 2);
    EXPECT_TRUE(Events().front().Busy);
    EXPECT_EQ(Events().front().Type, QAccessible::StateChanged);
    EXPECT_EQ(Events().back().Type, QAccessible::StateChanged);
    EXPECT_FALSE(Events().back().Busy);

    // One telling every pace at most while running, and one at the end.
    const int told = Count(QAccessible::DescriptionChanged);
    EXPECT_LE(told, runMs / TPictureTable::PaceMs + 2) << "run of " << runMs << " ms";
    EXPECT_GE(told, 1);
    EXPECT_EQ(Count(QAccessible::Selection), told);
    std::vector<qint64> times;
    for (const TEvent& e : Events())
        if (e.Type == QAccessible::DescriptionChanged)
            times.push_back(e.AtMs);
    for (size_t i = 1; i + 1 < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], TPictureTable::PaceMs - 1);
    // The last one tells the end, however soon after the one before.
    const auto last = std::find_if(Events().rbegin(), Events().rend(), [](const TEvent& e) {
        return e.Type == QAccessible::DescriptionChanged;
    });
    EXPECT_EQ(last->Description, QStringLiteral("State l, head on cell 1 of 302"));
}

TEST_F(TapeEventsTest, StopAndSetTableAreToldAtOnce) {
    SetTable(QStringLiteral("q0"), QString());
    EXPECT_EQ(Count(QAccessible::DescriptionChanged), 1);
    TypeProgram({"q0 B 1 q0 R"});
    Form1->Button1->click();
    ASSERT_TRUE(WaitUntil([this] { return Machine().HeadPos() >= 3; }));
    Events().clear();
    Form1->Button2->click();
    ASSERT_EQ(Count(QAccessible::DescriptionChanged), 1);
    EXPECT_EQ(Events().front().Description,
              QStringLiteral("State q0, head on cell %1 of %1").arg(Machine().HeadPos() + 1));
    EXPECT_EQ(Count(QAccessible::StateChanged), 1);
    EXPECT_FALSE(Events().back().Busy);

    // Stop again while stopped has nothing new to tell.
    Events().clear();
    Form1->Button2->click();
    EXPECT_TRUE(Events().empty());
}

// Every way a run ends is spoken once, with the state, the head's cell as the
// description counts it, and the steps shown since Start.
TEST_F(TapeEventsTest, EveryEndOfARunIsSpokenOnce) {
    struct TCase {
        const char* Name;
        QStringList Program;
        std::function<void()> End;
        QString Expected;
    };
    auto stopAfterThree = [this](std::function<void()> Stop) {
        return [this, Stop] {
            ASSERT_TRUE(WaitUntil([this] { return Machine().HeadPos() >= 3; }));
            Stop();
        };
    };
    auto wait = [this] { ASSERT_TRUE(WaitForHalt()); };
    // Cancel leaves the machine as it was.
    auto cancelDialog = [](QAction* Item) {
        return [Item] {
            TModalScript script;
            script.Press(mrCancel);
            Item->trigger();
        };
    };
    const std::vector<TCase> cases{
        {"halt",
         {"q0 B 1 q1 R", "q1 B 2 q2 L"},
         wait,
         QStringLiteral("Halted in state q2, head on cell 1, 2 steps")},
        {"one step",
         {"q0 B 1 q1 R"},
         wait,
         QStringLiteral("Halted in state q1, head on cell 2, 1 step")},
        {"overflow",
         {"q0 B 1 q0 R"},
         [this] {
             TModalScript script;
             script.Press(mrOk);
             ASSERT_TRUE(WaitForHalt());
         },
         QStringLiteral("Table overflow in state q0, ran off the right end after cell 599, "
                        "598 steps")},
        {"overflow at the left end",
         {"q0 B 1 q0 L"},
         [this] {
             TModalScript script;
             script.Press(mrOk);
             ASSERT_TRUE(WaitForHalt());
         },
         QStringLiteral("Table overflow in state q0, ran off the left end before cell 1, 0 steps")},
        {"stop", {"q0 B 1 q0 R"}, stopAfterThree([] { Form1->Button2->click(); }), {}},
        {"set table", {"q0 B 1 q0 R"}, stopAfterThree(cancelDialog(Form1->Table1)), {}},
        {"set timer", {"q0 B 1 q0 R"}, stopAfterThree(cancelDialog(Form1->Timer2)), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetTable(QStringLiteral("q0"), QString());
        TypeProgram(c.Program);
        // Start as a person clicks it, once the window shows the new tape:
        // Windows' event loop may run the first step (and the overflow that
        // ends the run at once) before a paint that is still to come.
        ASSERT_TRUE(WaitUntil([] { return !TForm1Probe::RedrawTape(*Form1); }));
        Spoken().clear();
        Events().clear();
        Form1->Button1->click();
        c.End();
        ASSERT_FALSE(Form1->Timer1->Enabled());
        ASSERT_EQ(Spoken().size(), 1u);
        const int head = Machine().HeadPos() + 1;
        const QString expected =
            !c.Expected.isEmpty()
                ? c.Expected
                : QStringLiteral("%1 in state q0, head on cell %2, %3 steps")
                      .arg(QLatin1String(c.Name) == "stop"        ? "Stopped"
                           : QLatin1String(c.Name) == "set table" ? "Stopped by Set Table"
                                                                  : "Stopped by Set Timer")
                      .arg(head)
                      .arg(head - 1);
        EXPECT_EQ(Spoken().front(), expected);
        // Spoken after the picture has said it is no longer busy.
        EXPECT_EQ(Events().back().Type, QAccessible::StateChanged);
        EXPECT_FALSE(Events().back().Busy);
    }

    // Stop, Set > Table and Set > Timer with no run going end nothing.
    Spoken().clear();
    Form1->Button2->click();
    TModalScript script;
    script.Press(mrCancel).Press(mrCancel);
    Form1->Table1->trigger();
    Form1->Timer2->trigger();
    EXPECT_TRUE(Spoken().empty());
}

// H during a run: readers ask for the cell after the head has moved on, and
// hear it as it was when H was pressed; H on the cell the cursor is already
// on is spoken as well, since a focus that stays is not.
TEST_F(TapeEventsTest, HIsHeardAsTheCellWasWhenItWasPressed) {
    SetTable(QStringLiteral("q0"), QString());
    TypeProgram({"q0 B 1 q0 R"});
    Form1->Timer1->SetInterval(5);
    Form1->Button1->click();
    ASSERT_TRUE(WaitUntil([this] { return Machine().HeadPos() >= 3; }));
    Form1->Image1->setFocus();
    QKeyEvent h(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    QCoreApplication::sendEvent(Form1->Image1, &h);
    const QString heard = Picture()->focusChild()->text(QAccessible::Description);
    ASSERT_TRUE(heard.contains(QStringLiteral(", head, state q0"))) << heard.toStdString();
    const int pressedAt = TapeTable()->Cursor().Row * 12 + TapeTable()->Cursor().Column;
    ASSERT_TRUE(WaitUntil([&] { return Machine().HeadPos() >= pressedAt + 3; }));
    EXPECT_EQ(Picture()->focusChild()->text(QAccessible::Description), heard);
    Form1->Button2->click();

    Spoken().clear();
    QCoreApplication::sendEvent(Form1->Image1, &h); // to the head
    QCoreApplication::sendEvent(Form1->Image1, &h); // again, on it
    ASSERT_EQ(Spoken().size(), 1u);
    EXPECT_EQ(Spoken().front(), QStringLiteral("cell %1, head, state q0, blank")
                                    .arg(Machine().HeadPos() + 1));
}

// H brings the head's cell into view with the marker under it, whole.
TEST_F(TapeTableTest, HShowsTheMarkerUnderAHeadInALowRow) {
    SetTable(QStringLiteral("q0"), QString());
    TypeProgram({"q0 B 1 q0 R"});
    Form1->Button1->click();
    ASSERT_TRUE(WaitUntil([this] { return Machine().HeadPos() >= 12 * 20 + 5; }));
    Form1->Button2->click();
    Form1->Image1->setFocus();
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_H}) {
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Home ? Qt::ControlModifier
                                                                   : Qt::NoModifier);
        QCoreApplication::sendEvent(Form1->Image1, &press);
    }
    const int row = Machine().HeadPos() / 12;
    // The marker's floor, in the scrolled content's pixels.
    const int floor = Form1->Image1->y() + 60 * row + 65;
    const int top = Form1->ScrollBox1->VertPosition();
    EXPECT_GE(floor + 1, top);
    EXPECT_LE(floor + 1, top + Form1->ScrollBox1->viewport()->height());
}

} // namespace
