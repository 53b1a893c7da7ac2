/*
 * Fills, copies, masks and inverts runs of 32-bit pixels with vector loads and stores. Each public
 * function adds the run's length to the traffic counter, then picks one of two builds of the same
 * template: 16-byte vectors, or 32-byte ones for longer runs on a processor that has them. The
 * templates take the vector size as a parameter and are inlined into their caller, so the wide
 * build gets its instructions from the wrapper around it. Each template ends in a loop of single
 * pixels, so no count has to be a multiple of the vector size, and 0 writes nothing.
 */
#include "kwdock/win/PixelRuns.h"

#include "kwdock/win/Surface.h"

#include <cstring>

namespace kw {

namespace {

// Vectors of pixels, loaded and stored by memcpy (unaligned moves) and never passed to a
// function, so no calling convention for them is involved.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Pixels8 = uint32_t __attribute__((vector_size(32)));
template <std::size_t Bytes> struct Vectors;
template <> struct Vectors<16> {
    using Pixels = Pixels4;
    using Mask = int32_t __attribute__((vector_size(16)));
};
template <> struct Vectors<32> {
    using Pixels = Pixels8;
    using Mask = int32_t __attribute__((vector_size(32)));
};
template <std::size_t Bytes> using PixelVector = typename Vectors<Bytes>::Pixels;
template <std::size_t Bytes> using MaskVector = typename Vectors<Bytes>::Mask;

// Works in three stages: blocks of four vectors, single vectors, then pixels. With 16-byte vectors
// (4 lanes) and a count of 23, the first loop writes 16 pixels, the second 4 and the last 3.
template <std::size_t Bytes>
[[gnu::always_inline]] inline void Fill(uint32_t* to, std::size_t count, uint32_t pixel) {
    using V = PixelVector<Bytes>;
    constexpr std::size_t lanes = Bytes / 4;
    // Adding a scalar to a zero vector puts it into every lane.
    const V v = V{} + pixel;
    std::size_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        std::memcpy(to + i, &v, sizeof v);
        std::memcpy(to + i + lanes, &v, sizeof v);
        std::memcpy(to + i + 2 * lanes, &v, sizeof v);
        std::memcpy(to + i + 3 * lanes, &v, sizeof v);
    }
    for (; i + lanes <= count; i += lanes)
        std::memcpy(to + i, &v, sizeof v);
    for (; i < count; ++i)
        to[i] = pixel;
}

// Runs forward and loads a whole vector before storing it, so `to` may equal `from`, but must not
// start inside the source run after its first pixel: later loads would read pixels already
// overwritten.
template <std::size_t Bytes>
[[gnu::always_inline]] inline void CopyColor(uint32_t* to, const uint32_t* from,
                                             std::size_t count) {
    using V = PixelVector<Bytes>;
    constexpr std::size_t lanes = Bytes / 4;
    const V colour = V{} + 0xFFFFFFu;
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        V v;
        std::memcpy(&v, from + i, sizeof v);
        v &= colour;
        std::memcpy(to + i, &v, sizeof v);
    }
    for (; i < count; ++i)
        to[i] = from[i] & 0xFFFFFFu;
}

// The key is compared after the top byte of the source is cleared, so `key` must have a zero top
// byte to match anything.
template <std::size_t Bytes>
[[gnu::always_inline]] inline void CopyColorKeyed(uint32_t* to, const uint32_t* from,
                                                  std::size_t count, uint32_t key) {
    using V = PixelVector<Bytes>;
    constexpr std::size_t lanes = Bytes / 4;
    const V colour = V{} + 0xFFFFFFu;
    const V keys = V{} + key;
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        V src, dst;
        std::memcpy(&src, from + i, sizeof src);
        std::memcpy(&dst, to + i, sizeof dst);
        src &= colour;
        // The comparison gives all ones in lanes that match the key and zero in the others. As an
        // unsigned mask it selects per lane: the old destination where it is set, the source
        // colour elsewhere. Matching pixels are thus stored back with their own value, not skipped
        // as in the loop below.
        const V keep = reinterpret_cast<V>(static_cast<MaskVector<Bytes>>(src == keys));
        dst = (src & ~keep) | (dst & keep);
        std::memcpy(to + i, &dst, sizeof dst);
    }
    for (; i < count; ++i)
        if (const uint32_t px = from[i] & 0xFFFFFFu; px != key)
            to[i] = px;
}

// Works on all 32 bits, the byte above the colour included; applying the same mask a second time
// restores the run.
template <std::size_t Bytes>
[[gnu::always_inline]] inline void Xor(uint32_t* to, const uint32_t* mask, std::size_t count) {
    using V = PixelVector<Bytes>;
    constexpr std::size_t lanes = Bytes / 4;
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        V a, b;
        std::memcpy(&a, to + i, sizeof a);
        std::memcpy(&b, mask + i, sizeof b);
        a ^= b;
        std::memcpy(to + i, &a, sizeof a);
    }
    for (; i < count; ++i)
        to[i] ^= mask[i];
}

// The x86-64 baseline has 128-bit registers; where the processor has 256-bit ones, runs
// long enough to use them go to versions compiled for them.
#if defined(__x86_64__) && defined(__GNUC__)
#define KW_WIDE_RUNS 1
// Two 32-byte vectors of pixels; shorter runs stay with the 16-byte build and skip the processor
// check.
constexpr std::size_t kWideFrom = 16;

// The processor is asked on the first call and the answer is kept for the later ones.
bool HasWideRegisters() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Compiled for AVX2 whatever the build's baseline is, so this and the three wrappers below may be
// called only after HasWideRegisters() returned true; elsewhere their instructions would fault.
[[gnu::target("avx2")]] void FillWide(uint32_t* to, std::size_t count, uint32_t pixel) {
    Fill<32>(to, count, pixel);
}
[[gnu::target("avx2")]] void CopyColorWide(uint32_t* to, const uint32_t* from, std::size_t count) {
    CopyColor<32>(to, from, count);
}
[[gnu::target("avx2")]] void CopyColorKeyedWide(uint32_t* to, const uint32_t* from,
                                                std::size_t count, uint32_t key) {
    CopyColorKeyed<32>(to, from, count, key);
}
[[gnu::target("avx2")]] void XorWide(uint32_t* to, const uint32_t* mask, std::size_t count) {
    Xor<32>(to, mask, count);
}
#endif

} // namespace

void FillPixels(uint32_t* to, std::size_t count, uint32_t pixel) {
    SurfaceTrafficCounters().pixelsWritten += count;
    // A pixel of zero is four zero bytes, which memset can write directly.
    if (pixel == 0) {
        std::memset(to, 0, count * sizeof(uint32_t));
        return;
    }
#ifdef KW_WIDE_RUNS
    if (count >= kWideFrom && HasWideRegisters())
        return FillWide(to, count, pixel);
#endif
    Fill<16>(to, count, pixel);
}

void CopyColorPixels(uint32_t* to, const uint32_t* from, std::size_t count) {
    SurfaceTrafficCounters().pixelsWritten += count;
#ifdef KW_WIDE_RUNS
    if (count >= kWideFrom && HasWideRegisters())
        return CopyColorWide(to, from, count);
#endif
    CopyColor<16>(to, from, count);
}

void CopyColorPixelsKeyed(uint32_t* to, const uint32_t* from, std::size_t count, uint32_t key) {
    // Counts the whole run, including pixels the key leaves as they were.
    SurfaceTrafficCounters().pixelsWritten += count;
#ifdef KW_WIDE_RUNS
    if (count >= kWideFrom && HasWideRegisters())
        return CopyColorKeyedWide(to, from, count, key);
#endif
    CopyColorKeyed<16>(to, from, count, key);
}

void XorPixels(uint32_t* to, const uint32_t* mask, std::size_t count) {
    SurfaceTrafficCounters().pixelsWritten += count;
#ifdef KW_WIDE_RUNS
    if (count >= kWideFrom && HasWideRegisters())
        return XorWide(to, mask, count);
#endif
    Xor<16>(to, mask, count);
}

} // namespace kw
