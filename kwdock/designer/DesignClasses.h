#pragma once
// What the designer knows of a class besides its properties: the glyph its palette
// button shows, and whether controls can be dropped into its instances.

#include "kwdock/core/Object.h"

#include <vector>

namespace kw {

class TBitmap;
class TControl;

// The glyph is copied; a later registration for the class replaces it.
void RegisterComponentGlyph(const TClassInfo& cls, const TBitmap& glyph);
void UnregisterComponentGlyph(const TClassInfo& cls);
// The glyph registered for exactly this class, or null.
const TBitmap* ComponentGlyph(const TClassInfo& cls);
std::vector<const TClassInfo*> GlyphClasses();
// The 24 x 24 glyph of classes without one: a framed box with a component's dot pattern.
const TBitmap& DefaultComponentGlyph();

// Instances of the class and its subclasses take child controls in the designer.
void RegisterContainerClass(const TClassInfo& cls);
void UnregisterContainerClass(const TClassInfo& cls);
std::vector<const TClassInfo*> ContainerClasses();
// A windowed control whose style has csAcceptsControls or whose class is a container.
bool AcceptsChildren(const TControl& control);

} // namespace kw
