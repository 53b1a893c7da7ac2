// A speed button draws an opaque glyph with its transparent colour (the bottom-left
// pixel's) left out, as glyphs from stored forms expect.

#include "ControlsTestSupport.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/win/Desktop.h"

namespace kw::test {
namespace {

TEST_F(ControlsTest, SpeedButtonLeavesTheGlyphsTransparentColourOut) {
    TForm* form = NewForm(100, 100, 200, 100);
    auto* button = new TSpeedButton(root.get());
    button->SetBounds(10, 10, 24, 24);
    button->SetParent(form);
    TBitmap glyph(8, 8);
    glyph.Canvas().Brush().SetColor(clFuchsia);
    glyph.Canvas().FillRect(Rect(0, 0, 8, 8));
    glyph.Canvas().Brush().SetColor(clNavy);
    glyph.Canvas().FillRect(Rect(2, 2, 6, 6));
    button->SetGlyph(&glyph);
    form->Show();
    ProcessPendingMessages();

    const TPoint origin = button->ClientToScreen({8, 8}); // the glyph's top-left, centred
    EXPECT_EQ(ScreenPixel(origin.X + 3, origin.Y + 3), ColorToPixel(clNavy));
    EXPECT_EQ(ScreenPixel(origin.X, origin.Y), ColorToPixel(clBtnFace));
    EXPECT_EQ(ScreenPixel(origin.X + 7, origin.Y + 7), ColorToPixel(clBtnFace));
}

} // namespace
} // namespace kw::test
