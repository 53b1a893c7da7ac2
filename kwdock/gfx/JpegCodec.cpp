/*
 * Converts between JPEG files and surfaces through libjpeg, keeping the library's error jumps away
 * from C++ objects that need unwinding. DecodeInto and EncodeInto hold the setjmp and the libjpeg
 * structures and report failure by returning false; DecodeJpeg and EncodeJpeg own the pixel
 * buffers, convert the samples and raise the exceptions. When decoding, the size limits and the
 * pixel budget are checked between reading the header and starting the decompressor, and a Refusal
 * tells the caller why a file was declined without a libjpeg message.
 */
#include "kwdock/gfx/JpegCodec.h"

#include "kwdock/gfx/DecodeBudget.h"
#include "kwdock/gfx/GraphicError.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>

namespace kw {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to the call that started the work, which then raises the error as C++.
struct ErrorManager {
    // Must stay the first member: libjpeg keeps a pointer to it, and ErrorExit and CheckScans cast
    // that pointer back to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
    // The text goes into the caller's ErrorManager, so it outlives both the jump and the destroyed
    // libjpeg object.
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (corrupt but readable data) are not errors.
void OutputMessage(j_common_ptr) {}

// A progressive file may repeat scans without end, each one a pass over the whole image;
// past this many the file is refused (libjpeg-turbo's own tools stop at the same).
constexpr int kMaxJpegScans = 500;

void CheckScans(j_common_ptr info) {
    if (!info->is_decompressor)
        return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(info);
    // Checked while scans are still being read, so the work stops partway; scan 501 is the first
    // one refused. The jump lands in the setjmp of DecodeInto, just as libjpeg's own errors do.
    if (d->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(err->jump, 1);
    }
}

// Why DecodeInto declined a file on its header alone. None with a false return means that the
// reason is in err.message.
enum class Refusal : uint8_t { None, TooLarge, Truncated, OverBudget };

// Reads into `pixels`, which the caller owns, so that a jump leaves nothing to unwind.
// Returns false with the message in err->message.
bool DecodeInto(std::span<const uint8_t> data, std::vector<uint8_t>& pixels, int& width,
                int& height, int& components, ErrorManager& err, Refusal& refusal) {
    jpeg_decompress_struct info{};
    // jpeg_std_error fills in the whole table, so the two handlers can only be replaced after it.
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = CheckScans;
    // Armed before jpeg_create_decompress, since that call can fail too; info starts zeroed, so
    // destroying it is valid even then. setjmp returns 0 here and 1 when a handler jumps back.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Has to follow jpeg_create_decompress, which clears the structure apart from a few fields
    // such as err.
    info.progress = &progress;
    // The source is read in place, not copied, so data must stay alive until decoding ends.
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so these files come out with 4
    // samples per pixel and DecodeJpeg does the rest. The other branches give 1 or 3 samples.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    else if (info.num_components == 1)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = JCS_RGB;
    // Both limits are needed: 40000 x 10 has few pixels but too long a side, while 10000 x 10000
    // has acceptable sides but 100,000,000 pixels against a limit of 67,108,864. The product is
    // taken in 64 bits so it cannot wrap.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
        info.image_height > kMaxImageSide ||
        int64_t{info.image_width} * info.image_height > kMaxImagePixels) {
        refusal = Refusal::TooLarge;
        width = static_cast<int>(info.image_width);
        height = static_cast<int>(info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Checked before libjpeg allocates its buffers for the size the header claims.
    const int64_t claimed = int64_t{info.image_width} * info.image_height;
    if (claimed > static_cast<int64_t>(data.size()) * kMaxJpegPixelsPerByte ||
        claimed > DecodeBudgetLeft()) {
        // A picture that fails both tests is reported as over budget, not as truncated.
        refusal = claimed > DecodeBudgetLeft() ? Refusal::OverBudget : Refusal::Truncated;
        width = static_cast<int>(info.image_width);
        height = static_cast<int>(info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // For a file with several scans this call reads them all, which is where CheckScans can step
    // in. It also settles the output size and component count used below.
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    components = info.output_components;
    pixels.resize(static_cast<size_t>(width) * height * static_cast<size_t>(components));
    // libjpeg advances output_scanline itself, so the row address is worked out afresh from it.
    // Rows are packed without padding: at 100 pixels and 3 components, row 2 starts at byte 600.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[static_cast<size_t>(info.output_scanline) * width *
                               static_cast<size_t>(components)];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeInto(const std::vector<uint8_t>& rgb, int width, int height, int quality,
                unsigned char*& buffer, unsigned long& size, ErrorManager& err) {
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // As buffer is null, libjpeg allocates the output with malloc; the final pointer and size are
    // stored through these references when compression finishes.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also reset the
    // quantization tables, so the quality is set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but compressing only reads the samples.
        auto* row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool LooksLikeJpeg(std::span<const uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

RgbaImage DecodeJpeg(std::span<const uint8_t> data) {
    if (!LooksLikeJpeg(data))
        throw EInvalidGraphic("Invalid JPEG image: not a JPEG file");
    std::vector<uint8_t> samples;
    int width = 0, height = 0, components = 0;
    Refusal refusal = Refusal::None;
    ErrorManager err{};
    if (!DecodeInto(data, samples, width, height, components, err, refusal)) {
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        switch (refusal) {
        case Refusal::TooLarge:
            throw EInvalidGraphic("Invalid JPEG image: bad size " + size);
        case Refusal::Truncated:
            throw EInvalidGraphic("Invalid JPEG image: truncated (" + size + " pixels claimed, " +
                                  std::to_string(data.size()) + " bytes in all)");
        case Refusal::OverBudget:
            ChargeDecodedPixels(int64_t{width} * height, "JPEG image of " + size);
            break;
        case Refusal::None:
            break;
        }
        throw EInvalidGraphic(std::string("Invalid JPEG image: ") + err.message);
    }
    // DecodeInto only compares the size with the budget; the charge is made here, so a file that
    // fails inside libjpeg takes nothing from it.
    ChargeDecodedPixels(int64_t{width} * height,
                        "JPEG image of " + std::to_string(width) + " x " + std::to_string(height));
    RgbaImage image{Surface(width, height), {}};
    const auto n = static_cast<size_t>(components);
    for (int y = 0; y < height; ++y) {
        uint32_t* out = image.pixels.Row(y);
        const uint8_t* in = &samples[static_cast<size_t>(y) * width * n];
        for (int x = 0; x < width; ++x, in += n) {
            // Starts as grey, with the single sample in all three channels; the branches below
            // overwrite it for 3 or 4 components.
            uint32_t r = in[0], g = in[0], b = in[0];
            if (components == 3) {
                g = in[1];
                b = in[2];
            } else if (components == 4) {
                // Adobe's CMYK JPEGs store the inks inverted: the samples are 255 - ink.
                const uint32_t k = in[3];
                // Each inverted ink is scaled by the inverted black: a sample of 200 with k = 128
                // gives 200 * 128 / 255 = 100.
                r = in[0] * k / 255;
                g = in[1] * k / 255;
                b = in[2] * k / 255;
            }
            // Red is the lowest byte: 0x12, 0x34, 0x56 become 0x563412. EncodeJpeg unpacks in the
            // same order.
            out[x] = r | (g << 8) | (b << 16);
        }
    }
    return image;
}

std::vector<uint8_t> EncodeJpeg(const Surface& pixels, int quality) {
    if (pixels.Empty())
        return {};
    const int width = pixels.Width(), height = pixels.Height();
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.Row(y);
        uint8_t* out = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<uint8_t>(row[x]);
            *out++ = static_cast<uint8_t>(row[x] >> 8);
            *out++ = static_cast<uint8_t>(row[x] >> 16);
        }
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ErrorManager err{};
    // Quality is clamped to 1..100, so 0 encodes as 1 and 150 as 100.
    const bool ok = EncodeInto(rgb, width, height,
                               quality < 1     ? 1
                               : quality > 100 ? 100
                                               : quality,
                               buffer, size, err);
    std::vector<uint8_t> out;
    if (ok)
        out.assign(buffer, buffer + size);
    // The memory came from malloc, so it needs std::free, which accepts null. It is released
    // before the throw so that a failure does not skip it.
    std::free(buffer);
    if (!ok)
        throw EInvalidGraphic(std::string("Cannot encode JPEG image: ") + err.message);
    return out;
}

} // namespace kw
