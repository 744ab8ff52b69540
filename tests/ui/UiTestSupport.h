#pragma once
// What the window tests share: the five windows made as the entry point makes
// them, a view of the main window's private members, and waiting for ticks.
#include "files/AnsiCodec.h"
#include "platform/Application.h"
#include "platform/ModalScript.h"
#include "ui/ProgramForms.h"
#include "ui/UQuintape.h"
#include "ui/UTable.h"
#include "ui/UTimer.h"
#include "ui/UUsage.h"
#include "ui/UVersion.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The next control that Tab reaches from W.
inline QWidget* NextByTab(QWidget* W) {
    QWidget* next = W->nextInFocusChain();
    while (next != W && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// For the real windows, with no script installed: once a modal window of
// class W shows, Act runs on it (and is to close it). A modal window still
// open after ten seconds is closed, so that a broken test cannot hang; a watch
// that never saw its window ends with the test (MainWindowTest::TearDown).
template <class W> void WhenModalShows(std::function<void(W*)> Act) {
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setObjectName(QStringLiteral("WhenModalShows"));
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, Act] {
        QWidget* modal = QApplication::activeModalWidget();
        W* shown = qobject_cast<W*>(modal);
        if (shown == nullptr && clock.elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        if (shown != nullptr)
            Act(shown);
        else if (modal != nullptr)
            modal->close();
    });
    poll->start(5);
}

struct TForm1Probe {
    static TMachine& Machine(TForm1& Form) { return Form.Machine; }
    static AnsiString& FileName(TForm1& Form) { return Form.FileName; }
    static bool& RedrawTape(TForm1& Form) { return Form.RedrawTape; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateProgramForms();
        Form1->show();
        QApplication::setActiveWindow(Form1);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        for (QTimer* watch : QCoreApplication::instance()->findChildren<QTimer*>(
                 QStringLiteral("WhenModalShows"), Qt::FindDirectChildrenOnly))
            delete watch;
        DestroyProgramForms();
    }

    TMachine& Machine() { return TForm1Probe::Machine(*Form1); }

    // As Set > Table does it: a new tape, drawn by the next paint.
    void SetTape(const char* State, const QStringList& Cells) {
        std::vector<AnsiString> cells;
        for (const QString& cell : Cells)
            cells.push_back(UnicodeToAnsi(cell.toStdU16String()));
        ASSERT_TRUE(Machine().ResetTape(State, cells));
        TForm1Probe::RedrawTape(*Form1) = true;
        Form1->Invalidate();
        QCoreApplication::processEvents();
    }

    // Set > Table with the state and the tape box typed in, then Result. The
    // paint it asks for has not run yet when this returns.
    static void SetTableInDialog(TModalScript& Script, const QString& State, const QString& Text,
                                 TModalResult Result = mrOk) {
        Script.Do(
            [=] {
                Form2->Edit1->setText(State);
                Form2->Memo1->setPlainText(Text);
            },
            Result);
        Form1->Table1->trigger();
    }

    // Types the program into the box, as a person would.
    void TypeProgram(const QStringList& Lines) {
        Form1->Memo1->Clear();
        Form1->Memo1->textCursor().insertText(Lines.join(u'\n'));
    }

    // Runs the event loop until Done() or a generous limit; no timing is
    // asserted, the limit only keeps a broken run from hanging the test.
    template <class F> static bool WaitUntil(F Done, int LimitMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (!Done() && clock.elapsed() < LimitMs)
            TModalScript::Dwell(2);
        return Done();
    }
    bool WaitForHalt() {
        return WaitUntil([] { return !Form1->Timer1->Enabled(); });
    }
};
