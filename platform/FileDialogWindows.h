#pragma once
// Windows' own Open and Save As dialogs.
#include "platform/Modal.h"

class QWidget;

// Qt's QFileDialog, native or not, keeps its history and last folder in the
// registry (HKCU\Software\QtProject) each time one closes; the program
// keeps no settings, so on Windows the dialogs come from comdlg32 directly.
TModalAnswer ShowWindowsFileDialog(const TModalRequest& Request, QWidget* Owner);
