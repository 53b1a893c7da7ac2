// Rendering: the bar's paint operation (frame and separators) and the background settings
// object with its painting.

#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/DrawIcon.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/gfx/Icon.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/runtime/kwDockBrLayoutCache.h"

namespace kw {

// --- Bar painting --------------------------------------------------------------------

void TkwDockBar::Paint() {
    // Painted from back to front: background, frame, separators, chevron, and the OnPaint handler
    // last, so that its drawing lies over the rest.
    TRect r = GetClientRect();
    PaintBackground(r);

    TDockBarStyle look = FStyle;
    // Only the frame uses the resolved look; PaintSeparators goes by FStyle, so kwdAuto draws no
    // separators.
    if (look == kwdAuto)
        look = NewStyleControls() ? kwdWin95 : kwdWin31;
    TCanvas& canvas = *Canvas();
    // A docked bar gets a frame in every style. A floating one gets a single raised line, and only
    // with the kwdWin31 look or when it is not sizeable and the old control style is in use.
    if (FDock != dkFloat) {
        if (look == kwdWin31) {
            Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
        } else {
            Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
        }
    } else if (look == kwdWin31 || (!FOptions.Contains(opSizeable) && !NewStyleControls())) {
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    }

    PaintSeparators();
    PaintChevron();
    FOnPaint(this);
}

void TkwDockBar::PaintSeparators() {
    if (FStyle != kwdWin97)
        return;
    // A separator is as long as the largest child across the bar and is centred on its space, so
    // all of them match even where the spaces differ in size.
    const int w = MaxChildWidth();
    const int h = MaxChildHeight();
    TCanvas& canvas = *Canvas();
    for (const detail::LayoutChild& c : Layout().Children()) {
        if (!c.space || !c.visible)
            continue;
        // Columns get horizontal lines; rows and floating bars get vertical ones.
        if (FDock == dkLeft || FDock == dkRight) {
            const int x0 = c.left + c.width / 2 - w / 2;
            const int y = c.top + c.height / 2;
            canvas.Pen().SetColor(clBtnShadow);
            canvas.MoveTo(x0, y - 1);
            canvas.LineTo(x0 + w, y - 1);
            canvas.Pen().SetColor(clBtnHighlight);
            canvas.MoveTo(x0, y);
            canvas.LineTo(x0 + w, y);
        } else {
            const int y0 = c.top + c.height / 2 - h / 2;
            // A space at left 40 and 8 wide gives x = 44: the shadow line goes to 43 and the
            // highlight to 44, which together look like a groove.
            const int x = c.left + c.width / 2;
            canvas.Pen().SetColor(clBtnShadow);
            canvas.MoveTo(x - 1, y0);
            canvas.LineTo(x - 1, y0 + h);
            canvas.Pen().SetColor(clBtnHighlight);
            canvas.MoveTo(x, y0);
            canvas.LineTo(x, y0 + h);
        }
    }
}

// --- Background ----------------------------------------------------------------------

namespace {

enum class PictureKind { None, Bitmap, Icon, Other };

// A graphic that is set but empty counts as None, the same as no graphic, so PaintBackground never
// asks it for a size.
PictureKind KindOf(const TPicture& picture) {
    const TGraphic* g = picture.Graphic();
    if (!g || g->Empty())
        return PictureKind::None;
    if (dynamic_cast<const TBitmap*>(g))
        return PictureKind::Bitmap;
    if (dynamic_cast<const TIcon*>(g))
        return PictureKind::Icon;
    return PictureKind::Other;
}

} // namespace

// The brush and font set here stay on the canvas for the painting that follows.
void TkwDockBar::PaintBackground(TRect r) {
    TCanvas& canvas = *Canvas();
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(bsSolid);
    canvas.SetFont(*Font());

    TPicture& picture = *FBackground->Picture();
    const TkwDockBackStyle style = FBackground->Style();
    if (style == kwdGradient) {
        // The end colour is taken from the bar at each paint, so the gradient follows a change of
        // Color without being told.
        FBackground->Gradient().SetEndColor(Color());
        FBackground->Gradient().PaintGradient(canvas, r);
        return;
    }
    // Lies under every picture style, and is the whole background when there is no picture or it
    // is neither a bitmap nor an icon.
    canvas.FillRect(r);
    if (style == kwdSolid)
        return;
    const PictureKind kind = KindOf(picture);
    if (kind == PictureKind::None || kind == PictureKind::Other)
        return;
    const int pw = picture.Width();
    const int ph = picture.Height();
    const TRect source = Rect(0, 0, pw, ph);

    switch (style) {
    case kwdPictureClip: {
        TRect d;
        // Centred at its own size: 40 in a width of 100 starts 30 in. A picture of 140 starts at
        // -20 and hangs over both sides equally, as nothing here cuts it to r.
        d.Left = r.Left + ((r.Right - r.Left) - pw) / 2;
        d.Top = r.Top + ((r.Bottom - r.Top) - ph) / 2;
        d.Right = d.Left + pw;
        d.Bottom = d.Top + ph;
        if (kind == PictureKind::Bitmap)
            canvas.BrushCopy(d, picture.Bitmap(), source, picture.Bitmap().TransparentColor());
        else
            canvas.Draw(d.Left, d.Top, picture.Icon());
        break;
    }
    case kwdPictureStretch:
        if (kind == PictureKind::Bitmap)
            canvas.BrushCopy(r, picture.Bitmap(), source, picture.Bitmap().TransparentColor());
        else
            DrawIconEx(canvas.Handle(), r.Left, r.Top, picture.Icon().Handle(), r.Right - r.Left,
                       r.Bottom - r.Top, 0, 0, DI_NORMAL);
        break;
    case kwdPicturePattern:
        // A graphic that reports no size would never advance the tiling: the fill stands.
        if (pw <= 0 || ph <= 0)
            break;
        // Tiles start at the top left corner and the last ones may reach past r: 32 wide tiles
        // over 100 start at 0, 32, 64 and 96 and end at 128.
        for (int x = r.Left; x < r.Right; x += pw)
            for (int y = r.Top; y < r.Bottom; y += ph) {
                if (kind == PictureKind::Bitmap)
                    canvas.BrushCopy(Rect(x, y, x + pw, y + ph), picture.Bitmap(), source,
                                     picture.Bitmap().TransparentColor());
                else
                    canvas.Draw(x, y, picture.Icon());
            }
        break;
    default:
        break;
    }
}

const TClassInfo& TkwDockBack::StaticClass() {
    return DescribeClass<TkwDockBack>("TkwDockBack", TPersistent::StaticClass(), [](auto& b) {
        b.Enum("Style", kDockBackStyleNames, &TkwDockBack::Style, &TkwDockBack::SetStyle);
        b.Object("Picture", [](TkwDockBack& o) -> TPersistent* { return o.Picture(); });
        // Published as one colour, the gradient's start; the end is no property, since painting
        // sets it.
        b.Color("Gradient", &TkwDockBack::GetGradient, &TkwDockBack::SetGradient);
    });
}

// The owner is kept as a plain pointer and used without a test by the setters, so it must not be
// null and must outlive their last call.
TkwDockBack::TkwDockBack(TControl* owner) : FOwner(owner) {
    FStyle = kwdSolid;
    FPicture = std::make_unique<TPicture>();
    FGradient = std::make_unique<TGradient>();
}

TkwDockBack::~TkwDockBack() {
    // Explicit resets fix the order, gradient before picture, whatever order the members are
    // declared in.
    FGradient.reset();
    FPicture.reset();
}

void TkwDockBack::SetStyle(TkwDockBackStyle value) {
    if (value == FStyle)
        return;
    FStyle = value;
    // Listeners run after the new style is stored but before the gradient's colours are reset, so
    // a handler sees the new style with the old colours.
    Changed();
    FOwner->Invalidate();
    FGradient->ResetColors();
}

// Null clears the picture. There is no test for an equal value, so each call notifies and
// repaints.
void TkwDockBack::SetPicture(const TPicture* value) {
    if (value)
        FPicture->Assign(value);
    else
        FPicture->SetGraphic(nullptr);
    Changed();
    FOwner->Invalidate();
}

TColor TkwDockBack::GetGradient() const {
    return FGradient->StartColor();
}

void TkwDockBack::SetGradient(TColor value) {
    if (value == FGradient->StartColor())
        return;
    FGradient->SetStartColor(value);
    FOwner->Invalidate();
}

void TkwDockBack::Assign(const TPersistent* source) {
    // A null source or one of another class fails the cast and is left to the inherited Assign.
    if (auto* other = dynamic_cast<const TkwDockBack*>(source)) {
        SetStyle(other->Style());
        FPicture->Assign(other->Picture());
        return;
    }
    inherited::Assign(source);
}

void TkwDockBack::Changed() {
    FOnChange(this);
}

} // namespace kw
