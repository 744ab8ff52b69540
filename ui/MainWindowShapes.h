#pragma once
// The program box's size and font and the tape picture's size, which
// quintape-run needs as well: it reads program files as the box wraps them,
// and draws the picture the window would show.
#include "platform/Forms.h"
#include "platform/Memo.h"

// ScrollBox1, which the tape picture fills but for its scroll bar.
constexpr int TapeViewWidth = 409, TapeViewHeight = 369;
constexpr int TapePictureWidth = TapeViewWidth - 20, TapePictureHeight = 3000;

inline void ShapeProgramBox(TMemo* Memo) {
    Memo->setGeometry(16, 32, 137, 257);
    Memo->setFont(LayoutFont(QStringLiteral("Courier"), 12));
}
