#pragma once
// A slider whose value changes faster than anyone can listen (the tape view's
// scroll bar while a run follows the head) tells screen readers of its value
// at most every PaceMs, and always of the value it comes to rest at. Qt tells
// readers of every change; a reader flooded by them (Orca prunes its queue)
// loses what else was said meanwhile, such as how a run ended.
class QAbstractSlider;

void PaceValueEvents(QAbstractSlider* Slider, int PaceMs);
