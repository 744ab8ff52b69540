#include "access/AtSpiState.h"

// No AT-SPI bus on this system: its screen readers ask the program's objects
// for their states through Qt's own accessibility bridge.
void SendAtSpiStateChanged(QAccessibleInterface*, const char*, bool) {}
