#pragma once
// The component palette (named pages of classes the designer can drop on a form) and
// the registration of classes with the streaming system.

#include "kwdock/core/Object.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct TPalettePage {
    std::string Name;
    std::vector<const TClassInfo*> Classes; // in registration order, each once
};

// Puts the classes on the named page (made when first named) and makes them known to
// the streaming system. A palette class must be creatable (EComponentError otherwise);
// a class already on the page stays where it is.
void RegisterComponents(const std::string& page, std::initializer_list<const TClassInfo*> classes);
// Makes the classes known to the streaming system only; they get no palette entry.
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);

// The pages in the order they were first named.
const std::vector<TPalettePage>& PalettePages();
// Case-insensitive; nullptr when there is no such page.
const TPalettePage* FindPalettePage(std::string_view name);
// Whether the class is on any page of the palette.
bool OnPalette(const TClassInfo& cls);
// Empties the palette (the streaming registry keeps its classes).
void ClearPalette();
// Takes the class off every page; a page left empty goes too.
void RemoveFromPalette(const TClassInfo& cls);

} // namespace kw
