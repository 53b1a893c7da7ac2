/*
 * Writes DIB, BMP and ICO data field by field, low byte first, and turns surfaces into text that
 * tests can compare. BmpBytes puts a file header before what DibBytes returns. For an icon image,
 * AppendMask extends the DIB in place, and the result goes into an IcoEntry for IcoBytes to wrap.
 * Pixel and mask values come from callables that take top-down coordinates, although the rows are
 * stored bottom-up.
 */
#pragma once
// Helpers for the graphics tests: surfaces to draw on and image files built in memory.

#include "kwdock/win/Surface.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kw::test {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so 40 becomes the bytes 40, 0, 0, 0.
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A bitmap info header (40 bytes) and palette, then rows bottom-up. `pixel(x, y)` gives the
// raw value: a palette index for 8 bits or less, 0xAARRGGBB for 32, 0xRRGGBB for 24.
template <class Fn>
std::vector<uint8_t> DibBytes(int w, int h, int bpp, const std::vector<uint32_t>& palette, Fn pixel,
                              int headerHeight = 0) {
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    // A nonzero headerHeight changes the field but not the number of rows written. Icon images
    // need this, because their header counts image and mask rows together: 2 rows of pixels go
    // with a height of 4.
    Put32(out, static_cast<uint32_t>(headerHeight ? headerHeight : h));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bpp));
    // Zero means uncompressed, which also allows the image size in the next field to stay zero.
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    for (uint32_t c : palette) // 0xRRGGBB as blue, green, red, 0
        Put32(out, c);
    // Rows are padded to a multiple of four bytes: 2 pixels of 24 bits are 48 bits, which round up
    // to 2 words, or 8 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = pixel(x, y);
            if (bpp <= 8) {
                const size_t bit = static_cast<size_t>(x) * bpp;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0, so both share one byte. The values are ORed together, so one wider than
                // bpp bits would spill into its neighbour.
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - bpp - bit % 8));
            } else {
                for (int b = 0; b < bpp / 8; ++b)
                    row[static_cast<size_t>(x) * (bpp / 8) + b] =
                        static_cast<uint8_t>(v >> (8 * b));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

template <class Fn>
std::vector<uint8_t> BmpBytes(int w, int h, int bpp, const std::vector<uint32_t>& palette,
                              Fn pixel) {
    std::vector<uint8_t> dib = DibBytes(w, h, bpp, palette, pixel);
    std::vector<uint8_t> out = {'B', 'M'};
    Put32(out, static_cast<uint32_t>(14 + dib.size()));
    Put32(out, 0);
    // The pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette colour, so at 54 without a palette.
    Put32(out, static_cast<uint32_t>(14 + 40 + palette.size() * 4));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// An AND mask (1 = transparent) appended to a DIB.
template <class Fn> void AppendMask(std::vector<uint8_t>& dib, int w, int h, Fn transparent) {
    // The mask has its own stride at one bit per pixel, whatever the depth of the image: widths 1
    // to 32 take 4 bytes a row.
    const size_t stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x)
            if (transparent(x, y))
                row[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        dib.insert(dib.end(), row.begin(), row.end());
    }
}

// One image for IcoBytes. The size and depth go into the directory as given and are not compared
// with the image's own header in `bytes`.
struct IcoEntry {
    int w;
    int h;
    int bpp;
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> IcoBytes(const std::vector<IcoEntry>& entries) {
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(entries.size()));
    // Image data begins after the 6-byte header and 16 bytes per directory entry: with two entries
    // the first image is at 38 and the second at 38 plus the first one's length. The images must
    // therefore be appended in directory order.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
    for (const auto& e : entries) {
        // The field is one byte, so 256 is written as 0, as the icon format defines.
        out.push_back(static_cast<uint8_t>(e.w >= 256 ? 0 : e.w));
        out.push_back(static_cast<uint8_t>(e.h >= 256 ? 0 : e.h));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, static_cast<uint32_t>(e.bpp));
        Put32(out, static_cast<uint32_t>(e.bytes.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(e.bytes.size());
    }
    for (const auto& e : entries)
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

} // namespace kw::test

namespace kw::test {

// The surface as rows of characters: '.' for `background`, the mapped letter for the
// listed colours, '?' for any other.
inline std::vector<std::string> Art(const Surface& s, uint32_t background,
                                    std::initializer_list<std::pair<uint32_t, char>> legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            // The top byte is dropped before comparing, so `background` and the legend colours
            // must be plain 24-bit values to match.
            const uint32_t px = s.Pixel(x, y) & 0xFFFFFF;
            char c = px == background ? '.' : '?';
            // The legend is read to its end, so it overrides the background's dot, and of two
            // entries with the same colour the later one wins.
            for (const auto& [color, letter] : legend)
                if (px == color)
                    c = letter;
            row.push_back(c);
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace kw::test

#include <fstream>

namespace kw::test {

// The stream is closed on return, so a test can open the file straight away.
inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace kw::test
