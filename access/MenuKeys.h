#pragma once
// Menus by keyboard, as the desktop expects, for captions that carry no
// accelerator mark (so nothing on screen changes):
// - Alt pressed and released alone focuses the menu bar: Left and Right move
//   along it, Down or Enter opens a menu, Esc leaves it. F10 opens the first
//   menu; Left and Right move to the next, Esc closes it.
// - Alt with a letter opens the top-level menu whose caption begins with it.
// - In an open menu, or on the focused menu bar, a letter goes to the item
//   whose caption begins with it: the only such item runs at once, several
//   take turns being highlighted and Enter runs the highlighted one.
// - Alt with a letter never reaches a text box as typing, in any window.
class QMenuBar;

void UseMenuKeys(QMenuBar* Bar);
