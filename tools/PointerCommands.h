#pragma once
// The script commands that drive the pointer and the clock, played the same way by the
// runner and the form designer's script mode.

#include "kwdock/core/Geometry.h"
#include "tools/Script.h"

namespace kw {

// Plays a pointer or clock command (move, down, up, click, dblclick, drag, wait); false for
// every other command, which is left to the caller.
bool PlayPointerCommand(const TScriptCommand& command);

// Presses the left button at a screen point.
void PressAt(int x, int y);
// Presses at `from`, moves by (dx, dy) in `steps` even steps (each point kept to the range
// of mouse messages), releases.
void DragFrom(TPoint from, int dx, int dy, int steps);

} // namespace kw
