#pragma once
// A scroll repaints the strip it exposes, and Qt's X11 backing store puts
// each rectangle of a repaint to the display as one request. The X server
// reads every request whole into a buffer of its own: one beyond 32 KB makes
// it grow that buffer and shrink it again afterwards, taking fresh memory
// from the system each time. A row of the tape view is about 370 KB at
// pixel ratio 2, a whole such cycle on every row a run scrolls. Qt merges
// the rows of a repaint that have the same extent across, so marking a
// sliver of the frame beside every other band of the strip keeps the bands
// apart, and each goes to the display as a request the server's buffer holds.
#include <QRect>
#include <vector>

// The requests stay within this many bytes of pixels.
constexpr int ExposedBandBytes = 30000;

// The slivers to repaint beside Exposed (in the parent's logical pixels, a
// strip Ratio device pixels to one) so that each band of it, and its sliver
// with it, stays within ExposedBandBytes at 32-bit pixels. None when the
// strip fits in one request. The slivers are one pixel wide, left of the
// strip.
std::vector<QRect> SliversBesideExposed(const QRect& Exposed, double Ratio);
