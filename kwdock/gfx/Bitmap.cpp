/*
 * Holds a picture as colour pixels with optional per-pixel alpha, and draws, resizes, copies,
 * loads and stores it. Loading and assigning end in SetImage, which replaces the contents in
 * place, brings the canvas clip up to date and reports the change. Both public drawing methods
 * lead to DrawKeyed, which copies whole rows when it can and otherwise goes pixel by pixel. Stored
 * property data is an image file behind a length, while file data has no such prefix.
 */
#include "kwdock/gfx/Bitmap.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/BmpCodec.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/Painter.h"
#include "kwdock/gfx/PngCodec.h"
#include "kwdock/win/PixelRuns.h"

#include <algorithm>
#include <string_view>

namespace kw {

const TClassInfo& TBitmap::StaticClass() {
    return DescribeClass<TBitmap>("TBitmap", TGraphic::StaticClass(), [](auto& b) {
        // An empty bitmap is left out of the stored form altogether.
        b.Binary("Data", &TBitmap::WriteData, &TBitmap::ReadData).Stored([](const TObject& o) {
            return !static_cast<const TBitmap&>(o).Empty();
        });
    });
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    image_.pixels = Surface(width, height, 0xFFFFFF);
}

TBitmap::~TBitmap() = default;

// A canvas made earlier keeps the clip of the old size, so this must follow every replacement or
// resizing of the pixels. It overwrites whatever clip the context had.
void TBitmap::SyncCanvasClip() {
    if (canvas_)
        if (DeviceContext* dc = canvas_->Context())
            dc->clip = image_.pixels.Bounds();
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    image_.pixels.Resize(width, height, 0xFFFFFF);
    // Alpha is indexed by row times width, so the old values would no longer line up with the
    // pixels. A resized bitmap is therefore opaque; a call with the current size returns earlier
    // and keeps its alpha.
    image_.alpha.clear();
    SyncCanvasClip();
    Changed();
}

TCanvas& TBitmap::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(image_.pixels);
    return *canvas_;
}

TColor TBitmap::TransparentColor() const {
    // A fixed colour is returned as stored. The automatic one is read from the pixels at each
    // call, so drawing over the bottom-left corner changes it.
    if (transparentMode_ == tmFixed)
        return transparentColor_;
    if (Empty())
        return clDefault;
    return static_cast<TColor>(image_.pixels.Pixel(0, Height() - 1) & 0xFFFFFF);
}

void TBitmap::SetTransparentColor(TColor color) {
    if (color == transparentColor_ && transparentMode_ == tmFixed)
        return;
    transparentColor_ = color;
    // Passing clDefault returns to the automatic colour.
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == transparentMode_)
        return;
    // With no colour set so far, the current corner colour is frozen. It has to be read before the
    // mode changes, since in fixed mode TransparentColor would just return the stored clNone.
    if (mode == tmFixed && transparentColor_ == clNone)
        transparentColor_ = TransparentColor();
    transparentMode_ = mode;
    Changed();
}

void TBitmap::SetTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& r) const {
    DrawKeyed(canvas, r, transparent_);
}

void TBitmap::DrawTransparent(TCanvas& canvas, const TRect& r) const {
    DrawKeyed(canvas, r, true);
}

void TBitmap::DrawKeyed(TCanvas& canvas, const TRect& r, bool keyed) const {
    DeviceContext* dc = canvas.Context();
    if (!dc || Empty())
        return;
    Painter p(*dc);
    // Drawing a bitmap onto its own canvas reads the pixels as they were.
    const Surface copy = p.Target() == &image_.pixels ? image_.pixels : Surface();
    const Surface& src = p.Target() == &image_.pixels ? copy : image_.pixels;
    const uint32_t key = ColorToPixel(TransparentColor());
    const bool blended = !image_.alpha.empty();
    // Row copying needs equal sizes, a scale of 1 and no alpha to blend.
    if (!blended && p.Scale() == 1 && r.Width() == src.Width() && r.Height() == src.Height()) {
        // Unscaled: whole rows, the transparent colour masking pixels out of each.
        TRect part;
        if (!IntersectRect(part, r, p.Clip()))
            return;
        const int count = part.Width();
        for (int dy = part.Top; dy < part.Bottom; ++dy) {
            // Skips the source pixels lost to clipping: with r.Left at -3 and the clip starting at
            // 0, each row is read from column 3.
            const uint32_t* from = src.Row(dy - r.Top) + (part.Left - r.Left);
            uint32_t* to = p.Span(part.Left, dy);
            if (keyed)
                CopyColorPixelsKeyed(to, from, static_cast<std::size_t>(count), key);
            else
                CopyColorPixels(to, from, static_cast<std::size_t>(count));
        }
        return;
    }
    ForEachScaled(r, src.Bounds(), p.Clip(), src.Bounds(), [&](int dx, int dy, int sx, int sy) {
        const uint32_t px = src.Pixel(sx, sy) & 0xFFFFFF;
        // The key is tested before alpha, so a pixel of the transparent colour is left out even
        // where its alpha is opaque.
        if (keyed && px == key)
            return;
        if (blended)
            p.Blend(dx, dy, px, image_.Alpha(sx, sy));
        else
            p.Set(dx, dy, px);
    });
}

void TBitmap::AssignArea(const TBitmap& source, const TRect& area) {
    TRect part;
    // Area (10, 10, 40, 40) of a 32 by 32 source gives 22 by 22 pixels; an area wholly outside
    // gives an empty bitmap.
    IntersectRect(part, area, Rect(0, 0, source.Width(), source.Height()));
    const int w = std::max(0, part.Width()), h = std::max(0, part.Height());
    // The result is built apart from image_, so the source may be this same bitmap.
    RgbaImage image;
    image.pixels = Surface(w, h);
    if (!source.image_.alpha.empty())
        image.alpha.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            image.pixels.SetPixel(x, y, source.image_.pixels.Pixel(part.Left + x, part.Top + y));
            if (!image.alpha.empty())
                image.alpha[static_cast<size_t>(y) * w + x] =
                    source.image_.Alpha(part.Left + x, part.Top + y);
        }
    // Set before SetImage, so that whoever hears of the change sees the new settings together with
    // the new pixels.
    transparentColor_ = source.transparentColor_;
    transparentMode_ = source.transparentMode_;
    transparent_ = source.transparent_;
    SetImage(std::move(image));
}

void TBitmap::SetImage(RgbaImage image) {
    // Moves into the existing member rather than replacing it, because the canvas was made on
    // image_.pixels and goes on drawing there. Alpha must be empty or hold one value per pixel.
    image_.pixels = std::move(image.pixels);
    image_.alpha = std::move(image.alpha);
    SyncCanvasClip();
    Changed();
}

// Decoding finishes before SetImage is entered, so data that fails to decode leaves the present
// picture as it was.
void TBitmap::LoadFromBytes(std::span<const uint8_t> data) {
    if (LooksLikeBmp(data))
        SetImage(DecodeBmp(data));
    else if (LooksLikePng(data))
        SetImage(DecodePng(data));
    else
        throw EInvalidGraphic("Bitmap image is not valid: neither BMP nor PNG");
}

void TBitmap::ReadData(std::span<const uint8_t> data) {
    if (auto file = AfterLength(data)) {
        // A length of zero is how WriteData stores an empty bitmap, so it clears the picture and
        // is no error.
        if (file->empty())
            SetImage({});
        else
            LoadFromBytes(*file);
        return;
    }
    if (LooksLikeBmp(data) || LooksLikePng(data))
        return LoadFromBytes(data);
    // The project's older glyphs were pictures: the class name, then the file.
    constexpr std::string_view kOldName = "\x07TBitmap";
    // The size is checked first because the comparison reads all eight bytes of the name: a 7 for
    // its length, then seven letters. The file starts at byte 8.
    if (data.size() > kOldName.size() &&
        std::equal(kOldName.begin(), kOldName.end(), data.begin()) &&
        (LooksLikeBmp(data.subspan(kOldName.size())) ||
         LooksLikePng(data.subspan(kOldName.size()))))
        return LoadFromBytes(data.subspan(kOldName.size()));
    throw EInvalidGraphic("Bitmap data is not valid: a 4-byte length and a BMP file expected");
}

std::vector<uint8_t> TBitmap::WriteData() const {
    if (Empty())
        return WithLength({});
    return WithLength(EncodeBmp(image_));
}

std::vector<uint8_t> TBitmap::SaveToBytes() const {
    if (Empty())
        return {};
    // Transparency survives only in PNG; an opaque image keeps the simpler BMP.
    if (!image_.alpha.empty())
        return EncodePng(image_);
    return EncodeBmp(image_.pixels);
}

void TBitmap::Assign(const TPersistent* source) {
    if (!source) {
        // Clears just the image; the transparency settings stay.
        SetImage({});
        return;
    }
    const auto* bitmap = dynamic_cast<const TBitmap*>(source);
    if (!bitmap) {
        TGraphic::Assign(source);
        return;
    }
    if (bitmap == this)
        return;
    transparentColor_ = bitmap->transparentColor_;
    transparentMode_ = bitmap->transparentMode_;
    transparent_ = bitmap->transparent_;
    // The argument is taken by value, so the source keeps its own pixels and alpha.
    SetImage(bitmap->image_);
}

} // namespace kw
