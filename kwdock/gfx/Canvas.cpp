/*
 * Draws shapes, text and pictures on the surface behind a device context. Each drawing call
 * fetches the context through Context, which may first have CreateHandle supply one, and draws
 * nothing without it; a Painter made for that call then writes the pixels. Pen, brush and font
 * colours become pixels at the moment of drawing, so a system colour follows its present value.
 * LineTo and the text calls share penPos_, which says where the next line starts.
 */
#include "kwdock/gfx/Canvas.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/FontEngine.h"
#include "kwdock/gfx/Graphic.h"
#include "kwdock/gfx/Painter.h"

namespace kw {

const TClassInfo& TCanvas::StaticClass() {
    return DescribeClass<TCanvas>("TCanvas", TPersistent::StaticClass(), [](auto&) {});
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(HDC dc) : dc_(dc) {}

TCanvas::TCanvas(Surface& surface) : dc_(CreateSurfaceDC(&surface)), ownsDC_(true) {}

TCanvas::~TCanvas() {
    ReleaseOwnDC();
}

// Deletes the context just when it was made here, then clears both fields, so a second call or the
// destructor finds nothing left to delete.
void TCanvas::ReleaseOwnDC() {
    if (ownsDC_ && dc_)
        DeleteDC(dc_);
    ownsDC_ = false;
    dc_ = 0;
}

HDC TCanvas::Handle() {
    // dc_ is private, so an override of CreateHandle hands its context over through SetHandle. The
    // base version does nothing, and 0 is then returned.
    if (!dc_)
        CreateHandle();
    return dc_;
}

void TCanvas::SetHandle(HDC dc) {
    // Without this return, setting the canvas's own handle again would delete that context and
    // then store the dead handle.
    if (dc == dc_)
        return;
    ReleaseOwnDC();
    dc_ = dc;
}

DeviceContext* TCanvas::Context() {
    const HDC dc = Handle();
    return dc ? GetDeviceContext(dc) : nullptr;
}

TRect TCanvas::ClipRect() {
    DeviceContext* dc = Context();
    return dc ? Painter(*dc).Clip() : TRect{};
}

void TCanvas::FillRect(const TRect& r) {
    DeviceContext* dc = Context();
    if (!dc || brush_.Style() == bsClear)
        return;
    Painter(*dc).Fill(r, ColorToPixel(brush_.Color()));
}

void TCanvas::FrameRect(const TRect& r) {
    DeviceContext* dc = Context();
    // Corners belong to two strips and are filled twice, which a plain fill allows. For {2, 2, 6,
    // 5} the strips are rows 2 and 4 and columns 2 and 5.
    if (!dc || IsRectEmpty(r) || brush_.Style() == bsClear)
        return;
    Painter p(*dc);
    const uint32_t c = ColorToPixel(brush_.Color());
    p.Fill({r.Left, r.Top, r.Right, r.Top + 1}, c);
    p.Fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
    p.Fill({r.Left, r.Top, r.Left + 1, r.Bottom}, c);
    p.Fill({r.Right - 1, r.Top, r.Right, r.Bottom}, c);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    DeviceContext* dc = Context();
    if (!dc)
        return;
    Painter p(*dc);
    if (brush_.Style() != bsClear)
        p.Fill({x1, y1, x2, y2}, ColorToPixel(brush_.Color()));
    if (pen_.Style() == psClear || x2 <= x1 || y2 <= y1)
        return;
    // The outline lies inside the rectangle: its rightmost column is x2 - 1.
    const uint32_t c = ColorToPixel(pen_.Color());
    const int w = pen_.Width();
    const TPenMode m = pen_.Mode();
    // A wide pen grows inwards, one ring per pixel of width, until the sides meet. For (0, 0, 5,
    // 4) and width 3, ring 0 spans columns 0 to 4 and rows 0 to 3, ring 1 columns 1 to 3 and rows
    // 1 to 2, and ring 2 fails the test 2 < 2.
    for (int ring = 0; ring < w && x1 + ring < x2 - ring && y1 + ring < y2 - ring; ++ring) {
        const int l = x1 + ring, t = y1 + ring, r = x2 - 1 - ring, b = y2 - 1 - ring;
        if (l == r || t == b) {
            // A ring one pixel thin: every pixel once, so an XOR pen stays reversible.
            for (int y = t; y <= b; ++y)
                for (int x = l; x <= r; ++x)
                    p.Apply(x, y, c, m);
            continue;
        }
        // A line leaves out its end point, so each side leaves its last corner to the next one.
        // Going round in this order draws each corner once, which an XOR pen needs.
        p.Line(l, t, r, t, c, m);
        p.Line(r, t, r, b, c, m);
        p.Line(r, b, l, b, c, m);
        p.Line(l, b, l, t, c, m);
    }
}

void TCanvas::LineTo(int x, int y) {
    DeviceContext* dc = Context();
    if (dc && pen_.Style() != psClear)
        Painter(*dc).Line(penPos_.X, penPos_.Y, x, y, ColorToPixel(pen_.Color()), pen_.Mode(),
                          pen_.Width());
    // Moves even with a clear pen or no context, so the next line starts in the right place.
    penPos_ = {x, y};
}

TColor TCanvas::Pixels(int x, int y) {
    DeviceContext* dc = Context();
    if (!dc)
        return -1;
    Painter p(*dc);
    return p.Visible(x, y) ? static_cast<TColor>(p.Get(x, y)) : -1;
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    if (DeviceContext* dc = Context())
        Painter(*dc).Set(x, y, ColorToPixel(color));
}

// Shared by TextOut and TextRect. It narrows the clip of the caller's Painter to the text box and
// does not widen it again, so text must be the last thing drawn with that Painter.
void TCanvas::DrawText(Painter& p, int x, int y, std::string_view text) {
    SizedFont& face = font_.Face();
    const std::u32string codes = DecodeUtf8(text);
    const int width = face.TextWidth(codes);
    const TRect box = Bounds(x, y, width, face.Height());
    if (brush_.Style() != bsClear)
        p.Fill(box, ColorToPixel(brush_.Color()));
    // Glyphs that reach past the measured box (accents, overhangs) are cut at it.
    p.IntersectClip(box);
    const uint32_t color = ColorToPixel(font_.Color());
    const int baseline = y + face.Ascent();
    DrawGlyphs(p, x, y, codes, color);
    // A twelfth of the em, but at least one pixel: 11 gives 1, 24 gives 2.
    const int thickness = std::max(1, face.EmPixels() / 12);
    if (font_.Style().Contains(fsUnderline)) {
        // Pulled up when needed, as the clip would cut a line below the box. With y 0, ascent 10,
        // height 12 and thickness 2 it starts at row 10 instead of 11.
        const int uy = std::min(baseline + 1, box.Bottom - thickness);
        p.Fill({x, uy, x + width, uy + thickness}, color);
    }
    if (font_.Style().Contains(fsStrikeOut)) {
        const int sy = baseline - face.Ascent() * 3 / 10;
        p.Fill({x, sy, x + width, sy + thickness}, color);
    }
    penPos_ = {x + width, y};
}

// On a surface of a device scale the glyphs are rendered at that many times the font's size,
// on device pixels, each at the place the logical size gives it, so that text keeps the
// box and the layout that the logical size measured.
void TCanvas::DrawGlyphs(Painter& p, int x, int y, std::u32string_view codes, uint32_t color) {
    const int k = p.Scale();
    SizedFont& logical = font_.Face();
    SizedFont& face = font_.FaceAt(k);
    const int baseline = y * k + face.Ascent();
    int pen = x;
    for (char32_t c : codes) {
        const Glyph& g = face.GlyphFor(c);
        // The pen advances in logical pixels by the unscaled face. At k = 2, after a start at 10
        // and an advance of 7, the second glyph is placed from device column 34, whatever advance
        // the larger face has.
        const int advance = k == 1 ? g.advance : logical.GlyphFor(c).advance;
        const int gx = pen * k + g.left, gy = baseline - g.top;
        for (int row = 0; row < g.rows; ++row) {
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(row) * g.width;
            for (int col = 0; col < g.width; ++col) {
                if (!cov[col])
                    continue;
                // Blend takes logical coordinates and BlendDevice device ones; at scale 1 the two
                // grids coincide.
                if (k == 1)
                    p.Blend(gx + col, gy + row, color, cov[col]);
                else
                    p.BlendDevice(gx + col, gy + row, color, cov[col]);
            }
        }
        pen += advance;
    }
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    DeviceContext* dc = Context();
    if (!dc)
        return;
    Painter p(*dc);
    DrawText(p, x, y, text);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
    DeviceContext* dc = Context();
    if (!dc)
        return;
    Painter p(*dc);
    // Clipped before the fill and the text, so DrawText can only narrow the area further and its
    // own box fill stays inside r.
    p.IntersectClip(r);
    if (brush_.Style() != bsClear)
        p.Fill(r, ColorToPixel(brush_.Color()));
    DrawText(p, x, y, text);
}

int TCanvas::TextWidth(std::string_view text) const {
    return font_.Face().TextWidth(DecodeUtf8(text));
}

int TCanvas::TextHeight(std::string_view) const {
    return font_.Face().Height();
}

TSize TCanvas::TextExtent(std::string_view text) const {
    return {TextWidth(text), TextHeight(text)};
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    if (!graphic.Empty())
        graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
    if (!graphic.Empty())
        graphic.Draw(*this, r);
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source,
                        TColor color) {
    DeviceContext* dc = Context();
    if (!dc || bitmap.Empty())
        return;
    Painter p(*dc);
    // Copying a bitmap onto itself must read the pixels as they were.
    const Surface copy = p.Target() == &bitmap.Pixels() ? bitmap.Pixels() : Surface();
    // A reference, so the pixels are copied only when source and target are the same surface.
    const Surface& src = p.Target() == &bitmap.Pixels() ? copy : bitmap.Pixels();
    const uint32_t key = ColorToPixel(color);
    const bool clear = brush_.Style() == bsClear;
    const uint32_t fill = ColorToPixel(brush_.Color());
    ForEachScaled(dest, source, p.Clip(), src.Bounds(), [&](int dx, int dy, int sx, int sy) {
        // The top byte is dropped because key has none; a pixel with bits there would otherwise
        // not match.
        const uint32_t px = src.Pixel(sx, sy) & 0xFFFFFF;
        if (px != key)
            p.Set(dx, dy, px);
        else if (!clear)
            p.Set(dx, dy, fill);
    });
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& canvas, const TRect& source) {
    DeviceContext* dc = Context();
    DeviceContext* from = canvas.Context();
    if (!dc || !from || !from->surface)
        return;
    Painter p(*dc);
    Painter src(*from);
    // Read everything first: the two canvases may share a surface.
    TRect readable;
    // Only the part inside the other canvas's clip is read. The copy starts at readable's corner,
    // hence the subtraction below, while the scaling still uses the whole source so that cutting
    // it does not stretch the rest.
    if (!IntersectRect(readable, source, src.Clip()))
        return;
    Surface copy(readable.Width(), readable.Height());
    for (int y = readable.Top; y < readable.Bottom; ++y)
        for (int x = readable.Left; x < readable.Right; ++x)
            copy.SetPixel(x - readable.Left, y - readable.Top, src.Get(x, y));
    ForEachScaled(dest, source, p.Clip(), readable, [&](int dx, int dy, int sx, int sy) {
        p.Set(dx, dy, copy.Pixel(sx - readable.Left, sy - readable.Top));
    });
}

} // namespace kw
