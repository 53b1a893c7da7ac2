/*
 * Holds two tables kept by class, one of palette glyphs and one of classes that accept children in
 * the designer. Glyph lookup is for the exact class and returns null when there is none, leaving
 * the caller to turn to DefaultComponentGlyph. Container lookup in AcceptsChildren also climbs the
 * parent classes.
 */
#include "kwdock/designer/DesignClasses.h"

#include "kwdock/controls/Controls.h"
#include "kwdock/gfx/Bitmap.h"

#include <algorithm>
#include <memory>

namespace kw {

namespace {

struct TGlyphEntry {
    const TClassInfo* Class;
    // Held by pointer, so the bitmap stays where it is when the vector grows and pointers from
    // ComponentGlyph survive later additions.
    std::unique_ptr<TBitmap> Glyph;
};

std::vector<TGlyphEntry>& Glyphs() {
    static std::vector<TGlyphEntry> glyphs;
    return glyphs;
}

std::vector<const TClassInfo*>& Containers() {
    static std::vector<const TClassInfo*> containers;
    return containers;
}

std::unique_ptr<TBitmap> MakeDefaultGlyph() {
    auto glyph = std::make_unique<TBitmap>(24, 24);
    TCanvas& c = glyph->Canvas();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(Rect(0, 0, 24, 24));
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(3, 3, 21, 21));
    c.Brush().SetColor(clGray);
    c.FrameRect(Rect(3, 3, 21, 21));
    c.Brush().SetColor(clNavy);
    // Dots start at 7, 12 and 17 in both directions, which makes nine of them inside the frame.
    for (int y = 7; y < 18; y += 5)
        for (int x = 7; x < 18; x += 5)
            c.FillRect(Rect(x, y, x + 2, y + 2));
    return glyph;
}

} // namespace

void RegisterComponentGlyph(const TClassInfo& cls, const TBitmap& glyph) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(&glyph);
    for (TGlyphEntry& e : Glyphs())
        if (e.Class == &cls) {
            e.Glyph = std::move(copy);
            return;
        }
    Glyphs().push_back({&cls, std::move(copy)});
}

void UnregisterComponentGlyph(const TClassInfo& cls) {
    std::erase_if(Glyphs(), [&cls](const TGlyphEntry& e) { return e.Class == &cls; });
}

// The table keeps ownership: the result is valid until the class's glyph is replaced or
// unregistered.
const TBitmap* ComponentGlyph(const TClassInfo& cls) {
    for (const TGlyphEntry& e : Glyphs())
        if (e.Class == &cls)
            return e.Glyph.get();
    return nullptr;
}

std::vector<const TClassInfo*> GlyphClasses() {
    std::vector<const TClassInfo*> classes;
    for (const TGlyphEntry& e : Glyphs())
        classes.push_back(e.Class);
    return classes;
}

const TBitmap& DefaultComponentGlyph() {
    static const std::unique_ptr<TBitmap> glyph = MakeDefaultGlyph();
    return *glyph;
}

void RegisterContainerClass(const TClassInfo& cls) {
    // Registering a class twice leaves one entry, and a single unregistration removes it.
    if (std::find(Containers().begin(), Containers().end(), &cls) == Containers().end())
        Containers().push_back(&cls);
}

void UnregisterContainerClass(const TClassInfo& cls) {
    std::erase(Containers(), &cls);
}

std::vector<const TClassInfo*> ContainerClasses() {
    return Containers();
}

bool AcceptsChildren(const TControl& control) {
    // Comes first because it overrides the rest: a control without a window takes no children even
    // if its class is registered as a container.
    if (!control.Is<TWinControl>())
        return false;
    if (control.ControlStyle().Contains(csAcceptsControls))
        return true;
    for (const TClassInfo* cls = &control.ClassType(); cls; cls = cls->Parent())
        if (std::find(Containers().begin(), Containers().end(), cls) != Containers().end())
            return true;
    return false;
}

} // namespace kw
