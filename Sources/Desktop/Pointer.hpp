#pragma once

#include "Desktop/Geometry.hpp"

namespace desktop::Pointer {

// Where the mouse pointer is on the whole desktop, in global points, over any program's windows.
Point location();

// The mouse buttons held down now anywhere on the desktop (not only over our own windows):
// bit 0 the left button, bit 1 the right, bit 2 the middle.
unsigned pressedButtons();
inline bool leftButtonHeld() { return (pressedButtons() & 1u) != 0; }

}  // namespace desktop::Pointer
