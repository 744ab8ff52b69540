// Enter breaks a line in every multi-line box, with Shift or Ctrl held or
// not, and the machine receives the lines that the box shows: a soft line
// break (Qt's Shift+Enter) would join two of them into one.
#include "UiTestSupport.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

namespace {

void Type(QWidget* Box, const QString& Text) {
    for (const QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Box, &press);
    }
}

void PressEnter(QWidget* Box, Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers, QStringLiteral("\r"));
    QApplication::sendEvent(Box, &press);
}

std::vector<std::string> LinesOf(TMemo* Box) {
    std::vector<std::string> lines;
    for (const QString& line : Box->Lines())
        lines.push_back(line.toStdString());
    return lines;
}

struct TEnterCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};

void PrintTo(const TEnterCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class EnterKeyTest : public MainWindowTest, public testing::WithParamInterface<TEnterCase> {};

TEST_P(EnterKeyTest, BreaksTheLineInTheProgramBoxAndTheTapeBox) {
    const TEnterCase& c = GetParam();
    struct TBox {
        TMemo* Box;
        const char *First, *Second;
    };
    for (const TBox& b : {TBox{Form1->Memo1, "0 1 1 0 R", "0 B 1 1 L"},
                          TBox{Form2->Memo1, "1", "B"}}) {
        b.Box->Clear();
        Type(b.Box, QString::fromUtf8(b.First));
        PressEnter(b.Box, c.Key, c.Modifiers);
        Type(b.Box, QString::fromUtf8(b.Second));
        EXPECT_EQ(LinesOf(b.Box), (std::vector<std::string>{b.First, b.Second}));
        EXPECT_FALSE(b.Box->document()->toRawText().contains(QChar::LineSeparator));
    }
}

// The state box has one line: Enter with Shift or Ctrl puts nothing in it.
TEST_P(EnterKeyTest, LeavesTheStateBoxAsItWas) {
    const TEnterCase& c = GetParam();
    Form2->Edit1->setText(QStringLiteral("q0"));
    PressEnter(Form2->Edit1, c.Key, c.Modifiers);
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("q0"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnterKeyTest,
    testing::Values(TEnterCase{"Enter", Qt::Key_Return, Qt::NoModifier},
                    TEnterCase{"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier},
                    TEnterCase{"CtrlEnter", Qt::Key_Return, Qt::ControlModifier},
                    TEnterCase{"CtrlShiftEnter", Qt::Key_Return,
                               Qt::ControlModifier | Qt::ShiftModifier},
                    TEnterCase{"ShiftKeypadEnter", Qt::Key_Enter,
                               Qt::ShiftModifier | Qt::KeypadModifier}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The program typed with Shift still held at the end of the first line runs
// as two instructions: the head moves right, and the tape grows to 1 1 1.
TEST_F(MainWindowTest, AProgramTypedWithShiftEnterRunsAsItReads) {
    Type(Form1->Memo1, QStringLiteral("0 1 1 0 R"));
    PressEnter(Form1->Memo1, Qt::Key_Return, Qt::ShiftModifier);
    Type(Form1->Memo1, QStringLiteral("0 B 1 1 L"));
    SetTape("0", {"1", "1"});
    TModalScript script;
    Form1->Timer1->SetInterval(1);
    Form1->Button1->click();
    ASSERT_TRUE(WaitForHalt());
    EXPECT_TRUE(script.Shown.empty()); // no "Table Overflow!!"
    EXPECT_EQ(Machine().TapeLength(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Machine().Tape(i), "1") << i;
}

// Separators pasted from other programs are plain line breaks too.
TEST_F(MainWindowTest, PastedSeparatorsBecomeLineBreaks) {
    for (TMemo* box : {Form1->Memo1, Form2->Memo1}) {
        box->Clear();
        QApplication::clipboard()->setText(
            QString::fromStdU16String(u"a\u2028b\u2029c\r\nd\re\uFDD0f"));
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(box, &paste);
        EXPECT_EQ(LinesOf(box), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    }
    QApplication::clipboard()->clear();
}

} // namespace
