#pragma once
// The palette glyphs of the platform's own classes on the "Standard" page, each drawn to
// look like what it places.

namespace kw {

void RegisterStandardGlyphs();
void UnregisterStandardGlyphs();

} // namespace kw
