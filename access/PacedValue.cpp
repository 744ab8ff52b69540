/*
 * Stands in Qt's chain of accessibility update handlers and thins out the value changes of
 * registered sliders, passing other events on. A change that comes too soon starts a timer, which
 * later reports the value the slider has by then.
 */
#include "access/PacedValue.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

struct TPace {
    int PaceMs = 0;
    QElapsedTimer LastTold;
    QTimer* CatchUp = nullptr; // tells the value it came to rest at
};

QHash<const QObject*, TPace>& Paces() {
    static QHash<const QObject*, TPace> paces;
    return paces;
}

QAccessible::UpdateHandler Previous = nullptr;
void Filter(QAccessibleEvent* Event);

// On to the handler before this one, or to Qt's own bridge, which takes the
// event when no handler is installed.
void Pass(QAccessibleEvent* Event) {
    if (Previous != nullptr) {
        Previous(Event);
        return;
    }
    // With Filter still installed, updateAccessibility() would hand the event back to it and
    // recurse without end.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(Event);
    QAccessible::installUpdateHandler(Filter);
}

void Filter(QAccessibleEvent* Event) {
    if (Event->type() != QAccessible::ValueChanged) {
        Pass(Event);
        return;
    }
    const auto found = Paces().find(Event->object());
    if (found == Paces().end()) {
        Pass(Event);
        return;
    }
    TPace& pace = *found;
    // LastTold is invalid until the first change, which therefore passes at once.
    if (!pace.LastTold.isValid() || pace.LastTold.elapsed() >= pace.PaceMs) {
        pace.LastTold.start();
        pace.CatchUp->stop();
        Pass(Event);
    } else if (!pace.CatchUp->isActive()) {
        // With a pace of 500 ms and 120 ms gone, the timer runs for 380 ms; changes meanwhile
        // leave it running.
        pace.CatchUp->start(static_cast<int>(pace.PaceMs - pace.LastTold.elapsed()));
    }
}

} // namespace

void PaceValueEvents(QAbstractSlider* Slider, int PaceMs) {
    static const bool installed = (Previous = QAccessible::installUpdateHandler(Filter), true);
    Q_UNUSED(installed);
    TPace& pace = Paces()[Slider];
    pace.PaceMs = PaceMs;
    pace.CatchUp = new QTimer(Slider);
    pace.CatchUp->setSingleShot(true);
    QPointer<QAbstractSlider> slider(Slider);
    QObject::connect(pace.CatchUp, &QTimer::timeout, Slider, [slider] {
        if (!slider)
            return;
        Paces()[slider].LastTold.start();
        QAccessibleValueChangeEvent rest(slider, slider->value());
        // Sent by Pass() directly, since Filter would hold it back: LastTold has just been
        // restarted.
        Pass(&rest);
    });
    // The pointer is only a key here. Removing it keeps a later object at the same address from
    // inheriting the pace.
    QObject::connect(Slider, &QObject::destroyed, [Slider] { Paces().remove(Slider); });
}
