#pragma once
// The two ways the tape is drawn: the full paint after a new tape has been
// set, and the picture recomposed after every step; and how the scroll box
// follows the head.
#include "machine/Machine.h"
#include "view/CanvasOps.h"
#include "view/TapeGeometry.h"

struct TFullPaint {
    int Height = 0; // the image's height to set before drawing (unchanged or larger)
    TCanvasOps Ops;
};

// The full paint on an image of Width x Height. When the tape has more cells
// than the grid holds, Height grows to as many rows as the tape needs and the
// grid fills them; it never shrinks. The brush is left as the canvas has it.
TFullPaint ComposeFullPaint(const TMachine& Machine, int Width, int Height);

// The step display on an image of Width x Height: white solid brush, a
// background that covers the surface exactly, then grid, symbols, marker and
// state. Ops is overwritten and its storage reused, so a running machine
// composes without allocating.
void ComposeStepDisplay(const TMachine& Machine, int Width, int Height, TCanvasOps& Ops);
TCanvasOps ComposeStepDisplay(const TMachine& Machine, int Width, int Height);

// The scroll position after a step that left the head at HeadPos: back to the
// top while the head is within the rows the scroll box shows from there, one
// row pitch on or back when the head has just crossed into another row, else
// where it was. The result is not clamped; the scroll bar does that.
// ScrollBoxHeight is the box's outer height.
int FollowHeadScroll(int HeadPos, bool MovedRight, int Cols, int ScrollBoxHeight, int Position);
