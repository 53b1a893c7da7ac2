/*
 * Runs the BMP, PNG and ICO decoders on files that are built in memory or written by the matching
 * encoder. A decoder yields an RgbaImage, a pixel surface with a list of alpha values that stays
 * empty for an opaque BMP or PNG. The malformed cases mostly take a good file and change a few
 * bytes or cut it short, and must end in EInvalidGraphic. BMP and icon data give colours as
 * 0xRRGGBB, whereas surfaces keep red in the low byte, so stored and expected values differ by a
 * swap of red and blue.
 */
#include "GfxTestUtil.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/BmpCodec.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/IcoCodec.h"
#include "kwdock/gfx/PngCodec.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

using test::BmpBytes;
using test::DibBytes;
using test::Put32;

// A 5 x 3 test card: each pixel's colour depends on x and y.
uint32_t Card(int x, int y) {
    // The masks keep each channel in its own byte once a card is larger than 5 x 3: x = 8 gives
    // 320, kept as 64, and y = 3 gives 270, kept as 14.
    return static_cast<uint32_t>((((x * 40) & 0xFF) << 16) | (((y * 90) & 0xFF) << 8) |
                                 (((x + y) * 20) & 0xFF));
}

// Palette entries (0xRRGGBB as stored) and the TColor they decode to.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                        0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};
// Swaps red and blue, so 0xFF0000 becomes 0x0000FF. It is its own inverse, which is why the 24 and
// 32-bit cases can use it to turn an expected colour into the stored value.
uint32_t PaletteColour(uint32_t rrggbb) {
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

TEST(Bmp, DecodesEveryUncompressedDepth) {
    for (int bpp : {1, 4, 8}) {
        // At 4 and 8 bits the palette has 8 entries, fewer than the depth allows, so the header's
        // colour count has to be respected. The index wraps to stay inside it: x = 4, y = 2 gives
        // 8, which becomes 0.
        const uint32_t colours = bpp == 1 ? 2 : 8;
        const std::vector<uint32_t> pal(kPalette.begin(), kPalette.begin() + colours);
        auto index = [&](int x, int y) { return static_cast<uint32_t>(x + 2 * y) % colours; };
        const RgbaImage img = DecodeBmp(BmpBytes(5, 3, bpp, pal, index));
        ASSERT_EQ(img.pixels.Width(), 5);
        ASSERT_EQ(img.pixels.Height(), 3);
        EXPECT_TRUE(img.alpha.empty());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(img.pixels.Pixel(x, y), PaletteColour(pal[index(x, y)]))
                    << bpp << " " << x << "," << y;
    }
    for (int bpp : {24, 32}) {
        // Stored as blue, green, red bytes: the value 0xRRGGBB.
        auto raw = [](int x, int y) { return PaletteColour(Card(x, y)); };
        // At 24 bits a row of five pixels takes 15 bytes and is padded to 16. A decoder that
        // ignored the padding would read the following rows shifted.
        const RgbaImage img = DecodeBmp(BmpBytes(5, 3, bpp, {}, raw));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(img.pixels.Pixel(x, y), Card(x, y)) << bpp;
        EXPECT_TRUE(img.alpha.empty()); // 32-bit without an alpha mask is opaque
    }
}

TEST(Bmp, TopDownRowsAndBitFields) {
    // Red is built at the top left, which a bottom-up file stores in its last row. Once the height
    // is -2 the last stored row is the bottom one, so red is expected at (0,1).
    std::vector<uint8_t> bmp =
        BmpBytes(2, 2, 24, {}, [](int x, int y) { return x == 0 && y == 0 ? 0xFF0000u : 0u; });
    // Negative height: the first stored row is the top one.
    for (int i = 0; i < 4; ++i)
        bmp[22 + i] = static_cast<uint8_t>(static_cast<uint32_t>(-2) >> (8 * i));
    const RgbaImage img = DecodeBmp(bmp);
    EXPECT_EQ(img.pixels.Pixel(0, 1), 0x0000FFu);
    EXPECT_EQ(img.pixels.Pixel(0, 0), 0u);

    // 16 bits, 5-6-5 bit fields after a 40-byte header.
    std::vector<uint8_t> dib = DibBytes(1, 1, 16, {}, [](int, int) { return 0xF800u; });
    dib[16] = 3; // BI_BITFIELDS
    std::vector<uint8_t> masks;
    for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
        Put32(masks, m);
    // The three masks stand between the header and the pixels, so the pixel data starts at 40 + 12
    // = 52 bytes into the DIB. The file header adds 14 to that in the offset written below.
    dib.insert(dib.begin() + 40, masks.begin(), masks.end());
    std::vector<uint8_t> file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, 14 + 52);
    file.insert(file.end(), dib.begin(), dib.end());
    // 0xF800 has all five red bits set; they must widen to a full 255.
    EXPECT_EQ(DecodeBmp(file).pixels.Pixel(0, 0), 0x0000FFu);
}

TEST(Bmp, EncodeDecodeRoundTrip) {
    Surface s(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            s.SetPixel(x, y, Card(x, y));
    EXPECT_EQ(DecodeBmp(EncodeBmp(s)).pixels, s);
}

TEST(Bmp, MalformedFilesAreRejected) {
    const std::vector<uint8_t> good =
        BmpBytes(4, 4, 8, kPalette, [](int x, int) { return static_cast<uint32_t>(x); });
    // Returns a copy of the good file with some bytes overwritten. The length stays the same, so
    // the changed field is the one thing wrong with it.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // Offsets count from the start of the file, whose first 14 bytes are the file header; width,
    // at 4 in the info header, is thus at 18. The palette case claims 256 colours where there is
    // room for 8 before the pixels. The pixels start at 14 + 40 + 8 * 4 = 86, and index 9 is past
    // the last entry, 7.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"signature", with(0, {'X', 'M'})},
        {"header size", with(14, {41, 0, 0, 0})},
        {"zero width", with(18, {0, 0, 0, 0})},
        {"huge width", with(18, {0, 0, 0, 0x7F})},
        {"planes", with(26, {2, 0})},
        {"depth", with(28, {7, 0})},
        {"compression", with(30, {1, 0, 0, 0})},
        {"palette", with(46, {0, 1, 0, 0})},
        {"offset", with(10, {0xFF, 0xFF, 0, 0})},
        {"index outside the palette", with(14 + 40 + 8 * 4, {9})},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"short pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(DecodeBmp(bytes), EInvalidGraphic) << name;
    // Every truncation is rejected, none crashes.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(DecodeBmp(std::span(good).first(n)), EInvalidGraphic) << n;
}

TEST(Png, RoundTripThroughAFile) {
    test::TempDir dir;
    Surface s(9, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            s.SetPixel(x, y, Card(x, y));
    const std::string path = dir.File("card.png");
    SavePng(s, path);
    const RgbaImage back = LoadPng(path);
    EXPECT_EQ(back.pixels, s);
    EXPECT_TRUE(back.alpha.empty());
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    EXPECT_EQ(bitmap.Pixels(), s);
}

TEST(Png, AlphaSurvivesEncoding) {
    RgbaImage img{Surface(2, 1, 0x00FF00), {0, 128}};
    const RgbaImage back = DecodePng(EncodePng(img));
    EXPECT_EQ(back.alpha, img.alpha);
    // Only the half transparent pixel is compared by colour; the test does not require the colour
    // under alpha 0 to survive.
    EXPECT_EQ(back.pixels.Pixel(1, 0), 0x00FF00u);
}

TEST(Png, MalformedDataIsRejected) {
    const std::vector<uint8_t> good = EncodePng(Surface(3, 3, 0x123456));
    EXPECT_THROW(DecodePng({}), EInvalidGraphic);
    // The first 20 bytes end inside the header chunk: 8 of signature, 4 of length, 4 of type and 4
    // of data. Dropping the last 20 removes the 12-byte end chunk and 8 bytes before it.
    EXPECT_THROW(DecodePng(std::vector<uint8_t>(good.begin(), good.begin() + 20)), EInvalidGraphic);
    EXPECT_THROW(DecodePng(std::vector<uint8_t>(good.begin(), good.end() - 20)), EInvalidGraphic);
    std::vector<uint8_t> crc = good;
    crc[20] ^= 0xFF; // inside the header chunk, so its checksum fails
    EXPECT_THROW(DecodePng(crc), EInvalidGraphic);
    for (size_t n = 0; n < good.size(); n += 3)
        EXPECT_THROW(DecodePng(std::span(good).first(n)), EInvalidGraphic) << n;
    // The path is just as unusable as in the next line, but the empty surface is reported instead,
    // so the image is checked before the file is opened.
    EXPECT_THROW(SavePng(Surface(), "/nonexistent-dir/x.png"), EInvalidGraphic);
    EXPECT_THROW(SavePng(Surface(1, 1), "/nonexistent-dir/x.png"), EFileError);
    EXPECT_THROW(LoadPng("/nonexistent-dir/x.png"), EFileError);
}

// An icon entry image: 4 x 4, a left half of one colour and a right half masked out.
std::vector<uint8_t> IconDib(int bpp) {
    const uint32_t colour = 0x0000FF; // blue, stored first
    std::vector<uint8_t> dib;
    // An icon's DIB declares twice the image height, as it counts the colour rows and the mask
    // rows together; hence the 8 for a picture 4 pixels high.
    if (bpp <= 8)
        dib = DibBytes(
            4, 4, bpp, {0x000000, 0x00FF00}, [](int x, int) { return x < 2 ? 1u : 0u; }, 8);
    else
        dib = DibBytes(
            4, 4, bpp, {}, [&](int x, int) { return x < 2 ? colour : 0u; }, 8);
    // A set mask bit means transparent, so the two right columns must decode to alpha 0.
    test::AppendMask(dib, 4, 4, [](int x, int) { return x >= 2; });
    return dib;
}

TEST(Ico, BmpImagesOfEveryDepthWithTheirMask) {
    for (int bpp : {1, 4, 8, 24}) {
        const RgbaImage img = DecodeIco(test::IcoBytes({{4, 4, bpp, IconDib(bpp)}}));
        ASSERT_EQ(img.pixels.Width(), 4) << bpp;
        ASSERT_EQ(img.pixels.Height(), 4) << bpp;
        // The palette's green reads the same in either byte order; the blue of the 24-bit image
        // moves to the high byte.
        const uint32_t expected = bpp <= 8 ? 0x00FF00u : 0xFF0000u;
        EXPECT_EQ(img.pixels.Pixel(0, 3), expected) << bpp;
        EXPECT_EQ(img.Alpha(1, 0), 255) << bpp;
        EXPECT_EQ(img.Alpha(2, 0), 0) << bpp;
    }
}

TEST(Ico, ThirtyTwoBitAlphaWinsOverTheMask) {
    // The top byte of each pixel is its alpha, 0xFF and 0x40. The mask added below marks both
    // pixels transparent, so using it would give 0 for each.
    std::vector<uint8_t> dib = DibBytes(
        2, 1, 32, {}, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0x400000FFu; }, 2);
    test::AppendMask(dib, 2, 1, [](int, int) { return true; });
    const RgbaImage img = DecodeIco(test::IcoBytes({{2, 1, 32, dib}}));
    EXPECT_EQ(img.Alpha(0, 0), 255);
    EXPECT_EQ(img.Alpha(1, 0), 0x40);
}

TEST(Ico, PngImagesAndThePreferredEntry) {
    RgbaImage big{Surface(48, 48, 0x00FF00), {}};
    RgbaImage right{Surface(32, 32, 0x0000FF), std::vector<uint8_t>(32 * 32, 255)};
    right.alpha[0] = 0;
    // The 32 x 32 image stands last and is not the largest, so neither position nor size alone
    // would pick it. Its first alpha value is 0 to show that transparency inside a PNG entry comes
    // through.
    const std::vector<uint8_t> ico = test::IcoBytes(
        {{16, 16, 24, IconDib(24)}, {48, 48, 32, EncodePng(big)}, {32, 32, 32, EncodePng(right)}});
    const RgbaImage img = DecodeIco(ico);
    EXPECT_EQ(img.pixels.Width(), 32);
    EXPECT_EQ(img.pixels.Pixel(5, 5), 0x0000FFu);
    EXPECT_EQ(img.Alpha(0, 0), 0);
    // Without a 32 x 32 image, the largest.
    const RgbaImage largest =
        DecodeIco(test::IcoBytes({{16, 16, 24, IconDib(24)}, {48, 48, 32, EncodePng(big)}}));
    EXPECT_EQ(largest.pixels.Width(), 48);
}

TEST(Ico, EncodeDecodeRoundTrip) {
    // An alpha of 128 cannot be expressed by a one-bit mask, so the encoder has to write a full
    // alpha channel. Here the colours under alpha 0 must survive as well.
    RgbaImage img{Surface(3, 2, 0x112233), {255, 0, 255, 128, 255, 0}};
    const RgbaImage back = DecodeIco(EncodeIco(img));
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_EQ(back.alpha, img.alpha);
}

TEST(Ico, MalformedFilesAreRejected) {
    const std::vector<uint8_t> good = test::IcoBytes({{4, 4, 24, IconDib(24)}});
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // The file header takes 6 bytes and the single entry 16, so the entry's size field is at 6 + 8
    // = 14, its offset field at 18 and the image at 22. The DIB's height is 8 bytes into it; 7
    // cannot be split evenly into colour and mask rows.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"type", with(2, {2, 0})},
        {"no images", with(4, {0, 0})},
        {"entry size past the end", with(14, {0xFF, 0xFF, 0, 0})},
        {"entry offset past the end", with(18, {0xFF, 0xFF, 0, 0})},
        {"odd height", with(22 + 8, {7, 0, 0, 0})},
        {"bad png inside",
         test::IcoBytes({{4, 4, 32, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2}}})},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(DecodeIco(bytes), EInvalidGraphic) << name;
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(DecodeIco(std::span(good).first(n)), EInvalidGraphic) << n;
}

} // namespace
} // namespace kw
