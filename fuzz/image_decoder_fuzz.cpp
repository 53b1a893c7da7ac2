// Feeds arbitrary bytes to one image decoder, chosen when built (KW_FUZZ_DECODER: png,
// bmp, ico or metafile). Every input must decode or fail with EInvalidGraphic (or, for a
// picture larger than a surface may be, EOutOfResources); a decoded image is consistent
// and, for the metafile, draws and writes back to what it read.

#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/BmpCodec.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/IcoCodec.h"
#include "kwdock/gfx/Metafile.h"
#include "kwdock/gfx/PngCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

using namespace kw;

namespace {

void Check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckImage(const RgbaImage& image) {
    const size_t pixels = static_cast<size_t>(image.pixels.Width()) * image.pixels.Height();
    Check(image.alpha.empty() || image.alpha.size() == pixels, "alpha does not match the pixels");
}

// Metafiles are written with plain RGB colours: a system colour, or stray bits above the
// blue byte, come back as the colour they stand for.
bool SamePicture(const std::vector<TMetafile::Record>& a, const std::vector<TMetafile::Record>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].bounds != b[i].bounds ||
            (ColorToRGB(a[i].color) & 0xFFFFFF) != (ColorToRGB(b[i].color) & 0xFFFFFF))
            return false;
    return true;
}

void Decode(std::span<const uint8_t> data) {
    constexpr std::string_view decoder = KW_FUZZ_DECODER;
    if constexpr (decoder == "png") {
        CheckImage(DecodePng(data));
    } else if constexpr (decoder == "bmp") {
        CheckImage(DecodeBmp(data));
        try {
            CheckImage(DecodeIconDib(data));
        } catch (const EInvalidGraphic&) {
        }
    } else if constexpr (decoder == "ico") {
        CheckImage(DecodeIco(data));
    } else {
        TMetafile m;
        m.LoadFromBytes(data);
        TBitmap target(40, 30);
        m.Draw(target.Canvas(), Rect(-5, 3, 37, 29));
        const std::vector<uint8_t> saved = m.SaveToBytes();
        TMetafile copy;
        copy.LoadFromBytes(saved);
        Check(copy.Width() == m.Width() && copy.Height() == m.Height() &&
                  SamePicture(copy.Records(), m.Records()),
              "a written metafile reads back differently");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Decode({data, size});
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfResources&) {
    }
    return 0;
}
