/*
 * Reads an icon file by collecting its directory, choosing one entry and decoding that image
 * alone; writes a file that holds a single 32-bit image. Entries are bounds-checked as they are
 * read, before the choice, so one bad entry rejects the file even if another image would have been
 * picked. The chosen bytes go to the PNG or the bitmap decoder by their own signature, not by the
 * directory's fields.
 */
#include "kwdock/gfx/IcoCodec.h"

#include "kwdock/gfx/BmpCodec.h"
#include "kwdock/gfx/ByteReader.h"
#include "kwdock/gfx/PngCodec.h"

namespace kw {

namespace {

struct Entry {
    int width;
    int height;
    int bpp;
    uint32_t size;
    uint32_t offset;
};

// Better for a 32 x 32 icon: that size first, then the larger, then more colours.
bool Better(const Entry& a, const Entry& b) {
    // A 32 x 32 image at 4 bits beats a 256 x 256 one at 32 bits; with no such image, 48 x 48
    // (2304 pixels) beats 16 x 16 (256) whatever the depth. Full ties compare false, so DecodeIco
    // keeps the earlier entry.
    const bool a32 = a.width == 32 && a.height == 32, b32 = b.width == 32 && b.height == 32;
    if (a32 != b32)
        return a32;
    if (a.width * a.height != b.width * b.height)
        return a.width * a.height > b.width * b.height;
    return a.bpp > b.bpp;
}

} // namespace

bool LooksLikeIco(std::span<const uint8_t> data) {
    return data.size() >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0;
}

RgbaImage DecodeIco(std::span<const uint8_t> data) {
    ByteReader in(data, "icon");
    if (in.U16() != 0 || in.U16() != 1)
        in.Fail("not an icon file");
    const int count = in.U16();
    if (count == 0)
        in.Fail("no images");
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry e{};
        e.width = in.U8();
        e.height = in.U8();
        in.Skip(4); // colour count, reserved, planes
        e.bpp = in.U16();
        e.size = in.U32();
        e.offset = in.U32();
        // A side is stored in one byte, so 256 is written as 0.
        if (e.width == 0)
            e.width = 256;
        if (e.height == 0)
            e.height = 256;
        // The offset is tested first so that the subtraction cannot wrap, whereas offset + size
        // could wrap in 32 bits. In a 1000-byte file, offset 900 with size 200 fails because 200 >
        // 100.
        if (e.offset > data.size() || e.size > data.size() - e.offset || e.size == 0)
            in.Fail("image " + std::to_string(i) + " lies outside the file");
        entries.push_back(e);
    }
    const Entry* best = &entries.front();
    for (const Entry& e : entries)
        if (Better(e, *best))
            best = &e;
    const auto bytes = data.subspan(best->offset, best->size);
    RgbaImage img = LooksLikePng(bytes) ? DecodePng(bytes) : DecodeIconDib(bytes);
    // No alpha means opaque; it is filled in because callers are promised one entry per pixel.
    if (img.alpha.empty())
        img.alpha.assign(static_cast<size_t>(img.pixels.Width()) * img.pixels.Height(), 255);
    return img;
}

std::vector<uint8_t> EncodeIco(const RgbaImage& image) {
    const std::vector<uint8_t> dib = EncodeIconDib(image);
    std::vector<uint8_t> out = {0, 0, 1, 0, 1, 0};
    const int w = image.pixels.Width(), h = image.pixels.Height();
    out.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));
    out.push_back(static_cast<uint8_t>(h >= 256 ? 0 : h));
    out.insert(out.end(), {0, 0, 1, 0, 32, 0});
    // The 6-byte header and one 16-byte entry put the image at byte 22.
    const uint32_t size = static_cast<uint32_t>(dib.size()), offset = 6 + 16;
    for (uint32_t v : {size, offset})
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

} // namespace kw
