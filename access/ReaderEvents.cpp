/*
 * Hands each event to the single process-wide watcher, if set, then to Qt, and last repeats busy
 * changes over AT-SPI.
 */
#include "access/ReaderEvents.h"

#include "access/AtSpiState.h"

namespace {
TReaderWatcher Watcher = nullptr;
}

void WatchReaderEvents(TReaderWatcher W) {
    Watcher = W;
}

bool ReadersListen() {
    return Watcher != nullptr || QAccessible::isActive();
}

void TellReaders(QAccessibleEvent& Event) {
    if (Watcher != nullptr)
        Watcher(&Event);
    QAccessible::updateAccessibility(&Event);
    if (Event.type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent&>(Event).changedStates().busy) {
        // The event says only that busy flipped; the value sent is the target's current one, so
        // controls must update before telling.
        if (QAccessibleInterface* target = Event.accessibleInterface())
            SendAtSpiStateChanged(target, "busy", target->state().busy);
    }
}
