// The wide pixel loops give what the plain ones give, for every length and alignment.

#include "kwdock/win/PixelRuns.h"

#include <gtest/gtest.h>
#include <vector>

namespace kw::test {
namespace {

constexpr uint32_t kGuard = 0xA5A5A5A5u;

// Runs of every length up to a few vectors, at every offset inside one, with guard
// pixels around them; `run` writes into the run, `expect` is the plain loop's result.
template <class Run, class Expect> void ForEveryRun(Run run, Expect expect) {
    for (std::size_t offset = 0; offset < 9; ++offset)
        for (std::size_t count = 0; count <= 70; ++count) {
            std::vector<uint32_t> from(offset + count + 8);
            std::vector<uint32_t> to(offset + count + 8, kGuard);
            for (std::size_t i = 0; i < from.size(); ++i) {
                from[i] = static_cast<uint32_t>(i * 0x01030507u);
                if (i % 3 == 0)
                    from[i] = (from[i] & 0xFF000000u) | 0x00FF00FFu; // the key, above a byte
                to[i] = i < offset || i >= offset + count ? kGuard : 0x00123456u + i;
            }
            std::vector<uint32_t> want = to;
            for (std::size_t i = offset; i < offset + count; ++i)
                want[i] = expect(want[i], from[i]);
            run(to.data() + offset, from.data() + offset, count);
            ASSERT_EQ(to, want) << "offset " << offset << ", count " << count;
        }
}

TEST(PixelRunsTest, WideLoopsMatchThePlainOnes) {
    for (const uint32_t pixel : {0x00C0C0C0u, 0u, 0x00FFFFFFu}) {
        SCOPED_TRACE(pixel);
        ForEveryRun([&](uint32_t* to, const uint32_t*, std::size_t n) { FillPixels(to, n, pixel); },
                    [&](uint32_t, uint32_t) { return pixel; });
    }
    ForEveryRun(
        [](uint32_t* to, const uint32_t* from, std::size_t n) { CopyColorPixels(to, from, n); },
        [](uint32_t, uint32_t src) { return src & 0xFFFFFFu; });
    ForEveryRun([](uint32_t* to, const uint32_t* from,
                   std::size_t n) { CopyColorPixelsKeyed(to, from, n, 0x00FF00FFu); },
                [](uint32_t dst, uint32_t src) {
                    return (src & 0xFFFFFFu) == 0x00FF00FFu ? dst : src & 0xFFFFFFu;
                });
    ForEveryRun([](uint32_t* to, const uint32_t* from, std::size_t n) { XorPixels(to, from, n); },
                [](uint32_t dst, uint32_t src) { return dst ^ src; });
}

} // namespace
} // namespace kw::test
