/*
 * Converts between PNG bytes and the pixel surface with optional alpha, using libpng's simplified
 * API. Decoding runs a chain of checks, from signature and end chunk through header size to
 * plausible data length, before the large buffers are allocated, and then repacks libpng's RGBA
 * bytes into one 32-bit value per pixel. Encoding does the reverse and sizes its output by calling
 * libpng twice. The file helpers only add reading or writing around these two. Failures inside the
 * codec surface as EInvalidGraphic.
 */
#include "kwdock/gfx/PngCodec.h"

#include "kwdock/gfx/DecodeBudget.h"
#include "kwdock/gfx/Graphic.h"
#include "kwdock/gfx/GraphicError.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <png.h>

namespace kw {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Frees the simplified API's state on every path out.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

} // namespace

bool LooksLikePng(std::span<const uint8_t> data) {
    return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

RgbaImage DecodePng(std::span<const uint8_t> data) {
    if (!LooksLikePng(data))
        throw EInvalidGraphic("Invalid PNG image: not a PNG file");
    // libpng stops reading once it has the pixels; a file cut short after them is still cut.
    static constexpr uint8_t kEnd[8] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // The marker is searched for anywhere in the data, so bytes after the end chunk are accepted.
    if (std::search(data.begin(), data.end(), std::begin(kEnd), std::end(kEnd)) == data.end())
        throw EInvalidGraphic("Invalid PNG image: truncated (no end chunk)");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The guard comes after the zeroing and the version, so its png_image_free sees a valid state
    // even when the read fails to begin.
    ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        throw EInvalidGraphic(std::string("Invalid PNG image: ") + image.message);
    // The product is taken in 64 bits, so two large sides cannot wrap round and pass the pixel
    // limit.
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide || int64_t{image.width} * image.height > kMaxImagePixels)
        throw EInvalidGraphic("Invalid PNG image: bad size");
    const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
    // The filtered rows that the compressed data must inflate to, from the header's bit
    // depth and colour type (after the signature, the header chunk's length and name).
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    // Offset 24 is 8 signature bytes, 4 of length, 4 of name, 4 of width and 4 of height. A colour
    // type above 6 is read as 0 to keep the table index in range.
    const int depth = data[24], colorType = data[25] < 7 ? data[25] : 0;
    // Bits are rounded up to whole bytes, plus one filter byte per row. A row of 10 RGB pixels at
    // depth 8 is 240 bits, so 30 + 1 = 31 bytes; 10 grey pixels at depth 1 take 2 + 1 = 3.
    const int64_t rowBytes =
        (int64_t{image.width} * depth * std::max(1, kChannels[colorType]) + 7) / 8 + 1;
    if (int64_t{image.height} * rowBytes > static_cast<int64_t>(data.size()) * kMaxPngExpansion)
        throw EInvalidGraphic("Invalid PNG image: truncated (" + size + " pixels claimed, " +
                              std::to_string(data.size()) + " bytes in all)");
    ChargeDecodedPixels(int64_t{image.width} * image.height, "PNG image of " + size);
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it; libpng
    // then converts any source layout to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("Invalid PNG image: ") + image.message);

    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    RgbaImage out{Surface(w, h), {}};
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    bool translucent = false;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = out.pixels.Row(y);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Red goes in the lowest byte: R 0x11, G 0x22, B 0x33 become 0x332211. EncodePng
            // unpacks in the same order.
            row[x] = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
            alpha[static_cast<size_t>(y) * w + x] = p[3];
            translucent = translucent || p[3] != 255;
        }
    }
    // A fully opaque image keeps an empty alpha vector, which makes EncodePng write RGB without an
    // alpha channel.
    if (translucent)
        out.alpha = std::move(alpha);
    return out;
}

std::vector<uint8_t> EncodePng(const RgbaImage& img) {
    // Every device pixel: a screenshot at a device scale is that many times larger.
    const int w = img.pixels.DeviceWidth(), h = img.pixels.DeviceHeight();
    if (w <= 0 || h <= 0)
        throw EInvalidGraphic("Cannot write an empty image as PNG");
    const bool withAlpha = !img.alpha.empty();
    const size_t channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = img.pixels.Row(y);
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &raw[(static_cast<size_t>(y) * w + x) * channels];
            p[0] = static_cast<uint8_t>(row[x]);
            p[1] = static_cast<uint8_t>(row[x] >> 8);
            p[2] = static_cast<uint8_t>(row[x] >> 16);
            if (withAlpha)
                p[3] = img.Alpha(x, y);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    ImageGuard guard{image};
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The second call writes the data and
    // updates the size, to which the vector is then trimmed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("Cannot encode PNG: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("Cannot encode PNG: ") + image.message);
    out.resize(size);
    return out;
}

std::vector<uint8_t> EncodePng(const Surface& pixels) {
    RgbaImage img{pixels, {}};
    return EncodePng(img);
}

void SavePng(const Surface& pixels, const std::string& path) {
    WriteFileBytes(path, EncodePng(pixels));
}

RgbaImage LoadPng(const std::string& path) {
    return DecodePng(ReadFileBytes(path));
}

} // namespace kw
