/*
 * Keeps the palette as one ordered list of pages holding class pointers, which the lookups search
 * page by page. RegisterComponents checks its classes, passes them to the streaming registry
 * through RegisterClasses and then puts them on the page. Clearing and removing change this list
 * alone.
 */
#include "kwdock/designer/Palette.h"

#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"

#include <algorithm>

namespace kw {

namespace {

std::vector<TPalettePage>& Pages() {
    static std::vector<TPalettePage> pages;
    return pages;
}

TPalettePage& PageNamed(const std::string& name) {
    auto& pages = Pages();
    for (TPalettePage& p : pages)
        if (SameText(p.Name, name))
            return p;
    pages.push_back({name, {}});
    return pages.back();
}

} // namespace

void RegisterComponents(const std::string& page, std::initializer_list<const TClassInfo*> classes) {
    if (page.empty())
        throw EComponentError("A palette page needs a name");
    // The whole list is checked before anything is registered, so one refused class leaves both
    // the registry and the palette unchanged.
    for (const TClassInfo* cls : classes)
        if (!cls || !cls->Creatable())
            throw EComponentError("Class " + (cls ? cls->Name() : std::string("(none)")) +
                                  " cannot be created, so it cannot be on the palette");
    RegisterClasses(classes);
    TPalettePage& p = PageNamed(page);
    // Duplicates are looked for on this page alone, by address; the same class may stand on
    // several pages.
    for (const TClassInfo* cls : classes)
        if (std::find(p.Classes.begin(), p.Classes.end(), cls) == p.Classes.end())
            p.Classes.push_back(cls);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> classes) {
    for (const TClassInfo* cls : classes)
        if (cls)
            RegisterClass(*cls);
}

// A live reference: later registrations and removals show through it and may invalidate pointers
// to its pages.
const std::vector<TPalettePage>& PalettePages() {
    return Pages();
}

const TPalettePage* FindPalettePage(std::string_view name) {
    for (const TPalettePage& p : Pages())
        if (SameText(p.Name, name))
            return &p;
    return nullptr;
}

bool OnPalette(const TClassInfo& cls) {
    for (const TPalettePage& p : Pages())
        if (std::find(p.Classes.begin(), p.Classes.end(), &cls) != p.Classes.end())
            return true;
    return false;
}

void ClearPalette() {
    Pages().clear();
}

void RemoveFromPalette(const TClassInfo& cls) {
    for (TPalettePage& p : Pages())
        std::erase(p.Classes, &cls);
    // Runs after the class is gone from the pages, since it finds the ones to drop by their being
    // empty.
    std::erase_if(Pages(), [](const TPalettePage& p) { return p.Classes.empty(); });
}

} // namespace kw
