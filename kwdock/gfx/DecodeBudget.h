#pragma once
// A bound on the pixels that pictures decode while it is in force: a stored form's
// pictures share one, so that a form of a few bytes cannot make its reader decode
// gigabytes. Budgets nest; a decode charges the innermost.

#include <cstdint>
#include <string_view>

namespace kw {

// What one stored form's pictures may decode in all: 64 M pixels.
inline constexpr int64_t kFormPixelBudget = int64_t{64} << 20;

class TDecodeBudget {
  public:
    explicit TDecodeBudget(int64_t pixels);
    ~TDecodeBudget();
    TDecodeBudget(const TDecodeBudget&) = delete;
    TDecodeBudget& operator=(const TDecodeBudget&) = delete;

    int64_t Left() const { return left_; }

  private:
    friend void ChargeDecodedPixels(int64_t pixels, std::string_view what);
    friend int64_t DecodeBudgetLeft();
    int64_t left_;
    TDecodeBudget* outer_;
};

// The pixels the budget in force has left; effectively unbounded without one.
int64_t DecodeBudgetLeft();
// Takes `pixels` from the budget in force, or raises EInvalidGraphic naming `what` ("PNG
// image of 9000 x 9000") when they exceed what is left, before anything is decoded.
void ChargeDecodedPixels(int64_t pixels, std::string_view what);

// Neither deflate (1032 to 1) nor a JPEG's entropy coding (one bit per 8 x 8 block at
// least) expands data without bound: a header that claims more pixels than its data
// could hold is truncated, and is refused before anything is allocated for it.
inline constexpr int64_t kMaxPngExpansion = 1032;
inline constexpr int64_t kMaxJpegPixelsPerByte = 512;

} // namespace kw
