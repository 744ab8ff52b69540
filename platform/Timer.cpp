#include "platform/Timer.h"

#include "platform/Application.h"

#include <limits>

TTimer::TTimer(QObject* Owner) : QObject(Owner) {
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TTimer::Tick);
    Restart();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Restart();
}

void TTimer::SetInterval(uint32_t Value) {
    if (Value == FInterval)
        return;
    FInterval = Value;
    Restart();
}

void TTimer::Restart() {
    FTimer.stop();
    // Qt's zero timer would fire continuously, and Qt cannot wait longer than
    // its int range; neither ever ticks here.
    if (FEnabled && FInterval != 0 &&
        FInterval <= static_cast<uint32_t>(std::numeric_limits<int>::max()))
        FTimer.start(static_cast<int>(FInterval));
}

void TTimer::Tick() {
    if (OnTimer)
        Dispatch([this] { OnTimer(this); });
}
