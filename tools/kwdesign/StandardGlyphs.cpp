/*
 * Draws a small palette picture in code for each of seven control classes and registers it with
 * the designer. Each class has a lambda that paints on a fresh bitmap, using shared helpers for
 * frames, lines and arrows. Removal walks a separate class table, so that table and the
 * registrations must name the same classes.
 */
#include "tools/kwdesign/StandardGlyphs.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/controls/TabControl.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Frame3D.h"

#include <functional>

namespace kw {

namespace {

// The drawings below use fixed pixel coordinates, so a change here resizes the bitmap without
// scaling them.
constexpr int kSize = 24;

// The background is filled before draw runs, so a drawing paints only its own shape, and
// registration comes last, once the picture is complete.
void Register(const TClassInfo& cls, const std::function<void(TCanvas&)>& draw) {
    TBitmap glyph;
    glyph.SetSize(kSize, kSize);
    TCanvas& c = glyph.Canvas();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(Rect(0, 0, kSize, kSize));
    draw(c);
    RegisterComponentGlyph(cls, glyph);
}

void Raised(TCanvas& c, TRect r) {
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

void Sunken(TCanvas& c, TRect r, TColor fill) {
    // Frame3D shrinks r to the inside of the frame, so the fill below leaves the border intact.
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    c.Brush().SetColor(fill);
    c.FillRect(r);
}

void Line(TCanvas& c, int x1, int y1, int x2, int y2, TColor color) {
    c.Pen().SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// A small triangle, tip at (x, y), pointing left (dx = 1) or right (dx = -1).
void Arrow(TCanvas& c, int x, int y, int dx) {
    // Column i is 2 * i + 1 pixels high, as LineTo leaves out its end point: a tip at (3, 11) with
    // dx 1 gives heights 1, 3 and 5 at x 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        Line(c, x + dx * i, y - i, x + dx * i, y + i + 1, clBlack);
}

// The closing nullptr ends the loop in UnregisterStandardGlyphs, so it must stay last.
const TClassInfo* const* StandardClasses() {
    static const TClassInfo* const classes[] = {
        &TPanel::StaticClass(),      &TSpeedButton::StaticClass(),
        &TLabel::StaticClass(),      &TEdit::StaticClass(),
        &TListBox::StaticClass(),    &TScrollBar::StaticClass(),
        &TTabControl::StaticClass(), nullptr};
    return classes;
}

} // namespace

void UnregisterStandardGlyphs() {
    for (const TClassInfo* const* c = StandardClasses(); *c; ++c)
        UnregisterComponentGlyph(**c);
}

void RegisterStandardGlyphs() {
    Register(TPanel::StaticClass(), [](TCanvas& c) {
        Raised(c, Rect(2, 4, 22, 20));
        Line(c, 6, 12, 18, 12, clBtnShadow);
    });
    Register(TSpeedButton::StaticClass(), [](TCanvas& c) {
        TRect r = Rect(4, 5, 20, 19);
        Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(c, r, clBtnFace, clBtnShadow, 1);
        c.Brush().SetColor(clGreen);
        c.FillRect(Rect(9, 9, 15, 15));
    });
    Register(TLabel::StaticClass(), [](TCanvas& c) {
        // A capital A.
        for (int y = 4; y < 20; ++y) {
            // The legs spread one pixel every two rows: x 12 and 13 at y 4, x 5 and 20 at y 19.
            const int half = (y - 4) / 2;
            c.SetPixels(12 - half, y, clBlack);
            c.SetPixels(13 + half, y, clBlack);
        }
        Line(c, 9, 14, 17, 14, clBlack);
    });
    Register(TEdit::StaticClass(), [](TCanvas& c) {
        Sunken(c, Rect(1, 6, 23, 18), clWindow);
        Line(c, 4, 9, 4, 15, clBlack);
        Line(c, 6, 12, 14, 12, clGray);
    });
    Register(TListBox::StaticClass(), [](TCanvas& c) {
        Sunken(c, Rect(2, 2, 22, 22), clWindow);
        c.Brush().SetColor(clHighlight);
        c.FillRect(Rect(4, 9, 16, 13));
        for (int y : {6, 16, 19})
            Line(c, 5, y, 15, y, clGray);
        Raised(c, Rect(17, 3, 21, 21));
    });
    Register(TScrollBar::StaticClass(), [](TCanvas& c) {
        c.Brush().SetColor(clScrollBar);
        c.FillRect(Rect(1, 8, 23, 16));
        Raised(c, Rect(1, 8, 7, 16));
        Raised(c, Rect(17, 8, 23, 16));
        Raised(c, Rect(9, 8, 14, 16));
        Arrow(c, 3, 11, 1);
        Arrow(c, 20, 11, -1);
    });
    Register(TTabControl::StaticClass(), [](TCanvas& c) {
        Raised(c, Rect(2, 5, 11, 10));
        Raised(c, Rect(11, 7, 19, 10));
        // The page's top edge shares row 9 with the bottom of both tabs, so it is drawn after
        // them.
        TRect page = Rect(2, 9, 22, 21);
        Frame3D(c, page, clBtnHighlight, clBtnShadow, 1);
        Line(c, 3, 9, 10, 9, clBtnFace); // the front tab runs into its page
    });
}

} // namespace kw
