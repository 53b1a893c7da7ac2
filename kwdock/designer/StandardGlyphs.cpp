/*
 * Paints a 24 by 24 picture for standard control classes and registers it as the class's glyph. A
 * table maps class descriptions to painting functions, and the registering loop looks a class up,
 * prepares a fresh bitmap and lets the painter draw over it. The painters share small helpers for
 * fills, lines, buttons, ticks and discs. Pen and brush colours stay changed after a helper
 * returns, so drawing code sets its colour first, and shapes drawn later cover earlier ones.
 */
#include "kwdock/designer/StandardGlyphs.h"

#include "kwdock/controls/BitBtn.h"
#include "kwdock/controls/Button.h"
#include "kwdock/controls/CheckBox.h"
#include "kwdock/controls/ComboBox.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/GroupBox.h"
#include "kwdock/controls/Image.h"
#include "kwdock/controls/LabeledEdit.h"
#include "kwdock/controls/Memo.h"
#include "kwdock/controls/PageControl.h"
#include "kwdock/controls/RadioGroup.h"
#include "kwdock/controls/Shapes.h"
#include "kwdock/controls/Splitter.h"
#include "kwdock/controls/StaticText.h"
#include "kwdock/controls/TrackBar.h"
#include "kwdock/controls/UpDown.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Frame3D.h"

#include <functional>
#include <map>

namespace kw {

namespace {

using Painter = std::function<void(TCanvas&)>;

// Leaves the brush in the given colour. Right and bottom are exclusive, so Rect(0, 0, 24, 24)
// covers the whole glyph.
void Fill(TCanvas& c, TColor color, TRect r) {
    c.Brush().SetColor(color);
    c.FillRect(r);
}

// Coordinates follow the GDI rule that the end point is not drawn: from x 7 to 17 the line covers
// 7 to 16.
void Line(TCanvas& c, TColor color, int x1, int y1, int x2, int y2) {
    c.Pen().SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// Frame3D shrinks the rectangle it is given, so the second call draws just inside the first.
// Because r is passed by value, the caller's rectangle keeps its size.
void RaisedButton(TCanvas& c, TRect r) {
    Fill(c, clBtnFace, r);
    Frame3D(c, r, clBtnHighlight, clWindowFrame, 1);
    Frame3D(c, r, clBtnFace, clBtnShadow, 1);
}

// Built from seven upright strokes, three pixels tall: three step down, three step up and one ends
// the long arm. With x 5 and y 10 it covers columns 5 to 11 and rows 9 to 14.
void Tick(TCanvas& c, int x, int y, TColor color) {
    for (int i = 0; i < 3; ++i) {
        Line(c, color, x + i, y + i, x + i, y + i + 3);
        Line(c, color, x + 3 + i, y + 2 - i, x + 3 + i, y + 5 - i);
    }
    Line(c, color, x + 6, y - 1, x + 6, y + 2);
}

// Tests pixels against the circle without smoothing. Radius 1 gives a plus of five pixels, and
// radius 2 gives thirteen. Rings are made by drawing a smaller disc over a larger one.
void Disc(TCanvas& c, int cx, int cy, int radius, TColor color) {
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius)
                c.SetPixels(cx + x, cy + y, color);
}

// Built on the first call and kept. Keys are the addresses of class descriptions, so a lookup
// finds the exact class and does not fall back to an ancestor.
const std::map<const TClassInfo*, Painter>& Painters() {
    static const std::map<const TClassInfo*, Painter> painters = {
        {&TButton::StaticClass(),
         [](TCanvas& c) {
             RaisedButton(c, Rect(1, 5, 23, 19));
             Line(c, clWindowText, 7, 12, 17, 12);
         }},
        {&TBitBtn::StaticClass(),
         [](TCanvas& c) {
             RaisedButton(c, Rect(1, 5, 23, 19));
             Tick(c, 4, 10, clGreen);
             Line(c, clWindowText, 13, 12, 20, 12);
         }},
        {&TCheckBox::StaticClass(),
         [](TCanvas& c) {
             // The two frames shrink the box from 13 pixels a side to 9, so the fill below colours
             // just the inside and the tick fits within it.
             TRect box = Rect(2, 6, 15, 19);
             Frame3D(c, box, clBtnShadow, clBtnHighlight, 1);
             Frame3D(c, box, cl3DDkShadow, cl3DLight, 1);
             Fill(c, clWindow, box);
             Tick(c, 5, 10, clWindowText);
             Line(c, clWindowText, 17, 12, 23, 12);
         }},
        {&TRadioButton::StaticClass(),
         [](TCanvas& c) {
             Disc(c, 8, 12, 6, clBtnShadow);
             // Shifted one pixel right and down, this disc leaves the shadow visible at the upper
             // left and shows light at the lower right, which makes the ring look sunken.
             Disc(c, 9, 13, 5, clBtnHighlight);
             Disc(c, 8, 12, 4, clWindow);
             Disc(c, 8, 12, 2, clWindowText);
             Line(c, clWindowText, 17, 12, 23, 12);
         }},
        {&TGroupBox::StaticClass(),
         [](TCanvas& c) {
             // The light frame goes first, one pixel right and down of the dark one, so the pair
             // reads as an etched line.
             c.Brush().SetColor(clBtnHighlight);
             c.FrameRect(Rect(2, 6, 23, 23));
             c.Brush().SetColor(clBtnShadow);
             c.FrameRect(Rect(1, 5, 22, 22));
             // Clears both frame lines, at rows 5 and 6, to make a gap for the caption stroke.
             Fill(c, clBtnFace, Rect(4, 2, 14, 9));
             Line(c, clWindowText, 5, 5, 13, 5);
         }},
        {&TStaticText::StaticClass(),
         [](TCanvas& c) {
             TRect r = Rect(1, 5, 23, 19);
             Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
             Line(c, clWindowText, 5, 9, 5, 15);
             Line(c, clWindowText, 5, 9, 11, 9);
             Line(c, clWindowText, 8, 9, 8, 15);
             Line(c, clWindowText, 13, 12, 20, 12);
         }},
        {&TMemo::StaticClass(),
         [](TCanvas& c) {
             TRect r = Rect(1, 2, 23, 22);
             Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
             Fill(c, clWindow, r);
             // Rows are 6, 9, 12, 15 and 18; the odd ones end sooner, giving a ragged right edge
             // like real text.
             for (int y = 6; y < 19; y += 3)
                 Line(c, clWindowText, 4, y, y % 2 ? 15 : 19, y);
         }},
        {&TLabeledEdit::StaticClass(),
         [](TCanvas& c) {
             Line(c, clWindowText, 2, 4, 10, 4);
             Line(c, clWindowText, 2, 6, 7, 6);
             TRect r = Rect(1, 10, 23, 21);
             Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
             Fill(c, clWindow, r);
             Line(c, clWindowText, 4, 12, 4, 18);
         }},
        {&TPageControl::StaticClass(),
         [](TCanvas& c) {
             TRect page = Rect(1, 7, 23, 22);
             Frame3D(c, page, clBtnHighlight, cl3DDkShadow, 1);
             // Reaches one row past the page's top edge at row 7, wiping it under the tab so that
             // tab and page join.
             Fill(c, clBtnFace, Rect(2, 3, 10, 8));
             Line(c, clBtnHighlight, 2, 8, 2, 3);
             Line(c, clBtnHighlight, 2, 3, 9, 3);
             Line(c, cl3DDkShadow, 9, 3, 9, 8);
             Line(c, clBtnShadow, 11, 5, 18, 5);
             Line(c, clBtnShadow, 18, 5, 18, 7);
         }},
        {&TComboBox::StaticClass(),
         [](TCanvas& c) {
             TRect r = Rect(1, 6, 23, 18);
             Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
             Fill(c, clWindow, r);
             Line(c, clWindowText, 3, 11, 11, 11);
             // Fits flush against the inside of the frame, which has shrunk to (2, 7, 22, 17) by
             // now.
             RaisedButton(c, Rect(14, 7, 22, 17));
             Line(c, clBtnText, 16, 11, 20, 11);
             Line(c, clBtnText, 17, 12, 19, 12);
         }},
        {&TRadioGroup::StaticClass(),
         [](TCanvas& c) {
             c.Brush().SetColor(clBtnHighlight);
             c.FrameRect(Rect(2, 4, 23, 23));
             c.Brush().SetColor(clBtnShadow);
             c.FrameRect(Rect(1, 3, 22, 22));
             // Gives two buttons, at rows 9 and 15. The dot set after the loop marks the first as
             // chosen.
             for (int y = 9; y < 20; y += 6) {
                 Disc(c, 6, y, 2, clBtnShadow);
                 Disc(c, 6, y, 1, clWindow);
                 Line(c, clWindowText, 10, y, 18, y);
             }
             c.SetPixels(6, 9, clWindowText);
         }},
        {&TUpDown::StaticClass(),
         [](TCanvas& c) {
             RaisedButton(c, Rect(6, 1, 18, 12));
             RaisedButton(c, Rect(6, 12, 18, 23));
             // The rows are 1, 3 and 5 pixels wide. The upper arrow grows downwards from row 5 and
             // the lower one grows upwards from row 18.
             for (int i = 0; i < 3; ++i) {
                 Line(c, clBtnText, 12 - i, 5 + i, 13 + i, 5 + i);
                 Line(c, clBtnText, 12 - i, 18 - i, 13 + i, 18 - i);
             }
         }},
        {&TSplitter::StaticClass(),
         [](TCanvas& c) {
             Fill(c, clWindow, Rect(1, 3, 10, 21));
             Fill(c, clWindow, Rect(14, 3, 23, 21));
             Line(c, clBtnHighlight, 11, 3, 11, 21);
             Line(c, clBtnShadow, 13, 3, 13, 21);
             // Drawn after the bars so that the double arrow crosses them.
             Line(c, clWindowText, 4, 12, 20, 12);
             Line(c, clWindowText, 5, 11, 5, 14);
             Line(c, clWindowText, 19, 11, 19, 14);
         }},
        {&TTrackBar::StaticClass(),
         [](TCanvas& c) {
             TRect channel = Rect(2, 10, 22, 14);
             Frame3D(c, channel, clBtnShadow, clBtnHighlight, 1);
             RaisedButton(c, Rect(8, 5, 14, 19));
             for (int x = 3; x < 22; x += 4)
                 Line(c, clWindowText, x, 20, x, 23);
         }},
        {&TProgressBar::StaticClass(),
         [](TCanvas& c) {
             TRect r = Rect(1, 8, 23, 17);
             Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
             // Blocks start at 2, 6, 10 and 14, three pixels wide with a gap of one, leaving the
             // right part of the bar unfilled.
             for (int x = 2; x < 15; x += 4)
                 Fill(c, clHighlight, Rect(x, 9, x + 3, 16));
         }},
        {&TImage::StaticClass(),
         [](TCanvas& c) {
             Fill(c, clAqua, Rect(2, 3, 22, 21));
             Disc(c, 16, 8, 2, clYellow);
             for (int x = 2; x < 22; ++x) {
                 // A parabola with its top at column 9: row 14 there, row 18 at column 2. At
                 // column 21 it would give 26, so the limit of 20 keeps at least one green pixel
                 // above the exclusive end at 21.
                 const int top = 14 + ((x - 9) * (x - 9)) / 12;
                 Line(c, clGreen, x, std::min(top, 20), x, 21);
             }
             c.Brush().SetColor(clGray);
             c.FrameRect(Rect(2, 3, 22, 21));
         }},
        {&TBevel::StaticClass(),
         [](TCanvas& c) {
             c.Brush().SetColor(clBtnHighlight);
             c.FrameRect(Rect(3, 4, 22, 21));
             c.Brush().SetColor(clBtnShadow);
             c.FrameRect(Rect(2, 3, 21, 20));
             Line(c, clBtnShadow, 6, 12, 18, 12);
             Line(c, clBtnHighlight, 6, 13, 18, 13);
         }},
        {&TShape::StaticClass(),
         [](TCanvas& c) {
             Fill(c, clBlack, Rect(11, 11, 22, 22));
             Fill(c, clBlue, Rect(12, 12, 21, 21));
             // Drawn after the square, so the circle overlaps its upper left corner.
             Disc(c, 8, 8, 6, clBlack);
             Disc(c, 8, 8, 5, clRed);
         }},
    };
    return painters;
}

} // namespace

void RegisterStandardControlGlyphs() {
    for (const TClassInfo* cls : StandardControlClasses()) {
        auto it = Painters().find(cls);
        // Classes without a painter are passed over without an error, and a glyph registered
        // earlier is kept rather than replaced.
        if (it == Painters().end() || ComponentGlyph(*cls))
            continue;
        TBitmap glyph(24, 24);
        TCanvas& c = glyph.Canvas();
        // The new bitmap is white, so the face colour is laid down first. No painter touches
        // column 0, so the bottom-left pixel, the source of the automatic transparent colour,
        // keeps it.
        Fill(c, clBtnFace, Rect(0, 0, 24, 24));
        it->second(c);
        RegisterComponentGlyph(*cls, glyph);
    }
}

} // namespace kw
