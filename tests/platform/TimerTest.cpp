/*
 * Runs TTimer against the real clock and event loop and checks when it ticks, when it stays silent
 * and when a pending tick is started afresh. A handler in OnTimer counts ticks in a local
 * variable, while TModalScript::Dwell or a dialog's own loop lets events through; without one of
 * these no tick can arrive. The timing checks leave a margin for a slow machine, and loops that
 * wait for ticks have a time limit, so a silent timer fails the test and does not hang it.
 */
#include "platform/Timer.h"
#include "platform/Application.h"
#include "platform/ModalScript.h"

#include <QDialog>
#include <QElapsedTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs the event loop until Done() or a generous time limit.
template <class F> bool WaitFor(F Done, int LimitMs = 5000) {
    // Done() is asked once more after the loop, so a condition met during the last slice of
    // waiting still counts. It may be called many times and should have no side effects.
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < LimitMs)
        TModalScript::Dwell(5);
    return Done();
}

TEST(TimerTest, TicksWhileEnabled) {
    TTimer timer;
    // A timer is enabled from the start, which the tests without SetEnabled(true) rely on, so it
    // is switched off here before the quiet period is measured.
    timer.SetEnabled(false);
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &timer);
        ++ticks;
    };
    TModalScript::Dwell(30);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }));
}

TEST(TimerTest, IntervalZeroNeverTicks) {
    TTimer timer;
    timer.SetInterval(0);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.Ticking());
    TModalScript::Dwell(50);
    EXPECT_EQ(ticks, 0);
}

TEST(TimerTest, IntervalBeyondQtsRangeNeverTicks) {
    TTimer timer;
    // As unsigned this is 0xFFFFFFFF. The longest interval that ticks is 0x7FFFFFFF, the largest
    // int; above it Enabled() stays true while Ticking() is false, so the two must not be
    // confused.
    timer.SetInterval(static_cast<uint32_t>(-1)); // what "-1" in Set > Timer gives
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.Ticking());
    timer.SetInterval(0x80000000u);
    EXPECT_FALSE(timer.Ticking());
    timer.SetInterval(0x7FFFFFFFu);
    EXPECT_TRUE(timer.Ticking());
}

TEST(TimerTest, SameValueKeepsThePendingTickNewValueRestartsIt) {
    TTimer timer;
    timer.SetInterval(10000);
    TModalScript::Dwell(300);
    const int before = timer.RemainingMs();
    // After 300 ms about 9700 should remain; the bound of 9750 allows for a coarse clock. It must
    // hold for the next checks to tell a kept tick from a restarted one.
    ASSERT_LE(before, 10000 - 250);

    // Both setters get the value already in force. Had either restarted the timer, about 10000 ms
    // would remain, more than before.
    timer.SetEnabled(true);
    timer.SetInterval(10000);
    EXPECT_LE(timer.RemainingMs(), before);

    timer.SetInterval(10001);
    EXPECT_GT(timer.RemainingMs(), 10001 - 200);

    // Another 300 ms leave about 9701, below the limit of 9801, so the last check passes only if
    // switching off and on begins a whole new interval.
    TModalScript::Dwell(300);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Ticking());
    timer.SetEnabled(true);
    EXPECT_GT(timer.RemainingMs(), 10001 - 200);
}

// The timer wakes the program a little early and waits out the rest, so a
// tick comes a whole interval after the timer was switched on, and a timer
// left on ticks a whole interval after the tick before.
TEST(TimerTest, NoTickComesBeforeItsInterval) {
    using TClock = std::chrono::steady_clock;
    constexpr auto Interval = std::chrono::milliseconds(2);
    TTimer timer;
    timer.SetEnabled(false);
    timer.SetInterval(2);
    TClock::time_point due;
    int ticks = 0;
    // Early ticks are collected and judged at the end, so a bad run gives one message with their
    // number and not a failure for each tick.
    std::vector<TClock::duration> early;
    const auto check = [&] {
        const TClock::time_point now = TClock::now();
        if (now < due)
            early.push_back(due - now);
        ++ticks;
    };
    timer.OnTimer = [&](TObject*) { // as the main window's tick does
        timer.SetEnabled(false);
        check();
        // Taken before the timer is switched on, so the timer cannot have started earlier than
        // this moment. A tick before due is therefore truly early, whatever time the lines in
        // between take.
        due = TClock::now() + Interval;
        timer.SetEnabled(true);
    };
    due = TClock::now() + Interval;
    timer.SetEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return ticks >= 100; }));

    timer.SetEnabled(false);
    ticks = 0;
    timer.OnTimer = [&](TObject*) { // left on: one interval after another
        check();
        due += Interval; // ticks run together when late, so this is the earliest
    };
    due = TClock::now() + Interval;
    timer.SetEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return ticks >= 100; }));
    timer.SetEnabled(false);
    // The streamed part is evaluated only when the check fails, which means early has an element;
    // otherwise early[0] would be read from an empty vector.
    EXPECT_TRUE(early.empty()) << early.size() << " ticks came early, the first by "
                               << std::chrono::duration<double, std::micro>(early[0]).count()
                               << " us";
}

TEST(TimerTest, TicksInsideAModalLoop) {
    TTimer timer;
    timer.SetInterval(5);
    QDialog dialog;
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 3)
            dialog.accept();
    };
    // A way out if ticks never arrive: the dialog is then rejected, exec() returns and the test
    // fails. With the dialog as context the call is dropped once the dialog is gone.
    QTimer::singleShot(10000, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_GE(ticks, 3);
}

TEST(TimerTest, ExceptionInTickShowsErrorBoxAndTimerGoesOn) {
    TModalScript script;
    // The answer is queued before the timer can tick, because the error box opens from inside the
    // event loop, where this test has no chance to act.
    script.Press(mrOk);
    TTimer timer;
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        // Only the first tick throws, so a second one proves that the timer outlived the
        // exception. The box shows the message with a full stop added: "bad" becomes "bad.".
        if (++ticks == 1)
            throw EConvertError(QStringLiteral("bad"));
    };
    EXPECT_TRUE(WaitFor([&] { return ticks >= 2; }));
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Text, QStringLiteral("bad."));
}

} // namespace
