// The palette a component's author can read: a glyph of its own for each class, its
// name in a hint when the pointer rests on the button, and in the status line while the
// class is picked.

#include "kwdesign/DesignerFixture.h"
#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/HintWindow.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/designer/Palette.h"
#include "kwdock/gfx/Bitmap.h"

#include <set>

namespace kw::test {
namespace {

using DesignerPaletteTest = DesignerTest;

// A glyph's pixels, row by row, to tell glyphs apart.
std::vector<TColor> Pixels(const TBitmap& b) {
    std::vector<TColor> pixels;
    TBitmap copy;
    copy.Assign(&b);
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x)
            pixels.push_back(copy.Canvas().Pixels(x, y));
    return pixels;
}

TEST_F(DesignerPaletteTest, EveryClassHasAGlyphOfItsOwn) {
    std::set<std::vector<TColor>> seen;
    int classes = 0;
    for (const TPalettePage& page : PalettePages())
        for (const TClassInfo* cls : page.Classes) {
            SCOPED_TRACE(cls->Name());
            const TBitmap* glyph = ComponentGlyph(*cls);
            ASSERT_NE(glyph, nullptr);
            EXPECT_TRUE(seen.insert(Pixels(*glyph)).second) << "the same glyph as another";
            ++classes;
        }
    EXPECT_GE(classes, 8);
}

TEST_F(DesignerPaletteTest, TheClassNameInAHintAndInTheStatusLine) {
    TSpeedButton* button = app->PaletteButton(*FindClass("TListBox"));
    ASSERT_NE(button, nullptr);
    const TPoint p = button->ClientToScreen({button->Width() / 2, button->Height() / 2});
    const std::string at = std::to_string(p.X) + " " + std::to_string(p.Y);
    Run("move " + at + "\nexpect-hint none\nwait " + std::to_string(kHintPause + 50) +
        "\nexpect-hint TListBox\n");
    // Picked, the class is named in the status line until it is placed.
    Run("click " + at +
        "\nexpect-hint none\nexpect-status TListBox: click on the form\n"
        "click 400 300\nexpect-selection ListBox1\nexpect-status none\n");
    // The bar's page too.
    Run("palette TkwDockBar\nexpect-status TkwDockBar\n");
}

} // namespace
} // namespace kw::test
