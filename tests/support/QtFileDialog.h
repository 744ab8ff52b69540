#pragma once
// Tests that drive Qt's own file dialog, which the Windows build does not
// show: there Windows' own (comdlg32) runs its own modal loop, which a test
// cannot reach.
#include <gtest/gtest.h>

#ifdef _WIN32
#define SKIP_WITHOUT_QT_FILE_DIALOG()                                                              \
    GTEST_SKIP() << "drives Qt's file dialog; on Windows the program shows Windows' own"
#else
#define SKIP_WITHOUT_QT_FILE_DIALOG() (void)0
#endif
