/*
 * Decodes BMP files and the bitmaps inside icons into pixels with optional alpha, and encodes both
 * forms. Each decoder runs ReadHeader, which checks the header and reads any palette, and then
 * ReadPixels, which takes rows from wherever the reader stands, so the position between the two
 * calls matters. Pixels in memory are 0x00BBGGRR with the top row first, while the files written
 * here put blue first and the bottom row first, hence the swaps on both sides. The checks count on
 * Fail not returning.
 */
#include "kwdock/gfx/BmpCodec.h"

#include "kwdock/gfx/ByteReader.h"
#include "kwdock/gfx/DecodeBudget.h"

#include <array>
#include <bit>

namespace kw {

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

struct DibHeader {
    int width = 0;
    int height = 0; // rows of the image (without an icon's mask)
    bool topDown = false;
    int bpp = 0;
    uint32_t compression = BI_RGB;
    std::array<uint32_t, 4> masks{}; // red, green, blue, alpha for 16 and 32 bits
    bool hasMasks = false;
    std::vector<uint32_t> palette; // 0x00BBGGRR
};

// Bytes in a row, rounded up to a multiple of four. Five pixels of 24 bits are 120 bits, which
// makes 16 bytes; three pixels of 1 bit still take 4.
size_t Stride(int width, int bpp) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32) * 4;
}

// Reads the header at the reader's position and the palette after it.
DibHeader ReadHeader(ByteReader& in, bool icon) {
    // Later seeks are counted from here, because in a BMP file the header does not start at byte
    // 0.
    const size_t start = in.Position();
    const uint32_t size = in.U32();
    DibHeader h;
    // Wider than the field it is read from, so that negating the lowest 32-bit value cannot
    // overflow.
    int64_t height = 0;
    uint32_t colorsUsed = 0;
    bool corePalette = false;
    // The short core header has 16-bit sizes, no compression field and palette entries of three
    // bytes instead of four.
    if (size == 12) {
        h.width = in.U16();
        height = in.U16();
        in.U16();
        h.bpp = in.U16();
        corePalette = true;
    } else if (size >= 40 && size <= 124) {
        h.width = in.I32();
        height = in.I32();
        if (in.U16() != 1)
            in.Fail("planes must be 1");
        h.bpp = in.U16();
        h.compression = in.U32();
        in.Skip(12); // image size and resolution
        colorsUsed = in.U32();
        in.U32();
        if (size >= 52 || h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
            // Masks follow inside a larger header, or right after a 40-byte one.
            const int count = h.compression == BI_ALPHABITFIELDS || size >= 56 ? 4 : 3;
            for (int i = 0; i < count; ++i)
                h.masks[i] = in.U32();
            // Masks found in a larger header without bit fields are not used to split 32-bit
            // colours, but the alpha mask among them still tells DecodeBmp whether the fourth byte
            // is alpha.
            h.hasMasks = h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS;
        }
        // Passes over whatever remains of a larger header, to where the palette would begin.
        in.Seek(start + size);
        // With a 40-byte header the masks lie beyond the stated size: three take 12 bytes, four
        // take 16.
        if (size == 40 && h.compression == BI_BITFIELDS)
            in.Seek(start + size + 12);
        if (size == 40 && h.compression == BI_ALPHABITFIELDS)
            in.Seek(start + size + 16);
    } else {
        in.Fail("unknown header size " + std::to_string(size));
    }
    if (h.compression != BI_RGB && h.compression != BI_BITFIELDS &&
        h.compression != BI_ALPHABITFIELDS)
        in.Fail("compression " + std::to_string(h.compression) + " is not supported");
    if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
        in.Fail(std::to_string(h.bpp) + " bits per pixel is not supported");
    if (h.hasMasks && h.bpp != 16 && h.bpp != 32)
        in.Fail("bit fields need 16 or 32 bits per pixel");
    // A negative height marks rows stored from the top down.
    if (height < 0) {
        h.topDown = true;
        height = -height;
    }
    if (icon) {
        // An icon's height counts the colour rows and the mask rows together, so 64 stands for an
        // icon 32 high.
        if (h.topDown || height % 2 != 0)
            in.Fail("icon image height must be twice the icon's");
        height /= 2;
    }
    // The sides are limited one by one and then as a 64-bit product, so everything sized from them
    // later starts from bounded, positive numbers.
    if (h.width <= 0 || height <= 0 || h.width > kMaxImageSide || height > kMaxImageSide ||
        int64_t{h.width} * height > kMaxImagePixels)
        in.Fail("bad size " + std::to_string(h.width) + " x " + std::to_string(height));
    h.height = static_cast<int>(height);

    if (h.bpp <= 8) {
        const uint32_t most = 1u << h.bpp;
        // Zero means a full palette, 16 colours at 4 bits. A shorter palette is accepted, so
        // ReadPixels has to check each index against its real size.
        const uint32_t count = colorsUsed == 0 ? most : colorsUsed;
        if (count > most)
            in.Fail("palette too large");
        h.palette.resize(count);
        for (auto& c : h.palette) {
            const uint8_t b = in.U8(), g = in.U8(), r = in.U8();
            if (!corePalette)
                in.U8();
            c = r | (g << 8) | (static_cast<uint32_t>(b) << 16);
        }
    } else if (!h.hasMasks && h.bpp == 16) {
        // Without masks of its own, a 16-bit pixel has five bits each for red, green and blue, and
        // the top bit is ignored.
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
        h.hasMasks = true;
    }
    return h;
}

// One channel of a masked pixel scaled to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    // A zero mask has to leave here: it has no lowest set bit to shift to, and the division below
    // would be by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t bits = mask >> shift;
    // Dividing by the channel's largest value makes full intensity come out as 255. With mask
    // 0x03E0 the largest is 31, so a channel of 16 becomes 16 * 255 / 31 = 131.
    return ((value & mask) >> shift) * 255 / bits;
}

// Decodes the colour rows at the reader's position.
RgbaImage ReadPixels(ByteReader& in, const DibHeader& h, bool keepAlpha) {
    // ReadHeader guarantees a width of at least 1, so the stride is at least 4 and can be divided
    // by.
    const size_t stride = Stride(h.width, h.bpp);
    // Rows are not compressed: a header claiming more than the data holds is cut short,
    // which is told before the image is allocated.
    if (in.Remaining() / stride < static_cast<size_t>(h.height))
        in.Fail("truncated: " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                " pixels claimed, " + std::to_string(in.Remaining()) + " bytes of them present");
    // Charged before the surface and the alpha values are allocated, so a refusal comes before the
    // memory is taken.
    ChargeDecodedPixels(int64_t{h.width} * h.height,
                        "Bitmap of " + std::to_string(h.width) + " x " + std::to_string(h.height));
    RgbaImage img{Surface(h.width, h.height), {}};
    std::vector<uint8_t> alpha(static_cast<size_t>(h.width) * h.height, 255);
    bool anyAlpha = false;
    for (int row = 0; row < h.height; ++row) {
        const auto line = in.Bytes(stride);
        // The first stored row of a bottom-up image is the last row of the picture.
        const int y = h.topDown ? row : h.height - 1 - row;
        uint32_t* out = img.pixels.Row(y);
        for (int x = 0; x < h.width; ++x) {
            uint32_t px = 0;
            uint32_t a = 255;
            if (h.bpp <= 8) {
                // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12,
                // which is byte 1 with a shift of 0, its low half; x = 2 takes the high half of
                // the same byte.
                const size_t bit = static_cast<size_t>(x) * h.bpp;
                const unsigned index =
                    (line[bit / 8] >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1);
                if (index >= h.palette.size())
                    in.Fail("colour index outside the palette");
                px = h.palette[index];
            } else if (h.bpp == 24) {
                const uint8_t* p = &line[static_cast<size_t>(x) * 3];
                px = p[2] | (p[1] << 8) | (static_cast<uint32_t>(p[0]) << 16);
            } else {
                const size_t n = static_cast<size_t>(h.bpp / 8);
                const uint8_t* p = &line[static_cast<size_t>(x) * n];
                uint32_t v = p[0] | (p[1] << 8);
                if (n == 4)
                    v |= (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
                if (h.hasMasks) {
                    px = Channel(v, h.masks[0]) | (Channel(v, h.masks[1]) << 8) |
                         (Channel(v, h.masks[2]) << 16);
                    // Without an alpha mask the pixel keeps the 255 set above.
                    if (h.masks[3])
                        a = Channel(v, h.masks[3]);
                } else {
                    // Red and blue change places: 0x80112233 gives the pixel 0x332211 and alpha
                    // 0x80.
                    px = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
                    a = v >> 24;
                }
                // Alpha counts only where the pixel really carries it. With bit fields but no
                // alpha mask, a is just the filled-in 255 and must not make the image look as if
                // it had transparency.
                if (keepAlpha && h.bpp == 32 && (h.masks[3] || !h.hasMasks))
                    anyAlpha = anyAlpha || a != 0;
            }
            out[x] = px;
            alpha[static_cast<size_t>(y) * h.width + x] = static_cast<uint8_t>(a);
        }
    }
    // A 32-bit image whose alpha bytes are all zero has no alpha: it is opaque.
    if (anyAlpha)
        img.alpha = std::move(alpha);
    return img;
}

} // namespace

// Looks at the two signature bytes only; the rest is checked while decoding.
bool LooksLikeBmp(std::span<const uint8_t> data) {
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

RgbaImage DecodeBmp(std::span<const uint8_t> data) {
    ByteReader in(data, "bitmap");
    if (!LooksLikeBmp(data))
        in.Fail("not a BMP file");
    // The signature, file size and reserved fields take 10 bytes, and the offset of the pixels
    // follows.
    in.Skip(10);
    const uint32_t offset = in.U32();
    const DibHeader h = ReadHeader(in, false);
    // Pixels may not begin inside the header or palette, but a gap after them is allowed.
    if (offset < in.Position() || offset > data.size())
        in.Fail("pixel data offset out of range");
    in.Seek(offset);
    // In a BMP file the fourth byte is taken as alpha only if the header names an alpha mask;
    // otherwise the image is opaque.
    RgbaImage img = ReadPixels(in, h, h.bpp == 32 && h.masks[3] != 0);
    return img;
}

RgbaImage DecodeIconDib(std::span<const uint8_t> data) {
    ByteReader in(data, "icon image");
    const DibHeader h = ReadHeader(in, true);
    // An icon has no pixel offset, so the rows are read straight after the palette. Any 32-bit
    // icon may carry alpha, with no mask needed to announce it.
    RgbaImage img = ReadPixels(in, h, h.bpp == 32);
    const bool hasAlpha = !img.alpha.empty();
    // Starts fully opaque so that the mask below can clear single pixels. An icon therefore comes
    // back with alpha in every case.
    if (!hasAlpha)
        img.alpha.assign(static_cast<size_t>(h.width) * h.height, 255);
    // The AND mask: one bit per pixel, set where the icon is transparent.
    const size_t stride = Stride(h.width, 1);
    for (int row = 0; row < h.height; ++row) {
        // Mask rows are read even when real alpha makes them irrelevant, so an icon needs its mask
        // data either way.
        const auto line = in.Bytes(stride);
        const int y = h.height - 1 - row;
        for (int x = 0; x < h.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            const bool transparent = (line[static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1;
            if (transparent && !hasAlpha)
                img.alpha[static_cast<size_t>(y) * h.width + x] = 0;
        }
    }
    return img;
}

namespace {

// Writes the low 16 bits, low byte first, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The height is written as a positive number, so callers must supply the rows from the bottom up.
// Icons pass twice their height to count the mask rows.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bpp, size_t imageSize) {
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bpp));
    Put32(out, BI_RGB);
    Put32(out, static_cast<uint32_t>(imageSize));
    Put32(out, 3780); // 96 dpi in pixels per metre
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
}

} // namespace

std::vector<uint8_t> EncodeBmp(const Surface& pixels) {
    const size_t stride = Stride(pixels.Width(), 24);
    const size_t imageSize = stride * pixels.Height();
    std::vector<uint8_t> out;
    // 14 bytes of file header and 40 of info header come before the pixels, which is also the
    // offset written below.
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(54 + imageSize));
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, pixels.Width(), pixels.Height(), 24, imageSize);
    for (int y = pixels.Height() - 1; y >= 0; --y) {
        const uint32_t* row = pixels.Row(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            out.push_back(static_cast<uint8_t>(row[x] >> 16));
            out.push_back(static_cast<uint8_t>(row[x] >> 8));
            out.push_back(static_cast<uint8_t>(row[x]));
        }
        // Pads the row to the stride: five pixels are 15 bytes and need one more.
        out.resize(out.size() + stride - static_cast<size_t>(pixels.Width()) * 3, 0);
    }
    return out;
}

namespace {

// 32-bit pixels as a DIB holds them: blue, green, red, alpha, the bottom row first.
void PutBgraRowsBottomUp(std::vector<uint8_t>& out, const RgbaImage& image) {
    // No padding is needed here, because rows of four-byte pixels are multiples of four already.
    for (int y = image.pixels.Height() - 1; y >= 0; --y)
        for (int x = 0; x < image.pixels.Width(); ++x) {
            const uint32_t px = image.pixels.Pixel(x, y);
            out.push_back(static_cast<uint8_t>(px >> 16));
            out.push_back(static_cast<uint8_t>(px >> 8));
            out.push_back(static_cast<uint8_t>(px));
            out.push_back(image.Alpha(x, y));
        }
}

} // namespace

std::vector<uint8_t> EncodeBmp(const RgbaImage& image) {
    if (image.alpha.empty())
        return EncodeBmp(image.pixels);
    // This longer header has room for an alpha mask, without which DecodeBmp would read the
    // picture back as opaque.
    constexpr uint32_t kHeaderSize = 108;
    constexpr uint32_t kOffset = 14 + kHeaderSize;
    const int w = image.pixels.Width(), h = image.pixels.Height();
    const size_t imageSize = static_cast<size_t>(w) * h * 4;
    std::vector<uint8_t> out;
    out.reserve(kOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(kOffset + imageSize));
    Put32(out, 0);
    Put32(out, kOffset);
    Put32(out, kHeaderSize);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, BI_BITFIELDS);
    Put32(out, static_cast<uint32_t>(imageSize));
    Put32(out, 3780);
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // Red, green, blue, alpha, the order ReadHeader expects. Stored low byte first, such a pixel
    // is blue, green, red, alpha in the file.
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Put32(out, mask);
    Put32(out, 0x73524742); // 'sRGB': no end points or gamma follow
    // 36 bytes of end points and 12 of gamma, all zero, complete the 108 bytes.
    out.resize(out.size() + 36 + 12, 0);
    PutBgraRowsBottomUp(out, image);
    return out;
}

std::vector<uint8_t> EncodeIconDib(const RgbaImage& image) {
    const int w = image.pixels.Width(), h = image.pixels.Height();
    const size_t maskStride = Stride(w, 1);
    std::vector<uint8_t> out;
    // The image size covers the 32-bit colour rows and the mask rows after them.
    PutInfoHeader(out, w, h * 2, 32, static_cast<size_t>(w) * h * 4 + maskStride * h);
    PutBgraRowsBottomUp(out, image);
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> line(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (image.Alpha(x, y) == 0)
                line[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

} // namespace kw
