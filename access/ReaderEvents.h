#pragma once
// Every accessibility event the program's own controls tell screen readers
// goes through here, so that tests can watch them where no reader listens.
#include <QAccessible>

// Sees every event told, and makes controls tell as if a reader listened: for
// platforms without an accessibility bridge (offscreen), where Qt passes no
// event on. nullptr ends the watch.
using TReaderWatcher = void (*)(QAccessibleEvent* Event);
void WatchReaderEvents(TReaderWatcher Watcher);

// True when a reader (or a watcher) listens; telling costs nothing otherwise.
bool ReadersListen();

// Passes Event to Qt's bridge. A busy state change, which Qt 6.4's AT-SPI
// bridge drops, also goes to AT-SPI as its own state-changed signal.
void TellReaders(QAccessibleEvent& Event);
