#pragma once
// Internal to the X11 presenters: the window system's virtual-key code for an X11 key.

#include "kwdock/win/Types.h"

namespace kw::x11 {

// The virtual key of an unshifted key symbol; 0 for keys the window system has no code for.
UINT VirtualKeyOf(unsigned long keysym);

} // namespace kw::x11
