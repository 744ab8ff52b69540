#pragma once
// Answers modal questions from a script instead of a person, and keeps what
// was shown. While it lives it replaces the real windows:
//
//     TModalScript Script;
//     Script.Press(mrOk);                                  // next question: OK
//     Script.Do([] { Form3->Edit1->setText("50"); }, mrOk); // type, then OK
//     Script.ChooseFile("/tmp/a.txt");                     // a file dialog
//     ... run the command ...
//     Script.Shown[0].Text, .Caption, .Icon
//
// A question that finds the script empty is answered mrCancel and counted in
// Unanswered.
#include "platform/Modal.h"

#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class TModalScript : public TModalHandler {
public:
    using TAnswer = std::function<TModalAnswer(const TModalRequest&)>;

    TModalScript() : FPrevious(SetModalHandler(this)) {}
    ~TModalScript() override { SetModalHandler(FPrevious); }
    TModalScript(const TModalScript&) = delete;
    TModalScript& operator=(const TModalScript&) = delete;

    TModalScript& Answer(TAnswer A) {
        FAnswers.push_back(std::move(A));
        return *this;
    }
    // Presses the button with this result (a form's OK or Cancel, a message
    // box's button). With DwellMs, the question stays open that long first,
    // delivering timer ticks and paints the way a modal loop does.
    TModalScript& Press(TModalResult Result, int DwellMs = 0) {
        return Answer([Result, DwellMs](const TModalRequest&) {
            Dwell(DwellMs);
            return TModalAnswer{Result, {}};
        });
    }
    // Does something in the open question (types into a form), then presses.
    TModalScript& Do(std::function<void()> Action, TModalResult Result) {
        return Answer([Action = std::move(Action), Result](const TModalRequest&) {
            Action();
            return TModalAnswer{Result, {}};
        });
    }
    TModalScript& ChooseFile(const QString& Path) {
        return Answer([Path](const TModalRequest&) { return TModalAnswer{mrOk, Path}; });
    }

    TModalAnswer Run(const TModalRequest& Request) override {
        Shown.push_back(Request);
        if (FAnswers.empty()) {
            ++Unanswered;
            return {mrCancel, {}};
        }
        TAnswer answer = std::move(FAnswers.front());
        FAnswers.pop_front();
        return answer(Request);
    }

    size_t Pending() const { return FAnswers.size(); }

    static void Dwell(int Ms) {
        if (Ms <= 0)
            return;
        QEventLoop loop;
        QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::vector<TModalRequest> Shown;
    int Unanswered = 0;

private:
    TModalHandler* FPrevious;
    std::deque<TAnswer> FAnswers;
};
