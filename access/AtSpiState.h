#pragma once
// State changes that Qt's AT-SPI bridge does not pass on, sent on the bridge's
// own connection to the accessibility bus, so that readers see them come from
// the program's object as Qt's own events do.
class QAccessibleInterface;

// Does nothing while the program is not on the accessibility bus.
void SendAtSpiStateChanged(QAccessibleInterface* Object, const char* State, bool On);
