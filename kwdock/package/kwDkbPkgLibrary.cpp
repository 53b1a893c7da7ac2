// The entry point of kwDkbPkg built as a shared library: the package's Register, and
// what the designer shows of the bar (its palette glyph, its taking tools as children).

#include "kwdock/design/kwDkbReg.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/designer/PackageLibrary.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/runtime/kwDockBr.h"

namespace {

// A bar with three buttons and a grip, 24 x 24.
void DrawBarGlyph(kw::TBitmap& glyph) {
    using namespace kw;
    glyph.SetSize(24, 24);
    TCanvas& c = glyph.Canvas();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(Rect(0, 0, 24, 24));
    c.Brush().SetColor(clGray);
    c.FrameRect(Rect(1, 7, 23, 17));
    c.Brush().SetColor(clNavy);
    c.FillRect(Rect(3, 9, 4, 15));
    c.Brush().SetColor(clTeal);
    for (int x = 6; x < 21; x += 5)
        c.FillRect(Rect(x, 9, x + 4, 15));
}

} // namespace

extern "C" __attribute__((visibility("default"))) void KwRegisterPackage() {
    kw::Register();
    kw::TBitmap glyph;
    DrawBarGlyph(glyph);
    kw::RegisterComponentGlyph(kw::TkwDockBar::StaticClass(), glyph);
    kw::RegisterContainerClass(kw::TkwDockBar::StaticClass());
}
