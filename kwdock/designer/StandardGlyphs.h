#pragma once
// The palette glyphs of the platform's standard controls, drawn in code.

namespace kw {

// Registers a glyph for each of StandardControlClasses() that has none yet.
void RegisterStandardControlGlyphs();

} // namespace kw
