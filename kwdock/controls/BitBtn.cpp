/*
 * Extends the push button with a picture, taken from the button's own bitmap or, when that is
 * empty, from a strip drawn in code for its kind. Setting a kind also hands out caption, modal
 * result and roles, with more restraint while a form loads. Painting asks ShownGlyph for the strip
 * and its image count, lays glyph and caption out as one block, and falls back to the plain button
 * face when there is no picture. The name, caption, result and glyph tables are all indexed by the
 * kind's value, so a new kind must be added to each in the same order.
 */
#include "kwdock/controls/BitBtn.h"

#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"

#include <array>
#include <cmath>

namespace kw {

namespace {

const TEnumNames& BitBtnKindNames() {
    static const TEnumNames names{"TBitBtnKind",
                                  {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo",
                                   "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll"}};
    return names;
}

const TEnumNames& ButtonLayoutNames() {
    static const TEnumNames names{"TButtonLayout",
                                  {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};
    return names;
}

constexpr int kKindGlyph = 18;
constexpr TColor kGlyphField = clFuchsia; // drawn transparent: the bottom-left pixel's colour

// Small pictures of the kinds, drawn in code: an enabled image and a disabled one.
void DrawKindImage(TCanvas& c, TBitBtnKind kind, int x0, bool disabled) {
    auto ink = [&](TColor color) { return disabled ? clBtnShadow : color; };
    auto dot = [&](int x, int y, TColor color) { c.SetPixels(x0 + x, y, ink(color)); };
    auto thick = [&](int x, int y, TColor color) {
        dot(x, y, color);
        dot(x + 1, y, color);
        dot(x, y + 1, color);
        dot(x + 1, y + 1, color);
    };
    switch (kind) {
    case bkOK:
    case bkYes:
    case bkAll:
        // The kind for all gets two ticks, shifted by -2 and 3 pixels; the others get one tick
        // with no shift.
        for (int pass = 0; pass < (kind == bkAll ? 2 : 1); ++pass) {
            const int dx = pass * 5 - (kind == bkAll ? 2 : 0);
            for (int i = 0; i < 4; ++i)
                thick(3 + dx + i, 8 + i, clGreen);
            for (int i = 0; i < 8; ++i)
                thick(7 + dx + i, 11 - i - (i > 0 ? 1 : 0), clGreen);
        }
        break;
    case bkCancel:
    case bkAbort:
        for (int i = 0; i < 11; ++i) {
            thick(3 + i, 3 + i, clRed);
            thick(13 - i, 3 + i, clRed);
        }
        break;
    case bkNo:
    case bkRetry:
        // Goes round in steps of 5 degrees, 72 to the circle. As y grows downwards the path runs
        // clockwise from the right, so stopping after step 54 (270 degrees) leaves the upper right
        // quarter open for the arrowhead.
        for (int a = 0; a < 72; ++a) {
            if (kind == bkRetry && a > 54)
                break;
            const double t = a * 3.14159265358979 / 36;
            thick(8 + static_cast<int>(std::lround(6 * std::cos(t))),
                  8 + static_cast<int>(std::lround(6 * std::sin(t))),
                  kind == bkNo ? clRed : clGreen);
        }
        if (kind == bkNo)
            for (int i = 0; i < 9; ++i)
                thick(4 + i, 4 + i, clRed);
        else
            for (int i = 0; i < 4; ++i) {
                thick(14 - i, 6 - i, clGreen);
                thick(14 - i, 6 + i - 4, clGreen);
            }
        break;
    case bkHelp:
        c.SetFont(TFont());
        c.Font().SetName("Arial");
        c.Font().SetHeight(-16);
        c.Font().SetStyle({fsBold});
        c.Font().SetColor(ink(clNavy));
        // A clear brush keeps the text from painting a box over the transparent field; the solid
        // style is put back for later drawing.
        c.Brush().SetStyle(bsClear);
        c.TextOut(x0 + 4, 0, "?");
        c.Brush().SetStyle(bsSolid);
        break;
    case bkClose:
        c.Brush().SetColor(ink(clMaroon));
        c.FrameRect(Rect(x0 + 4, 1, x0 + 14, 17));
        c.FillRect(Rect(x0 + 5, 2, x0 + 10, 16));
        dot(11, 9, clYellow);
        break;
    case bkIgnore:
        for (int i = 0; i < 6; ++i) {
            thick(8, 2 + i * 2, clNavy);
        }
        thick(8, 15, clNavy);
        break;
    case bkCustom:
        break;
    }
}

const TBitmap& KindGlyph(TBitBtnKind kind) {
    static std::array<std::unique_ptr<TBitmap>, 11> glyphs;
    auto& g = glyphs[static_cast<size_t>(kind)];
    // Drawn on first use and kept for later buttons of the same kind, so callers get a shared
    // bitmap they must not change.
    if (!g) {
        g = std::make_unique<TBitmap>(2 * kKindGlyph, kKindGlyph);
        TCanvas& c = g->Canvas();
        c.Brush().SetColor(kGlyphField);
        c.FillRect(Rect(0, 0, 2 * kKindGlyph, kKindGlyph));
        // The enabled image goes in the left half and the disabled one in the right, matching the
        // values of bsUp and bsDisabled that pick an image from the strip.
        DrawKindImage(c, kind, 0, false);
        DrawKindImage(c, kind, kKindGlyph, true);
    }
    return *g;
}

} // namespace

const TClassInfo& TBitBtn::StaticClass() {
    // The defaults given here repeat the initial values of the fields in the header; change the
    // two together.
    return DescribeClass<TBitBtn>("TBitBtn", TButton::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Object("Glyph", [](TBitBtn& s) -> TPersistent* { return s.Glyph(); });
        b.Enum("Kind", BitBtnKindNames(), &TBitBtn::Kind, &TBitBtn::SetKind)
            .Default(static_cast<int>(bkCustom));
        b.Enum("Layout", ButtonLayoutNames(), &TBitBtn::Layout, &TBitBtn::SetLayout)
            .Default(static_cast<int>(blGlyphLeft));
        b.Int("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
        b.Int("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1).Range(1, 4);
        b.Int("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
    });
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {
    // Repaints when the bitmap reports a change, including one made directly through Glyph().
    // SetGlyph relies on this and does not invalidate by itself.
    glyph_->OnChange = [this](TObject*) { Invalidate(); };
}

void TBitBtn::SetGlyph(const TBitmap* value) {
    glyph_->Assign(value);
}

// Shared by the integer setters: an unchanged value causes no repaint. Callers limit the value
// first, so asking for 9 images when 4 are set does nothing.
void TBitBtn::Changed(int& field, int value) {
    if (value == field)
        return;
    field = value;
    Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs value) {
    Changed(numGlyphs_, std::clamp(value, 1, 4));
}

void TBitBtn::SetMargin(int value) {
    // Any negative margin becomes -1, the one value that stands for centring.
    Changed(margin_, std::max(-1, value));
}

void TBitBtn::SetSpacing(int value) {
    Changed(spacing_, value);
}

void TBitBtn::SetLayout(TButtonLayout value) {
    if (value == layout_)
        return;
    layout_ = value;
    Invalidate();
}

std::string TBitBtn::KindCaption(TBitBtnKind kind) {
    // In the order of TBitBtnKind: bkYes has the value 4 and so gives "&Yes".
    static const char* const captions[] = {"",       "OK",    "Cancel", "&Help",   "&Yes", "&No",
                                           "&Close", "Abort", "&Retry", "&Ignore", "&All"};
    return captions[static_cast<size_t>(kind)];
}

TModalResult TBitBtn::KindModalResult(TBitBtnKind kind) {
    // Same order as the captions. bkClose has no result of its own because Click closes the form
    // instead.
    static constexpr TModalResult results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                               mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
    return results[static_cast<size_t>(kind)];
}

void TBitBtn::SetKind(TBitBtnKind value) {
    if (value == kind_)
        return;
    kind_ = value;
    // Going back to custom keeps the caption, result and roles the former kind gave.
    if (value == bkCustom) {
        Invalidate();
        return;
    }
    // A stored form leaves out what is the kind's own, and may hold its own caption or
    // result before the kind: those stay.
    const bool loading = Loading();
    if (!loading || Caption().empty())
        SetCaption(KindCaption(value));
    if (!loading || ModalResult() == mrNone)
        SetModalResult(KindModalResult(value));
    // While loading, the roles are left to the form's own Default and Cancel entries. Otherwise
    // both are assigned, so going from bkOK to bkCancel clears Default as well as setting Cancel.
    if (!loading) {
        SetDefault(value == bkOK || value == bkYes);
        SetCancel(value == bkCancel || value == bkNo);
    }
    Invalidate();
}

void TBitBtn::Click() {
    if (kind_ == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) {
            // The click handler may destroy the button, and perhaps the form with it. The token is
            // taken before the call, and the form is closed only if the button is still there.
            // Without a parent form this is an ordinary click.
            const auto alive = AliveToken();
            inherited::Click();
            if (*alive)
                form->Close();
            return;
        }
    }
    inherited::Click();
}

// When it returns null, numGlyphs is left as the caller set it. The button's NumGlyphs applies to
// its own bitmap only; a kind's strip has 2 images whatever that property says.
const TBitmap* TBitBtn::ShownGlyph(TNumGlyphs& numGlyphs) const {
    if (!glyph_->Empty()) {
        numGlyphs = numGlyphs_;
        return glyph_.get();
    }
    if (kind_ == bkCustom)
        return nullptr;
    numGlyphs = 2;
    return &KindGlyph(kind_);
}

void TBitBtn::PaintFace(TCanvas& c, const TRect& face, bool pressed) {
    TNumGlyphs n = 1;
    const TBitmap* glyph = ShownGlyph(n);
    if (!glyph) {
        inherited::PaintFace(c, face, pressed);
        return;
    }
    c.SetFont(*Font());
    const std::string shown = StripAccel(Caption());
    const TSize text = shown.empty() ? TSize{} : c.TextExtent(shown);
    const TSize image = GlyphImageSize(*glyph, n);
    // Without a caption the gap is dropped, so that a lone glyph is centred exactly.
    const int gap = text.cx > 0 ? spacing_ : 0;
    const bool across = layout_ == blGlyphLeft || layout_ == blGlyphRight;
    // The block of glyph and caption, placed by Margin along the layout's axis.
    const int along = across ? image.cx + gap + text.cx : image.cy + gap + text.cy;
    const int room = across ? face.Width() : face.Height();
    // With a room of 71, a glyph of 18, a gap of 4 and text of 30, the block is 52 long and starts
    // at 9. With the glyph on the left, the text then begins at 9 + 18 + 4 = 31. A block longer
    // than the room gives a negative start and overhangs both ends.
    const int start = margin_ < 0 ? (room - along) / 2 : margin_;
    const int shift = pressed ? 1 : 0;
    int gx = 0, gy = 0, tx = 0, ty = 0;
    if (across) {
        gy = face.Top + (face.Height() - image.cy) / 2;
        ty = face.Top + (face.Height() - text.cy) / 2;
        if (layout_ == blGlyphLeft) {
            gx = face.Left + start;
            tx = gx + image.cx + gap;
        } else {
            // For right and bottom layouts the start is measured from the far edge, and the
            // caption is placed back from the glyph.
            gx = face.Right - start - image.cx;
            tx = gx - gap - text.cx;
        }
    } else {
        gx = face.Left + (face.Width() - image.cx) / 2;
        tx = face.Left + (face.Width() - text.cx) / 2;
        if (layout_ == blGlyphTop) {
            gy = face.Top + start;
            ty = gy + image.cy + gap;
        } else {
            gy = face.Bottom - start - image.cy;
            ty = gy - gap - text.cy;
        }
    }
    // Disabled wins over pressed. A kind's strip has no image for bsDown, so its first image is
    // drawn and the one pixel shift shows the press.
    const TButtonState state = !Enabled() ? TButtonState::bsDisabled
                               : pressed  ? TButtonState::bsDown
                                          : TButtonState::bsUp;
    DrawGlyphImage(c, *glyph, n, state, gx + shift, gy + shift);
    if (text.cx == 0)
        return;
    c.SetFont(*Font());
    c.Brush().SetStyle(bsClear);
    if (Enabled()) {
        DrawAccelText(c, tx + shift, ty + shift, Caption());
    } else {
        // The highlight copy goes first, one pixel down and right, so that the shadow copy covers
        // it where they overlap. The underline follows, since DrawAccelText takes its colour from
        // the font.
        c.Font().SetColor(clBtnHighlight);
        DrawAccelText(c, tx + 1, ty + 1, Caption());
        c.Font().SetColor(clBtnShadow);
        DrawAccelText(c, tx, ty, Caption());
    }
    c.Brush().SetStyle(bsSolid);
}

} // namespace kw
