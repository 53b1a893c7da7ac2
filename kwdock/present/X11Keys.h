#pragma once
// Internal to the X11 presenters: the window system's virtual-key code for an X11 key.

#include "kwdock/win/Types.h"

namespace kw::x11 {

// The virtual key of an unshifted key symbol; 0 for keys the window system has no code for.
UINT VirtualKeyOf(unsigned long keysym);
// The virtual key of a key from what it carries unshifted and shifted: a letter or digit on
// either level (the digits of a French layout are shifted), else the unshifted sign's key.
UINT VirtualKeyOf(unsigned long unshifted, unsigned long shifted);

} // namespace kw::x11
