// Pictures whose headers claim far more than their data holds: refused before the reader
// allocates for the claim, with the peak memory of the work measured in a child process.

#include "kwdock/gfx/BmpCodec.h"
#include "kwdock/gfx/DecodeBudget.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/JpegCodec.h"
#include "kwdock/gfx/PngCodec.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kw {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Put32Be(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    Put32Be(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32Be(out, Crc32(&out[start], out.size() - start));
}

// A 24-bit BMP header of `side` x `side` pixels and no pixels behind it.
Bytes BmpHeaderOnly(int side) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, 54);
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(side));
    Put32(b, 22, static_cast<uint32_t>(side));
    b[26] = 1;
    b[28] = 24;
    return b;
}

// A PNG of `side` x `side` 8-bit RGB pixels whose compressed data is a few bytes.
Bytes PngHeaderOnly(int side) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32Be(ihdr, static_cast<uint32_t>(side));
    Put32Be(ihdr, static_cast<uint32_t>(side));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PngChunk(out, "IHDR", ihdr);
    PngChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    PngChunk(out, "IEND", {});
    return out;
}

Bytes EncodeJpegFile(int width, int height, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(x * 7 + y);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(y * 5);
            row[static_cast<size_t>(x) * 3 + 2] = 128;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The JPEG with its frame header's size replaced.
Bytes WithClaimedSize(Bytes jpeg, int width, int height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// The progressive JPEG with its last scan repeated `times` more, as a hostile file does.
Bytes WithRepeatedLastScan(const Bytes& jpeg, int times) {
    size_t lastScan = 0;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            lastScan = i;
    const size_t end = jpeg.size() - 2; // the end-of-image marker
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    for (int t = 0; t < times; ++t)
        out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan),
                   jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

int64_t ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

// How much more memory than this process holds now a child needs at its peak for `work`;
// the child's exit status says whether `work` raised EInvalidGraphic.
struct TChildRun {
    int64_t PeakGrowth = 0;
    bool Refused = false;
};
TChildRun RunInChild(const std::function<void()>& work) {
    const int64_t before = ResidentBytes();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 0;
        try {
            work();
        } catch (const EInvalidGraphic&) {
            status = 3;
        } catch (...) {
            status = 4;
        }
        _exit(status);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {static_cast<int64_t>(usage.ru_maxrss) * 1024 - before,
            WIFEXITED(status) && WEXITSTATUS(status) == 3};
}

constexpr int64_t kMiB = 1 << 20;

TEST(HostilePicture, HeadersClaimingHugeImagesWithoutDataAreRefusedBeforeAllocating) {
    const Bytes jpeg8 = EncodeJpegFile(8, 8, false);
    struct Case {
        const char* name;
        Bytes data;
        std::function<void(const Bytes&)> decode;
    } cases[] = {
        {"BMP 8192 x 8192", BmpHeaderOnly(8192), [](const Bytes& d) { DecodeBmp(d); }},
        {"PNG 8192 x 8192", PngHeaderOnly(8192), [](const Bytes& d) { DecodePng(d); }},
        {"JPEG 8 x 8 claiming 32768 x 2048", WithClaimedSize(jpeg8, 32768, 2048),
         [](const Bytes& d) { DecodeJpeg(d); }},
    };
    for (const Case& c : cases) {
        const TChildRun run = RunInChild([&c] { c.decode(c.data); });
        EXPECT_TRUE(run.Refused) << c.name;
        // The claims are 200 MB and more; refusing them costs next to nothing.
        EXPECT_LT(run.PeakGrowth, 24 * kMiB) << c.name;
    }
    // A real image as small in bytes as it is in pixels still reads.
    EXPECT_EQ(DecodeJpeg(jpeg8).pixels.Width(), 8);
}

TEST(HostilePicture, ProgressiveJpegStopsAtTheScanLimit) {
    const Bytes progressive = EncodeJpegFile(64, 64, true);
    EXPECT_EQ(DecodeJpeg(WithRepeatedLastScan(progressive, 20)).pixels.Width(), 64);
    try {
        DecodeJpeg(WithRepeatedLastScan(progressive, 600));
        ADD_FAILURE() << "600 repeated scans were decoded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("more than 500 scans"), std::string::npos) << e.what();
    }
}

TEST(HostilePicture, TheBudgetRefusesThePictureThatWouldPassIt) {
    const Bytes jpeg = EncodeJpegFile(16, 16, false);
    TDecodeBudget budget(300);
    EXPECT_NO_THROW(DecodeJpeg(jpeg));
    EXPECT_EQ(budget.Left(), 300 - 256);
    try {
        DecodeJpeg(jpeg);
        ADD_FAILURE() << "the second picture passed the budget";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("JPEG image of 16 x 16"), std::string::npos)
            << e.what();
    }
    {
        // An inner budget is charged alone and gives way to the outer one when it ends.
        TDecodeBudget inner(1000);
        EXPECT_NO_THROW(DecodeJpeg(jpeg));
        EXPECT_EQ(inner.Left(), 1000 - 256);
    }
    EXPECT_EQ(DecodeBudgetLeft(), 300 - 256);
}

} // namespace
} // namespace kw
