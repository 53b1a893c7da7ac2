#pragma once
// Runs of 32-bit pixels written with wide stores. The compiler turns the plain loops into
// one store per pixel at -O2; these are the loops every fill, copy and blit of the
// surfaces and the canvas goes through.

#include <cstddef>
#include <cstdint>

namespace kw {

// to[0..count) = pixel.
void FillPixels(uint32_t* to, std::size_t count, uint32_t pixel);
// to[i] = from[i] & 0xFFFFFF: a copy that drops the byte above the colour.
void CopyColorPixels(uint32_t* to, const uint32_t* from, std::size_t count);
// The same, leaving to[i] as it is where from[i]'s colour is `key` (a transparent colour).
void CopyColorPixelsKeyed(uint32_t* to, const uint32_t* from, std::size_t count, uint32_t key);
// to[i] ^= mask[i].
void XorPixels(uint32_t* to, const uint32_t* mask, std::size_t count);

} // namespace kw
