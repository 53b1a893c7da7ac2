#pragma once
// The state dump: every component of every form (class, name, owner, parent, bounds,
// screen rectangle, visibility, published properties in stored-form text), every window
// (handle, control, rectangles, visibility, enabled state, styles, topmost, z-order,
// activation, caption state, window state), the capture, the cursor and the overlay.

#include "tools/Json.h"

#include <vector>

namespace kw {

class TComponent;

// The forms the Screen lists, in creation order, with each form's components (owned
// directly or through other components, forms excepted) after it.
std::vector<TComponent*> ComponentsOfForms();

TJson DumpState();

} // namespace kw
